#include "league/teams.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "codec/charset.hpp"
#include "io/hash.hpp"
#include "league/fixture.hpp"

namespace {

LineTeams teams_of(const Fixture& f) {
  LineTeams t;
  if (f.kind != Fixture::other) t.names[t.count++] = f.home;
  if (f.kind == Fixture::match) t.names[t.count++] = f.away;
  return t;
}

}  // namespace

LineTeams teams_of_line(std::string_view line) {
  return teams_of(parse_fixture(line));
}

namespace {

// The teams of a line read already, from where its names lie: its fixture is not told again.
LineTeams teams_of_packed(const PackedFixture& p, std::string_view line) {
  if (p.parse_again) return teams_of(unpack_fixture(p, line));
  LineTeams t;
  if (p.kind != Fixture::other) t.names[t.count++] = line.substr(p.home_at, p.home_size);
  if (p.kind == Fixture::match) t.names[t.count++] = line.substr(p.away_at, p.away_size);
  return t;
}

constexpr size_t kFirstSlots = 4096;

// The name of the team a slot of TeamIndex holds: its index + 1.
struct TeamName {
  const std::vector<Team>* teams;
  std::string_view operator()(uint32_t slot) const { return (*teams)[slot - 1].name; }
};

// The teams met so far, found by name, so that a name costs one short hash and, as a rule, no
// allocation.
class TeamIndex {
 public:
  // Room for a league's teams at once: a long list's table grows with its teams, not its lines.
  TeamIndex(size_t lines, std::vector<Team>& teams)
      : teams_(teams), slots_(TeamName{&teams}, std::min(4 * lines, kFirstSlots)) {}
  // The number of the team of this name, added at the end of teams when new.
  uint32_t of(std::string_view name) {
    uint32_t& slot = slots_.find(name);
    if (slot != 0) return slot - 1;
    teams_.push_back({name, {}});
    slots_.fill(slot, static_cast<uint32_t>(teams_.size()));
    return static_cast<uint32_t>(teams_.size() - 1);
  }

 private:
  std::vector<Team>& teams_;
  NameSlots<uint32_t, TeamName> slots_;  // 0 free
};

constexpr size_t kLeagueTeams = 32;  // more than any league holds; a bigger list grows

// The teams in the order they first appear, and the numbers of the two teams each line names,
// kNoLineTeam for none; a line that names the same team twice is still one line of its calendar.
std::vector<uint32_t> name_teams(const std::vector<std::string_view>& lines,
                                 std::vector<Team>& teams, OtherLines* others,
                                 const std::vector<PackedFixture>* parsed) {
  std::vector<uint32_t> named(2 * lines.size(), kNoLineTeam);
  teams.reserve(std::min(2 * lines.size(), kLeagueTeams));  // a league's teams, never moved
  TeamIndex index(lines.size(), teams);
  for (size_t i = 0; i < lines.size(); ++i) {
    LineTeams found =
        parsed != nullptr ? teams_of_packed((*parsed)[i], lines[i]) : teams_of_line(lines[i]);
    if (others != nullptr && found.count == 0 && !blank_line(lines[i])) others->add(i);
    for (int k = 0; k < found.count; ++k) {
      uint32_t team = index.of(found.names[k]);
      if (k == 0 || team != named[2 * i]) named[2 * i + static_cast<size_t>(k)] = team;
    }
  }
  return named;
}

}  // namespace

// Each team's lines counted before they are stored: every team's list allocated once.
std::vector<Team> find_teams(const std::vector<std::string_view>& lines, OtherLines* others,
                             const std::vector<PackedFixture>* parsed,
                             std::vector<uint32_t>* numbers) {
  std::vector<Team> teams;
  std::vector<uint32_t> named = name_teams(lines, teams, others, parsed);
  std::vector<size_t> counts(teams.size());
  for (uint32_t team : named)
    if (team != kNoLineTeam) ++counts[team];
  for (size_t t = 0; t < teams.size(); ++t) teams[t].lines.reserve(counts[t]);
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] != kNoLineTeam) teams[named[i]].lines.push_back(i / 2);
  if (numbers != nullptr) *numbers = std::move(named);
  return teams;
}

namespace {

// The form the list wrote a name in, UTF-8: each '?' the decoding made as the character it
// stands for, every other byte as Windows-1252's.
std::string form_of(std::string_view name, const std::vector<Lacking>& lacking, const char* text) {
  const auto place = [text, &name](size_t i) {
    return static_cast<size_t>(name.data() + i - text);
  };
  auto l = std::lower_bound(lacking.begin(), lacking.end(), place(0),
                            [](const Lacking& a, size_t at) { return a.at < at; });
  std::string form;
  for (size_t i = 0; i < name.size(); ++i) {
    while (l != lacking.end() && l->at < place(i)) ++l;
    const bool lacked = name[i] == '?' && l != lacking.end() && l->at == place(i);
    char utf8[4];
    const int len =
        lacked ? utf8_of(l->code, utf8) : utf8_of_cp1252(static_cast<unsigned char>(name[i]), utf8);
    form.append(utf8, static_cast<size_t>(len));
  }
  return form;
}

// Each form the team's lines write its name in, in their order.
std::vector<std::string> forms_of(const Team& team, const std::vector<std::string_view>& lines,
                                  const std::vector<Lacking>& lacking, const char* text) {
  std::vector<std::string> forms;
  std::unordered_set<std::string> met;
  for (size_t i : team.lines) {
    const LineTeams named = teams_of_line(lines[i]);
    for (int k = 0; k < named.count; ++k) {
      if (named.names[k] != team.name) continue;
      std::string form = form_of(named.names[k], lacking, text);
      if (met.insert(form).second) forms.push_back(std::move(form));
    }
  }
  return forms;
}

}  // namespace

// Only a name that holds a '?' can stand for more than one.
std::vector<FoldedName> folded_names(const std::vector<Team>& teams,
                                     const std::vector<std::string_view>& lines,
                                     const std::vector<Lacking>& lacking, const char* text) {
  std::vector<FoldedName> folded;
  if (lacking.empty()) return folded;
  for (const Team& team : teams) {
    if (team.name.find('?') == std::string_view::npos) continue;
    std::vector<std::string> forms = forms_of(team, lines, lacking, text);
    if (forms.size() > 1) folded.push_back({team.name, std::move(forms)});
  }
  return folded;
}
