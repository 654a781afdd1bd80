#include "site/lineage.hpp"

#include <algorithm>
#include <map>

#include "io/hash.hpp"

std::vector<uint64_t> team_games(const Site& site) {
  // Each opponent by its name's hash, so that neither the teams' order nor their places count.
  std::vector<uint64_t> names(site.teams.size());
  std::transform(site.teams.begin(), site.teams.end(), names.begin(),
                 [](const SiteTeam& t) { return fnv1a64(t.name); });
  constexpr uint64_t kPrime = 1099511628211ull;
  const std::vector<PackedFixture>& packed = site.season.packed();
  std::vector<uint64_t> games;
  games.reserve(site.teams.size());
  std::vector<std::pair<int, uint64_t>> rounds;
  for (size_t place = 0; place < site.teams.size(); ++place) {
    rounds.clear();
    for (size_t line : site.teams[place].lines) {
      const LineText& t = site.texts[line];
      if (packed[line].kind == Fixture::other) continue;
      const uint32_t other = t.home == place ? t.away : t.home;
      const bool rest = packed[line].kind == Fixture::rest || other == kNoTeam;
      rounds.emplace_back(packed[line].round, rest ? 0 : names[other]);
    }
    // In list order a team's lines mostly come round by round already.
    if (!std::is_sorted(rounds.begin(), rounds.end())) std::sort(rounds.begin(), rounds.end());
    uint64_t h = fnv1a64({});
    for (const auto& [round, opponent] : rounds)
      h = ((h ^ static_cast<uint64_t>(round)) * kPrime ^ opponent) * kPrime;
    games.push_back(h);
  }
  return games;
}

namespace {

using Names = std::map<std::string, size_t, std::less<>>;

// The earlier record's team of this name, in the list then or gone from it.
const RecordTeam* named(const Record& earlier, std::string_view name) {
  const auto found = std::find_if(
      earlier.teams.begin(), earlier.teams.end(),
      [name](const RecordTeam& t) { return t.state != RecordTeam::follows && t.name == name; });
  return found != earlier.teams.end() ? &*found : nullptr;
}

// A team gone from the list since: the new team with its games is it renamed, its slug then
// following that one; or it has left, its slug kept for its cancelled calendar.
void gone(const RecordTeam& before, std::vector<RecordTeam>& now, const Record& earlier,
          std::vector<RecordTeam>& extra, std::map<std::string, std::string>& renamed) {
  const auto fresh = std::find_if(now.begin(), now.end(), [&](const RecordTeam& t) {
    return t.games == before.games && named(earlier, t.name) == nullptr && t.uid_name == t.name &&
           renamed.count(t.name) == 0;
  });
  if (before.state == RecordTeam::present && fresh != now.end()) {
    fresh->uid_name = before.uid_name;
    renamed.emplace(before.name, fresh->name);
    renamed.emplace(fresh->name, fresh->name);  // taken by this rename
    extra.push_back({RecordTeam::follows, before.slug, before.games, fresh->name, before.uid_name});
    return;
  }
  extra.push_back({RecordTeam::departed, before.slug, before.games, before.name, before.uid_name});
}

// A slug that followed a team: it follows the team still, or the name it has now; a team gone
// leaves it with its calendar cancelled.
void follower(const RecordTeam& before, const Names& names,
              const std::map<std::string, std::string>& renamed, std::vector<RecordTeam>& extra) {
  RecordTeam t = before;
  const auto to = renamed.find(before.name);
  if (to != renamed.end()) t.name = to->second;
  if (names.count(t.name) == 0) t.state = RecordTeam::departed;
  extra.push_back(std::move(t));
}

}  // namespace

std::string recorded_slug(const Record* earlier, std::string_view name, bool new_season) {
  const RecordTeam* t = earlier != nullptr ? named(*earlier, name) : nullptr;
  if (t == nullptr || (new_season && t->state != RecordTeam::present)) return {};
  return t->slug;
}

std::vector<RecordTeam> lineage(const std::vector<SiteTeam>& teams,
                                const std::vector<uint64_t>& games, const Record* earlier,
                                std::vector<std::pair<std::string, std::string>>& renames) {
  std::vector<RecordTeam> now;
  now.reserve(teams.size());
  for (size_t i = 0; i < teams.size(); ++i) {
    const std::string name(teams[i].name);
    const RecordTeam* before = earlier != nullptr ? named(*earlier, name) : nullptr;
    now.push_back({RecordTeam::present, teams[i].slug, games[i], name,
                   before != nullptr ? before->uid_name : name});
  }
  if (earlier == nullptr) return now;
  // By name only when there are earlier teams to follow: a first publication has none.
  Names names;
  for (size_t i = 0; i < teams.size(); ++i) names.emplace(teams[i].name, i);
  std::vector<RecordTeam> extra;
  std::map<std::string, std::string> renamed;
  for (const RecordTeam& t : earlier->teams) {
    if (t.state != RecordTeam::follows && names.count(t.name) == 0)
      gone(t, now, *earlier, extra, renamed);
  }
  for (const RecordTeam& t : earlier->teams)
    if (t.state == RecordTeam::follows) follower(t, names, renamed, extra);
  for (const auto& [before, after] : renamed)
    if (before != after) renames.emplace_back(before, after);
  now.insert(now.end(), extra.begin(), extra.end());
  return now;
}
