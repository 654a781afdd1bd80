#include "league/standings.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

#include "league/select.hpp"
#include "league/teams.hpp"

namespace {

constexpr int kWin = 3, kDraw = 1;

// The criteria's names for --criteri, in the order of Criterion.
constexpr std::string_view kNames[] = {"scontri", "dr-scontri", "dr", "gf"};

bool named(std::string_view name, Criterion& c) {
  const auto at = std::find(std::begin(kNames), std::end(kNames), name);
  if (at == std::end(kNames)) return false;
  c = static_cast<Criterion>(at - std::begin(kNames));
  return true;
}

}  // namespace

const std::vector<Criterion>& italian_criteria() {
  static const std::vector<Criterion> kItalian = {Criterion::head_to_head,
                                                  Criterion::head_to_head_difference,
                                                  Criterion::difference, Criterion::scored};
  return kItalian;
}

ParsedCriteria parse_criteria(std::string_view text) {
  ParsedCriteria parsed;
  if (trim_name(text).empty()) {
    parsed.fault = CriteriaFault::empty;
    return parsed;
  }
  while (true) {
    const size_t comma = text.find(',');
    const std::string_view piece = trim_name(text.substr(0, comma));
    Criterion c{};
    if (!named(piece, c)) {
      parsed.fault = CriteriaFault::unknown;
    } else if (std::count(parsed.criteria.begin(), parsed.criteria.end(), c) > 0) {
      parsed.fault = CriteriaFault::repeated;
    }
    if (parsed.fault != CriteriaFault::none) {
      parsed.piece = piece;
      parsed.criteria.clear();
      return parsed;
    }
    parsed.criteria.push_back(c);
    if (comma == std::string_view::npos) return parsed;
    text.remove_prefix(comma + 1);
  }
}

std::string criteria_text(const std::vector<Criterion>& criteria) {
  std::string text;
  for (Criterion c : criteria) {
    if (!text.empty()) text += ',';
    text += kNames[static_cast<size_t>(c)];
  }
  return text;
}

std::vector<Game> games_of(const std::vector<std::string_view>& lines,
                           const std::vector<uint32_t>& numbers) {
  return games_of(parse_fixtures(lines), numbers);
}

// A packed result holds its kind and goals whatever its text's place: nothing is parsed again.
std::vector<Game> games_of(const std::vector<PackedFixture>& parsed,
                           const std::vector<uint32_t>& numbers) {
  std::vector<Game> games;
  for (size_t i = 0; i < parsed.size() && 2 * i + 1 < numbers.size(); ++i) {
    const uint32_t home = numbers[2 * i], away = numbers[2 * i + 1];
    const PackedFixture& p = parsed[i];
    if (home == kNoLineTeam || away == kNoLineTeam || p.kind != Fixture::match) continue;
    GameResult result;
    result.kind = static_cast<GameResult::Kind>(p.result);
    result.home = p.home_goals;
    result.away = p.away_goals;
    games.push_back({home, away, p.round, result});
  }
  return games;
}

namespace {

// A game's figures added to both teams' rows.
void count_game(const Game& g, Standing& home, Standing& away) {
  const int h = g.result.home, a = g.result.away;
  ++home.played;
  ++away.played;
  home.scored += h;
  home.conceded += a;
  away.scored += a;
  away.conceded += h;
  if (h == a) {
    ++home.drawn;
    ++away.drawn;
    home.points += kDraw;
    away.points += kDraw;
    return;
  }
  Standing& winner = h > a ? home : away;
  Standing& loser = h > a ? away : home;
  ++winner.won;
  ++loser.lost;
  winner.points += kWin;
}

// The games that count: played or given, between two teams that are not excluded.
std::vector<Game> counted_games(const std::vector<Game>& games, const std::vector<Standing>& rows) {
  std::vector<Game> counted;
  for (const Game& g : games) {
    if (!g.result.counts() || g.home >= rows.size() || g.away >= rows.size()) continue;
    if (rows[g.home].excluded || rows[g.away].excluded || g.home == g.away) continue;
    counted.push_back(g);
  }
  return counted;
}

// Orders the teams level on points, and marks the ones no criterion separates.
class Ranking {
 public:
  Ranking(const std::vector<Game>& games, const std::vector<Standing>& rows,
          const std::vector<Criterion>& criteria)
      : games_(games),
        rows_(rows),
        criteria_(criteria),
        key_(rows.size()),
        in_(rows.size()),
        home_from_(rows.size() + 1) {
    index_home_games();
  }
  void order(std::vector<uint32_t>& teams, size_t first, size_t last, size_t from);
  const std::vector<std::pair<size_t, size_t>>& level() const { return level_; }

 private:
  void keys(const std::vector<uint32_t>& teams, size_t first, size_t last, Criterion c);
  void index_home_games();

