// The league's classifica for a run, the command line's and the site's alike: its games from the
// lines parsed once, the penalties file matched to its teams, and the notes told of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/standings_text.hpp"
#include "league/dates.hpp"
#include "league/standings.hpp"
#include "run/league.hpp"

/// The table, the penalties' lines under it, and the notes a run tells before its files.
struct Ranking {
  Standings table;
  std::vector<StandingsNote> notes;
  std::vector<std::string> told;  ///< Windows-1252, without line ends
};

/// What the table is of: the teams' names (Standing::team's places), the places of each line's
/// two teams among them (find_teams's numbers), the criteria, and the day after which a result
/// is told as not yet played.
struct RankingAsked {
  const std::vector<std::string_view>& names;
  const std::vector<uint32_t>& numbers;
  const std::vector<Criterion>& criteria;
  Date today;
};

/// The classifica of the league, its season made, with the penalties file's notes (named as
/// request gives it) and one note of the results of games after today.
Ranking rank_league(const League& league, const LeagueRequest& request, const RankingAsked& asked);
