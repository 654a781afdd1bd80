/*
 * Checks how a season's first year is found from match lines that give only weekday, day and
 * month, and which dates follow from it. fitting_years lists the candidate years, settle_season
 * takes the given year or the one candidate, and Season turns a first year into a date for a line
 * and a first day for a round. The current year is passed in as a number, so results don't depend
 * on the clock.
 */
#include "season.hpp"

#include <gtest/gtest.h>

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
    // The middle of a five-year window: 2026 tries 2024 to 2028, so kLeague's 2026 is still found
    // from 2024 and from 2028, the two edges.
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
      {{"2 Gio 29/02 15:00 B - A\n"}, 2025, {2024}},
      // were 29/02/2027 taken as 01/03, a Monday, it would fit
      {{"2 Lun 29/02 15:00 B - A\n"}, 2027, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fitting_years(c.lines, c.this_year), c.years) << c.this_year;
}

TEST(Season, ARunsSeasonIsTheGivenYearOrTheOneThatFits) {
  struct Case {
    Lines lines;
    // 0 when no year is given. A given year wins even against the weekdays: 2031 is settled though
    // its 03/10 is a Friday, not kLeague's Saturday.
    int given;
    SettledSeason::Doubt doubt;
    int first_year;
  };
  // From 2024 to 2028, 03/10 falls on Thursday, Friday, Saturday, Sunday and Tuesday, so no year
  // fits.
  const Lines no_year = {"1 Lun 03/10 15:00 A - B\n"};
  const Lines every_year = {"Giornata 1 Riposa A\n"};
  const std::vector<Case> cases = {
      {kLeague, 0, SettledSeason::settled, 2026},
      {kLeague, 2031, SettledSeason::settled, 2031},
      {no_year, 0, SettledSeason::no_year, 0},
      {no_year, 2026, SettledSeason::settled, 2026},
      {every_year, 0, SettledSeason::several_years, 0},
      {every_year, 2027, SettledSeason::settled, 2027},
  };
  for (const Case& c : cases) {
    const SettledSeason s = settle_season(c.lines, c.given, 2026);
    EXPECT_EQ(s.doubt, c.doubt) << c.given;
    EXPECT_EQ(s.first_year, c.first_year) << c.given;
  }
}

TEST(Season, YearsAcrossTheNewYearAndTheFirstDayOfEachRound) {
  const Season s(kLeague, 2026);
  EXPECT_EQ(s.first_year(), 2026);
  EXPECT_EQ(*s.date(1), (Date{2026, 10, 3}));
  EXPECT_EQ(*s.date(5), (Date{2026, 12, 31}));
  // The month drops from 12 to 1, which puts this line in the year after first_year.
  EXPECT_EQ(*s.date(7), (Date{2027, 1, 10}));
  // Dates go by index in the list: 0 is the title and 3 a rest line.
  EXPECT_FALSE(s.date(0));
  EXPECT_FALSE(s.date(3));
  EXPECT_EQ(*s.round_start(1), (Date{2026, 10, 3}));
  EXPECT_EQ(*s.round_start(2), (Date{2026, 12, 20}));
  EXPECT_EQ(*s.round_start(3), (Date{2027, 1, 10}));
  EXPECT_FALSE(s.round_start(4));
  for (size_t i : {1, 2, 4, 5, 7}) EXPECT_TRUE(s.weekday_fits(i)) << i;
}

TEST(Season, AnEveListedAfterItsRoundIsNoNewYear) {
  const Lines lines = {"5 Dom 01/11 15:00 A - B\n", "5 Sab 31/10 20:30 C - D\n",
                       "6 Dom 08/11 15:00 A - C\n"};
  EXPECT_EQ(fitting_years(lines, 2026), std::vector<int>{2026});
  const Season s(lines, 2026);
  // Carried into 2027, 31/10 would be a Sunday, not the Saturday written.
  EXPECT_EQ(*s.date(1), (Date{2026, 10, 31}));
  // The round's earliest date, not that of its first line, 01/11.
  EXPECT_EQ(*s.round_start(5), (Date{2026, 10, 31}));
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
  // Round 2's only match has no date, so neither has the round.
  EXPECT_FALSE(plain.round_start(2));
}

}  // namespace
