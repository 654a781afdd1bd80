// Civil dates and times of day, in the proleptic Gregorian calendar.
#pragma once

#include <cstdint>

/// A day of the calendar.
struct Date {
  int year = 1970;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to the month's length
  friend bool operator==(const Date& a, const Date& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
  }
};

/// A date and a time of day on a wall clock.
struct DateTime {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend bool operator==(const DateTime& a, const DateTime& b) {
    return a.date == b.date && a.hour == b.hour && a.minute == b.minute && a.second == b.second;
  }
};

bool leap_year(int year);

/// Days in the month (1 to 12) of that year.
int month_length(int year, int month);

/// Whether the month and day make a date in that year.
bool is_date(int year, int month, int day);

/// Days since 1970-01-01 (negative before it).
int64_t days_from_civil(Date d);

/// The date so many days after 1970-01-01.
Date civil_from_days(int64_t days);

/// The day of the week: 0 for Monday to 6 for Sunday.
int weekday(Date d);

/// The wall-clock time so many hours later, across days, months and years.
DateTime add_hours(DateTime t, int hours);

/// The UTC date and time of a count of seconds since 1970-01-01 00:00:00 UTC.
DateTime utc_of_epoch(int64_t seconds);
