// What a command-line run that writes iCalendar files settles before its first file, and what it
// tells the user about each calendar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "formats/icalread.hpp"
#include "league/season.hpp"
#include "league/grounds.hpp"

/// The time and the season every .ics file of a run shares.
struct IcalRun {
  int64_t now = 0;     ///< seconds since 1970 in UTC
  int this_year = 0;   ///< now's year in UTC
  int first_year = 0;  ///< the season's (2026 for 2026/27)
  size_t misfit = 0;   ///< when no season fits: the first line off its weekday in today's
};

/// The run's time (the clock or SOURCE_DATE_EPOCH) and its season: given when not 0, otherwise
/// found from the weekdays of every line of the list; a doubt means the run can write no .ics
/// file, and so no file at all.
SeasonDoubt settle_ical_run(const std::vector<std::string_view>& lines, int given, IcalRun& run);
/// The same of the list's lines parsed (parse_fixtures).
SeasonDoubt settle_ical_run(const std::vector<PackedFixture>& lines, int given, IcalRun& run);

/// The one line, Windows-1252 and without its line end, that says what stopped the run.
std::string ical_doubt_text(SeasonDoubt doubt, const IcalRun& run,
                            const std::vector<std::string_view>& lines);

/// The lines, Windows-1252 and without line ends, that tell about the calendar written as path:
/// the selected lines it left out, those whose weekday is not their date's and the games at an
/// hour the clock skips or repeats, how many and the first of each.
std::vector<std::string> ical_notes(std::string_view path, const CalendarReport& report,
                                    const std::vector<std::string_view>& lines, int first_year);

/// The one line, Windows-1252 and without its line end, that tells about the list's lines that
/// are neither a match nor a rest: that they name no team (teams, under -t), that they give no
/// event (events, with .ics files), how many and the first.
std::string other_lines_note(const OtherLines& others, const std::vector<std::string_view>& lines,
                             bool teams, bool events);

/// The .ics a run is about to replace, read back: what it was and, when it is the program's, its
/// events.
struct EarlierIcs {
  enum State : char { absent, ours, foreign, unreadable, unparsable };
  State state = absent;
  IcalFile file;
  int code = 0;     ///< unreadable: the errno
  size_t line = 0;  ///< unparsable: the line, 0 for none
};

/// Reads the file at path, if there is one there; a file that is not the program's, or cannot be
/// read or parsed, is for the run as if it were absent.
EarlierIcs read_earlier_ics(const std::string& path);

/// The line, Windows-1252 and without its line end, that says why the earlier file at path was
/// not taken into account; empty when it was, or was not there.
std::string earlier_ics_note(std::string_view path, const EarlierIcs& earlier);

/// The lines, Windows-1252 and without line ends, that tell where the grounds file named file
/// (as the user gave it) and the season's list disagree: the teams given twice, those the list
/// never names and those with home games among the written lines but no ground.
std::vector<std::string> grounds_notes(std::string_view file, const Grounds& grounds,
                                       const Season& season, size_t lines,
                                       const std::vector<size_t>& written);
