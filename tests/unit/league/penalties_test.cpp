/*
 * Pins the reading of a penalties file, the sums made from it for a list's teams, and the parsing
 * of the criteria that order tied teams. Rows go from a MemorySource through read_penalties into
 * Penalties, which keeps readable lines apart from the names of unreadable ones; sanctions_of then
 * adds up the lines of each listed team. The criteria tests stand apart and need only a string.
 */
#include "league/penalties.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/standings.hpp"
#include "memory.hpp"

namespace {

// EXPECT_EQ rather than ASSERT_EQ, which cannot be used in a function that returns a value.
Penalties read(const std::string& bytes) {
  Penalties penalties;
  MemorySource raw(bytes);
  EXPECT_EQ(read_penalties(raw, penalties), 0);
  return penalties;
}

// The rows of the file: points with a sign or without, an exclusion in any case, the reason's
// cells joined, comments and blank lines skipped, quoted cells as in the grounds file.
TEST(Penalties, RowsAsTheFileWritesThem) {
  const Penalties p = read(
      "# penalit\xE0 2026/27\r\n\r\n"
      "Cant\xF9\t1\tritardo nell'inizio\r\n"
      "\"Citt\xE0 di Castello\"\t-2\tcomunicato 12\tdel 3/11\r\n"
      "Virtus Roma\tESCLUSA\trinuncia\r\n"
      "Bari\t3\r\n"
      "Roma\tdue\tnon un numero\r\n"
      "Lazio\t1000\ttroppi\r\n"
      "Como\r\n"
      "\t1\tnessuno\r\n");
  // Of the eight rows, four are kept and three are unreadable; the last has no name, so it appears
  // in neither.
  ASSERT_EQ(p.lines.size(), 4u);
  const std::vector<std::string> teams = {"Cant\xF9", "Citt\xE0 di Castello", "Virtus Roma",
                                          "Bari"};
  // Points are kept as the size of the deduction: both "1" and "-2" come out positive. An
  // exclusion carries 0.
  const int points[] = {1, 2, 0, 3};
  const bool excluded[] = {false, false, true, false};
  const std::vector<std::string> reasons = {"ritardo nell'inizio", "comunicato 12, del 3/11",
                                            "rinuncia", ""};
  for (size_t i = 0; i < p.lines.size(); ++i) {
    EXPECT_EQ(p.lines[i].team, teams[i]);
    EXPECT_EQ(p.lines[i].points, points[i]) << teams[i];
    EXPECT_EQ(p.lines[i].excluded, excluded[i]) << teams[i];
    EXPECT_EQ(p.lines[i].reason, reasons[i]) << teams[i];
  }
  // A word, the number 1000 and a row with no second cell are all refused, and each is told by its
  // team's name.
  EXPECT_EQ(p.unreadable.count, 3u);
  EXPECT_EQ(p.unreadable.first, (std::vector<std::string>{"Roma", "Lazio", "Como"}));
}

// A team's lines add up, its name matched with any of the apostrophes; the names the list never
// gives are told once each.
TEST(Penalties, SanctionsOfTheListsTeams) {
  const Penalties p = read(
      "Sant'Elpidio\t1\ta\n"
      "Sant\x92"
      "Elpidio\t2\tb\n"
      "Fermana\tesclusa\tc\n"
      "Fermana\t1\td\n"
      "Ancona\t1\te\n"
      "Ancona\t1\tf\n"
      "Jesi\t1\tg\n");
  // Results follow the order of this list, not the file's, so teams[0] is Fermana although its
  // rows come later.
  const Sanctions s = sanctions_of(p, {"Fermana", "Sant`Elpidio", "Vis Pesaro"});
  ASSERT_EQ(s.teams.size(), 3u);
  // An exclusion does not cancel the points of another line: Fermana has both.
  EXPECT_EQ(s.teams[0].points, 1);
  EXPECT_TRUE(s.teams[0].excluded);
  // 1 + 2 from two spellings, found by a third.
  EXPECT_EQ(s.teams[1].points, 3);
  EXPECT_FALSE(s.teams[1].excluded);
  EXPECT_EQ(s.teams[2].points, 0);
  EXPECT_FALSE(s.teams[2].excluded);
  // Ancona's two lines count as one unknown name.
  EXPECT_EQ(s.unknown.count, 2u);
  EXPECT_EQ(s.unknown.first, (std::vector<std::string>{"Ancona", "Jesi"}));
}

TEST(Penalties, AFailedReadIsItsErrno) {
  Penalties penalties;
  MemorySource raw("Bari\t1\tx\n", 4, EIO);
  EXPECT_EQ(read_penalties(raw, penalties), EIO);
}

// On a fault the criteria stay empty and piece holds the text that caused it, which may itself be
// empty.
struct CriteriaCase {
  const char* text;
  std::vector<Criterion> criteria;
  CriteriaFault fault;
  const char* piece;
};

TEST(Criteria, ListsReadAndRefused) {
  using C = Criterion;
  // The order given is the order kept. Spaces around a piece are dropped but case matters, so "DR"
  // is unknown. A blank text is empty, while a stray comma leaves an empty piece that is unknown.
  const CriteriaCase cases[] = {
      {"scontri,dr-scontri,dr,gf",
       {C::head_to_head, C::head_to_head_difference, C::difference, C::scored},
       CriteriaFault::none,
       ""},
      {"dr,gf,scontri,dr-scontri",
       {C::difference, C::scored, C::head_to_head, C::head_to_head_difference},
       CriteriaFault::none,
       ""},
      {" gf , dr ", {C::scored, C::difference}, CriteriaFault::none, ""},
      {"scontri", {C::head_to_head}, CriteriaFault::none, ""},
      {"", {}, CriteriaFault::empty, ""},
      {" ", {}, CriteriaFault::empty, ""},
      {"dr,,gf", {}, CriteriaFault::unknown, ""},
      {"dr,", {}, CriteriaFault::unknown, ""},
      {"dr,DR", {}, CriteriaFault::unknown, "DR"},
      {"scontri,punti", {}, CriteriaFault::unknown, "punti"},
      {"dr;gf", {}, CriteriaFault::unknown, "dr;gf"},
      {"gf,dr,gf", {}, CriteriaFault::repeated, "gf"},
  };
  for (const CriteriaCase& c : cases) {
    const ParsedCriteria p = parse_criteria(c.text);
    EXPECT_EQ(p.criteria, c.criteria) << c.text;
    EXPECT_EQ(p.fault, c.fault) << c.text;
    EXPECT_EQ(p.piece, c.piece) << c.text;
  }
}

}  // namespace
