// Every line the program writes to the user, in Italian: the faults, the notes, the files told
// and the dialogue's questions, made here for both front ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "io/fault.hpp"
#include "io/text.hpp"
#include "league/gironi.hpp"
#include "league/grounds.hpp"
#include "league/season.hpp"
#include "league/teams.hpp"

/// Why a file step or the console failed, in Italian; the C library's text for an error a user
/// is not expected to meet.
const char* reason(int code);

/// What the user typed (a name, a path) as a message shows it, in Windows-1252 and on one line:
/// taken from UTF-8 when utf8, as team names are, and each byte that stands for a control
/// character shown as '?'.
std::string shown_typed(std::string_view typed, bool utf8);

/// Who tells a line on stderr: the command line's (the site's too) begin with "calendario: ", as
/// system commands' do; the dialogue's stand as the first program wrote them.
enum class Voice : char { dialogue, command };

/// Writes one line on err as the voice tells it, and flushes it; line has no line end. Every line
/// on stderr is written here.
void tell(TextWriter& err, Voice voice, std::string_view line);

/// Writes a file's line on out, "<path>: <what>", the path as every message shows one.
void tell_file(TextWriter& out, std::string_view path, std::string_view what, bool utf8);

/// Writes a calendar's line on out, its path in its pieces as the user gave the folder: folder,
/// separator and name, then what it holds (written_text).
void tell_written(TextWriter& out, std::string_view folder, std::string_view separator,
                  std::string_view name, size_t righe, size_t changed);

/// Tells the command line's notes on err, out flushed first so that on a terminal the files told
/// so far show before them.
void tell_notes(TextWriter& out, TextWriter& err, const std::vector<std::string>& notes);

/// The name a fault gives the list read from standard input (Fault::standard_input).
constexpr const char* kStandardInput = "lo standard input";

/// The second line of a usage error: where to look.
constexpr std::string_view kTryHelp = "Prova 'calendario --help' per saperne di pi\xF9.";

/// What is wrong with the command line's arguments.
enum class Wrong : char {
  stray_argument,
  unknown_option,
  takes_no_value,
  needs_value,
  no_letters,
  not_a_format,
  empty_team,
  long_team,
  empty_path,
  unknown_encoding,
  season_not_a_year,
  season_too_late,
  empty_league,
  long_league,
  empty_site,
  bad_address,
  site_with_others,
  address_without_site,
  dropped_and_given,
  dropped_without_site,
  empty_grounds,
  empty_penalties,
  criteria_empty,
  criteria_unknown,
  criteria_repeated,
  standings_with_others,
  standings_options_alone,
  no_format,
  no_team,
  teams_and_all,
  empty_gironi,
  gironi_without_site,
  gironi_with_league,
};

/// The sentence of a usage error, Windows-1252: shown is what was typed as shown_typed shows it
/// (an option, a letter, a value), the longest a name may be (long_team, long_league) or what an
/// empty path is of (empty_path: "lista", "cartella").
std::string usage_text(Wrong what, std::string_view shown = {});

/// The sentence of a site's address that holds a character a URL must not hold unescaped: c is
/// its first byte, character it as shown_typed shows it, address the whole address so shown.
std::string address_character_text(char c, std::string_view character, std::string_view address);

/// The sentence of a stray argument right after the value of an option that takes a name or a
/// path, most likely the rest of a name with spaces left unquoted: each as shown_typed shows it,
/// the option as it was typed ("-s", "--campionato").
std::string stray_after_name_text(std::string_view stray, std::string_view option,
                                  std::string_view value);

/// The sentence of a path that holds the quote a Windows command line leaves in it when a quoted
/// folder ends with \" ("C:\sito\"): the option as typed, its value and the folder meant (the
/// value up to that quote), each as shown_typed shows it.
std::string quoted_folder_text(std::string_view option, std::string_view value,
                               std::string_view meant);

/// Writes a usage error, the sentence after the program's name and then kTryHelp, and flushes it.
void tell_usage_error(TextWriter& err, std::string_view sentence);

/// Writes the fault's line, "Impossibile <step> il file <file>: <reason>", the cause first where
/// the errno alone would blame the file, and flushes it.
void report(TextWriter& err, Voice voice, const Fault& fault);

/// Writes the line of a folder that cannot take the calendars, the fault naming it, and flushes it.
void report_folder(TextWriter& err, Voice voice, const Fault& fault);

/// What the console failed at.
enum class ConsoleStep : char { read, write };

/// Writes the line of a console that could not be read or took no more output, and flushes it.
void report_console(TextWriter& err, Voice voice, ConsoleStep step, int code);

/// The notes on a grounds file, each one line, Windows-1252, without its line end, and empty when
/// its count is 0: the teams given on more than one line, the teams the list never names, and the
/// teams whose home games have no ground; file is the grounds file as given.
std::string repeated_grounds_note(std::string_view file, const NameCount& teams);
std::string unknown_grounds_note(std::string_view file, const NameCount& teams);
std::string missing_grounds_note(std::string_view file, const NameCount& teams);

/// The notes on a penalties file, the same way: its lines that give neither points nor
/// "esclusa" (by their teams), and the teams the list never names; file as given.
std::string unreadable_penalties_note(std::string_view file, const NameCount& teams);
std::string unknown_penalties_note(std::string_view file, const NameCount& teams);

/// The line of the results that count although their games' days are after today: how many,
/// and the first, the list's line at index at.
std::string future_results_note(size_t count, std::string_view line, size_t at, Date today);

/// What a line on a season that could not be settled tells besides the doubt: today's year, the
/// season today is in (the example it gives) and, when no season fits, the first line off its
/// weekday in that one (the list's size for none).
struct DoubtFacts {
  int this_year = 0;
  int example = 0;
  size_t misfit = 0;
};

