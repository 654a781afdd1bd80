/*
 * Puts faults, counts and notes into Italian sentences and writes them out. Most functions return
 * a string and leave the writing to their caller; those that tell or report pass a line to a
 * TextWriter and flush it. The strings are Windows-1252, hence escapes such as \xE8 for accented
 * letters, except the note on folded names, which is UTF-8 because its forms differ in characters
 * that Windows-1252 lacks. Singular and plural are worded separately, as verbs and nouns both
 * change, and list lines quoted in a note are made to stay on one line.
 */
#include "run/messages.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <iterator>
#include <vector>

#include "codec/charset.hpp"
#include "io/ascii.hpp"
#include "league/list.hpp"
#include "league/season.hpp"
#include "run/calendar.hpp"
#include "sys/clock.hpp"

// The table is searched from the top and the first match wins, so two names with one value on some
// platform do no harm, where a switch would not compile. A code that is not in it falls to
// std::strerror, whose text a later call may overwrite: copy it before asking again.
const char* reason(int code) {
  struct Reason {
    int code;
    const char* text;
  };
  static constexpr Reason kReasons[] = {
      {ENOENT, "file o cartella inesistente"},
      {EACCES, "permesso negato"},
      {EPERM, "permesso negato"},
      {EISDIR, "al suo posto c'\xE8 una cartella"},
      {ENOSPC, "spazio su disco esaurito"},
#ifdef EDQUOT
      {EDQUOT, "quota del disco superata"},
#endif
      {EROFS, "disco protetto da scrittura"},
      {EIO, "errore del disco"},
      {EFBIG, "file troppo grande"},
      {EMFILE, "troppi file aperti"},
      {ENFILE, "troppi file aperti"},
      {EBUSY, "file in uso da un altro programma"},
#ifdef ETXTBSY
      {ETXTBSY, "file in uso da un altro programma"},
#endif
      {ENAMETOOLONG, "nome troppo lungo"},
      {ENOTDIR, "non \xE8 una cartella"},
      {ENOMEM, "memoria insufficiente"},
      // A console closed before the run (<&-, >&-) or opened the wrong way round.
      {EBADF, "descrittore di file non valido"},
      // The program that read the output ended first, as head does.
      {EPIPE, "chi leggeva ha chiuso la pipe"},
  };
  const Reason* end = std::end(kReasons);
  const Reason* r =
      std::find_if(std::begin(kReasons), end, [code](const Reason& x) { return x.code == code; });
  return r != end ? r->text : std::strerror(code);
}

namespace {

// A step left at none gives an empty verb, so a fault must have its step set before it is reported
// or the sentence lacks its verb.
const char* verb(Fault::Step step) {
  switch (step) {
    case Fault::opening:
      return "aprire";
    case Fault::reading:
      return "leggere";
    case Fault::writing:
      return "scrivere";
    case Fault::none:
      break;
  }
  return "";
}

}  // namespace

std::string shown_typed(std::string_view typed, bool utf8) {
  // A path of printable ASCII, the usual one, is shown as it is in every character set.
  if (std::all_of(typed.begin(), typed.end(), [](char c) { return c >= ' ' && c <= '~'; }))
    return std::string(typed);
  // From here on the text is Windows-1252: UTF-8 input is converted, other input is taken to be in
  // that set already.
  std::string shown = utf8 ? cp1252_of_utf8(typed) : std::string(typed);
  for (char& c : shown) {
    const char32_t ch = from_cp1252(static_cast<unsigned char>(c));
    // The test is on the decoded character, not on the byte. Byte 0x80 is the euro sign, U+20AC,
    // and stays, though a test of the byte's own value would take it for a control; what decodes
    // into U+0080 to U+009F becomes '?'.
    if (is_ascii_control(c) || (ch >= 0x80 && ch < 0xA0)) c = '?';
  }
  return shown;
}

namespace {

// A line of err, after the prefix of the voice's lines when it has one.
void put_line(TextWriter& err, std::string_view prefix, std::string_view line) {
  err.write(prefix);
  err.write(line);
  err.put('\n');
}

}  // namespace

// Flushes after the line, so that a message does not wait in the buffer while another stream
// writes or the run ends.
void tell(TextWriter& err, Voice voice, std::string_view line) {
  put_line(err, voice == Voice::command ? "calendario: " : "", line);
  err.flush();
}

