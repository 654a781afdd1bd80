/*
 * Turns calendar dates into a count of days from 1970-01-01 and back, in 64-bit integer
 * arithmetic. Hour shifts and epoch seconds go through that count, so month ends, leap days and
 * year changes are settled in the two conversions alone. Both split the count into 400-year eras
 * by floor division, which keeps the remainder non-negative before 1970 too.
 */
#include "league/dates.hpp"

namespace {

constexpr int64_t kDaysPerEra = 146097;  // 400 Gregorian years
constexpr int64_t kSecondsPerDay = 86400;

// Integer division that rounds towards minus infinity.
int64_t floor_div(int64_t a, int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

}  // namespace

bool leap_year(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int month_length(int year, int month) {
  constexpr int kLength[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && leap_year(year)) return 29;
  return kLength[month - 1];
}

bool is_date(int year, int month, int day) {
  // The month is checked first because month_length uses it as an array index.
  return month >= 1 && month <= 12 && day >= 1 && day <= month_length(year, month);
}

// Counted in years that begin on 1 March, so that the leap day is the last day of its year.
int64_t days_from_civil(Date d) {
  const int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  const int64_t era = floor_div(y, 400);
  const int64_t year_of_era = y - era * 400;
  const int64_t month_from_march = (d.month + 9) % 12;
  // Gives the days before each month counted from March: 0 for March, 31 for April, 61 for May.
  const int64_t day_of_year = (153 * month_from_march + 2) / 5 + d.day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // 1970-01-01 is day 135080 of era 4, and 4 * 146097 + 135080 = 719468, so it comes out as 0.
  return era * kDaysPerEra + day_of_era - 719468;
}

Date civil_from_days(int64_t days) {
  days += 719468;
  const int64_t era = floor_div(days, kDaysPerEra);
  const int64_t day_of_era = days - era * kDaysPerEra;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096 - 100 + 4 - 1 =
  // 145999 gives year 399; without the last term it would give 400.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  Date d;
  d.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  d.month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  d.year = static_cast<int>(year_of_era + era * 400 + (d.month <= 2 ? 1 : 0));
  return d;
}

// 1970-01-01 was a Thursday.
int weekday(Date d) {
  // Sakamoto's method, in years that begin on 1 March, where its sum cannot be negative.
  if (d.year >= 1 && d.month >= 1 && d.month <= 12 && d.day >= 0) {
    constexpr int kShift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    const int y = d.year - (d.month < 3 ? 1 : 0);
    // The 6 makes Monday 0: 1970-01-01 sums to 2453, which leaves 3, Thursday.
    return (y + y / 4 - y / 100 + y / 400 + kShift[d.month - 1] + d.day + 6) % 7;
  }
  const int64_t from_monday = days_from_civil(d) + 3;
  return static_cast<int>(from_monday - floor_div(from_monday, 7) * 7);
}

DateTime add_hours(DateTime t, int hours) {
  const int64_t total = t.hour + static_cast<int64_t>(hours);
  if (total >= 0 && total < 24) {  // the same day: most games end on it
    t.hour = static_cast<int>(total);
    return t;
  }
  // Hours may be negative: 01:00 less 2 hours totals -1, so the day before at 23:00.
  t.date = civil_from_days(days_from_civil(t.date) + floor_div(total, 24));
  t.hour = static_cast<int>(total - floor_div(total, 24) * 24);
  return t;
}

DateTime utc_of_epoch(int64_t seconds) {
  const int64_t days = floor_div(seconds, kSecondsPerDay);
  // Second -1 is day -1 with 86399 left, 23:59:59.
  const int64_t rest = seconds - days * kSecondsPerDay;
  DateTime t;
  t.date = civil_from_days(days);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}
