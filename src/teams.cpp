#include "teams.hpp"

#include <unordered_map>
#include <unordered_set>

#include "filter.hpp"
#include "slug.hpp"

namespace {

constexpr std::string_view kRest = "Riposa ";
constexpr std::string_view kVersus = " - ";

void add(LineTeams& t, std::string_view name) {
  name = trim_name(name);
  if (!name.empty()) t.names[t.count++] = name;
}

}  // namespace

LineTeams teams_of_line(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  LineTeams t;
  if (line.substr(0, 3) == "Gio") {
    size_t rest = line.find(kRest);
    if (rest != std::string_view::npos) add(t, line.substr(rest + kRest.size()));
    return t;
  }
  size_t at = 0;
  for (int spaces = 0; spaces < 4; ++spaces) {
    at = line.find(' ', at);
    if (at == std::string_view::npos) return t;
    ++at;
  }
  std::string_view cell = line.substr(at);
  size_t versus = cell.find(kVersus);
  if (versus == std::string_view::npos) return t;
  add(t, cell.substr(0, versus));
  add(t, cell.substr(versus + kVersus.size()));
  return t;
}

// A line that names the same team twice is still one line of its calendar.
std::vector<Team> find_teams(const std::vector<std::string_view>& lines) {
  std::vector<Team> teams;
  std::unordered_map<std::string_view, size_t> index;
  for (size_t i = 0; i < lines.size(); ++i) {
    LineTeams named = teams_of_line(lines[i]);
    for (int k = 0; k < named.count; ++k) {
      auto [it, fresh] = index.emplace(named.names[k], teams.size());
      if (fresh) teams.push_back({named.names[k], {}});
      std::vector<size_t>& own = teams[it->second].lines;
      if (own.empty() || own.back() != i) own.push_back(i);
    }
  }
  return teams;
}

std::vector<std::vector<size_t>> lines_holding(const std::vector<std::string_view>& lines,
                                               const std::vector<std::string>& names) {
  std::vector<std::vector<size_t>> held(names.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t n = 0; n < names.size(); ++n)
      if (holds_name(lines[i], names[n])) held[n].push_back(i);
  }
  return held;
}

std::vector<std::string> unique_slugs(const std::vector<std::string_view>& teams) {
  std::vector<std::string> slugs;
  std::unordered_set<std::string> taken;
  for (std::string_view team : teams) {
    std::string base = slug(team), candidate = base;
    for (int n = 2; taken.count(candidate) != 0; ++n) candidate = base + "-" + std::to_string(n);
    taken.insert(candidate);
    slugs.push_back(std::move(candidate));
  }
  return slugs;
}