// A path of printable ASCII, the usual one, is written as it is, with no copy.
void tell_file(TextWriter& out, std::string_view path, std::string_view what, bool utf8) {
  const bool plain =
      std::all_of(path.begin(), path.end(), [](char c) { return c >= ' ' && c <= '~'; });
  // The string made by shown_typed lives until the end of this statement, long enough for the
  // call; a view of it kept in a variable would dangle.
  out.raw(plain ? path : std::string_view(shown_typed(path, utf8)));
  out.raw(": ");
  out.write(what);
  out.put('\n');
}

// Folder, separator and name are written as they come, so the caller must pass them fit to be
// shown. Folder "out", separator "/", name "a.ics" and 12 lines with no change give "out/a.ics: 12
// righe".
void tell_written(TextWriter& out, std::string_view folder, std::string_view separator,
                  std::string_view name, size_t righe, size_t changed) {
  out.raw(folder);
  out.raw(separator);
  out.raw(name);
  out.raw(": ");
  write_written_text(out, righe, changed);
  out.put('\n');
}

void tell_notes(TextWriter& out, TextWriter& err, const std::vector<std::string>& notes) {
  if (notes.empty()) return;
  // Where both streams end on one terminal, this puts the notes after the lines already written to
  // out. With no notes the flush is spared.
  out.flush();
  for (const std::string& note : notes) tell(err, Voice::command, note);
}

void tell_usage_error(TextWriter& err, std::string_view sentence) {
  tell(err, Voice::command, sentence);
  put_line(err, "", kTryHelp);  // where to look, a line of its own without the prefix
  // put_line does not flush, unlike tell, so the second line needs a flush of its own.
  err.flush();
}

