// The calendars made out of the fixture list: the list read whole into memory; the dialogue's
// pass (the team's lines selected into the format's first file, the table made out of them when
// the format has one); the command line's file of each format; every file put in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/export.hpp"
#include "formats/formats.hpp"
#include "formats/ical.hpp"
#include "io/replace.hpp"
#include "io/streams.hpp"
#include "league/filter.hpp"

/// Where the dialogue's passes read the fixture list.
constexpr const char* kListFile = "originale.txt";

/// What a pass is asked to do.
struct Pass {
  std::string_view nome;  ///< the team's name, looked for in every line
  const Format& format;
  const char* list;    ///< the fixture list, as faults name it
  const char* folder;  ///< where the files go: "." for the current folder
};

/// What a pass did: the fault that stopped it, if any, and the count of selected lines. With no
/// fault and righe 0 nothing was written.
struct PassResult {
  Fault fault;
  int righe = 0;
};

/// Writes the files of a pass (the selection, then the table when the format has one) and moves
/// them into place, in that order, only once every one of them is whole on the disk. A pass that
/// selects nothing leaves every file as it was: an empty calendar would only replace a good one.
PassResult make_calendar(const Pass& pass);

/// The whole fixture list in memory, decoded: every line as LineCutter cuts it, each viewing
/// bytes.
struct FixtureList {
  ListBytes bytes;
  std::vector<std::string_view> lines;
  /// Filled as teams' tables are written: mutable, as the list itself does not change.
  mutable RowCache rows;
};

/// Reads every line of raw, a list's bytes in any of its encodings, into list; a fault names the
/// list as shown.
Fault read_list(Source& raw, const char* shown, FixtureList& list);

/// Reads every line of the file name into list.
Fault read_list_file(const char* name, FixtureList& list);

/// Whether calendars can go into folder: a fault naming it, as given, when they cannot.
Fault check_output_folder(const char* folder);

/// What a run's iCalendar files share, the season, the time and the league, what the last one
/// written left out, for the user, and the file it replaced.
struct IcalContext {
  const Season& season;
  int64_t now;
  CalendarReport report;
  Publication publication = {};
  IcalCache cache = {};  ///< each line's event, made once for the run's calendars
};

/// One team's calendar, as every format of the command line writes it.
struct TeamCalendar {
  std::string_view team;
  const FixtureList& list;
  const std::vector<size_t>& lines;  ///< indices of the team's lines, in list order
  PageCharset charset;               ///< what a page declares
  IcalContext* ical = nullptr;       ///< set when the run writes iCalendar files
  mutable std::string spaced = {};   ///< the text's bytes, made once for .txt and .doc alike
};

/// How a format's file is made out of a team's calendar.
using CalendarWriter = void (*)(const TeamCalendar& calendar, TextWriter& out);

/// A format of the command line: its letter, its file's extension and how the file is written.
struct FileFormat {
  char letter;
  const char* extension;
  CalendarWriter write;
  bool own_charset;  ///< the file's bytes are in a character set of their own, never converted
};

/// The command line's formats, in the order their files are written.
extern const FileFormat kFileFormats[5];

/// The format of a lower-case letter, or nullptr.
const FileFormat* find_file_format(char letter);

/// Writes a team's file of one format under name in folder, in UTF-8 when utf8 is set (a format
/// with a character set of its own aside), and moves it over its target; the folder is flushed
/// later, once (flush_moves).
Fault write_calendar_file(const TeamCalendar& calendar, const FileFormat& format,
                          const char* folder, const char* name, bool utf8);