  const std::vector<Game>& games_;
  const std::vector<Standing>& rows_;
  const std::vector<Criterion>& criteria_;
  std::vector<int> key_;                          // by team: the criterion's figure now applied
  std::vector<bool> in_;                          // by team: in the group now ordered
  std::vector<std::pair<size_t, size_t>> level_;  // groups still level after every criterion
  // Each team's home games, by place in games_: home_[home_from_[t], home_from_[t + 1]). A group's
  // games among its teams are found from its own teams' games, not from the whole season's.
  std::vector<size_t> home_from_;
  std::vector<uint32_t> home_;
};

void Ranking::index_home_games() {
  for (const Game& g : games_) ++home_from_[g.home + 1];
  for (size_t t = 1; t < home_from_.size(); ++t) home_from_[t] += home_from_[t - 1];
  home_.resize(games_.size());
  std::vector<size_t> at(home_from_.begin(), home_from_.end() - 1);
  for (size_t i = 0; i < games_.size(); ++i) home_[at[games_[i].home]++] = static_cast<uint32_t>(i);
}

bool head_to_head(Criterion c) {
  return c == Criterion::head_to_head || c == Criterion::head_to_head_difference;
}

// The criterion's figure of each team of teams[first, last): for a head-to-head one, from the
// games among them only.
void Ranking::keys(const std::vector<uint32_t>& teams, size_t first, size_t last, Criterion c) {
  for (size_t i = first; i < last; ++i) {
    const Standing& r = rows_[teams[i]];
    key_[teams[i]] = c == Criterion::difference ? r.difference()
                     : c == Criterion::scored   ? r.scored
                                                : 0;
    in_[teams[i]] = true;
  }
  for (size_t i = first; head_to_head(c) && i < last; ++i) {
    for (size_t at = home_from_[teams[i]]; at < home_from_[teams[i] + 1]; ++at) {
      const Game& g = games_[home_[at]];
      if (!in_[g.away]) continue;
      Standing home, away;
      count_game(g, home, away);
      const bool points = c == Criterion::head_to_head;
      key_[g.home] += points ? home.points : home.difference();
      key_[g.away] += points ? away.points : away.difference();
    }
  }
  for (size_t i = first; i < last; ++i) in_[teams[i]] = false;
}

// Orders teams[first, last) by the criteria from `from` on. A group split by a head-to-head
// criterion has every criterion applied again within each smaller group, from the first, as
// the figures among fewer teams are others; one split by a season's figure goes on from the
// next.
void Ranking::order(std::vector<uint32_t>& teams, size_t first, size_t last, size_t from) {
  for (size_t k = from; k < criteria_.size(); ++k) {
    keys(teams, first, last, criteria_[k]);
    auto begin = teams.begin() + static_cast<std::ptrdiff_t>(first);
    auto end = teams.begin() + static_cast<std::ptrdiff_t>(last);
    std::stable_sort(begin, end, [this](uint32_t a, uint32_t b) { return key_[a] > key_[b]; });
    if (key_[*begin] == key_[*(end - 1)]) continue;  // no split: the next criterion
    const size_t next = head_to_head(criteria_[k]) ? 0 : k + 1;
    std::vector<int> figure(last - first);
    for (size_t i = first; i < last; ++i) figure[i - first] = key_[teams[i]];
    for (size_t i = first; i < last;) {
      size_t j = i + 1;
      while (j < last && figure[j - first] == figure[i - first]) ++j;
      if (j - i > 1) order(teams, i, j, next);
      i = j;
    }
    return;
  }
  level_.emplace_back(first, last);
}

}  // namespace

namespace {

// Each team's row from the counted games, its deduction taken off after: the head-to-head
// figures are the games' alone.
std::vector<Standing> rows_of(size_t teams, const std::vector<Sanction>& sanctions) {
  std::vector<Standing> rows(teams);
  for (size_t i = 0; i < teams; ++i) {
    rows[i].team = static_cast<uint32_t>(i);
    if (i >= sanctions.size()) continue;
    rows[i].deducted = sanctions[i].points;
    rows[i].excluded = sanctions[i].excluded;
  }
  return rows;
}

// The places: one after another, a group still level sharing its first's, marked for a draw.
void place(std::vector<Standing>& rows, const std::vector<std::pair<size_t, size_t>>& level) {
  for (size_t i = 0; i < rows.size(); ++i) rows[i].place = static_cast<int>(i) + 1;
  for (const auto& [first, last] : level) {
    for (size_t i = first; i < last; ++i) {
      rows[i].place = static_cast<int>(first) + 1;
      rows[i].lots = true;
    }
  }
}

}  // namespace

Standings standings(size_t teams, const std::vector<Game>& games,
                    const std::vector<Criterion>& criteria,
                    const std::vector<Sanction>& sanctions) {
  std::vector<Standing> rows = rows_of(teams, sanctions);
  const std::vector<Game> counted = counted_games(games, rows);
  Standings table;
  for (const Game& g : counted) {
    count_game(g, rows[g.home], rows[g.away]);
    table.last_round = std::max(table.last_round, g.round);
  }
  std::vector<uint32_t> order, excluded;
  for (Standing& r : rows) {
    r.points -= r.excluded ? r.points : r.deducted;
    (r.excluded ? excluded : order).push_back(r.team);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&rows](uint32_t a, uint32_t b) { return rows[a].points > rows[b].points; });
  Ranking ranking(counted, rows, criteria);
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && rows[order[j]].points == rows[order[i]].points) ++j;
    if (j - i > 1) ranking.order(order, i, j, 0);
    i = j;
  }
  order.insert(order.end(), excluded.begin(), excluded.end());
  for (uint32_t t : order) table.rows.push_back(rows[t]);
  place(table.rows, ranking.level());
  return table;
}