namespace {

// The formats' letters as a sentence lists them: "t, w, x, h, i".
std::string format_letters() {
  std::string letters;
  // append returns the string itself, so the letter is added right after the separator, which is
  // empty before the first one. A format added to kFileFormats enters the sentences with no change
  // here.
  for (const FileFormat& f : kFileFormats) letters.append(letters.empty() ? "" : ", ") += f.letter;
  return letters;
}

// The sentences that quote nothing typed.
std::string_view plain_usage_text(Wrong what) {
  // An empty result tells usage_text that the sentence needs the value typed, and it then asks
  // shown_usage_text. A new reason must therefore get its sentence in one of the two switches, and
  // not an empty one.
  switch (what) {
    case Wrong::empty_team:
      return "il nome della squadra \xE8 vuoto.";
    case Wrong::empty_league:
      return "il nome del campionato \xE8 vuoto.";
    case Wrong::empty_site:
      return "la cartella del sito \xE8 vuota.";
    case Wrong::site_with_others:
      return "--sito non va con -f, -s, -t, -d e -c: il sito ha i suoi file.";
    case Wrong::address_without_site:
      return "--indirizzo va con --sito: \xE8 dove sar\xE0 il sito.";
    case Wrong::dropped_without_site:
      return "--senza-indirizzo, --senza-campi e --senza-penalita vanno con --sito: tolgono "
             "quanto ricorda la pubblicazione precedente.";
    case Wrong::empty_grounds:
      return "il nome del file dei campi \xE8 vuoto.";
    case Wrong::empty_gironi:
      return "il nome del file dei gironi \xE8 vuoto.";
    case Wrong::gironi_without_site:
      return "--gironi va con --sito: i gironi si pubblicano in un sito.";
    case Wrong::gironi_with_league:
      return "--gironi non va con -l, --campi, --campionato e --penalita: il file dei gironi d\xE0 "
             "i loro nomi, le liste, i campi e le penalit\xE0.";
    case Wrong::empty_penalties:
      return "il nome del file delle penalit\xE0 \xE8 vuoto.";
    case Wrong::criteria_empty:
      return "la lista dei criteri \xE8 vuota: sono scontri, dr-scontri, dr, gf.";
    case Wrong::standings_with_others:
      return "--classifica non va con -f, -s, -t, -d, -c, --sito, --campi e --campionato: "
             "scrive solo la classifica.";
    case Wrong::standings_options_alone:
      return "--penalita e --criteri vanno con --classifica o con --sito.";
    case Wrong::no_team:
      return "manca la squadra: indicala con -s, o chiedi tutte le squadre con -t.";
    case Wrong::teams_and_all:
      return "-s e -t non vanno insieme: o le squadre indicate, o tutte.";
    default:
      return {};
  }
}

// The sentences of a value typed, quoted, of a number or of the formats' letters.
std::string shown_usage_text(Wrong what, std::string_view shown) {
  // The value serves in two ways: quoted as something typed, or bare as a number or a word of the
  // sentence. For long_team the value "80" gives "supera i 80 caratteri".
  const std::string q = "'" + std::string(shown) + "'";
  const std::string n(shown);
  switch (what) {
    case Wrong::no_letters:
      return "il formato \xE8 vuoto: le lettere sono " + format_letters() + ".";
    case Wrong::no_format:
      return "manca il formato: scegline almeno uno con -f (" + format_letters() + ").";
    case Wrong::stray_argument:
      return "argomento inatteso: " + q + ".";
    case Wrong::unknown_option:
      return "opzione sconosciuta: " + q + ".";
    case Wrong::takes_no_value:
      return "l'opzione " + q + " non vuole un valore.";
    case Wrong::needs_value:
      return "l'opzione " + q + " vuole un valore.";
    case Wrong::not_a_format:
      return q + " non \xE8 un formato: le lettere sono " + format_letters() + ".";
    case Wrong::long_team:
      return "il nome della squadra supera i " + n + " caratteri.";
    // Here the value is a noun and not what was typed, and it must be feminine to follow "della":
    // "cartella" gives "il nome della cartella".
    case Wrong::empty_path:
      return "il nome della " + n + " \xE8 vuoto.";
    case Wrong::unknown_encoding:
      return "codifica sconosciuta: " + q + " (sono windows-1252 e utf-8).";
    case Wrong::season_not_a_year:
      return "la stagione \xE8 un anno di quattro cifre, non " + q + ".";
    case Wrong::season_too_late:
      return "l'ultima stagione \xE8 la 9998/99, non " + q + ".";
    case Wrong::long_league:
      return "il nome del campionato supera i " + n + " caratteri.";
    case Wrong::dropped_and_given:
      // The value is an option with its two dashes, which substr cuts off: "--campi" gives
      // "--senza-campi e --campi". A value shorter than two characters would make substr throw.
      return "--senza-" + n.substr(2) + " e " + n + " non vanno insieme: l'una toglie l'altra.";
    case Wrong::criteria_unknown:
      return "criterio sconosciuto: " + q + " (sono scontri, dr-scontri, dr, gf).";
    case Wrong::criteria_repeated:
      return "criterio ripetuto: " + q + ".";
    case Wrong::bad_address:
      return "l'indirizzo del sito \xE8 un URL che comincia con https:// o http://, non " + q + ".";
    // Reached by a reason that neither switch words: its text is empty, and because of the default
    // a compiler does not warn of the case left out.
    default:
      return {};
  }
}

}  // namespace

// c picks the wording, while character is the text quoted when no special case applies, and may be
// longer than one byte. A space, an apostrophe or a control character would be hard to make out
// between apostrophes, so each is named in words instead.
std::string address_character_text(char c, std::string_view character, std::string_view address) {
  std::string what = "il carattere '" + std::string(character) + "'";
  if (c == ' ') what = "uno spazio";
  if (c == '\'') what = "un apostrofo";
  if (is_ascii_control(c)) what = "un carattere di controllo";
  return "l'indirizzo del sito contiene " + what + ", che un URL non pu\xF2 avere: '" +
         std::string(address) + "'.";
}

// For -s Real Borgo typed without quotes, the value is "Real" and the stray argument "Borgo": the
// sentence shows both, so that the user sees where the name was cut.
std::string stray_after_name_text(std::string_view stray, std::string_view option,
                                  std::string_view value) {
  return "argomento inatteso: '" + std::string(stray) + "' dopo " + std::string(option) + " '" +
         std::string(value) + "': un nome con spazi va tra virgolette.";
}

// A drive's root quoted ("C:\\") keeps its backslash only doubled: it is told unquoted.
std::string quoted_folder_text(std::string_view option, std::string_view value,
                               std::string_view meant) {
  // In the usual Windows parsing of a command line, a backslash before the closing quote makes
  // that quote part of the argument. The value shown here therefore contains a quote the user
  // meant as an end, and meant is the folder without it, when there is one to suggest.
  std::string text = "il nome dopo " + std::string(option) + " contiene una virgoletta: '" +
                     std::string(value) +
                     "'; su Windows una cartella tra virgolette non finisce con \\\"";
  const bool drive = meant.size() == 2 && meant[1] == ':';
  if (drive) return text + " (scrivi " + std::string(meant) + "\\).";
  if (!meant.empty()) return text + " (scrivi \"" + std::string(meant) + "\").";
  return text + ".";
}

