/*
 * Settles the moment and the season of a run that makes iCalendar files, reads the .ics a new one
 * is about to replace, and words in Italian what the user is told about either. settle_ical_run
 * fills an IcalRun and returns a doubt; ical_doubt_text needs that same IcalRun and the same lines
 * to explain it. read_earlier_ics sorts the old file into a state that earlier_ics_note puts into
 * words. The notes find list lines by index from zero, so the lines passed in must be those the
 * indices were taken from. Texts are returned, not printed, with accented letters as single
 * Windows-1252 bytes.
 */
#include "run/icalrun.hpp"

#include <algorithm>
#include <cerrno>
#include <set>

#include "io/ascii.hpp"
#include "league/season.hpp"
#include "run/messages.hpp"
#include "sys/clock.hpp"
#include "sys/fileops.hpp"

namespace {

// An earlier .ics larger than this is not one of a team's season.
constexpr size_t kEarlierIcsMax = size_t{16} << 20;

// The parenthesis opened here is closed by ical_doubt_text, which appends the example year and
// season.
constexpr std::string_view kAddSeason = "aggiungi --stagione AAAA (per esempio --stagione ";

// The season today is in, for the example: one that begins in summer.
int current_season(int64_t now) {
  // The date is taken in UTC. June 2025 gives 2024, July 2025 gives 2025.
  const DateTime today = utc_of_epoch(now);
  return today.date.month >= 7 ? today.date.year : today.date.year - 1;
}

// A list line as a message shows it: without its line end, a control byte as '?'.
std::string shown(std::string_view line) {
  return controls_shown(without_line_ends(line));
}

// The first line that does not fit the season of the example, and its number in the list.
std::string misfit_text(const IcalRun& run, const std::vector<std::string_view>& lines) {
  // An index past the end means there is no line to quote, so the message goes without this part.
  if (run.misfit >= lines.size()) return {};
  // The season named here must be the one settle_ical_run passed to first_misfit, or the quoted
  // line would not be the one that fails it. Index 4 is shown as "riga 5".
  return " (nella " + season_name(current_season(run.now)) + " non torna la riga " +
         std::to_string(run.misfit + 1) + ": " + shown(lines[run.misfit]) + ")";
}

// One and many have separate sentences because noun, verb and article all change in Italian. A hex
// escape takes in every hex digit after it, so when rewording keep a character that is not one,
// such as the space here, right after \xE8 or \xE9, or split the literal.
std::string left_out_note(std::string_view path, size_t count, std::string_view first) {
  const std::string head = std::string(path) + ": ";
  if (count == 1) {
    return head +
           "1 riga non \xE8 nel calendario: non \xE8 una partita con data e ora valide n\xE9 "
           "il riposo di una giornata che ha partite: " +
           shown(first);
  }
  return head + std::to_string(count) +
         " righe non sono nel calendario: non sono partite con data e ora valide n\xE9 "
         "riposi di una giornata che ha partite; la prima: " +
         shown(first);
}

// first_year is the season the dates were placed in; the note names it because a weekday is only
// wrong for a given year.
std::string weekday_note(std::string_view path, size_t count, std::string_view first,
                         int first_year) {
  const std::string head = std::string(path) + ": ";
  const std::string season = " nella stagione " + season_name(first_year) + " (conta la data)";
  if (count == 1) {
    return head + "1 riga ha un giorno della settimana diverso da quello della sua data" + season +
           ": " + shown(first);
  }
  return head + std::to_string(count) +
         " righe hanno un giorno della settimana diverso da quello della loro data" + season +
         "; la prima: " + shown(first);
}

// The wording agrees with rome_instant: a skipped 02:30 is taken as winter time, 01:30 UTC, which
// the wall shows as 03:30; a repeated 02:30 is taken as summer time, 00:30 UTC, the first of the
// two.
std::string odd_hour_note(std::string_view path, size_t count, std::string_view first) {
  const std::string head = std::string(path) + ": ";
  const std::string hour =
      " in un'ora che il cambio dell'ora salta o ripete (dalle 02:00 alle 02:59)";
  if (count == 1) {
    return head + "1 partita comincia" + hour +
           ": il calendario la mostra un'ora dopo se l'ora \xE8 saltata, alla prima delle "
           "due se \xE8 ripetuta, e finisce due ore dopo: " +
           shown(first);
  }
  return head + std::to_string(count) + " partite cominciano" + hour +
         ": il calendario le mostra un'ora dopo se l'ora \xE8 saltata, alla prima delle due "
         "se \xE8 ripetuta, e finiscono due ore dopo; la prima: " +
         shown(first);
}

// first and second are the two list lines of the first such pair; count is of pairs, not lines.
std::string same_pair_note(std::string_view path, size_t count, std::string_view first,
                           std::string_view second) {
  const std::string head = std::string(path) + ": ";
  const std::string lines = shown(first) + " / " + shown(second);
  if (count == 1) {
    return head +
           "1 coppia di squadre \xE8 nell'elenco due volte nella stessa giornata con data o ora "
           "diverse; vale la prima: " +
           lines;
  }
  return head + std::to_string(count) +
         " coppie di squadre sono nell'elenco due volte nella stessa giornata con data o ora "
         "diverse; vale la prima; la prima coppia: " +
         lines;
}

// The whole file; a file larger than a list may be is not the program's. Nothing to read (a
// missing file, a folder, what is no file) is for the write to complain about.
enum class Slurped : char { read, nothing, failed };

Slurped slurp_file(const std::string& path, std::string& bytes, int& err) {
  const OpenedFile opened = open_to_read(path.c_str());
  err = opened.fd.err;
  if (opened.not_a_file || err == ENOENT || err == EISDIR) return Slurped::nothing;
  if (err != 0) return Slurped::failed;
  const int fd = opened.fd.value;
  char block[16384];
  Result<long> n;
  // The size is tested before each append, so bytes can pass the limit by at most one block. That
  // excess is how read_earlier_ics knows the file was too large; a file of exactly kEarlierIcsMax
  // bytes is still accepted.
  while ((n = read_some(fd, block, sizeof block)).value > 0 && bytes.size() <= kEarlierIcsMax)
    bytes.append(block, static_cast<size_t>(n.value));
  close_descriptor(fd);
  // An error part way through fails the whole read, even though bytes already holds the blocks
  // before it.
  err = n.err;
  return err == 0 ? Slurped::read : Slurped::failed;
}

}  // namespace

