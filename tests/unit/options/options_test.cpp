/*
 * Pins what parse_options makes of an argument list: the Options it fills, or the Italian message
 * it returns, which is empty when the arguments are accepted. Tests go through parse, which starts
 * from fresh Options, and compare fields or the whole message over tables of cases. The utf8 flag
 * says how the arguments are encoded; names and messages come out in Windows-1252 either way,
 * while paths keep their bytes and have a second form for showing. Two tests start one step
 * earlier, from a Windows command line that split_command_line cuts into arguments. The help text
 * is checked against the option table itself.
 */
#include "options/options.hpp"

#include <gtest/gtest.h>

#include "console/args.hpp"
#include "options/usage.hpp"
#include "run/messages.hpp"

namespace {

// Both results of one parse. The options can be worth reading beside an error too, since the help
// and version flags are checked whatever else was typed.
struct Parsed {
  std::string error;
  Options o;
};

// Fresh Options for each call keep one case from leaking into the next, and make the defaults seen
// in the tables the program's own. Without the flag, arguments count as one byte a character.
Parsed parse(std::vector<std::string> args, bool utf8 = false) {
  Parsed p;
  p.error = parse_options(args, utf8, p.o);
  return p;
}

using Args = std::vector<std::string>;
using Teams = std::vector<std::string>;

}  // namespace