std::string usage_text(Wrong what, std::string_view shown) {
  // The value is ignored for a reason whose sentence quotes nothing.
  const std::string_view plain = plain_usage_text(what);
  return plain.empty() ? shown_usage_text(what, shown) : std::string(plain);
}

namespace {

// What the fault's file is too large to be: the list, or the grounds file read as one.
std::string too_large_text(const Fault& fault) {
  // The shift turns bytes into whole units of 1048576, rounded down: a limit of 67108864 would be
  // told as 64 MB.
  const std::string most = " (pi\xF9 di " + std::to_string(kMaxList >> 20) + " MB)";
  if (fault.subject == Fault::grounds) return "il file dei campi \xE8 troppo grande" + most;
  if (fault.subject == Fault::penalties)
    return "il file delle penalit\xE0 \xE8 troppo grande" + most;
  // Any other subject, standard input included, is told as the list.
  return "l'elenco \xE8 troppo grande" + most;
}

// Why the fault's step failed, the cause first where the errno alone would blame the file.
std::string fault_reason(const Fault& fault) {
  // The causes that have words of their own return from the switch; from_system leaves it and is
  // explained by the errno alone. A folder's cause gives both, the errno's text in brackets.
  switch (fault.cause) {
    case Fault::not_a_file:
      return "non \xE8 un file";
    case Fault::too_large:
      return too_large_text(fault);
    case Fault::folder:
      return "la cartella non consente di creare file (" + std::string(reason(fault.code)) + ")";
    case Fault::from_system:
      break;
  }
  return reason(fault.code);
}

}  // namespace

// Standard input is no file: its name goes after the verb alone.
void report(TextWriter& err, Voice voice, const Fault& fault) {
  // A fault in reading campi.txt with EACCES comes out as "Impossibile leggere il file campi.txt:
  // permesso negato".
  const std::string subject = fault.subject == Fault::standard_input
                                  ? kStandardInput
                                  : "il file " + std::string(fault.file);
  tell(err, voice,
       "Impossibile " + std::string(verb(fault.step)) + ' ' + subject + ": " + fault_reason(fault));
}

void report_folder(TextWriter& err, Voice voice, const Fault& fault) {
  // The step and the cause of the fault are not told: the sentence is the same whatever part of
  // the check failed.
  tell(err, voice,
       "Impossibile usare la cartella " + std::string(fault.file) + ": " + reason(fault.code));
}

void report_console(TextWriter& err, Voice voice, ConsoleStep step, int code) {
  const std::string_view what = step == ConsoleStep::read ? "Impossibile leggere dalla console: "
                                                          : "Impossibile scrivere sulla console: ";
  tell(err, voice, std::string(what) + reason(code));
}

namespace {

// What a note says of one team and of several.
struct Wording {
  // Both texts begin with a space, because names_note joins them directly to the count.
  std::string_view one;
  std::string_view many;
};

// The names a note shows, a control byte in them as '?'.
void append_names(std::string& note, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) note += ", ";
    note += controls_shown(names[i]);
  }
}

// No teams give an empty string, which callers take as no note. The count covers all the teams
// while first may hold fewer names: with 12 teams and 5 names kept, the note says 12, then "le
// prime: " and the five names; when all are there, a plain colon leads them.
std::string names_note(std::string_view file, const NameCount& teams, const Wording& wording) {
  if (teams.count == 0) return {};
  std::string note(file);
  note += ": ";
  note += std::to_string(teams.count);
  note += teams.count == 1 ? wording.one : wording.many;
  note += teams.count > teams.first.size() ? "; le prime: " : ": ";
  append_names(note, teams.first);
  return note;
}

}  // namespace

std::string repeated_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams,
                    {" squadra ha pi\xF9 di una riga (conta la prima)",
                     " squadre hanno pi\xF9 di una riga (conta la prima di ognuna)"});
}

