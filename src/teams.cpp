#include "teams.hpp"

#include <cstdint>
#include <numeric>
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

namespace {

// The teams met so far, found by name: an open table of indices into teams, sized once for every
// name the lines can hold, so that a name costs one short hash and no allocation.
class TeamIndex {
 public:
  explicit TeamIndex(size_t lines) {
    size_t size = 16;
    while (size < 4 * lines) size *= 2;
    slots_.assign(size, 0);
  }
  // The team of this name, added at the end of teams when new.
  Team& of(std::string_view name, std::vector<Team>& teams) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash(name) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0) {
        teams.push_back({name, {}});
        slots_[at] = static_cast<uint32_t>(teams.size());
        return teams.back();
      }
      if (teams[slots_[at] - 1].name == name) return teams[slots_[at] - 1];
    }
  }

 private:
  static size_t hash(std::string_view name) {
    // FNV-1a
    return std::accumulate(name.begin(), name.end(), size_t{2166136261u}, [](size_t h, char c) {
      return (h ^ static_cast<unsigned char>(c)) * 16777619u;
    });
  }

  std::vector<uint32_t> slots_;  // 0 free, else the team's index + 1
};

}  // namespace

// A line that names the same team twice is still one line of its calendar.
std::vector<Team> find_teams(const std::vector<std::string_view>& lines) {
  std::vector<Team> teams;
  TeamIndex index(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    LineTeams named = teams_of_line(lines[i]);
    for (int k = 0; k < named.count; ++k) {
      std::vector<size_t>& own = index.of(named.names[k], teams).lines;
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