// A letter that takes a value ends its bundle: in "-tfh" the t stands alone and f takes "h", while
// in "-tf" nothing is left after f, so the next argument is its value. A long option takes its
// value after '=' or from the next argument.
TEST(Options, ShortAndLongFormsValuesAndBundles) {
  struct Case {
    Args args;
    // The letters in a fixed order, in lower case and each once, however they were typed: "HxWt"
    // becomes "twxh" and "-fhh" with "-fH" becomes "h".
    std::string formats;
    // Trimmed names in the order first given. " Genova\t", "Genova", "Bari" and "Genova " leave
    // Genova and Bari, so duplicates are found after trimming. The length limit comes after
    // trimming as well: a name of kTeamMax characters and a space is accepted.
    Teams teams;
    bool all;
    // Without -l the list is "originale.txt"; without -d the folder is empty. A "-" given to -l is
    // kept as it is, though as a bare argument it would be refused.
    std::string list, folder;
    // The name of the encoding is taken in either case, "utf-8" or "UTF-8"; Windows-1252 is the
    // default and can also be asked for by name.
    OutputEncoding enc;
    // 0 means that no season was given. A typed season can't be mistaken for it, since "0000" is
    // refused.
    int season;
  } cases[] = {
      {{"-f", "h", "-s", "Genova"},
       "h",
       {"Genova"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"--formato", "HxWt", "--squadra", "Genova"},
       "twxh",
       {"Genova"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"--formato=ti", "--squadra=Bari"},
       "ti",
       {"Bari"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"-ftwxh", "-sRoma", "-sLazio"},
       "twxh",
       {"Roma", "Lazio"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"-tfh"}, "h", {}, true, "originale.txt", "", OutputEncoding::cp1252, 0},
      {{"-tf", "x", "--tutte"}, "x", {}, true, "originale.txt", "", OutputEncoding::cp1252, 0},
      {{"-f", "h", "-t", "-l", "-", "-d", "out", "-c", "utf-8", "--stagione", "2026"},
       "h",
       {},
       true,
       "-",
       "out",
       OutputEncoding::utf8,
       2026},
      {{"-fh", "-t", "--lista=a b.txt", "--cartella=d/e", "--codifica=UTF-8", "--stagione=1999"},
       "h",
       {},
       true,
       "a b.txt",
       "d/e",
       OutputEncoding::utf8,
       1999},
      {{"-fh", "-t", "--stagione", "9998"},  // the last: 9998/99
       "h",
       {},
       true,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       9998},
      {{"-fh", "-t", "-la.txt", "-dout", "-cwindows-1252"},
       "h",
       {},
       true,
       "a.txt",
       "out",
       OutputEncoding::cp1252,
       0},
      // A value is the next argument whatever it looks like.
      {{"-f", "h", "-s", "-t"}, "h", {"-t"}, false, "originale.txt", "", OutputEncoding::cp1252, 0},
      {{"-f", "h", "-s", "--", "--"},
       "h",
       {"--"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"-f", "h", "-t", "--"}, "h", {}, true, "originale.txt", "", OutputEncoding::cp1252, 0},
      // The last -l, -d, -c counts; letters and names given twice count once.
      {{"-l", "a", "-d", "x", "-c", "utf-8", "-fhh", "-fH", "-t", "-l", "b", "-d", "y", "-c",
        "windows-1252"},
       "h",
       {},
       true,
       "b",
       "y",
       OutputEncoding::cp1252,
       0},
      {{"-fh", "-s", " Genova\t", "-s", "Genova", "-s", "Bari", "-s", "Genova "},
       "h",
       {"Genova", "Bari"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"-fh", "-s", "Citt\xE0 di Castello"},
       "h",
       {"Citt\xE0 di Castello"},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
      {{"-fh", "-s", std::string(kTeamMax, 'n') + " "},
       "h",
       {std::string(kTeamMax, 'n')},
       false,
       "originale.txt",
       "",
       OutputEncoding::cp1252,
       0},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    // The cases have no label, so the arguments themselves are printed to tell which one failed.
    std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(p.error, "") << shown;
    EXPECT_EQ(p.o.formats, c.formats) << shown;
    EXPECT_EQ(p.o.teams, c.teams) << shown;
    EXPECT_EQ(p.o.all_teams, c.all) << shown;
    EXPECT_EQ(p.o.list, c.list) << shown;
    EXPECT_EQ(p.o.folder, c.folder) << shown;
    EXPECT_EQ(p.o.encoding, c.enc) << shown;
    EXPECT_EQ(p.o.season, c.season) << shown;
    EXPECT_FALSE(p.o.help || p.o.version) << shown;
  }
}

// The whole message is compared, so a change of wording in the parser has to be made here too. The
// cases also fix which complaint wins: a missing format is told before a missing team, and an
// empty value is refused as it is read, so "--lista=" fails even when a good --lista follows.
TEST(Options, UsageErrorsSayWhatIsWrong) {
  // One character over the limit, to pair with the name of exactly kTeamMax characters that is
  // accepted above.
  const std::string too_long(kTeamMax + 1, 'n');
  // Shared by eight cases, one for each option it names. It has to win over the checks on formats
  // and teams: "--classifica -fh" names no team, yet the clash is what gets told.
  const std::string kStandingsAlone =
      "--classifica non va con -f, -s, -t, -d, -c, --sito, --campi e --campionato: scrive solo "
      "la classifica.";
  // Option names match exactly, with no shortened forms: "--form" and "-T" are unknown, though
  // format letters may be upper case. An empty criteria list and an empty item in it differ too:
  // "" is an empty list, " , " an unknown criterion named ''. In the expected 'a?b?\?\?' the
  // backslashes only keep the question marks from forming a trigraph with the quote after them.
  struct Case {
    Args args;
    std::string error;
  } cases[] = {
      {{}, "manca il formato: scegline almeno uno con -f (t, w, x, h, i)."},
      {{"-t"}, "manca il formato: scegline almeno uno con -f (t, w, x, h, i)."},
      {{"-fh"}, "manca la squadra: indicala con -s, o chiedi tutte le squadre con -t."},
      {{"-fh", "-t", "-s", "Bari"}, "-s e -t non vanno insieme: o le squadre indicate, o tutte."},
      {{"-fq", "-t"}, "'q' non \xE8 un formato: le lettere sono t, w, x, h, i."},
      {{"-f", "h,x", "-t"}, "',' non \xE8 un formato: le lettere sono t, w, x, h, i."},
      {{"--formato=", "-t"}, "il formato \xE8 vuoto: le lettere sono t, w, x, h, i."},
      {{"-f"}, "l'opzione '-f' vuole un valore."},
      {{"-t", "-fh", "-s"}, "l'opzione '-s' vuole un valore."},
      {{"-t", "-fh", "--lista"}, "l'opzione '--lista' vuole un valore."},
      {{"-t", "-fh", "--tutte=si"}, "l'opzione '--tutte' non vuole un valore."},
      {{"-t", "-fh", "-x"}, "opzione sconosciuta: '-x'."},
      {{"-t", "-fh", "-T"}, "opzione sconosciuta: '-T'."},
      {{"-t", "-fh", "--form=h"}, "opzione sconosciuta: '--form'."},
      {{"-t", "-fh", "--Formato", "h"}, "opzione sconosciuta: '--Formato'."},
      {{"-t", "-fh", "Genova"}, "argomento inatteso: 'Genova'."},
      {{"-t", "-fh", "-"}, "argomento inatteso: '-'."},
      {{"-t", "-fh", "--", "-s"}, "argomento inatteso: '-s'."},
      {{"-fh", "-s", " \t "}, "il nome della squadra \xE8 vuoto."},
      {{"-fh", "-s", ""}, "il nome della squadra \xE8 vuoto."},
      {{"-fh", "-s", too_long}, "il nome della squadra supera i 199 caratteri."},
      {{"-t", "-fh", "-l", ""}, "il nome della lista \xE8 vuoto."},
      {{"-t", "-fh", "--lista=", "--lista", "lega.txt"}, "il nome della lista \xE8 vuoto."},
      {{"-t", "-fh", "-d", ""}, "il nome della cartella \xE8 vuoto."},
      {{"-t", "-fh", "--cartella="}, "il nome della cartella \xE8 vuoto."},
      {{"-t", "-fh", "-c", "latin1"},
       "codifica sconosciuta: 'latin1' (sono windows-1252 e utf-8)."},
      {{"-t", "-fh", "--stagione", "26"}, "la stagione \xE8 un anno di quattro cifre, non '26'."},
      {{"-t", "-fh", "--stagione=2026a"},
       "la stagione \xE8 un anno di quattro cifre, non '2026a'."},
      {{"-t", "-fh", "--stagione", "0000"},
       "la stagione \xE8 un anno di quattro cifre, non '0000'."},
      {{"-t", "-fh", "--stagione", "-202"},
       "la stagione \xE8 un anno di quattro cifre, non '-202'."},
      {{"-t", "-fh", "--stagione", "9999"}, "l'ultima stagione \xE8 la 9998/99, non '9999'."},
      {{"-t", "-fh", "--campionato", " \t "}, "il nome del campionato \xE8 vuoto."},
      {{"-t", "-fh", "--campionato="}, "il nome del campionato \xE8 vuoto."},
      {{"-t", "-fh", "--campionato"}, "l'opzione '--campionato' vuole un valore."},
      {{"-t", "-fh", "--campionato", std::string(kLeagueMax + 1, 'c')},
       "il nome del campionato supera i 199 caratteri."},
      {{"-t", "-fi", "--campi", ""}, "il nome del file dei campi \xE8 vuoto."},
      {{"--sito", "sito", "--campi="}, "il nome del file dei campi \xE8 vuoto."},
      {{"-t", "-fi", "--campi"}, "l'opzione '--campi' vuole un valore."},
      {{"-t", "-fh", "a\nb\r\x7F\t"}, "argomento inatteso: 'a?b?\?\?'."},
      {{"-t", "-f\n"}, "'?' non \xE8 un formato: le lettere sono t, w, x, h, i."},
      {{"--sito", "sito", "--senza-indirizzo", "--indirizzo", "https://a.it"},
       "--senza-indirizzo e --indirizzo non vanno insieme: l'una toglie l'altra."},
      {{"--sito", "sito", "--campi", "campi.txt", "--senza-campi"},
       "--senza-campi e --campi non vanno insieme: l'una toglie l'altra."},
      {{"-t", "-fh", "--senza-indirizzo"},
       "--senza-indirizzo, --senza-campi e --senza-penalita vanno con --sito: tolgono quanto "
       "ricorda la pubblicazione precedente."},
      {{"-t", "-fi", "--senza-campi"},
       "--senza-indirizzo, --senza-campi e --senza-penalita vanno con --sito: tolgono quanto "
       "ricorda la pubblicazione precedente."},
      {{"--classifica", "--senza-penalita"},
       "--senza-indirizzo, --senza-campi e --senza-penalita vanno con --sito: tolgono quanto "
       "ricorda la pubblicazione precedente."},
      {{"--sito", "sito", "--penalita", "p.txt", "--senza-penalita"},
       "--senza-penalita e --penalita non vanno insieme: l'una toglie l'altra."},
      {{"--classifica", "--penalita="}, "il nome del file delle penalit\xE0 \xE8 vuoto."},
      {{"--classifica", "--criteri", " , "},
       "criterio sconosciuto: '' (sono scontri, dr-scontri, dr, gf)."},
      {{"--classifica", "--criteri", ""},
       "la lista dei criteri \xE8 vuota: sono scontri, dr-scontri, dr, gf."},
      {{"--classifica", "--criteri", "dr,punti"},
       "criterio sconosciuto: 'punti' (sono scontri, dr-scontri, dr, gf)."},
      {{"--sito", "s", "--criteri", "gf, dr ,gf"}, "criterio ripetuto: 'gf'."},
      {{"-t", "-fh", "--penalita", "p.txt"},
       "--penalita e --criteri vanno con --classifica o con --sito."},
      {{"-s", "Bari", "-fh", "--criteri", "dr"},
       "--penalita e --criteri vanno con --classifica o con --sito."},
      {{"--classifica", "-t"}, kStandingsAlone},
      {{"--classifica", "-fh"}, kStandingsAlone},
      {{"--classifica", "-s", "Bari"}, kStandingsAlone},
      {{"--classifica", "-d", "c"}, kStandingsAlone},
      {{"--classifica", "-c", "utf-8"}, kStandingsAlone},
      {{"--classifica", "--sito", "sito"}, kStandingsAlone},
      {{"--classifica", "--campi", "campi.txt"}, kStandingsAlone},
      {{"--classifica", "--campionato", "Serie C"}, kStandingsAlone},
      {{"--classifica", "--indirizzo", "https://a.it"},
       "--indirizzo va con --sito: \xE8 dove sar\xE0 il sito."},
      {{"--classifica=si"}, "l'opzione '--classifica' non vuole un valore."},
      {{"--sito", "sito", "--senza-campi=si"}, "l'opzione '--senza-campi' non vuole un valore."},
      // The first fault found is the one told.
      {{"-x", "-fq"}, "opzione sconosciuta: '-x'."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse(c.args).error, c.error) << testing::PrintToString(c.args);
}

// The site's address goes into every link as typed: each character a URL must not hold unescaped
// is refused, named, whole when it is UTF-8; a plain address is taken with its '/' at the end.
TEST(Options, TheSitesAddressRefusesWhatAUrlMustEscape) {
  // The refusals are put together from these pieces. The first is for an address without the right
  // start or without a host; the other two enclose the name of the character at fault, and the
  // address follows as it was typed.
  const std::string url = "l'indirizzo del sito \xE8 un URL che comincia con https:// o http://";
  const std::string holds = "l'indirizzo del sito contiene ";
  const std::string cannot = ", che un URL non pu\xF2 avere: ";
  struct Case {
    std::string address;
    // The same letter must be named alike from either encoding: 0xC3 0xA0 with the flag and 0xE0
    // without it both give '\xE0'.
    bool utf8;
    std::string error;  // empty: taken
  } cases[] = {
      {"https://a.it/la lega", true, holds + "uno spazio" + cannot + "'https://a.it/la lega'."},
      {"https://a.it/sant'elia", true,
       holds + "un apostrofo" + cannot + "'https://a.it/sant'elia'."},
      {"https://a.it/x\ty", true,
       holds + "un carattere di controllo" + cannot + "'https://a.it/x?y'."},
      {"https://a.it/x\x7F", true,
       holds + "un carattere di controllo" + cannot + "'https://a.it/x?'."},
      {"https://a.it/citt\xC3\xA0/", true,
       holds + "il carattere '\xE0'" + cannot + "'https://a.it/citt\xE0/'."},
      {"https://a.it/\xE2\x82\xAC", true,
       holds + "il carattere '\x80'" + cannot + "'https://a.it/\x80'."},
      {"https://a.it/\xE0", false, holds + "il carattere '\xE0'" + cannot + "'https://a.it/\xE0'."},
      {"https://a.it/lega?x=1", true,
       holds + "il carattere '?'" + cannot + "'https://a.it/lega?x=1'."},
      {" https://a.it/lega", true, holds + "uno spazio" + cannot + "' https://a.it/lega'."},
      {"\"https://a.it/lega\"", true,
       holds + "il carattere '\"'" + cannot + "'\"https://a.it/lega\"'."},
      {"ftp://a.it/la lega", true, url + ", non 'ftp://a.it/la lega'."},
      {" ftp://a.it", true, url + ", non ' ftp://a.it'."},
      {"https:///x", true, url + ", non 'https:///x'."},
      {"https://a.it/serie-c", true, ""},
      {"http://a.it:8080/%C3%A0~_.!$&()*+,;=:@[]", true, ""},
  };
  for (const Case& c : cases) {
    const Parsed p = parse({"--sito", "sito", "--indirizzo", c.address}, c.utf8);
    EXPECT_EQ(p.error, c.error) << c.address;
    // Both accepted addresses are typed without a closing slash, so this holds only if the parser
    // adds one. One of them contains "%C3%A0", which shows that an escape already made is let
    // through.
    if (c.error.empty()) {
      EXPECT_EQ(p.o.address.back(), '/') << c.address;
    }
  }
  // ASCII characters that the table above leaves out, apart from the quote, which it tries only
  // around a whole address. Each is put at the end of an address that is otherwise good, so it is
  // the only thing there to complain about.
  for (char c : std::string("\"<>\\^`{|}#")) {
    const std::string address = "https://a.it/x" + std::string(1, c);
    EXPECT_EQ(parse({"--sito", "sito", "--indirizzo", address}, false).error,
              holds + "il carattere '" + c + "'" + cannot + "'" + address + "'.")
        << c;
  }
}

// A name with spaces left unquoted leaves its rest as stray arguments: the first one is told with
// the option and the name before it. Other strays are told bare.
TEST(Options, AStrayArgumentAfterANameHintsAtQuotes) {
  // It begins with the quote that closes the name, since each expected message stops right after
  // the name's last character.
  const std::string hint = "': un nome con spazi va tra virgolette.";
  // The hint names the option that took the value, not the argument it stood in: "-tsBari"
  // followed by "Nord" is told as -s 'Bari. For Serie, C, Girone, A only 'C' is told, the first
  // word left over. The name is shown decoded, so the UTF-8 bytes of Cantù come out with a single
  // 0xF9.
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"--sito", "sito", "--campionato", "Serie", "C", "Girone", "A"},
       "argomento inatteso: 'C' dopo --campionato 'Serie" + hint},
      {{"-t", "-fi", "--campionato=Serie", "C"},
       "argomento inatteso: 'C' dopo --campionato 'Serie" + hint},
      {{"-fh", "-s", "Bari", "Nord"}, "argomento inatteso: 'Nord' dopo -s 'Bari" + hint},
      {{"-fh", "-tsBari", "Nord"}, "argomento inatteso: 'Nord' dopo -s 'Bari" + hint},
      {{"--sito", "C:\\le", "partite"}, "argomento inatteso: 'partite' dopo --sito 'C:\\le" + hint},
      {{"-t", "-fh", "-d", "le", "partite"}, "argomento inatteso: 'partite' dopo -d 'le" + hint},
      {{"-t", "-fh", "--lista", "la", "lista.txt"},
       "argomento inatteso: 'lista.txt' dopo --lista 'la" + hint},
      {{"-t", "-fi", "--campi", "i", "campi.txt"},
       "argomento inatteso: 'campi.txt' dopo --campi 'i" + hint},
      {{"-fh", "-s", "Cant\xC3\xB9", "Nord"},
       "argomento inatteso: 'Nord' dopo -s 'Cant\xF9" + hint},
      // After a value that is no name, after an option of none or after "--": no hint.
      {{"-t", "-f", "h", "x"}, "argomento inatteso: 'x'."},
      {{"-f", "h", "-t", "Nord"}, "argomento inatteso: 'Nord'."},
      {{"-fh", "-s", "Bari", "--", "Nord"}, "argomento inatteso: 'Nord'."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse(c.args, true).error, c.error) << testing::PrintToString(c.args);
}

