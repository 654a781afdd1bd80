// The classifica: the league's table from the results of its games, 3 points a win and 1 a draw,
// teams level on points ordered by a list of criteria (the Italian regulations' by default).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "league/fixture.hpp"
#include "league/penalties.hpp"
#include "league/season.hpp"

/// What orders teams level on points. The head-to-head ones count only the games already played
/// among the level teams.
enum class Criterion : uint8_t {
  head_to_head,             ///< `scontri`: the points in the games among them
  head_to_head_difference,  ///< `dr-scontri`: the goal difference in those games
  difference,               ///< `dr`: the goal difference over the season
  scored,                   ///< `gf`: the goals scored over the season
};

/// The Italian default: the classifica avulsa, then the whole season's figures.
const std::vector<Criterion>& italian_criteria();

/// Why a list of criteria is refused: it is empty, a piece of it is no criterion's name (an
/// empty piece included), or names one twice.
enum class CriteriaFault : uint8_t { none, empty, unknown, repeated };

/// A list of criteria as read, or why it is not one and the piece that says so.
struct ParsedCriteria {
  std::vector<Criterion> criteria;
  CriteriaFault fault = CriteriaFault::none;
  std::string_view piece;  ///< the unknown or repeated name, viewing the text
};

/// Reads `scontri,dr-scontri,dr,gf` in any order and any number of them, each once; blanks
/// around a name are allowed. The criteria left out play no part.
ParsedCriteria parse_criteria(std::string_view text);

/// The criteria as parse_criteria reads them back: "scontri,dr-scontri,dr,gf".
std::string criteria_text(const std::vector<Criterion>& criteria);

/// A game between two of the league's teams, as places in its list of teams.
struct Game {
  uint32_t home = 0, away = 0;
  int round = 0;
  GameResult result;
};

/// Each game of the list whose two teams numbers gives (find_teams's, two a line).
std::vector<Game> games_of(const std::vector<std::string_view>& lines,
                           const std::vector<uint32_t>& numbers);
/// The same of the list's lines already parsed (parse_fixtures), read no more.
std::vector<Game> games_of(const std::vector<PackedFixture>& parsed,
                           const std::vector<uint32_t>& numbers);

/// A team's line of the table.
struct Standing {
  uint32_t team = 0;  ///< its place in the league's list of teams
  int place = 0;      ///< from 1; teams still level after every criterion share it
  int points = 0;     ///< after the deduction
  int deducted = 0;   ///< the points taken off
  int played = 0, won = 0, drawn = 0, lost = 0, scored = 0, conceded = 0;
  bool lots = false;      ///< level with another after every criterion: a draw decides (sorteggio)
  bool excluded = false;  ///< esclusa: its games count for nobody, and it stands last
  int difference() const { return scored - conceded; }
};

/// The table and the last round of a game it counts (0 for none).
struct Standings {
  std::vector<Standing> rows;
  int last_round = 0;
};

/// The table of teams teams (places 0 to teams - 1), from the games with a result that counts
/// (forfeits as the score given), with each team's sanction when sanctions holds one a team.
/// A group level on points is split by the criteria in order; when a head-to-head one splits it,
/// the criteria are applied again from the first within each smaller group. Teams level after
/// every criterion stay in the list's order; excluded ones stand last, in the list's order.
Standings standings(size_t teams, const std::vector<Game>& games,
                    const std::vector<Criterion>& criteria,
                    const std::vector<Sanction>& sanctions = {});