namespace {

// Shared by the grounds and the penalties notes; the file's name at the head of the line tells
// which is meant.
constexpr Wording kUnknownTeams = {
    " squadra non \xE8 nell'elenco delle partite (il nome va scritto come nell'elenco)",
    " squadre non sono nell'elenco delle partite (i nomi vanno scritti come nell'elenco)"};

// dd/mm/yyyy.
std::string date_text(Date d) {
  // Day and month are padded to two digits, the year is not: day 5, month 9, year 2026 give
  // 05/09/2026.
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return two(d.day) + '/' + two(d.month) + '/' + std::to_string(d.year);
}

}  // namespace

std::string unknown_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams, kUnknownTeams);
}

// What is counted here are lines of the file, although they travel in a NameCount as teams do
// elsewhere.
std::string unreadable_penalties_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams,
                    {" riga non ha n\xE9 i punti tolti n\xE9 \"esclusa\", e non conta",
                     " righe non hanno n\xE9 i punti tolti n\xE9 \"esclusa\", e non contano"});
}

std::string unknown_penalties_note(std::string_view file, const NameCount& teams) {
  return names_note(file, teams, kUnknownTeams);
}

std::string future_results_note(size_t count, std::string_view line, size_t at, Date today) {
  // Joined to both wordings below, so that singular and plural name the same day, the one passed
  // as today.
  const std::string after = " dopo oggi (" + date_text(today) + ")";
  std::string note = count == 1
                         ? "1 risultato \xE8 di una partita" + after + ", e conta: \xE8 la riga "
                         : std::to_string(count) + " risultati sono di partite" + after +
                               ", e contano: la prima \xE8 la riga ";
  // at is an index from 0 while the user counts lines from 1, so 41 is told as 42. The line loses
  // its end and its control bytes, which would break the note in two.
  return note + std::to_string(at + 1) + ": " + controls_shown(without_line_ends(line));
}

std::string missing_grounds_note(std::string_view file, const NameCount& teams) {
  return names_note(
      file, teams,
      {" squadra non ha il campo nel file, cos\xEC le sue partite in casa restano senza "
       "luogo",
       " squadre non hanno il campo nel file, cos\xEC le loro partite in casa "
       "restano senza luogo"});
}