// A .bat line's quoted folder ending in \" keeps the quote, and Windows' command line takes what
// follows into the same argument: a path with a quote at its end or before a blank is refused,
// the folder meant told. A quote elsewhere is a name's own.
TEST(Options, AQuotedFolderEndingInABackslashIsToldOnWindows) {
  // What stands before the stray quote is offered back as the folder to type, without its last
  // backslash. "D:\" is the exception and is offered unquoted with the backslash kept, because
  // "D:" alone means the current folder of that drive. When nothing stands before the quote, there
  // is nothing to offer.
  const std::string slip = "; su Windows una cartella tra virgolette non finisce con \\\"";
  // In the second line the \" doesn't close the quotes, so the argument runs on through "
  // --campionato " up to the next quote, then takes Serie and ends at the blank. The last three
  // lines are accepted: a folder with no backslash at its end, a doubled backslash, which leaves
  // one backslash and a real closing quote, and a quote inside a name with no blank after it.
  const struct {
    std::u16string line;
    std::string error;
  } cases[] = {
      {u"c --sito \"C:\\sito\\\"", "il nome dopo --sito contiene una virgoletta: 'C:\\sito\"'" +
                                       slip + " (scrivi \"C:\\sito\")."},
      {u"c --sito \"C:\\le partite\\\" --campionato \"Serie C\"",
       "il nome dopo --sito contiene una virgoletta: 'C:\\le partite\" --campionato Serie'" + slip +
           " (scrivi \"C:\\le partite\")."},
      {u"c -t -fh -d \"C:\\out\\\" -s Bari",
       "il nome dopo -d contiene una virgoletta: 'C:\\out\" -s Bari'" + slip +
           " (scrivi \"C:\\out\")."},
      {u"c -t -fh --lista=\"C:\\dati\\\"",
       "il nome dopo --lista contiene una virgoletta: 'C:\\dati\"'" + slip +
           " (scrivi \"C:\\dati\")."},
      {u"c --sito sito --campi \"D:\\\"",
       "il nome dopo --campi contiene una virgoletta: 'D:\"'" + slip + " (scrivi D:\\)."},
      {u"c --sito \\\"", "il nome dopo --sito contiene una virgoletta: '\"'" + slip + "."},
      {u"c --sito \"C:\\sito\"", ""},
      {u"c --sito \"C:\\sito\\\\\"", ""},
      {u"c --sito a\\\"b", ""},
  };
  for (const auto& c : cases) {
    // The leading "c" stands for the program's name and isn't among the arguments returned;
    // otherwise it would be refused as a stray one.
    const Args args = split_command_line(c.line);
    EXPECT_EQ(parse(args, true).error, c.error) << testing::PrintToString(args);
  }
}

