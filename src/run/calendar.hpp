// The calendars made out of the fixture list: the list read whole into memory; the file of each
// format made from the team's lines there, for the command line and for the dialogue's pass
// (which writes its selection first); every file put in place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.hpp"
#include "formats/ical.hpp"
#include "formats/icalread.hpp"
#include "formats/table.hpp"
#include "io/replace.hpp"
#include "io/streams.hpp"
#include "league/list.hpp"
#include "league/teams.hpp"

/// Where the dialogue's passes read the fixture list.
constexpr const char* kListFile = "originale.txt";

/// The whole fixture list in memory, decoded: every line as list_lines cuts it, each viewing
/// bytes.
struct FixtureList {
  ListBytes bytes;
  std::vector<std::string_view> lines;
  std::vector<Lacking> lacking;  ///< the '?'s the decoding made of characters Windows-1252 lacks
};

/// Reads every line of raw, a list's bytes in any of its encodings, into list; a fault names the
/// list as shown.
Fault read_list(Source& raw, const char* shown, FixtureList& list);

/// Reads every line of the file name into list.
Fault read_list_file(const char* name, FixtureList& list);

/// The teams' names that the decoding made one, the teams found by their lines as find_teams
/// finds them (parsed as it takes them); at no cost when the list lacked no character.
std::vector<FoldedName> folded_team_names(const FixtureList& list,
                                          const std::vector<PackedFixture>* parsed);

/// Whether calendars can go into folder: a fault naming it, as given, when they cannot.
Fault check_output_folder(const char* folder);

/// What the files of a run fill as they are written and share with the teams after.
struct RunShared {
  RowCache rows;                ///< each table row made once for every team that holds it
  IcalContext* ical = nullptr;  ///< set when the run writes iCalendar files
  std::string spaced = {};      ///< the team's text, made once for its .txt and .doc alike
};

/// One team's calendar, as every format of the command line writes it.
struct TeamCalendar {
  std::string_view team;
  const FixtureList& list;
  const std::vector<size_t>& lines;    ///< indices of the team's lines, in list order
  PageCharset charset;                 ///< what a page declares
  const IcalFile* previous = nullptr;  ///< the .ics about to be replaced, when it is the program's
};

/// How a format's file is made out of a team's calendar; what the file left out, for the user.
using CalendarWriter = CalendarReport (*)(const TeamCalendar& calendar, RunShared& shared,
                                          TextWriter& out);

/// What the dialogue writes first for a format: the team's lines into the calendar itself, into
/// temp.txt before the table made from them, or nothing, the format not being one it offers.
enum class Stage : char { calendar, temp, none };

/// A format: its letter, its file's extension, how the file is written, and what the dialogue
/// stages.
struct FileFormat {
  char letter;
  const char* extension;
  CalendarWriter write;
  bool own_charset;  ///< the file's bytes are in a character set of their own, never converted
  Stage stage;
  const char* dialogue_file;  ///< the dialogue's file of the format, named in its success message
};

/// Every format, in the order the command line writes their files.
extern const FileFormat kFileFormats[5];

/// The dialogue's format of a letter in either case, or nullptr when it offers none with it.
const FileFormat* dialogue_format(int letter);

/// The formats of the letters, in the order their files are written; a letter of no format is
/// not among them.
std::vector<const FileFormat*> file_formats(std::string_view letters);

/// A command-line run, settled once from what it was asked before any file is written.
struct Run {
  std::string folder = ".";                ///< where the files go
  std::string folder_shown;                ///< the folder as given; empty for the current one
  std::vector<const FileFormat*> formats;  ///< in the order their files are written
  bool utf8 = false;                       ///< files in UTF-8 (but those of their own charset)
  int season = 0;                          ///< the season's first year given; 0: none
  std::string_view league;                 ///< Windows-1252; empty when none was given
};

/// What writing one file came to: its fault, or what the file left out, for the user.
struct Written {
  Fault fault;
  CalendarReport report;
};

/// Writes a team's file of one format under name in folder, in UTF-8 when utf8 is set (a format
/// with a character set of its own aside), and moves it over its target; the folder is flushed
/// later, once (flush_moves).
Written write_calendar_file(const TeamCalendar& calendar, RunShared& shared,
                            const FileFormat& format, const char* folder, const char* name,
                            bool utf8);

/// What a pass is asked to do.
struct Pass {
  std::string_view nome;     ///< the team's name, looked for in every line
  const FileFormat& format;  ///< one the dialogue offers
  const char* list;          ///< the fixture list, as faults name it
  const char* folder;        ///< where the files go: "." for the current folder
};

/// What a pass did: the fault that stopped it, if any, and the count of selected lines. With no
/// fault and righe 0 nothing was written.
struct PassResult {
  Fault fault;
  int righe = 0;
};

/// Reads the list whole, then writes the files of a pass from the lines that hold the name (the
/// selection, then the table when the format has one) and moves them into place, in that order,
/// only once every one of them is whole on the disk. A pass that
/// selects nothing leaves every file as it was: an empty calendar would only replace a good one.
PassResult make_calendar(const Pass& pass);