namespace {

// The bracket is left open: ical_doubt_text adds the year and the season and closes it.
constexpr std::string_view kAddSeason = "aggiungi --stagione AAAA (per esempio --stagione ";

// A list line as a message shows it: without its line end, a control byte as '?'.
std::string shown(std::string_view line) {
  return controls_shown(without_line_ends(line));
}

// The first line that does not fit the season of the example, and its number in the list.
std::string misfit_text(const DoubtFacts& facts, const std::vector<std::string_view>& lines) {
  // An index past the end means that there is no line to quote, an empty list included, and the
  // sentence goes on without this clause.
  if (facts.misfit >= lines.size()) return {};
  return " (nella " + season_name(facts.example) + " non torna la riga " +
         std::to_string(facts.misfit + 1) + ": " + shown(lines[facts.misfit]) + ")";
}

// ical_notes calls this and the three notes below it only for counts above zero, so the plural
// branch never has to word a zero.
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

std::string weekday_note(std::string_view path, size_t count, std::string_view first,
                         int first_year) {
  const std::string head = std::string(path) + ": ";
  // The season is named because the weekday of a day and month depends on the year: 1 September is
  // a Tuesday in 2026 and a Wednesday in 2027. The bracket tells that the date is what the
  // calendar keeps.
  const std::string season = " nella stagione " + season_name(first_year) + " (conta la data)";
  if (count == 1) {
    return head + "1 riga ha un giorno della settimana diverso da quello della sua data" + season +
           ": " + shown(first);
  }
  return head + std::to_string(count) +
         " righe hanno un giorno della settimana diverso da quello della loro data" + season +
         "; la prima: " + shown(first);
}

std::string odd_hour_note(std::string_view path, size_t count, std::string_view first) {
  const std::string head = std::string(path) + ": ";
  // On the March night when the clock jumps from 02:00 to 03:00 a start at 02:30 does not exist,
  // and the note says it is shown an hour later, at 03:30. On the October night 02:30 comes twice,
  // and the first is meant.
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

std::string same_pair_note(std::string_view path, size_t count, std::string_view first,
                           std::string_view second) {
  const std::string head = std::string(path) + ": ";
  // Both lines are quoted, since the clash shows when they are compared. Their order matters: the
  // sentence says that the first one counts.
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

}  // namespace

std::string ical_doubt_text(SeasonDoubt doubt, const DoubtFacts& facts,
                            const std::vector<std::string_view>& lines) {
  const int example = facts.example;
  // The advice that ends both season doubts. An example of 2026 gives "(per esempio --stagione
  // 2026 per la stagione 2026/27)." after the request to add the option.
  const std::string add = std::string(kAddSeason) + std::to_string(example) + " per la stagione " +
                          season_name(example) + ").";
  switch (doubt) {
    case SeasonDoubt::bad_epoch:
      return std::string(kEpochVariable) + " non \xE8 un numero di secondi dal 1970 (da 0 a " +
             std::to_string(kLastSecond) + "): toglila o correggila.";
    case SeasonDoubt::no_year:
      // The seasons named run from kYearsAround before today's year to kYearsAround after it. They
      // describe the search made by settle_season, so the two must go on using the same range.
      return "Impossibile stabilire la stagione: i giorni della settimana dell'elenco non "
             "tornano con nessuna stagione dalla " +
             season_name(facts.this_year - kYearsAround) + " alla " +
             season_name(facts.this_year + kYearsAround) + misfit_text(facts, lines) + "; " + add;
    case SeasonDoubt::several_years:
      return "Impossibile stabilire la stagione: nell'elenco nessuna partita ha giorno e data "
             "che indichino l'anno; " +
             add;
    case SeasonDoubt::none:
      break;
  }
  return {};
}

std::vector<std::string> ical_notes(std::string_view path, const CalendarReport& report,
                                    const std::vector<std::string_view>& lines, int first_year) {
  // The report holds indices into the list it was made from, used below without a check: lines
  // must be that same list. An index is read only when its count is above zero, as it need not
  // mean anything otherwise.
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
  // The count must be above zero, as others.first is used as an index below; league_notes sees to
  // it before the call.
  const bool one = others.count == 1;
  std::string note = one ? "1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: "
                         : std::to_string(others.count) +
                               " righe dell'elenco non sono n\xE9 partite n\xE9 riposi: ";
  // The flags pick the consequences told, joined by " e " when both hold. At least one must be
  // set, as league_notes ensures, or the colon would be followed directly by the semicolon.
  if (teams) note += one ? "non nomina nessuna squadra" : "non nominano nessuna squadra";
  if (teams && events) note += " e ";
  if (events) note += one ? "non d\xE0 eventi nei file .ics" : "non danno eventi nei file .ics";
  note += one ? "; \xE8 la riga " : "; la prima \xE8 la riga ";
  return note + std::to_string(others.first + 1) + ": " + shown(lines[others.first]);
}

namespace {

// UTF-8 text with each control character, C1's too, as '?', so that it stays on its line.
std::string utf8_controls_shown(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // In UTF-8 the C1 controls U+0080 to U+009F are the byte pairs C2 80 to C2 9F. The bound on i
    // comes first, so that a C2 ending the text is not read past; pairs from C2 A0 on are left
    // alone.
    const bool c1 = utf8[i] == '\xC2' && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    out += is_ascii_control(utf8[i]) || c1 ? '?' : utf8[i];
    // Passes over the second byte of such a pair, so that C2 85 gives a single '?' and no stray
    // byte is left behind to spoil the UTF-8.
    i += c1 ? 1 : 0;
  }
  return out;
}

}  // namespace

std::string folded_name_note(const FoldedName& folded) {
  // The whole note is UTF-8: the shared name is converted, the forms are taken as they are. The
  // fixed words must therefore stay ASCII, as an escape such as \xE8 would be a malformed byte
  // here.
  const size_t count = folded.forms.size();
  std::string forms = count > kShownNames ? "le prime: " : "";
  for (size_t i = 0; i < count && i < kShownNames; ++i)
    forms.append(i > 0 ? ", " : "").append(utf8_controls_shown(folded.forms[i]));
  // The count is of all the forms, even when fewer are shown. Telling the teams apart takes one
  // renaming less than there are teams: one for two, three for four.
  return std::to_string(count) +
         " squadre diverse dell'elenco hanno lo stesso nome in Windows-1252, \"" +
         utf8_of_cp1252(shown_typed(folded.name, false)) + "\" (" + forms +
         "): i caratteri che Windows-1252 non ha diventano ?; " +
         (count == 2 ? "rinominane una." : "rinominale tutte tranne una.");
}

// A terminal or log in UTF-8 gets the forms as they are, past the sink that would take them
// for Windows-1252.
void tell_folded_names(TextWriter& err, const std::vector<FoldedName>& folded) {
  for (const FoldedName& f : folded) {
    const std::string note = folded_name_note(f);
    Sink* beneath = err.sink().utf8_beneath();
    // With no UTF-8 sink beneath, the note goes the way of the others, which means turning it into
    // the Windows-1252 that the writer expects.
    if (beneath == nullptr) {
      tell(err, Voice::command, cp1252_of_utf8(note));
      continue;
    }
    // The note goes straight to the sink beneath, past err's buffer; text still waiting there
    // would otherwise come out after it.
    err.flush();
    TextWriter through(*beneath, LineEnds::lf);
    tell(through, Voice::command, note);
  }
}

void tell_league_notes(TextWriter& err, const LeagueNotes& notes) {
  // The order is fixed: the lines that are no game, the names made one, then the grounds. A part
  // with nothing to tell is empty and writes no line.
  if (!notes.others.empty()) tell(err, Voice::command, notes.others);
  tell_folded_names(err, notes.folded);
  for (const std::string& note : notes.grounds) tell(err, Voice::command, note);
}

std::string earlier_ics_note(std::string_view path, Unread why, int code, size_t line) {
  const std::string head = std::string(path) + ": il file che c'era ";
  constexpr std::string_view kReplaced = "; sostituito senza tenerne conto.";
  switch (why) {
    case Unread::foreign:
      return head + "non \xE8 un calendario scritto da questo programma" + std::string(kReplaced);
    case Unread::unreadable:
      return head + "non si pu\xF2 leggere (" + reason(code) + ")" + std::string(kReplaced);
    case Unread::unparsable:
      return head + "non si legge come calendario" +
             (line > 0 ? " (riga " + std::to_string(line) + ")" : "") + std::string(kReplaced);
    case Unread::none:
      break;
  }
  return {};
}

// One line with no change gives "1 riga"; 30 lines with 2 changes give "30 righe, 2 eventi
// cambiati".
std::string written_text(size_t righe, size_t changed) {
  std::string text = std::to_string(righe) + (righe == 1 ? " riga" : " righe");
  if (changed == 0) return text;
  return text + ", " + std::to_string(changed) +
         (changed == 1 ? " evento cambiato" : " eventi cambiati");
}

// A line for each file of a run: the count goes in as digits, with no string of its own.
void write_written_text(TextWriter& out, size_t righe, size_t changed) {
  // number gets an int, so a count above INT_MAX takes the string's way instead of being cut by
  // the cast. The words below repeat those of written_text and must be changed together with them.
  if (changed != 0 || righe > size_t{INT_MAX}) return out.raw(written_text(righe, changed));
  out.number(static_cast<int>(righe));
  out.raw(righe == 1 ? " riga" : " righe");
}

std::string no_lines_text(std::string_view team) {
  // false, because the name is already in Windows-1252; its control bytes are still replaced.
  return "Nessuna riga dell'elenco contiene " + shown_typed(team, false) +
         ": nessun calendario scritto.";
}

std::string_view no_teams_text(NoTeams what) {
  switch (what) {
    case NoTeams::site:
      return "L'elenco non nomina nessuna squadra: nessun sito scritto.";
    case NoTeams::standings:
      return "L'elenco non nomina nessuna squadra: nessuna classifica scritta.";
    // Leaves the switch for the sentence at the end, which a value outside the enumeration would
    // get too.
    case NoTeams::calendars:
      break;
  }
  return "L'elenco non nomina nessuna squadra: nessun calendario scritto.";
}

std::string foreign_site_text(std::string_view path) {
  return "Impossibile scrivere il sito: " + std::string(path) +
         " non \xE8 un file di questo programma; spostalo o scegli un'altra cartella.";
}

std::string site_busy_text(std::string_view folder) {
  return "Impossibile scrivere il sito: un'altra pubblicazione \xE8 in corso in " +
         std::string(folder) + "; riprova quando \xE8 finita.";
}

std::string site_recovered_text(std::string_view folder, bool old) {
  // old tells which way the recovery went: true when the earlier site was put back, false when the
  // new one was already whole and just the copies of the earlier files had to go.
  return "La pubblicazione interrotta in " + std::string(folder) +
         (old ? " \xE8 stata annullata: il sito \xE8 di nuovo quello di prima."
              : " era completa: tolte le copie dei file di prima.");
}

namespace {

// An option with its value as it is typed again: the league's name quoted.
std::string setting(const SettingText& s, const std::string& value) {
  std::string text(s.option);
  // An option without a value stands alone, with no space after it.
  if (value.empty()) return text;
  // A league's name may hold spaces, so it is quoted to be typed again as one argument:
  // --campionato "Terza Categoria". The other values follow their option bare.
  return s.option == "--campionato" ? text + " \"" + value + "\"" : text + ' ' + value;
}

}  // namespace

std::string remembered_text(const std::vector<SettingText>& taken) {
  std::string text = "come nella pubblicazione precedente:";
  for (const SettingText& s : taken) text += ' ' + setting(s, s.value);
  return text;
}

std::string replaced_text(const std::vector<SettingText>& replaced) {
  std::string text = "diversamente dalla pubblicazione precedente:";
  for (size_t i = 0; i < replaced.size(); ++i) {
    const SettingText& s = replaced[i];
    // The earlier value is quoted under the same condition as in setting, so that both sides look
    // alike. A season changed from 2025 to 2026 gives "--stagione 2026 (era 2025)".
    text += std::string(i == 0 ? " " : ", ") + setting(s, s.value) + " (era " +
            (s.option == "--campionato" ? '"' + s.before + '"' : s.before) + ')';
  }
  return text;
}

std::string damaged_record_note(std::string_view path) {
  return std::string(path) +
         ": non \xE8 una registrazione di pubblicazione leggibile; il sito \xE8 scritto come "
         "la prima volta e non toglie nessun file.";
}

std::string edited_kept_note(std::string_view path) {
  return std::string(path) +
         ": cambiato dopo la pubblicazione precedente, quindi lasciato dov'\xE8.";
}

std::string new_season_text(int first_year) {
  return "nuova stagione " + season_name(first_year);
}

std::string site_page_told(SitePage page, size_t count) {
  // Indexed by the value of SitePage, so the rows must keep the order of that enumeration, and a
  // page added there needs a row here or the index runs past the end. Two rows have the same words
  // on purpose of that order and cannot be merged.
  static constexpr std::string_view kWhat[][2] = {
      {"giornata", "giornate"}, {"variazione", "variazioni"}, {"squadra", "squadre"},
      {"squadra", "squadre"},   {"girone", "gironi"},         {"societ\xE0", "societ\xE0"}};
  const auto& what = kWhat[static_cast<int>(page)];
  // The singular is for exactly one; zero takes the plural, as in "0 squadre".
  return std::to_string(count) + ' ' + std::string(what[count == 1 ? 0 : 1]);
}

std::string gironi_fault_text(std::string_view file, GironiFault fault, std::string_view name,
                              std::string_view other) {
  const std::string in = "il file dei gironi " + std::string(file);
  // What name holds depends on the fault: the girone for no_list and same_slug, its list for
  // empty_name, where there is no other way to point at the row. It is not used for no_girone, and
  // other serves same_slug alone.
  const std::string q = "'" + std::string(name) + "'";
  switch (fault) {
    case GironiFault::no_girone:
      return in + " non indica alcun girone.";
    case GironiFault::no_list:
      return in + ": il girone " + q + " non indica la sua lista.";
    case GironiFault::empty_name:
      return in + ": la riga della lista " + q + " non d\xE0 il nome del girone.";
    case GironiFault::same_slug:
      return in + ": i gironi " + q + " e '" + std::string(other) +
             "' andrebbero nella stessa cartella; cambia uno dei due nomi.";
    case GironiFault::none:
      break;
  }
  return {};
}

std::string extra_cells_note(std::string_view file, const std::vector<std::string>& gironi) {
  std::string note = "nel file dei gironi " + std::string(file) +
                     " le celle dopo il file delle penalit\xE0 sono ignorate: ";
  // The opening quote comes with the separator and the closing one after the name, so A and B give
  // 'A', 'B'. An empty list would leave the sentence without names, so the caller should have at
  // least one.
  for (size_t i = 0; i < gironi.size(); ++i) note += (i == 0 ? "'" : ", '") + gironi[i] + "'";
  return note + ".";
}

std::string record_told(size_t files) {
  return std::to_string(files) + " file registrati";
}
