// The two kinds of fixture-list line a calendar program understands: a match and a rest round.
#pragma once

#include <cstddef>
#include <string_view>

/// What one line of the list says.
struct Fixture {
  enum Kind : char { other, match, rest };
  Kind kind = other;
  int round = 0;
  int weekday = 0;  ///< a match's: 0 for Lun to 6 for Dom
  int day = 0, month = 0, hour = 0, minute = 0;
  std::string_view home;  ///< a match's, trimmed; a rest line's resting team
  std::string_view away;  ///< a match's, trimmed
};

/// The line read as `G DDD dd/mm hh:mm Home - Away` or `Giornata G Riposa Team`, with or
/// without its line end; anything else, a day no month has (31/02, 32/01) or a time no clock
/// shows (25:00) included, is `other`. 29/02 is a match: whether it is a date depends on the year.
Fixture parse_fixture(std::string_view line);

/// Whether the line holds nothing but spaces, tabs and its line end.
bool blank_line(std::string_view line);

/// The lines of a list that are neither a match nor a rest, blank ones aside: how many, and the
/// index of the first.
struct OtherLines {
  size_t count = 0;
  size_t first = 0;
  void add(size_t line) {
    if (count++ == 0) first = line;
  }
};
