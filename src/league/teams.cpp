#include "league/teams.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "io/hash.hpp"
#include "league/filter.hpp"
#include "league/fixture.hpp"
#include "league/slug.hpp"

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

}  // namespace

namespace {

constexpr size_t kFirstSlots = 4096;

// The teams met so far, found by name: an open table of indices into teams, at most half full,
// so that a name costs one short hash and, as a rule, no allocation; it doubles as teams come.
class TeamIndex {
 public:
  // Room for a league's teams at once: a long list's table grows with its teams, not its lines.
  explicit TeamIndex(size_t lines) {
    size_t size = 16;
    while (size < 4 * lines && size < kFirstSlots) size *= 2;
    slots_.assign(size, 0);
  }
  // The number of the team of this name, added at the end of teams when new.
  uint32_t of(std::string_view name, std::vector<Team>& teams) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = hash(name) & mask;; at = (at + 1) & mask) {
      if (slots_[at] == 0) {
        teams.push_back({name, {}});
        slots_[at] = static_cast<uint32_t>(teams.size());
        if (2 * teams.size() > slots_.size()) grow(teams);
        return static_cast<uint32_t>(teams.size() - 1);
      }
      if (teams[slots_[at] - 1].name == name) return slots_[at] - 1;
    }
  }

 private:
  void grow(const std::vector<Team>& teams) {
    std::vector<uint32_t> slots(2 * slots_.size(), 0);
    const size_t mask = slots.size() - 1;
    for (uint32_t team = 1; team <= teams.size(); ++team) {
      size_t at = hash(teams[team - 1].name) & mask;
      while (slots[at] != 0) at = (at + 1) & mask;
      slots[at] = team;
    }
    slots_.swap(slots);
  }

  static size_t hash(std::string_view name) {
    Fnv1a h;
    h.add(name);
    return h.value();
  }

  std::vector<uint32_t> slots_;  // 0 free, else the team's index + 1
};

constexpr uint32_t kNobody = kNoLineTeam;
constexpr size_t kLeagueTeams = 32;  // more than any league holds; a bigger list grows

// The teams in the order they first appear, and the numbers of the two teams each line names,
// kNobody for none; a line that names the same team twice is still one line of its calendar.
std::vector<uint32_t> name_teams(const std::vector<std::string_view>& lines,
                                 std::vector<Team>& teams, OtherLines* others,
                                 const std::vector<PackedFixture>* parsed) {
  std::vector<uint32_t> named(2 * lines.size(), kNobody);
  teams.reserve(std::min(2 * lines.size(), kLeagueTeams));  // a league's teams, never moved
  TeamIndex index(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    LineTeams found =
        parsed != nullptr ? teams_of_packed((*parsed)[i], lines[i]) : teams_of_line(lines[i]);
    if (others != nullptr && found.count == 0 && !blank_line(lines[i])) others->add(i);
    for (int k = 0; k < found.count; ++k) {
      uint32_t team = index.of(found.names[k], teams);
      if (k == 0 || team != named[2 * i]) named[2 * i + k] = team;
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
    if (team != kNobody) ++counts[team];
  for (size_t t = 0; t < teams.size(); ++t) teams[t].lines.reserve(counts[t]);
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] != kNobody) teams[named[i]].lines.push_back(i / 2);
  if (numbers != nullptr) *numbers = std::move(named);
  return teams;
}

std::vector<std::vector<size_t>> lines_holding(const std::vector<std::string_view>& lines,
                                               const std::vector<std::string>& names) {
  std::vector<std::vector<size_t>> held(names.size());
  std::vector<bool> apostrophe(names.size());
  for (size_t n = 0; n < names.size(); ++n) apostrophe[n] = has_apostrophe(names[n]);
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t n = 0; n < names.size(); ++n)
      if (holds_name(lines[i], names[n], apostrophe[n])) held[n].push_back(i);
  }
  return held;
}

namespace {

// The slugs taken so far, as views of themselves: an open table at most half full, sized once for
// every team's slug, as each team takes one.
class TakenSlugs {
 public:
  explicit TakenSlugs(size_t teams) {
    size_t size = 16;
    while (size < 2 * teams) size *= 2;
    slots_.resize(size);
  }
  // Takes slug unless it is taken already: whether it was free.
  bool take(std::string_view slug) {
    const size_t mask = slots_.size() - 1;
    const size_t start = NameHash{}(slug);
    for (size_t at = start & mask;; at = (at + 1) & mask) {
      if (slots_[at].empty()) {
        slots_[at] = slug;
        return true;
      }
      if (slots_[at] == slug) return false;
    }
  }

 private:
  std::vector<std::string_view> slots_;  // empty when free: no slug is empty
};

}  // namespace

// Each base keeps the next number to try: a run of names that share a slug costs one try each
// instead of trying every number from 2 again. The slugs taken are views of the slugs made, which
// never move: the list holds them all from the start.
std::vector<std::string> unique_slugs(const std::vector<std::string_view>& teams) {
  std::vector<std::string> slugs;
  slugs.reserve(teams.size());
  TakenSlugs taken(teams.size());
  std::unordered_map<std::string, int> next;
  for (std::string_view team : teams) {
    slugs.push_back(slug(team));
    std::string& candidate = slugs.back();
    if (taken.take(candidate)) continue;
    const std::string base = candidate;
    int& n = next.try_emplace(base, 2).first->second;
    do candidate = base + "-" + std::to_string(n++);
    while (!taken.take(candidate));
  }
  return slugs;
}
