// A team's calendar as an iCalendar file: one event per game and per rest round, in the time of
// Italy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season.hpp"

/// What the caller tells the user about a calendar it wrote: the lines left out, those whose
/// weekday is not their date's and the games at an hour the clock skips or repeats, each with how
/// many and the index of the first.
struct CalendarReport {
  size_t events = 0;
  size_t left_out = 0;
  size_t first_left_out = 0;
  size_t wrong_weekday = 0;
  size_t first_wrong_weekday = 0;
  size_t odd_hour = 0;
  size_t first_odd_hour = 0;
};

/// The calendar named after the team, of the selected lines of the season's list (indices in list
/// order), stamped at `now` (seconds since 1970 in UTC), as the bytes of its file.
std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now, CalendarReport& report);
