// The option parser over any arguments, and the team finder over any list: what they return
// must keep the promises the front end relies on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "league/limits.hpp"
#include "league/select.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "options/options.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

void check_options(const Options& o, const std::string& error) {
  check(error.find('\n') == std::string::npos);
  if (o.help || o.version) return check(error.empty() && !(o.help && o.version));
  if (!error.empty()) return;
  const std::string letters = "twxhi";
  if (!o.site.empty() || o.standings) {
    // The site and the classifica are runs of their own: no formats or teams beside them.
    check(o.formats.empty() && o.teams.empty() && !o.all_teams);
    check(o.site.empty() || !o.standings);
  } else {
    check(!o.formats.empty());
    check(o.all_teams != !o.teams.empty());
  }
  for (size_t i = 0; i < o.formats.size(); ++i) {
    size_t at = letters.find(o.formats[i]);
    check(at != std::string::npos);
    check(i == 0 || letters.find(o.formats[i - 1]) < at);
  }
  std::set<std::string> seen;
  for (const std::string& t : o.teams) {
    check(!t.empty() && t.size() <= kTeamMax && trim_name(t) == t);
    check(seen.insert(t).second);
  }
  check(o.season >= 0 && o.season <= 9999);
  // An empty list or folder is an error; what a message shows of them stays on one line.
  check(!o.list.empty() && !o.list_shown.empty());
  for (const std::string* shown : {&o.list_shown, &o.folder_shown})
    check(std::none_of(shown->begin(), shown->end(),
                       [](char c) { return c == '\n' || c == '\r' || c == '\x1B'; }));
}

// Lines as the line reader gives them: through each '\n', long ones in pieces of kLineBuffer.
std::vector<std::string_view> lines_of(std::string_view list) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < list.size();) {
    size_t lf = list.find('\n', at);
    size_t len = std::min<size_t>(lf == std::string_view::npos ? list.size() - at : lf - at + 1,
                                  kLineBuffer);
    lines.push_back(list.substr(at, len));
    at += len;
  }
  return lines;
}

bool names(std::string_view line, std::string_view team) {
  LineTeams t = teams_of_line(line);
  return std::find(t.names, t.names + t.count, team) != t.names + t.count;
}

// A line that names a team holds its name as text: the search by text finds at least those.
void check_text_search(const std::vector<std::string_view>& lines, const std::vector<Team>& teams) {
  std::vector<std::string> names;
  for (size_t i = 0; i < teams.size() && i < 8; ++i) names.emplace_back(teams[i].name);
  std::vector<std::vector<size_t>> held = lines_holding(lines, names);
  check(held.size() == names.size());
  for (size_t n = 0; n < names.size(); ++n)
    for (size_t line : teams[n].lines)
      check(std::binary_search(held[n].begin(), held[n].end(), line));
}

void check_slugs(const std::vector<Team>& teams) {
  std::vector<std::string_view> names;
  for (const Team& t : teams) names.push_back(t.name);
  std::vector<std::string> slugs = unique_slugs(names);
  check(slugs.size() == names.size());
  std::set<std::string> seen;
  for (const std::string& s : slugs) {
    check(!s.empty() && s.front() != '-' && s.back() != '-');
    for (char c : s) check((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    check(seen.insert(s).second);
  }
}

void check_teams(const std::vector<std::string_view>& lines) {
  std::vector<Team> teams = find_teams(lines);
  std::unordered_map<std::string_view, const Team*> by_name;
  size_t pairs = 0, first = 0;
  for (const Team& team : teams) {
    check(!team.name.empty() && trim_name(team.name) == team.name && !team.lines.empty());
    check(by_name.emplace(team.name, &team).second);
    check(team.lines.front() >= first);  // in the order of first appearance
    first = team.lines.front();
    for (size_t k = 0; k < team.lines.size(); ++k) {
      check(team.lines[k] < lines.size() && names(lines[team.lines[k]], team.name));
      check(k == 0 || team.lines[k - 1] < team.lines[k]);
    }
    pairs += team.lines.size();
  }
  size_t named = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    LineTeams t = teams_of_line(lines[i]);
    for (int k = 0; k < t.count; ++k) check(by_name.count(t.names[k]) == 1);
    named += t.count == 2 && t.names[0] == t.names[1] ? 1 : static_cast<size_t>(t.count);
  }
  check(pairs == named);
  check_text_search(lines, teams);
  check_slugs(teams);
}

}  // namespace

// data[0] bit 0: the arguments are UTF-8; the rest, split at NUL bytes, the arguments, and taken
// whole, a fixture list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> args;
  for (size_t at = 0; at <= rest.size();) {
    size_t end = std::min(rest.find('\0', at), rest.size());
    args.emplace_back(rest.substr(at, end - at));
    at = end + 1;
  }
  Options o;
  std::string error = parse_options(args, (data[0] & 1) != 0, o);
  check_options(o, error);
  check_teams(lines_of(rest));
  return 0;
}
