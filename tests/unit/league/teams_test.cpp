#include "league/teams.hpp"

#include <gtest/gtest.h>

#include "league/season.hpp"

namespace {

std::vector<std::string_view> named(std::string_view line) {
  LineTeams t = teams_of_line(line);
  return {t.names, t.names + t.count};
}

using Names = std::vector<std::string_view>;
using Indices = std::vector<size_t>;

}  // namespace

TEST(TeamsOfLine, GamesAndRestLines) {
  struct Case {
    std::string_view line;
    Names teams;
  } cases[] = {
      {"1 Sab 13/10 15:00 Roma - Lazio\n", {"Roma", "Lazio"}},
      {"1 Sab 13/10 15:00 Roma - Lazio", {"Roma", "Lazio"}},
      {"1 Sab 13/10 15:00 Citt\xE0 di Castello -  Virtus Roma \t\n",
       {"Citt\xE0 di Castello", "Virtus Roma"}},
      {"1 Sab 13/10 15:00 Pro - Sesto - Bari\n", {"Pro", "Sesto - Bari"}},
      {"1 Sab 13/10 15:00 Roma -  \n", {}},  // a game has two teams
      {"1 Sab 13/10 15:00  - Lazio\n", {}},
      {"Campionato Regionale Serie C - Girone A - Stagione 2026/27\n", {}},
      {"4 Dom 31/02 15:00 Varese - Bari\n", {}},  // no month has that day
      {"4 Dom 07/02 25:00 Varese - Bari\n", {}},
      {"1 Sab 13/10 15:00 Roma-Lazio\n", {}},
      {"1 Sab 13/10 Roma - Lazio\n", {}},  // the fifth cell is "Lazio": no " - " in it
      {"1 Sab 13/10\n", {}},
      {"1 Sab 13/10 15:00 Genova - Genova\n", {"Genova", "Genova"}},
      {"Giornata 3 Riposa Genova\n", {"Genova"}},
      {"Giornata 3 Riposa  Citt\xE0 di Castello \n", {"Citt\xE0 di Castello"}},
      {"Giornata 3: Riposa Citt\xE0 di Castello\n", {}},
      {"Gio 3 Riposa Bari - Riposa Lecce\n", {}},
      {"Giornata 3 Riposa \n", {}},
      {"Giornata 3 riposa Genova\n", {}},
      {"giornata 3 Riposa Genova\n", {}},  // not a rest line, and no fifth cell to split
      {"Gio 1 Sab 13/10 Roma - Lazio\n", {}},
      {"\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(named(c.line), c.teams) << c.line;
}

TEST(FindTeams, EachTeamGetsTheLinesThatNameItInOnePass) {
  const std::vector<std::string_view> lines = {
      "1 Sab 13/10 15:00 Virtus Roma - Roma\n",  // 0
      "1 Sab 13/10 15:00 Lazio - Bari\n",        // 1
      "Giornata 1 Riposa Virtus Roma Nord\n",    // 2
      "\n",                                      // 3
      "2 Sab 20/10 15:00 Roma - Lazio \n",       // 4
      "Campionato di Roma, girone B\n",          // 5
      "2 Sab 20/10 15:00 Bari - Virtus Roma\n",  // 6
      "Giornata 2 Riposa Roma\n",                // 7
      "3 Sab 27/10 15:00 Bari - Bari\n",         // 8
  };
  struct Want {
    std::string_view name;
    Indices lines;
  } want[] = {
      {"Virtus Roma", {0, 6}}, {"Roma", {0, 4, 7}},       {"Lazio", {1, 4}},
      {"Bari", {1, 6, 8}},     {"Virtus Roma Nord", {2}},
  };
  // Each line's home and away team by its place; Bari - Bari names Bari once.
  constexpr uint32_t kNo = kNoLineTeam;
  const std::vector<uint32_t> want_named = {0, 1,   2,   3, 4, kNo, kNo, kNo, 1,
                                            2, kNo, kNo, 3, 0, 1,   kNo, 3,   kNo};
  // Parsing the lines here, or taking them parsed already, finds the same.
  const std::vector<PackedFixture> parsed = parse_fixtures(lines);
  for (const std::vector<PackedFixture>* given :
       {static_cast<const std::vector<PackedFixture>*>(nullptr), &parsed}) {
    OtherLines others;
    std::vector<uint32_t> named;
    std::vector<Team> teams = find_teams(lines, &others, given, &named);
    EXPECT_EQ(named, want_named);
    EXPECT_EQ(others.count, 1u);  // the title; the empty line is no line at all
    EXPECT_EQ(others.first, 5u);
    ASSERT_EQ(teams.size(), std::size(want));
    for (size_t i = 0; i < teams.size(); ++i) {
      EXPECT_EQ(teams[i].name, want[i].name) << i;
      EXPECT_EQ(teams[i].lines, want[i].lines) << want[i].name;
    }
  }
  OtherLines others;
  EXPECT_TRUE(find_teams({" \t\r\n", "Campionato 2026\n", "\n", "Girone A\r\n"}, &others).empty());
  EXPECT_EQ(others.count, 2u);
  EXPECT_EQ(others.first, 1u);
  EXPECT_TRUE(find_teams({}).empty());
}

// Names by the thousand, each line's two new ones but its last, which meets the first team again:
// the index must tell apart every name whatever slot it lands in.
TEST(FindTeams, ManyTeamsEachFoundAgain) {
  constexpr size_t kLines = 3000;
  std::vector<std::string> text;
  for (size_t i = 0; i < kLines; ++i)
    text.push_back("1 Sab 13/10 15:00 T" + std::to_string(2 * i) + " - T" +
                   (i + 1 == kLines ? std::string("0") : std::to_string(2 * i + 1)) + "\n");
  std::vector<std::string_view> lines(text.begin(), text.end());
  std::vector<Team> teams = find_teams(lines);
  ASSERT_EQ(teams.size(), 2 * kLines - 1);
  for (size_t t = 1; t < teams.size(); ++t) {
    ASSERT_EQ(teams[t].name, "T" + std::to_string(t));
    ASSERT_EQ(teams[t].lines, Indices{t / 2}) << t;
  }
  EXPECT_EQ(teams[0].lines, (Indices{0, kLines - 1}));
}
