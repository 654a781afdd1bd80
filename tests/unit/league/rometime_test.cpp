#include "league/rometime.hpp"

#include <gtest/gtest.h>

namespace {

// 2027: summer time from Sunday 28 March, 01:00 UTC, to Sunday 31 October, 01:00 UTC.
TEST(RomeTime, WallTimesReadAsInstantsAroundBothChanges) {
  struct Case {
    DateTime wall;
    int64_t utc_seconds_after_midnight;  // of the wall date, in UTC
    WallTime kind;
  };
  const Case cases[] = {
      {{{2027, 1, 10}, 15, 0, 0}, 14 * 3600, WallTime::once},
      {{{2027, 3, 28}, 1, 30, 0}, 30 * 60, WallTime::once},
      {{{2027, 3, 28}, 2, 0, 0}, 1 * 3600, WallTime::skipped},  // read with the winter offset
      {{{2027, 3, 28}, 2, 59, 0}, 1 * 3600 + 59 * 60, WallTime::skipped},
      {{{2027, 3, 28}, 3, 0, 0}, 1 * 3600, WallTime::once},
      {{{2027, 3, 21}, 2, 30, 0}, 1 * 3600 + 30 * 60, WallTime::once},  // a Sunday, not the last
      {{{2027, 7, 1}, 20, 45, 0}, 18 * 3600 + 45 * 60, WallTime::once},
      {{{2027, 10, 31}, 1, 59, 0}, -3600 + 59 * 60, WallTime::once},
      {{{2027, 10, 31}, 2, 0, 0}, 0, WallTime::repeated},  // the first time: summer's
      {{{2027, 10, 31}, 2, 30, 0}, 30 * 60, WallTime::repeated},
      {{{2027, 10, 31}, 3, 0, 0}, 2 * 3600, WallTime::once},
  };
  for (const Case& c : cases) {
    WallTime kind = WallTime::once;
    const int64_t instant = rome_instant(c.wall, kind);
    EXPECT_EQ(instant, days_from_civil(c.wall.date) * 86400 + c.utc_seconds_after_midnight)
        << c.wall.date.month << '/' << c.wall.date.day << ' ' << c.wall.hour << ':'
        << c.wall.minute;
    EXPECT_EQ(kind, c.kind) << c.wall.date.month << ' ' << c.wall.hour << ':' << c.wall.minute;
  }
}

TEST(RomeTime, InstantsShownOnTheWallAndTheRepeatedHoursSecondRun) {
  const int64_t march28 = days_from_civil({2027, 3, 28}) * 86400;
  const int64_t october31 = days_from_civil({2027, 10, 31}) * 86400;
  struct Case {
    int64_t instant;
    DateTime wall;
    bool second;
  };
  const Case cases[] = {
      {march28 + 30 * 60, {{2027, 3, 28}, 1, 30, 0}, false},
      {march28 + 3600, {{2027, 3, 28}, 3, 0, 0}, false},
      {march28 + 2 * 3600 + 30 * 60, {{2027, 3, 28}, 4, 30, 0}, false},
      {october31 - 30 * 60, {{2027, 10, 31}, 1, 30, 0}, false},
      {october31 + 30 * 60, {{2027, 10, 31}, 2, 30, 0}, false},
      {october31 + 3600, {{2027, 10, 31}, 2, 0, 0}, true},
      {october31 + 3600 + 59 * 60, {{2027, 10, 31}, 2, 59, 0}, true},
      {october31 + 2 * 3600, {{2027, 10, 31}, 3, 0, 0}, false},
      {days_from_civil({2026, 12, 31}) * 86400 + 23 * 3600, {{2027, 1, 1}, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    bool second = true;
    EXPECT_EQ(rome_wall_time(c.instant, second), c.wall) << c.instant;
    EXPECT_EQ(second, c.second) << c.instant;
  }
}

// Italy's day begins an hour before UTC's in winter, two in summer: the instants about both
// midnights, on the days the clock changes and at the year's end.
TEST(RomeTime, TheDayInItaly) {
  struct Case {
    Date utc;
    int64_t seconds;  // after the UTC day's midnight
    Date italy;
  };
  const Case cases[] = {
      {{2027, 1, 10}, 22 * 3600 + 59 * 60, {2027, 1, 10}},
      {{2027, 1, 10}, 23 * 3600, {2027, 1, 11}},  // 00:00 on Monday in Italy
      {{2027, 1, 10}, 23 * 3600 + 30 * 60, {2027, 1, 11}},
      {{2027, 1, 11}, 30 * 60, {2027, 1, 11}},
      {{2027, 7, 4}, 21 * 3600 + 59 * 60, {2027, 7, 4}},
      {{2027, 7, 4}, 22 * 3600, {2027, 7, 5}},
      {{2026, 12, 31}, 23 * 3600, {2027, 1, 1}},
      {{2027, 3, 27}, 23 * 3600, {2027, 3, 28}},  // 00:00, winter time still
      {{2027, 3, 28}, 21 * 3600 + 59 * 60, {2027, 3, 28}},
      {{2027, 3, 28}, 22 * 3600, {2027, 3, 29}},  // 00:00, summer time
      {{2027, 3, 31}, 22 * 3600, {2027, 4, 1}},
      {{2027, 10, 30}, 22 * 3600, {2027, 10, 31}},  // 00:00, summer time still
      {{2027, 10, 31}, 22 * 3600 + 59 * 60, {2027, 10, 31}},
      {{2027, 10, 31}, 23 * 3600, {2027, 11, 1}},  // 00:00, winter time
  };
  for (const Case& c : cases) {
    const int64_t instant = days_from_civil(c.utc) * 86400 + c.seconds;
    EXPECT_EQ(rome_date(instant), c.italy) << c.utc.month << '/' << c.utc.day << ' ' << c.seconds;
  }
}

}  // namespace