// The league as a team's name is taken: trimmed, decoded as the locale says, the last one given.
TEST(Options, TheLeaguesNameTrimmedDecodedAndTheLastOneGiven) {
  // With the flag, the two bytes 0xC3 0xA0 become the one byte 0xE0; without it, 0xE0 is already
  // the letter and stays. The longest name with a space after it is accepted, so the limit applies
  // after trimming, as it does for a team.
  const struct {
    Args args;
    bool utf8;
    std::string league;
  } cases[] = {
      {{"-t", "-fi"}, false, ""},
      {{"-t", "-fi", "--campionato", " Serie C Girone A\t"}, false, "Serie C Girone A"},
      {{"-t", "-fi", "--campionato=Under 17"}, false, "Under 17"},
      {{"-t", "-fi", "--campionato", "A", "--campionato", "B"}, false, "B"},
      {{"-t", "-fi", "--campionato", "Citt\xC3\xA0"}, true, "Citt\xE0"},
      {{"-t", "-fi", "--campionato", "Citt\xE0"}, false, "Citt\xE0"},
      {{"-t", "-fi", "--campionato", std::string(kLeagueMax, 'c') + " "},
       false,
       std::string(kLeagueMax, 'c')},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args, c.utf8);
    EXPECT_EQ(p.error, "") << testing::PrintToString(c.args);
    EXPECT_EQ(p.o.league, c.league) << testing::PrintToString(c.args);
  }
}