SeasonDoubt settle_ical_run(const std::vector<std::string_view>& lines, int given, IcalRun& run) {
  return settle_ical_run(parse_fixtures(lines), given, run);
}

// On bad_epoch run is left untouched, as everything else here depends on the time.
SeasonDoubt settle_ical_run(const std::vector<PackedFixture>& lines, int given, IcalRun& run) {
  const std::optional<int64_t> now = run_time();
  if (!now) return SeasonDoubt::bad_epoch;
  run.now = *now;
  run.this_year = utc_of_epoch(*now).date.year;
  // this_year is the calendar year, not the season's: in March 2025 it is 2025 while
  // current_season gives 2024.
  const SettledSeason season = settle_season(lines, given, run.this_year);
  run.first_year = season.first_year;
  // Only the no_year message quotes a misfit, so the search is made for that doubt alone.
  if (season.doubt == SeasonDoubt::no_year)
    run.misfit = first_misfit(lines, current_season(run.now));
  return season.doubt;
}

std::string ical_doubt_text(SeasonDoubt doubt, const IcalRun& run,
                            const std::vector<std::string_view>& lines) {
  const int example = current_season(run.now);
  const std::string add = std::string(kAddSeason) + std::to_string(example) + " per la stagione " +
                          season_name(example) + ").";
  switch (doubt) {
    // Uses neither the example nor run, since no time was stored in it.
    case SeasonDoubt::bad_epoch:
      return std::string(kEpochVariable) + " non \xE8 un numero di secondi dal 1970 (da 0 a " +
             std::to_string(kLastSecond) + "): toglila o correggila.";
    case SeasonDoubt::no_year:
      return "Impossibile stabilire la stagione: i giorni della settimana dell'elenco non "
             "tornano con nessuna stagione dalla " +
             season_name(run.this_year - kYearsAround) + " alla " +
             season_name(run.this_year + kYearsAround) + misfit_text(run, lines) + "; " + add;
    case SeasonDoubt::several_years:
      return "Impossibile stabilire la stagione: nell'elenco nessuna partita ha giorno e data "
             "che indichino l'anno; " +
             add;
    case SeasonDoubt::none:
      break;
  }
  return {};
}

