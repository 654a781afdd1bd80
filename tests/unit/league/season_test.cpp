#include "league/season.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

// A 2026/27 league, into 2027 after its December round; free text and rest lines among the games.
const Lines kLeague = {
    "Serie C 2026/27\n",
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\n",
    "1 Dom 04/10 18:00 Como - Bari\n",
    "Giornata 1 Riposa Lecco\n",
    "2 Dom 20/12 23:00 Bari - Cant\xF9\n",
    "2 Gio 31/12 23:30 Varese - Como\n",
    "Giornata 2 Riposa Lecco\n",
    "3 Dom 10/01 15:00 Cant\xF9 - Como\n",
};

TEST(Season, TheFirstYearFromTheWeekdaysOfEveryMatchLine) {
  struct Case {
    Lines lines;
    int this_year;
    std::vector<int> years;
  };
  const std::vector<Case> cases = {
      {kLeague, 2026, {2026}},
      {kLeague, 2028, {2026}},
      {kLeague, 2024, {2026}},
      {kLeague, 2029, {}},  // two years away at most
      {{"1 Sab 03/10 15:00 A - B\n", "1 Sab 04/10 15:00 C - D\n"}, 2026, {}},
      {{"1 Lun 03/10 15:00 A - B\n"}, 2026, {}},
      {{"Giornata 1 Riposa A\n", "testo\n"}, 2026, {2024, 2025, 2026, 2027, 2028}},
      {{}, 2026, {2024, 2025, 2026, 2027, 2028}},
      // 29/02 fits only a leap year: 2028 is, 2027/28 the season
      {{"1 Dom 10/10 15:00 A - B\n", "2 Mar 29/02 15:00 B - A\n"}, 2027, {2027}},
      // a spring phase: 29/02/2024, a Thursday, is in 2023/24
      {{"2 Gio 29/02 15:00 B - A\n"}, 2025, {2023}},
      // were 29/02/2027 taken as 01/03, a Monday, it would fit
      {{"2 Lun 29/02 15:00 B - A\n"}, 2027, {}},
      // two gaps of 122 days: the earlier one, before 21/11, is the season's start
      {{"1 Sab 21/11 15:00 Aosta - Biella\n", "2 Mar 23/03 20:30 Biella - Aosta\n",
        "3 Mer 21/07 20:30 Aosta - Biella\n"},
       2026,
       {2026}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitting_years(c.lines, c.this_year), c.years) << c.this_year;
}

TEST(Season, ARunsSeasonIsTheGivenYearOrTheOneThatFits) {
  struct Case {
    Lines lines;
    int given;
    SeasonDoubt doubt;
    int first_year;
  };
  const Lines no_year = {"1 Lun 03/10 15:00 A - B\n"};
  const Lines every_year = {"Giornata 1 Riposa A\n"};
  const std::vector<Case> cases = {
      {kLeague, 0, SeasonDoubt::none, 2026},          {kLeague, 2031, SeasonDoubt::none, 2031},
      {no_year, 0, SeasonDoubt::no_year, 0},          {no_year, 2026, SeasonDoubt::none, 2026},
      {every_year, 0, SeasonDoubt::several_years, 0}, {every_year, 2027, SeasonDoubt::none, 2027},
  };
  for (const Case& c : cases) {
    const SettledSeason s = settle_season(c.lines, c.given, 2026);
    EXPECT_EQ(s.doubt, c.doubt) << c.given;
    EXPECT_EQ(s.first_year, c.first_year) << c.given;
  }
}

TEST(Season, YearsAcrossTheNewYearAndTheDaysOfEachRound) {
  const Season s(kLeague, 2026);
  EXPECT_EQ(s.first_year(), 2026);
  EXPECT_EQ(*s.date(1), (Date{2026, 10, 3}));
  EXPECT_EQ(*s.date(5), (Date{2026, 12, 31}));
  EXPECT_EQ(*s.date(7), (Date{2027, 1, 10}));
  EXPECT_FALSE(s.date(0));
  EXPECT_FALSE(s.date(3));
  EXPECT_EQ(s.round_days(1)->first, (Date{2026, 10, 3}));
  EXPECT_EQ(s.round_days(1)->days, 2);
  EXPECT_EQ(s.round_days(2)->first, (Date{2026, 12, 20}));  // two days apart: the earlier
  EXPECT_EQ(s.round_days(2)->days, 1);
  EXPECT_EQ(s.round_days(3)->first, (Date{2027, 1, 10}));
  EXPECT_FALSE(s.round_days(4));
  for (size_t i : {size_t{1}, size_t{2}, size_t{4}, size_t{5}, size_t{7}})
    EXPECT_TRUE(s.weekday_fits(i)) << i;
  EXPECT_EQ(s.others().count, 1u);  // the title; the rest lines are rests
  EXPECT_EQ(s.others().first, 0u);
}

// The season begins on the first day after the longest stretch of the year without a game,
// wherever its lines are in the list; of two stretches as long, the one that ends first counted
// from 1 July.
TEST(Season, TheYearOfEachDayWhateverTheOrderOfTheLines) {
  struct Case {
    const char* what;
    Lines lines;
    std::vector<Date> dates;  // of the lines, in the season that begins in 2026
  };
  const std::vector<Case> cases = {
      {"a January game listed first",
       {"18 Mer 06/01 20:30 A - B\n", "1 Dom 06/09 15:00 A - C\n", "17 Dom 27/12 15:00 B - C\n",
        "18 Dom 03/01 15:00 C - A\n"},
       {{2027, 1, 6}, {2026, 9, 6}, {2026, 12, 27}, {2027, 1, 3}}},
      {"a round's eve across New Year, listed after it",
       {"1 Dom 04/10 15:00 A - B\n", "14 Dom 03/01 15:00 A - C\n", "14 Gio 31/12 20:30 B - C\n",
        "15 Dom 10/01 15:00 C - A\n"},
       {{2026, 10, 4}, {2027, 1, 3}, {2026, 12, 31}, {2027, 1, 10}}},
      {"a season of one calendar year, a game every two months",
       {"1 Sab 07/02 15:00 A - B\n", "2 Sab 04/04 15:00 A - C\n", "3 Sab 06/06 15:00 B - C\n",
        "4 Sab 08/08 15:00 A - B\n", "5 Sab 10/10 15:00 A - C\n", "6 Sab 14/11 15:00 B - C\n"},
       {{2026, 2, 7}, {2026, 4, 4}, {2026, 6, 6}, {2026, 8, 8}, {2026, 10, 10}, {2026, 11, 14}}},
      {"a tie: the stretch across 1 July ends first, on 30/09",
       {"1 Gio 01/10 15:00 A - B\n", "2 Gio 01/04 15:00 B - A\n"},
       {{2026, 10, 1}, {2027, 4, 1}}},
      {"a tie: the stretch across 1 July ends last, on 30/06",
       {"1 Mer 01/07 15:00 A - B\n", "2 Gio 31/12 15:00 B - A\n"},
       {{2027, 7, 1}, {2026, 12, 31}}},
      {"29/02 has its place on the circle",
       {"1 Dom 01/11 15:00 A - B\n", "2 Mar 29/02 15:00 B - A\n"},
       {{2026, 11, 1}}},
      {"one day in spring: the season's second year",
       {"1 Dom 10/05 15:00 A - B\n"},
       {{2027, 5, 10}}},
  };
  for (const Case& c : cases) {
    const Season s(c.lines, 2026);
    for (size_t i = 0; i < c.dates.size(); ++i) EXPECT_EQ(*s.date(i), c.dates[i]) << c.what << i;
  }
  const Season leap(cases[5].lines, 2027);
  EXPECT_EQ(*leap.date(1), (Date{2028, 2, 29}));
}

// A season is named by the July that opens it: a list played from January to June alone is the
// second half of the season that began the July before, found from the weekdays or given.
TEST(Season, ASpringPhaseIsTheSeasonOfTheJulyBeforeIt) {
  struct Case {
    const char* what;
    Lines lines;
    int given;  // 0: found from the weekdays, today in 2026
    int first_year;
    std::vector<Date> dates;
  };
  const Lines spring = {"1 Sab 16/01 15:00 A - B\n", "Giornata 1 Riposa C\n",
                        "9 Dom 16/05 18:00 B - A\n", "9 Mer 30/06 20:30 C - A\n"};
  const Lines autumn = {"1 Sab 03/10 15:00 A - B\n", "2 Dom 10/01 15:00 A - C\n",
                        "3 Dom 16/05 18:00 B - A\n"};
  const Lines across_july = {"1 Sab 06/03 15:00 A - B\n", "2 Sab 01/05 15:00 A - C\n",
                             "3 Sab 03/07 15:00 C - B\n", "4 Sab 18/09 15:00 B - A\n"};
  const std::vector<Case> cases = {
      {"spring, found", spring, 0, 2026, {{2027, 1, 16}, {2027, 5, 16}, {2027, 6, 30}}},
      {"spring, given", spring, 2026, 2026, {{2027, 1, 16}, {2027, 5, 16}, {2027, 6, 30}}},
      {"spring, given a year off its weekdays",
       spring,
       2027,
       2027,
       {{2028, 1, 16}, {2028, 5, 16}, {2028, 6, 30}}},
      {"autumn to spring, found", autumn, 0, 2026, {{2026, 10, 3}, {2027, 1, 10}, {2027, 5, 16}}},
      {"autumn to spring, given",
       autumn,
       2026,
       2026,
       {{2026, 10, 3}, {2027, 1, 10}, {2027, 5, 16}}},
      {"March to September, one calendar year",
       across_july,
       0,
       2027,
       {{2027, 3, 6}, {2027, 5, 1}, {2027, 7, 3}, {2027, 9, 18}}},
  };
  for (const Case& c : cases) {
    const SettledSeason settled = settle_season(c.lines, c.given, 2026);
    EXPECT_EQ(settled.doubt, SeasonDoubt::none) << c.what;
    EXPECT_EQ(settled.first_year, c.first_year) << c.what;
    const Season s(c.lines, settled.first_year);
    std::vector<Date> dates;
    for (size_t i = 0; i < c.lines.size(); ++i)
      if (const std::optional<Date> d = s.date(i)) dates.push_back(*d);
    EXPECT_EQ(dates, c.dates) << c.what;
  }
  EXPECT_EQ(season_name(settle_season(spring, 0, 2027).first_year), "2026/27");
}

// The name every page, calendar and message gives a season: the second year by its last two
// digits, a leading zero kept.
TEST(Season, ANameIsItsFirstYearAndTheNextsLastTwoDigits) {
  EXPECT_EQ(season_name(2026), "2026/27");
  EXPECT_EQ(season_name(2099), "2099/00");
  EXPECT_EQ(season_name(2008), "2008/09");
}

TEST(Season, TheFirstLineOffItsWeekday) {
  EXPECT_EQ(first_misfit(kLeague, 2026), kLeague.size());
  EXPECT_EQ(first_misfit(kLeague, 2025), 1u);
  const Lines lines = {"testo\n", "1 Dom 04/10 18:00 Como - Bari\n", "2 Lun 20/12 23:00 A - B\n"};
  EXPECT_EQ(first_misfit(lines, 2026), 2u);
  EXPECT_EQ(first_misfit(Lines{}, 2026), 0u);
}

// A rest is on the days most of its round's games are played: a game moved to a Wednesday does
// not take it there.
TEST(Season, ARoundsDaysAreTheRunOfDaysWithMostOfItsGames) {
  struct Case {
    const char* what;
    Lines lines;
    Date first;
    int days;
  };
  const std::vector<Case> cases = {
      {"one game early",
       {"5 Mer 28/10 20:30 A - B\n", "5 Dom 01/11 15:00 C - D\n", "5 Sab 31/10 15:00 E - F\n",
        "5 Dom 01/11 18:00 G - H\n"},
       {2026, 10, 31},
       2},
      {"as many on each side: the earlier",
       {"5 Dom 08/11 15:00 C - D\n", "5 Dom 01/11 15:00 A - B\n"},
       {2026, 11, 1},
       1},
      {"Friday to Monday",
       {"5 Lun 02/11 20:30 A - B\n", "5 Ven 30/10 20:30 C - D\n", "5 Dom 01/11 15:00 E - F\n",
        "5 Sab 31/10 15:00 G - H\n"},
       {2026, 10, 30},
       4},
      {"across New Year",
       {"9 Gio 31/12 20:30 A - B\n", "9 Ven 01/01 15:00 C - D\n", "9 Mer 06/01 15:00 E - F\n"},
       {2026, 12, 31},
       2},
      {"rounds interleaved, a day 29/02 lacks between two of its games",
       {"6 Dom 08/11 15:00 A - B\n", "5 Dom 01/11 15:00 C - D\n", "6 Lun 29/02 15:00 G - H\n",
        "6 Dom 08/11 18:00 E - F\n", "6 Lun 09/11 15:00 I - J\n", "5 Dom 08/11 15:00 K - L\n"},
       {2026, 11, 8},
       2},
  };
  for (const Case& c : cases) {
    const Season s(c.lines, 2026);
    const int round = std::stoi(std::string(c.lines[0].substr(0, 1)));
    ASSERT_TRUE(s.round_days(round)) << c.what;
    EXPECT_EQ(s.round_days(round)->first, c.first) << c.what;
    EXPECT_EQ(s.round_days(round)->days, c.days) << c.what;
  }
}

TEST(Season, AGivenYearKeepsLinesOffTheirWeekdayAndLeavesNoDateOut) {
  const Lines lines = {"1 Dom 10/10 15:00 A - B\n", "2 Mar 29/02 15:00 B - A\n"};
  const Season leap(lines, 2027);
  EXPECT_EQ(*leap.date(1), (Date{2028, 2, 29}));
  EXPECT_TRUE(leap.weekday_fits(0));
  const Season plain(lines, 2026);
  EXPECT_EQ(*plain.date(0), (Date{2026, 10, 10}));  // a Saturday: still its date
  EXPECT_FALSE(plain.weekday_fits(0));
  EXPECT_FALSE(plain.date(1));  // 2027 has no 29/02
  EXPECT_FALSE(plain.round_days(2));
}

// The season keeps each line's fixture in a few bytes and tells it again: every field as the
// parser reads the line, names and results in the middle, at the end and far past the line's
// first 255 bytes.
TEST(Season, EachLinesFixtureAsTheParserReadsIt) {
  const std::string far(300, 'x');
  const std::string long_home = "1 Sab 03/10 15:00 " + far + " - Como\n";
  const std::string long_away = "1 Sab 03/10 15:00 Como -   " + far + "  \n";
  const std::string long_rest = "Giornata 12 Riposa " + far + "\n";
  const std::string far_result = "2 Sab 10/10 15:00 " + far + " - Como 0-3 tav.\n";
  const Lines lines = {"Serie C\n",
                       "\n",
                       "34 Dom 30/05 20:45   Citt\xE0 di Castello  -  Cant\xF9\r\n",
                       "Giornata 9999 Riposa  Lecco \n",
                       "1 Mer 31/12 23:59 A - B",
                       long_home,
                       long_away,
                       long_rest,
                       "3 Dom 18/10 15:00 Como - Lecco 2 - 1 \r\n",
                       "4 Dom 25/10 15:00 Lecco - Como rinv.\n",
                       far_result};
  const Season season(lines, 2026);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Fixture want = parse_fixture(lines[i]);
    const Fixture got = season.fixture(i);
    EXPECT_EQ(got.kind, want.kind) << i;
    EXPECT_EQ(got.round, want.round) << i;
    EXPECT_EQ(got.weekday, want.weekday) << i;
    EXPECT_EQ(got.day, want.day) << i;
    EXPECT_EQ(got.month, want.month) << i;
    EXPECT_EQ(got.hour, want.hour) << i;
    EXPECT_EQ(got.minute, want.minute) << i;
    EXPECT_EQ(got.home, want.home) << i;
    EXPECT_EQ(got.away, want.away) << i;
    EXPECT_EQ(got.result.kind, want.result.kind) << i;
    EXPECT_EQ(got.result.home, want.result.home) << i;
    EXPECT_EQ(got.result.away, want.result.away) << i;
    EXPECT_EQ(got.result.text, want.result.text) << i;
  }
  EXPECT_EQ(season.fixture(8).result.text, "2 - 1");
  EXPECT_EQ(season.fixture(9).result.kind, GameResult::postponed);
  EXPECT_EQ(season.fixture(10).result.text, "0-3 tav.");
  EXPECT_EQ(season.fixture(5).home, far);
  EXPECT_EQ(season.fixture(6).away, far);
  EXPECT_EQ(season.fixture(7).home, far);
  EXPECT_EQ(season.fixture(3).round, 9999);
}

}  // namespace