// The grounds file's name as typed, spaces and all, for -f and --sito alike; the last one given.
TEST(Options, TheGroundsFileAsTypedAndTheLastOneGiven) {
  // Unlike a name, a path isn't trimmed, since a file's name may begin or end with a space. The
  // option is also accepted with -fh, where no format i was asked for.
  const struct {
    Args args;
    std::string grounds;
  } cases[] = {
      {{"-t", "-fi"}, ""},
      {{"-t", "-fi", "--campi", "campi.txt"}, "campi.txt"},
      {{"-t", "-fh", "--campi=campi.txt"}, "campi.txt"},
      {{"--sito", "sito", "--campi", " campi 2026.txt "}, " campi 2026.txt "},
      {{"-t", "-fi", "--campi", "a.txt", "--campi=b.txt"}, "b.txt"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.error, "") << testing::PrintToString(c.args);
    EXPECT_EQ(p.o.grounds, c.grounds) << testing::PrintToString(c.args);
  }
}

// The criteria are kept in one spelling, whatever blanks were typed: the site's record compares
// them so.
TEST(Options, TheClassificaItsPenaltiesAndItsCriteria) {
  // " dr , gf,scontri" is kept as "dr,gf,scontri": the blanks go, the order typed stays. With
  // --sito the penalties and criteria are filled but standings stays false, because only
  // --classifica sets it.
  const struct {
    Args args;
    bool standings;
    std::string penalties, criteria;
  } cases[] = {
      {{"--classifica"}, true, "", ""},
      {{"--classifica", "-l", "a.txt", "--stagione", "2026"}, true, "", ""},
      {{"--classifica", "--penalita", "p.txt", "--penalita=q.txt"}, true, "q.txt", ""},
      {{"--classifica", "--criteri", " dr , gf,scontri"}, true, "", "dr,gf,scontri"},
      {{"--sito", "s", "--criteri=dr-scontri", "--penalita", "p.txt"},
       false,
       "p.txt",
       "dr-scontri"},
  };
  for (const auto& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_EQ(p.error, "") << testing::PrintToString(c.args);
    EXPECT_EQ(p.o.standings, c.standings) << testing::PrintToString(c.args);
    EXPECT_EQ(p.o.penalties, c.penalties) << testing::PrintToString(c.args);
    EXPECT_EQ(p.o.criteria, c.criteria) << testing::PrintToString(c.args);
  }
}

