/*
 * Builds a league's table and the lines to tell with it. A penalties file, when there is one,
 * supplies the sanctions the table is counted with; the season's packed fixtures supply the games
 * and are then searched for results dated after today.
 */
#include "run/ranking.hpp"

#include <algorithm>

#include "run/messages.hpp"

namespace {

// The lines whose result counts although their game's day is after today: a typo, most likely.
std::string future_note(const Season& season, const std::vector<std::string_view>& lines,
                        Date today) {
  const int64_t day = days_from_civil(today);
  size_t count = 0, first = 0;
  const std::vector<PackedFixture>& packed = season.packed();
  for (size_t i = 0; i < packed.size(); ++i) {
    const auto kind = static_cast<GameResult::Kind>(packed[i].result);
    if (packed[i].kind != Fixture::match ||
        (kind != GameResult::score && kind != GameResult::forfeit))
      continue;
    const std::optional<Date> date = season.date(i);
    // A game dated today does not count as future, and one without a date is passed over.
    if (!date || days_from_civil(*date) <= day) continue;
    // Hits at indexes 4 and 9 give count 2 and first 4; first also indexes lines, so both lists
    // must keep the same order.
    if (count++ == 0) first = i;
  }
  return count == 0 ? std::string() : future_results_note(count, lines[first], first, today);
}

}  // namespace

Ranking rank_league(const League& league, const LeagueRequest& request, const RankingAsked& asked) {
  Ranking r;
  Sanctions sanctions;
  if (league.penalties != nullptr) {
    sanctions = sanctions_of(*league.penalties, asked.names);
    r.notes = standings_notes(*league.penalties, asked.names);
    const std::string_view file = request.penalties.shown;
    r.told = {unreadable_penalties_note(file, league.penalties->unreadable),
              unknown_penalties_note(file, sanctions.unknown)};
  }
  const Season& season = *league.season;
  r.table = standings(asked.names.size(), games_of(season.packed(), asked.numbers), asked.criteria,
                      sanctions.teams);
  r.told.push_back(future_note(season, league.list.lines, asked.today));
  // A note with nothing to tell is an empty string, dropped here so that told holds no blank
  // lines.
  r.told.erase(std::remove(r.told.begin(), r.told.end(), std::string()), r.told.end());
  return r;
}
