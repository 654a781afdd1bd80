#include "rometime.hpp"

namespace {

constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86400;
constexpr int64_t kWinter = 1 * kHour, kSummer = 2 * kHour;  // ahead of UTC

int64_t seconds_of(const DateTime& t) {
  return days_from_civil(t.date) * kDay + t.hour * kHour + t.minute * 60 + t.second;
}

// The last Sunday of the month, as days since 1970.
int64_t last_sunday(int year, int month) {
  const Date last{year, month, month_length(year, month)};
  return days_from_civil(last) - (weekday(last) + 1) % 7;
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
  const int year = wall.date.year;
  // On the wall: the gap is [02:00, 03:00) in March, the repeated hour [02:00, 03:00) in October.
  const int64_t gap = summer_begins(year) + kWinter, back = summer_ends(year) + kWinter;
  kind = WallTime::once;
  if (local >= gap && local < gap + kHour) kind = WallTime::skipped;
  if (local >= back && local < back + kHour) kind = WallTime::repeated;
  const bool summer = local >= gap + kHour && local < back + kHour;
  return local - (summer || kind == WallTime::repeated ? kSummer : kWinter);
}

DateTime rome_wall_time(int64_t instant, bool& second) {
  const int year = utc_of_epoch(instant).date.year;
  const bool summer = instant >= summer_begins(year) && instant < summer_ends(year);
  second = instant >= summer_ends(year) && instant < summer_ends(year) + kHour;
  return utc_of_epoch(instant + (summer ? kSummer : kWinter));
}