// A fault doesn't end the reading: in "-xV" the unknown x is passed over and V still counts, and
// "-f" without its value doesn't spoil an earlier --help. Between the two the first one typed
// wins, so "-thV" is help and "--version --help" is the version. An "-h" counts only where an
// option can stand, not as the value of -s and not after "--".
TEST(Options, HelpAndVersionWinOverEverythingElse) {
  struct Case {
    Args args;
    bool help, version;
  } cases[] = {
      {{"-h"}, true, false},
      {{"--help"}, true, false},
      {{"-V"}, false, true},
      {{"--version"}, false, true},
      {{"-fq", "-x", "Genova", "--help"}, true, false},
      {{"-t", "-s", "Bari", "-V"}, false, true},
      {{"-thV"}, true, false},
      {{"-xV"}, false, true},
      {{"--version", "--help"}, false, true},
      {{"Genova", "--", "x", "-h"}, false, false},
      {{"-s", "-h", "-fh"}, false, false},
      {{"--help", "-f"}, true, false},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    std::string shown = testing::PrintToString(c.args);
    EXPECT_EQ(p.o.help, c.help) << shown;
    EXPECT_EQ(p.o.version, c.version) << shown;
    // The two cases that set neither flag are there for the flags alone, so their message isn't
    // compared.
    if (c.help || c.version) {
      EXPECT_EQ(p.error, "") << shown;
    }
  }
}

