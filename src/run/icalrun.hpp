// What a command-line run that writes iCalendar files settles before its first file, and the
// .ics each calendar replaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "formats/icalread.hpp"
#include "league/grounds.hpp"
#include "league/season.hpp"

/// The time and the season every .ics file of a run shares.
struct IcalRun {
  int64_t now = 0;     ///< seconds since 1970 in UTC
  Date today;          ///< now's day in Italy, the publication's date
  int this_year = 0;   ///< today's year
  int first_year = 0;  ///< the season's (2026 for 2026/27)
  size_t misfit = 0;   ///< when no season fits: the first line off its weekday in today's
};

/// The run's time (the clock or SOURCE_DATE_EPOCH) and its season: given when not 0, otherwise
/// found from the weekdays of every line of the list (parsed: parse_fixtures); a doubt means the
/// run can write no .ics file, and so no file at all.
SeasonDoubt settle_ical_run(const std::vector<PackedFixture>& lines, int given, IcalRun& run);

/// The season today is in, the one a message gives as an example: one that begins in summer.
int current_season(int64_t now);

/// The .ics a run is about to replace, read back: what it was and, when it is the program's, its
/// events.
struct EarlierIcs {
  enum State : char { absent, ours, foreign, unreadable, unparsable };
  State state = absent;
  IcalFile file;
  int code = 0;     ///< unreadable: the errno
  size_t line = 0;  ///< unparsable: the line, 0 for none
  /// The file a calendar is revised against: this one when it is the program's, else none.
  const IcalFile* own_file() const { return state == ours ? &file : nullptr; }
};

/// Reads the file at path, if there is one there; a file that is not the program's, or cannot be
/// read or parsed, or is larger than `most` bytes (most_ical_bytes of the run's list: what the
/// program writes for it), is for the run as if it were absent.
EarlierIcs read_earlier_ics(const std::string& path, size_t most);

/// The lines, Windows-1252 and without line ends, that tell where the grounds file named file
/// (as the user gave it) and the season's list disagree: the teams given twice, those the list
/// never names and those with home games among the written lines but no ground.
std::vector<std::string> grounds_notes(std::string_view file, const Grounds& grounds,
                                       const Season& season, size_t lines,
                                       const std::vector<size_t>& written);
