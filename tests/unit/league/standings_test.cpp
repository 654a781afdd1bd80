/*
 * Runs small leagues, written as text, through to the finished table and compares it with rows
 * written as text. Each case holds game lines, the contents of a penalties file and an order of
 * criteria. table_of takes the team numbers from the lines and the sanctions from the penalties,
 * then hands both to standings with the games. row_text flattens each row, so that one string
 * comparison covers place, points, record, goals and marks. A row knows its team only by number,
 * so it has to be printed with the same teams vector that table_of filled.
 */
#include "league/standings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/teams.hpp"
#include "memory.hpp"

namespace {

// A game's line of round 1, with its result after it when given.
std::string game(const std::string& home, const std::string& away, const std::string& result = "",
                 int round = 1) {
  // The day and hour are the same whatever the round, so only the number in front tells rounds
  // apart. With "D", "C", "0-0" and 2 this gives "2 Sab 03/10 15:00 D - C 0-0"; with no result the
  // line ends after the away team, which is how the cases write a game still to be played.
  return std::to_string(round) + " Sab 03/10 15:00 " + home + " - " + away +
         (result.empty() ? "" : " " + result) + "\n";
}

// A row as `place team points(-deducted) G V N P GF:GS`, `*` for a place drawn for, `esclusa`
// for an excluded team.
std::string row_text(const Standing& r, const std::vector<Team>& teams) {
  // r.team is an index into teams: a vector from another league would print wrong names or be read
  // out of range.
  std::string s = std::to_string(r.place) + " " + std::string(teams[r.team].name) + " " +
                  std::to_string(r.points);
  // The points printed before the bracket are what is left after the deduction: four wins and a
  // draw make 13, and with 9 taken off the row reads "4(-9)". Points may fall below zero, as in
  // "-2(-3)".
  if (r.deducted != 0) s += "(-" + std::to_string(r.deducted) + ")";
  for (int n : {r.played, r.won, r.drawn, r.lost}) s += " " + std::to_string(n);
  s += " " + std::to_string(r.scored) + ":" + std::to_string(r.conceded);
  if (r.lots) s += " *";
  if (r.excluded) s += " esclusa";
  return s;
}

// table_of makes views into text, so these strings must outlive their use; those of the cases are
// static and do. criteria comes last with a default, so a case that names only its games and
// penalties is ranked in the Italian order.
struct League {
  std::vector<std::string> text;
  std::string penalties;
  std::vector<Criterion> criteria = italian_criteria();
};

// The table of a league's lines, through the list's own teams and the penalties file.
Standings table_of(const League& league, std::vector<Team>& teams) {
  const std::vector<std::string_view> lines(league.text.begin(), league.text.end());
  std::vector<uint32_t> numbers;
  // numbers receives two entries a line, the home and the away team's index. The null arguments
  // say that the lines which are no fixtures are not wanted and that no parsed fixtures are at
  // hand, so find_teams parses the lines itself.
  teams = find_teams(lines, nullptr, nullptr, &numbers);
  // The names go in the order of teams, so that a sanction found by name lands on the same number
  // as the team's games.
  std::vector<std::string_view> names;
  for (const Team& t : teams) names.push_back(t.name);
  Penalties penalties;
  // The penalties are read from memory as if from a file. The check is an EXPECT because an ASSERT
  // returns without a value, which a function returning Standings can't do.
  MemorySource raw(league.penalties);
  EXPECT_EQ(read_penalties(raw, penalties), 0);
  const Sanctions sanctions = sanctions_of(penalties, names);
  return standings(teams.size(), games_of(lines, numbers), league.criteria, sanctions.teams);
}

// One league with the rows its table must print, from first to last; what labels a failure.
struct OrderCase {
  const char* what;
  League league;
  std::vector<std::string> rows;
  // The highest round with a game that counted: 1 when round 2 is still to be played or round 3
  // was suspended, 0 when nothing was played. Rounds 2 and 3 don't count either when their games
  // were all an excluded team's.
  int last_round;
};

// The first two cases share their games to show that the order of criteria decides. A and B both
// have 3 points; A won their game 1-0, but B's difference is +4 against 0. Head-to-head first puts
// A above B, difference first puts B above A.
const OrderCase kOrderCases[] = {
    {"two level teams split by the head-to-head points, against a better difference",
     {{game("A", "B", "1-0"), game("C", "A", "1-0"), game("B", "D", "5-0"),
       game("D", "C", "0-0", 2)},
      ""},
     {"1 C 4 2 1 1 0 1:0", "2 A 3 2 1 0 1 1:1", "3 B 3 2 1 0 1 5:1", "4 D 1 2 0 1 1 0:5"},
     2},
    {"the same league in another order of the criteria",
     {{game("A", "B", "1-0"), game("C", "A", "1-0"), game("B", "D", "5-0"),
       game("D", "C", "0-0", 2)},
      "",
      {Criterion::difference, Criterion::scored, Criterion::head_to_head,
       Criterion::head_to_head_difference}},
     {"1 C 4 2 1 1 0 1:0", "2 B 3 2 1 0 1 5:1", "3 A 3 2 1 0 1 1:1", "4 D 1 2 0 1 1 0:5"},
     2},
    {"two level teams split by the head-to-head difference, against a better difference",
     {{game("A", "B", "2-0"), game("B", "A", "1-0"), game("A", "C", "1-0"), game("B", "C", "5-0")},
      ""},
     {"1 A 6 3 2 0 1 3:1", "2 B 6 3 2 0 1 6:2", "3 C 0 2 0 0 2 0:6"},
     1},
    {"level in their game, split by the difference, against more goals",
     {{game("A", "B", "1 - 1"), game("A", "C", "2-0"), game("B", "C", "4-3")}, ""},
     {"1 A 4 2 1 1 0 3:1", "2 B 4 2 1 1 0 5:4", "3 C 0 2 0 0 2 3:6"},
     1},
    {"level in their game and on the difference, split by the goals scored",
     {{game("A", "B", "1-1"), game("A", "C", "1-0"), game("B", "C", "2-1")}, ""},
     {"1 B 4 2 1 1 0 3:2", "2 A 4 2 1 1 0 2:1", "3 C 0 2 0 0 2 1:3"},
     1},
    // among A, B and C the avulsa gives A 6, B and C 3 and -2; between B and C alone B is +1,
    // where the season's figures would put C first (-1 each, C scored 4 to B's 3)
    {"three level teams: the avulsa separates one and is applied again to the other two",
     {{game("A", "B", "3-0"), game("A", "C", "3-2"), game("B", "C", "2-0"), game("C", "B", "1-0"),
       game("D", "A", "1-0"), game("B", "D", "1-0"), game("C", "D", "1-0")},
      ""},
     {"1 A 6 3 2 0 1 6:3", "2 B 6 4 2 0 2 3:4", "3 C 6 4 2 0 2 4:5", "4 D 3 3 1 0 2 1:2"},
     1},
    // A's deduction leaves the four level; the avulsa gives A 13 and the others 4; among B, C
    // and D alone the points (4, 3, 1) come again before the difference (+1, +2, -3)
    {"a smaller group split by the avulsa's points, had again before its difference",
     {{game("A", "B", "1-0"), game("B", "A", "0-1"), game("A", "C", "0-0"), game("C", "A", "0-1"),
       game("A", "D", "0-1"), game("D", "A", "0-1"), game("B", "C", "1-0"), game("C", "D", "3-0"),
       game("D", "B", "0-0")},
      "A\t9\tx\n"},
     {"1 A 4(-9) 6 4 1 1 4:1", "2 B 4 4 1 1 2 1:2", "3 C 4 4 1 1 2 3:2", "4 D 4 4 1 1 2 1:4"},
     1},
    {"a tie that stays shares its place, and the next place is skipped; C - D not yet played",
     {{game("A", "B", "1-1"), game("A", "C", "1-0"), game("B", "D", "1-0"), game("C", "D", "", 2)},
      ""},
     {"1 A 4 2 1 1 0 2:1 *", "1 B 4 2 1 1 0 2:1 *", "3 C 0 1 0 0 1 0:1 *", "3 D 0 1 0 0 1 0:1 *"},
     1},
    {"nothing played yet: every team level",
     {{game("A", "B"), game("C", "A", "", 2)}, ""},
     {"1 A 0 0 0 0 0 0:0 *", "1 B 0 0 0 0 0 0:0 *", "1 C 0 0 0 0 0 0:0 *"},
     0},
    {"a forfeit counts as the score given",
     {{game("A", "B", "0-3 tav."), game("A", "C", "1-0"), game("C", "B", "1-0 a tavolino")}, ""},
     {"1 B 3 2 1 0 1 3:1", "2 C 3 2 1 0 1 1:1", "3 A 3 2 1 0 1 1:3"},
     1},
    {"a postponed and a suspended game count for nobody",
     {{game("A", "B", "2-1"), game("C", "A", "rinv."), game("B", "C", "sosp.", 3)}, ""},
     {"1 A 3 1 1 0 0 2:1", "2 C 0 0 0 0 0 0:0", "3 B 0 1 0 0 1 1:2"},
     1},
    {"a deduction that reorders",
     {{game("A", "B", "1-0"), game("B", "C", "1-0"), game("A", "C", "0-0")}, "A\t2\tritardo\n"},
     {"1 B 3 2 1 0 1 1:1", "2 A 2(-2) 2 1 1 0 1:0", "3 C 1 2 0 1 1 0:1"},
     1},
    {"a deduction plays no part in the head-to-head; points below zero",
     {{game("A", "B", "1-0"), game("B", "C", "1-0"), game("A", "C", "0-0")},
      "A\t1\tritardo\nC\t2\tx\nC\t-1\ty\n"},
     {"1 A 3(-1) 2 1 1 0 1:0", "2 B 3 2 1 0 1 1:1", "3 C -2(-3) 2 0 1 1 0:1"},
     1},
    {"an excluded team's games vanish from everyone's figures, and it stands last",
     {{game("C", "D", "0-1"), game("A", "B", "1-0"), game("B", "C", "2-0", 2),
       game("C", "A", "1-0", 3)},
      "C\tesclusa\trinuncia\n"},
     {"1 A 3 1 1 0 0 1:0", "2 D 0 0 0 0 0 0:0", "3 B 0 1 0 0 1 0:1", "4 C 0 0 0 0 0 0:0 esclusa"},
     1},
};

// Nothing here stops at a failure, so one run reports each case that goes wrong, by its label.
TEST(Standings, OrderOfTeamsByTheCriteria) {
  for (const OrderCase& c : kOrderCases) {
    std::vector<Team> teams;
    const Standings table = table_of(c.league, teams);
    std::vector<std::string> rows;
    for (const Standing& r : table.rows) rows.push_back(row_text(r, teams));
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(table.last_round, c.last_round) << c.what;
  }
}

}  // namespace