// Decoding goes sequence by sequence: a well-formed one becomes one byte, or one '?' when
// Windows-1252 has no such character, so three bytes can shrink to a single mark. A byte that
// belongs to no well-formed sequence passes through unchanged.
TEST(Options, TeamNamesFromUtf8ArgumentsBecomeWindows1252) {
  struct Case {
    std::string arg;
    bool utf8;
    std::string team;
  } cases[] = {
      {"Cant\xC3\xB9", true, "Cant\xF9"},
      {"Cant\xF9", false, "Cant\xF9"},
      {"Cant\xC3\xB9", false, "Cant\xC3\xB9"},
      {"Sant\xE2\x80\x99"
       "Angelo",
       true,
       "Sant\x92"
       "Angelo"},
      {"Cant\xF9", true, "Cant\xF9"},         // no well-formed sequence: the byte as it is
      {"Cant\xC3", true, "Cant\xC3"},         // cut short
      {"\xE6\x97\xA5 Roma", true, "? Roma"},  // Windows-1252 lacks it
      {"\xC2\xA0"
       "Roma",
       true,
       "\xA0"
       "Roma"},  // a no-break space is no space to trim
  };
  for (const Case& c : cases) {
    Parsed p = parse({"-fh", "-s", c.arg}, c.utf8);
    EXPECT_EQ(p.error, "") << c.arg;
    EXPECT_EQ(p.o.teams, Teams{c.team}) << c.arg;
  }
  // The limit is on the name as the program holds it, one byte a character.
  std::string accented;
  // Each step adds two bytes that decode to one, so the argument is twice kTeamMax bytes long.
  // Read as UTF-8 it is exactly at the limit and accepted; read as single bytes it is twice too
  // long. Measuring before decoding would refuse both.
  for (size_t i = 0; i < kTeamMax; ++i) accented += "\xC3\xA8";
  EXPECT_EQ(parse({"-fh", "-s", accented}, true).error, "");
  EXPECT_NE(parse({"-fh", "-s", accented}, false).error, "");
  // Paths are bytes whatever the locale.
  Parsed p = parse({"-fh", "-t", "-l", "Cant\xC3\xB9.txt", "-d", "d\xC3\xA8"}, true);
  // The same bytes given to -s would come out as 0xF9; a path has to keep what was typed, or it
  // would name another file.
  EXPECT_EQ(p.o.list, "Cant\xC3\xB9.txt");
  EXPECT_EQ(p.o.folder, "d\xC3\xA8");
}

// The Windows command line in UTF-8: each path keeps every character for the file calls, and
// shows in Windows-1252 with '?' for what it lacks; a team's name is taken into Windows-1252.
TEST(Options, WindowsPathsKeepWhatWindows1252Lacks) {
  // The literal is split because a hex escape takes as many hex digits as follow it: joined,
  // "\xB3" and "d" would be read as one escape.
  const std::string lodz =
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA";  // Lodz with its Polish letters, in UTF-8
  // One mark for each letter lost, not for each byte: the first and last letters take two bytes
  // each and become '?', while the second exists in Windows-1252 as 0xF3.
  const std::string lodz_shown =
      "?\xF3"
      "d?";
  const std::u16string line =
      u"calendario.exe --sito \"\u0141\u00F3d\u017A\\sito2\" --campi \u0141\u00F3d\u017A\\c.txt "
      u"-l \"\u0141\u00F3d\u017A Dvo\u0159\u00E1k\\originale.txt\" --campionato \u0141iga";
  Parsed p = parse(split_command_line(line), true);
  // Stops here on an error, as the fields below mean something only when the whole line was
  // accepted.
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.o.site, lodz + "\\sito2");
  EXPECT_EQ(p.o.list, lodz + " Dvo\xC5\x99\xC3\xA1k\\originale.txt");
  // The form for showing loses the same letters anywhere in the path: in the second word one
  // letter becomes '?' and the next is kept as 0xE1.
  EXPECT_EQ(p.o.list_shown, lodz_shown + " Dvo?\xE1k\\originale.txt");
  EXPECT_EQ(p.o.grounds, lodz + "\\c.txt");
  EXPECT_EQ(p.o.grounds_shown, lodz_shown + "\\c.txt");
  // The league has no second form: it is a name and not a path, so its first letter is lost for
  // good.
  EXPECT_EQ(p.o.league, "?iga");
  EXPECT_TRUE(p.o.utf8);
  // A second line for -d, whose folder also comes in two forms, one for the file calls and one for
  // showing.
  p = parse(split_command_line(u"c -t -fh -d \u0141\u00F3d\u017A"), true);
  EXPECT_EQ(p.o.folder, lodz);
  EXPECT_EQ(p.o.folder_shown, lodz_shown);
}

