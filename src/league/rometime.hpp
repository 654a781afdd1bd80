// Italy's clock (Europe/Rome, the EU rules the calendars' time zone gives): wall-clock times read
// as instants and instants shown on the wall clock.
#pragma once

#include <cstdint>

#include "league/dates.hpp"

/// How a wall-clock time of Italy happens on its day.
enum class WallTime : char {
  once,
  skipped,  ///< the hour summer time skips: 02:00-02:59 on the last Sunday of March
  repeated  ///< the hour winter time repeats: 02:00-02:59 on the last Sunday of October
};

/// The instant, in seconds since 1970 in UTC, that RFC 5545 reads a wall-clock time as: a skipped
/// one with the offset before the gap, a repeated one at its first occurrence.
int64_t rome_instant(const DateTime& wall, WallTime& kind);

/// The wall-clock time of an instant; second set when the hour is the repeated one's second run.
DateTime rome_wall_time(int64_t instant, bool& second);

/// The day it is in Italy at an instant: the publication's date and the year a season is looked
/// for around.
Date rome_date(int64_t instant);