/// The one line, Windows-1252 and without its line end, that says what stopped the run.
std::string ical_doubt_text(SeasonDoubt doubt, const DoubtFacts& facts,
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

/// The line, UTF-8 and without its line end, that tells of teams that came to share a name as
/// the decoding made '?' of the characters Windows-1252 lacks: how many, the name, and the
/// forms the list wrote (the first kShownNames of them), each control character shown as '?'.
std::string folded_name_note(const FoldedName& folded);

/// Tells the note of each folded name on err, in the command line's voice and the locale's
/// characters: the forms' own where err takes UTF-8, else '?' for what Windows-1252 lacks.
void tell_folded_names(TextWriter& err, const std::vector<FoldedName>& folded);

/// Why the earlier calendar a run replaces was not taken into account: none when it was, or
/// was not there; it could not be read (for the errno code), or parsed (at a line, 0 for none).
enum class Unread : char { none, foreign, unreadable, unparsable };

/// The line, Windows-1252 and without its line end, that says why the earlier file at path was
/// not taken into account; empty when it was, or was not there.
std::string earlier_ics_note(std::string_view path, Unread why, int code, size_t line);

/// The notes a run tells once before its files: of the list's lines that are neither a game nor
/// a rest (empty for none), of the names the decoding made one, and of the grounds file.
struct LeagueNotes {
  std::string others;
  std::vector<FoldedName> folded;
  std::vector<std::string> grounds;
};

/// Tells the league's notes on err, in that order, in the command line's voice.
void tell_league_notes(TextWriter& err, const LeagueNotes& notes);

/// What a written file is told with after its path: its rows and, for an .ics, the events that
/// changed since the file it replaced ("12 righe, 1 evento cambiato").
std::string written_text(size_t righe, size_t changed);
/// The same text, written straight to out.
void write_written_text(TextWriter& out, size_t righe, size_t changed);

/// What is told of a file of the site that a run took away.
constexpr std::string_view kRemovedText = "tolto";

/// The line of a team given with -s that no line of the list names; team in Windows-1252.
std::string no_lines_text(std::string_view team);

/// What a run writes no file of when the list names no team.
enum class NoTeams : char { calendars, site, standings };

/// The line of a list that names no team.
std::string_view no_teams_text(NoTeams what);

/// The line of a site folder holding, where a page goes, a file that is not the program's.
std::string foreign_site_text(std::string_view path);

/// The line of a site folder another run is publishing into; folder as shown, ending in its
/// separator.
std::string site_busy_text(std::string_view folder);

/// The line of a site folder that a run cut short in its moves had left mixed, put back whole:
/// to the earlier publication (old) or, every file moved, to the one that run made.
std::string site_recovered_text(std::string_view folder, bool old);

// The dialogue's lines, as the first program wrote them (its typing slips kept).
constexpr std::string_view kFormatQuestion =
    "In quale formato vuoi che venga salvato il calendario?(scrivi t per file di testo,w per "
    "Word,x per Ecxel,h per pagina web e poi premi invio)\n";
constexpr std::string_view kBadFormat = "Hai inserito un valore non corretto!\n";
constexpr std::string_view kNameQuestion =
    "Inserisci il nome della tua squadra e poi premi invio\n";
constexpr std::string_view kNameTooLongHead = "Hai inserito un nome troppo lungo! (massimo ";
constexpr std::string_view kNameTooLongTail = " caratteri)\n";
constexpr std::string_view kSummaryHead = "\nL'espressione cercata \xE8 presente in ";
constexpr std::string_view kSummaryTail = " righe\n";
constexpr std::string_view kSignature =
    "- Tornivo successfully executed - Congratulations by Brunaldo -\n";
constexpr std::string_view kSuccess = "Complimenti! Il tuo calendario si trova nel file ";
constexpr std::string_view kNothingFound =
    "Nessuna riga dell'elenco contiene questo nome: il calendario non \xE8 stato scritto.\n"
    "Controlla maiuscole, minuscole e accenti.\n";
constexpr std::string_view kAgain =
    "\nVoui ricominciare?(y/n)\nNB:Scegliendo lo stesso formato dell'esecuzione precedente, si "
    "sovrascrive il vecchio file\n";

/// A setting of the site as the command line writes it: the option (--senza-campi for one
/// dropped), its value (Windows-1252; empty for none) and, replaced, the value it had before.
struct SettingText {
  std::string_view option;
  std::string value, before;
};

/// The settings a publication took from the one before it, on one line.
std::string remembered_text(const std::vector<SettingText>& taken);

/// The settings given that replace or drop those of the publication before, on one line.
std::string replaced_text(const std::vector<SettingText>& replaced);

/// The site's record could not be read: the publication is made as the folder's first.
std::string damaged_record_note(std::string_view path);

/// A file of the earlier publication changed since, kept where it is.
std::string edited_kept_note(std::string_view path);

/// The publication is of another season than the one before it.
std::string new_season_text(int first_year);

/// A page of the site that counts what it shows: the rounds, the changes, the teams of the index
/// and of the classifica, a committee's gironi and clubs.
enum class SitePage : char { rounds, changes, index, standings, gironi, clubs };

/// What standard output says of such a page: how many of what it shows ("3 giornate").
std::string site_page_told(SitePage page, size_t count);

/// The line of a gironi file unfit to publish, Windows-1252: its fault, with the names it gives;
/// file as shown.
std::string gironi_fault_text(std::string_view file, GironiFault fault, std::string_view name,
                              std::string_view other);

/// The note of the gironi whose lines hold cells after the penalties file, left out.
std::string extra_cells_note(std::string_view file, const std::vector<std::string>& gironi);

/// What standard output says of the record: the files it lists.
std::string record_told(size_t files);