// Messages are Windows-1252: what was typed in UTF-8 is taken from it there, as the names are.
TEST(Options, WhatWasTypedShowsInTheMessagesCharacterSetOnOneLine) {
  // Two things happen to the form for showing: letters are decoded, and the line break becomes '?'
  // so that a message stays on one line.
  Parsed p = parse({"-fh", "-t", "-l", "Cant\xC3\xB9.txt", "-d", "a\nd\xC3\xA8"}, true);
  EXPECT_EQ(p.o.list_shown, "Cant\xF9.txt");
  EXPECT_EQ(p.o.folder_shown, "a?d\xE8");
  // Without the flag nothing is decoded: the two bytes in the list's name show as two characters,
  // and the folder's 0xE8 shows as the letter it already is.
  p = parse({"-fh", "-t", "-l", "Cant\xC3\xB9.txt", "-d", "a\nd\xE8"}, false);
  EXPECT_EQ(p.o.list_shown, "Cant\xC3\xB9.txt");
  EXPECT_EQ(p.o.folder_shown, "a?d\xE8");
  // The format letters are decoded before they are checked. Otherwise the message would name half
  // a character, the byte 0xC3, where it should name the whole letter.
  EXPECT_EQ(parse({"-f", "t\xC3\xA8", "-t"}, true).error,
            "'\xE8' non \xE8 un formato: le lettere sono t, w, x, h, i.");
  EXPECT_EQ(parse({"-t", "-fh", "Cant\xC3\xB9"}, true).error, "argomento inatteso: 'Cant\xF9'.");
  // The controls: C0, DEL, the five bytes Windows-1252 leaves to C1 controls; not the others.
  EXPECT_EQ(shown_typed("\x01\x1F\x7F\x81\x8D\x8F\x90\x9D", false), "????????");
  // The bytes next to the controls, to catch a range drawn too wide: 0x80 and 0x9F are printable
  // in Windows-1252, and so is 0xA0.
  EXPECT_EQ(shown_typed("\x80\x9F\xA0 \xFF", false), "\x80\x9F\xA0 \xFF");
  // Decoding comes before the search for controls. 0xC2 0x9D is one control and gives one '?', and
  // the euro sign ends up as the byte 0x80, which is not taken for a control.
  EXPECT_EQ(shown_typed("\xC2\x9D\xE2\x82\xAC", true), "?\x80");
}

// Each option of the table has its line in the help's list: its letter beside its name when it
// has one, then its value's name when it takes one, else the space before what it does.
TEST(Options, HelpTellsEveryOptionAndVersionTheProjectVersion) {
  std::string_view help = help_text();
  for (const OptionDef& o : kOptions) {
    // The line break in front ties the match to the start of a line, so an option mentioned inside
    // another's description doesn't count. Six spaces take the place of a missing letter and keep
    // the names in one column.
    std::string line = o.letter != 0 ? std::string("\n  -") + o.letter + ", --" : "\n      --";
    // An option with a value has one space and then the value's name in capitals; one without has
    // at least three spaces, two matched here and the third checked below.
    line.append(o.name).append(o.value ? " " : "  ");
    const size_t at = help.find(line);
    // Must stop the test: the next line reads the help just after the match, and there is no such
    // place when nothing was found.
    ASSERT_NE(at, std::string_view::npos) << o.name;
    const char next = help[at + line.size()];
    if (o.value) {
      EXPECT_TRUE(next >= 'A' && next <= 'Z') << o.name << " names its value";
    } else {
      EXPECT_EQ(next, ' ') << o.name << " takes none";
    }
  }
  for (std::string_view o : {"  0 ", "  1 ", "  2 "})
    EXPECT_NE(help.find(o), std::string_view::npos) << o;
  // The width check below measures only lines that end in a line break, so without this last one
  // the final line would go unmeasured.
  EXPECT_EQ(help.back(), '\n');
  // A terminal of 80 columns shows every line whole.
  for (size_t at = 0, end; (end = help.find('\n', at)) != std::string_view::npos; at = end + 1)
    EXPECT_LE(end - at, 80u) << help.substr(at, end - at);
  // CALENDARIO_VERSION has to be a string literal: it is joined to the ones on either side of it
  // when the test is compiled.
  EXPECT_EQ(version_line(), "calendario " CALENDARIO_VERSION "\n");
  EXPECT_EQ(kTryHelp, "Prova 'calendario --help' per saperne di pi\xF9.");
}
