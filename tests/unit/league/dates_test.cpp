/*
 * Checks calendar arithmetic where it is easiest to get wrong: century leap years, days before
 * 1970, and midnight at the end of a month or a year. Fixed dates pin the absolute day numbers and
 * weekdays, then long sweeps check that the two conversions undo each other and that the weekdays
 * run on without a gap.
 */
#include "league/dates.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Dates, LeapYearsAndMonthLengths) {
  EXPECT_TRUE(leap_year(2024));
  EXPECT_TRUE(leap_year(2000));
  EXPECT_FALSE(leap_year(1900));
  EXPECT_FALSE(leap_year(2026));
  EXPECT_EQ(month_length(2028, 2), 29);
  EXPECT_EQ(month_length(2027, 2), 28);
  EXPECT_EQ(month_length(2026, 4), 30);
  EXPECT_EQ(month_length(2026, 12), 31);
  EXPECT_TRUE(is_date(2028, 2, 29));
  EXPECT_FALSE(is_date(2027, 2, 29));
  EXPECT_FALSE(is_date(2026, 4, 31));
  EXPECT_FALSE(is_date(2026, 13, 1));
  EXPECT_FALSE(is_date(2026, 1, 0));
}

TEST(Dates, DaysAndWeekdaysAgreeWithTheCalendar) {
  struct Case {
    Date date;
    int64_t days;
    int weekday;  // 0 Monday
  };
  // Day 0 is Thursday 1 January 1970, weekday 3. Day -1 must give 2, so a remainder that keeps its
  // minus sign will not do. 1600 is a leap century year and 2100 is not.
  const Case cases[] = {
      {{1970, 1, 1}, 0, 3},       {{1969, 12, 31}, -1, 2},   {{2000, 2, 29}, 11016, 1},
      {{2026, 10, 3}, 20729, 5},  {{2027, 1, 10}, 20828, 6}, {{2028, 2, 29}, 21243, 1},
      {{1600, 3, 1}, -135080, 2}, {{2100, 3, 1}, 47541, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(days_from_civil(c.date), c.days) << c.date.year << '-' << c.date.month;
    EXPECT_EQ(civil_from_days(c.days), c.date) << c.days;
    EXPECT_EQ(weekday(c.date), c.weekday) << c.days;
  }
  // Reaches about 2190 years either side of 1970, so years before 1 make the round trip too.
  for (int64_t n = -800000; n < 800000; n += 7919)
    EXPECT_EQ(days_from_civil(civil_from_days(n)), n);
  // Every day of the years a list can name follows the day before it in the week.
  const int64_t first = days_from_civil({1, 1, 1}), last = days_from_civil({9999, 12, 31});
  int expected = weekday({1, 1, 1});
  EXPECT_EQ(expected, 0);  // 1 January of year 1 was a Monday, counted back
  for (int64_t n = first; n <= last; ++n, expected = (expected + 1) % 7) {
    const Date d = civil_from_days(n);
    if (weekday(d) != expected) {
      ADD_FAILURE() << d.year << '-' << d.month << '-' << d.day;
      // The walk covers 3,652,059 days, so stopping at the first mismatch keeps one mistake from
      // reporting millions of failures.
      break;
    }
  }
}

TEST(Dates, HoursAddedAcrossMidnightMonthsAndYears) {
  struct Case {
    DateTime from;
    int hours;
    DateTime to;
  };
  const Case cases[] = {
      {{{2026, 10, 3}, 15, 0, 0}, 2, {{2026, 10, 3}, 17, 0, 0}},
      {{{2026, 12, 20}, 23, 30, 0}, 2, {{2026, 12, 21}, 1, 30, 0}},
      {{{2026, 11, 30}, 22, 0, 0}, 2, {{2026, 12, 1}, 0, 0, 0}},
      {{{2026, 12, 31}, 23, 15, 0}, 2, {{2027, 1, 1}, 1, 15, 0}},
      {{{2028, 2, 28}, 23, 0, 0}, 2, {{2028, 2, 29}, 1, 0, 0}},
      {{{2027, 2, 28}, 23, 0, 0}, 2, {{2027, 3, 1}, 1, 0, 0}},
      {{{2027, 1, 1}, 1, 0, 0}, -2, {{2026, 12, 31}, 23, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(add_hours(c.from, c.hours), c.to) << c.from.date.day;
}

TEST(Dates, EpochSecondsInUtc) {
  EXPECT_EQ(utc_of_epoch(0), (DateTime{{1970, 1, 1}, 0, 0, 0}));
  EXPECT_EQ(utc_of_epoch(1797551999), (DateTime{{2026, 12, 17}, 23, 59, 59}));
  // 1797552000 is 20805 * 86400, the first second of a day.
  EXPECT_EQ(utc_of_epoch(1797552000), (DateTime{{2026, 12, 18}, 0, 0, 0}));
  // Needs division rounded down: day -1 and second 86399, not day 0 and second -1.
  EXPECT_EQ(utc_of_epoch(-1), (DateTime{{1969, 12, 31}, 23, 59, 59}));
}

}  // namespace
