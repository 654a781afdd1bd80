#include "league/rometime.hpp"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kWinter = 1 * kHour, kSummer = 2 * kHour;  // ahead of UTC

int64_t seconds_of(const DateTime& t) {
  return days_from_civil(t.date) * kDay + t.hour * kHour + int64_t{t.minute} * 60 + t.second;
}

// The last Sunday of the month, as days since 1970 (a Thursday: 3 days after a Monday).
int64_t last_sunday(int year, int month) {
  const int64_t last = days_from_civil(Date{year, month, month_length(year, month)});
  const int64_t from_monday = ((last + 3) % 7 + 7) % 7;
  return last - (from_monday + 1) % 7;
}

// Whether the month is all summer time or all winter time, and which: the clock changes only in
// March and October.
bool whole_month(int month, bool& summer) {
  summer = month > 3 && month < 10;
  return month != 3 && month != 10;
}

// The instants summer time begins and ends in the year: 01:00 UTC of those Sundays.
int64_t summer_begins(int year) {
  return last_sunday(year, 3) * kDay + kHour;
}
int64_t summer_ends(int year) {
  return last_sunday(year, 10) * kDay + kHour;
}

}  // namespace

int64_t rome_instant(const DateTime& wall, WallTime& kind) {
  const int64_t local = seconds_of(wall);
  kind = WallTime::once;
  bool summer_month = false;
  if (whole_month(wall.date.month, summer_month)) return local - (summer_month ? kSummer : kWinter);
  const int year = wall.date.year;
  // On the wall: the gap is [02:00, 03:00) in March, the repeated hour [02:00, 03:00) in October.
  const int64_t gap = summer_begins(year) + kWinter, back = summer_ends(year) + kWinter;
  if (local >= gap && local < gap + kHour) kind = WallTime::skipped;
  if (local >= back && local < back + kHour) kind = WallTime::repeated;
  const bool summer = local >= gap + kHour && local < back + kHour;
  return local - (summer || kind == WallTime::repeated ? kSummer : kWinter);
}

DateTime rome_wall_time(int64_t instant, bool& second) {
  const Date day = utc_of_epoch(instant).date;
  second = false;
  bool summer_month = false;
  // Italy is ahead of UTC: its wall shows the same month or the next one's first hours, never a
  // change of the clock
  if (whole_month(day.month, summer_month))
    return utc_of_epoch(instant + (summer_month ? kSummer : kWinter));
  const int year = day.year;
  const bool summer = instant >= summer_begins(year) && instant < summer_ends(year);
  second = instant >= summer_ends(year) && instant < summer_ends(year) + kHour;
  return utc_of_epoch(instant + (summer ? kSummer : kWinter));
}

Date rome_date(int64_t instant) {
  bool second = false;
  return rome_wall_time(instant, second).date;
}