// Each first_ index is read only when its count is above zero. The notes keep a fixed order, and
// the result is empty when the report has nothing to tell.
std::vector<std::string> ical_notes(std::string_view path, const CalendarReport& report,
                                    const std::vector<std::string_view>& lines, int first_year) {
  std::vector<std::string> notes;
  if (report.left_out > 0)
    notes.push_back(left_out_note(path, report.left_out, lines[report.first_left_out]));
  if (report.wrong_weekday > 0) {
    notes.push_back(
        weekday_note(path, report.wrong_weekday, lines[report.first_wrong_weekday], first_year));
  }
  if (report.odd_hour > 0)
    notes.push_back(odd_hour_note(path, report.odd_hour, lines[report.first_odd_hour]));
  if (report.same_pair > 0) {
    notes.push_back(same_pair_note(path, report.same_pair, lines[report.first_pair_line],
                                   lines[report.second_pair_line]));
  }
  return notes;
}

std::string other_lines_note(const OtherLines& others, const std::vector<std::string_view>& lines,
                             bool teams, bool events) {
  const bool one = others.count == 1;
  std::string note = one ? "1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: "
                         : std::to_string(others.count) +
                               " righe dell'elenco non sono n\xE9 partite n\xE9 riposi: ";
  if (teams) note += one ? "non nomina nessuna squadra" : "non nominano nessuna squadra";
  if (teams && events) note += " e ";
  if (events) note += one ? "non d\xE0 eventi nei file .ics" : "non danno eventi nei file .ics";
  note += one ? "; \xE8 la riga " : "; la prima \xE8 la riga ";
  return note + std::to_string(others.first + 1) + ": " + shown(lines[others.first]);
}

// Has to run before the new file is moved over path, or it would read the new one.
EarlierIcs read_earlier_ics(const std::string& path) {
  EarlierIcs earlier;
  std::string bytes;
  int err = 0;
  const Slurped slurped = slurp_file(path, bytes, err);
  if (slurped == Slurped::nothing) return earlier;
  if (slurped == Slurped::failed) {
    earlier.state = EarlierIcs::unreadable;
    earlier.code = err;
    return earlier;
  }
  const IcalReadResult read = bytes.size() > kEarlierIcsMax
                                  ? IcalReadResult{IcalReadError::no_calendar, 0}
                                  : read_ical(bytes, earlier.file);
  if (!read) {
    earlier.state = EarlierIcs::unparsable;
    earlier.line = read.line;
  } else {
    earlier.state = written_by_calendario(earlier.file) ? EarlierIcs::ours : EarlierIcs::foreign;
  }
  return earlier;
}

// Empty for a missing file and for one of the program's own, as neither needs a word to the user.
std::string earlier_ics_note(std::string_view path, const EarlierIcs& earlier) {
  const std::string head = std::string(path) + ": il file che c'era ";
  constexpr std::string_view kReplaced = "; sostituito senza tenerne conto.";
  switch (earlier.state) {
    case EarlierIcs::foreign:
      return head + "non \xE8 un calendario scritto da questo programma" + std::string(kReplaced);
    case EarlierIcs::unreadable:
      return head + "non si pu\xF2 leggere (" + reason(earlier.code) + ")" + std::string(kReplaced);
    case EarlierIcs::unparsable:
      return head + "non si legge come calendario" +
             (earlier.line > 0 ? " (riga " + std::to_string(earlier.line) + ")" : "") +
             std::string(kReplaced);
    case EarlierIcs::absent:
    case EarlierIcs::ours:
      break;
  }
  return {};
}

// lines is the number of list lines, and written holds the indices of those that went into
// calendars. Teams are gathered from the whole list, but count as playing at home only through a
// written match.
std::vector<std::string> grounds_notes(std::string_view file, const Grounds& grounds,
                                       const Season& season, size_t lines,
                                       const std::vector<size_t>& written) {
  std::set<std::string_view> at_home;
  for (size_t at : written)
    if (season.fixture(at).kind == Fixture::match) at_home.insert(season.fixture(at).home);
  std::set<std::string_view> seen;
  std::vector<ListedTeam> teams;
  for (size_t i = 0; i < lines; ++i) {
    const Fixture& f = season.fixture(i);
    if (f.kind == Fixture::other) continue;
    for (std::string_view name : {f.home, f.away}) {
      // The insert both tests and records the name, so each team is listed once, in order of first
      // appearance; an empty side is passed over.
      if (name.empty() || !seen.insert(name).second) continue;
      teams.push_back({name, at_home.count(name) != 0});
    }
  }
  const GroundsCheck check = check_grounds(grounds, teams);
  std::vector<std::string> notes = {repeated_grounds_note(file, grounds.repeated()),
                                    unknown_grounds_note(file, check.unknown),
                                    missing_grounds_note(file, check.missing)};
  // A check that found nothing gives an empty string, dropped here so that the caller gets only
  // real notes.
  notes.erase(std::remove(notes.begin(), notes.end(), std::string()), notes.end());
  return notes;
}
