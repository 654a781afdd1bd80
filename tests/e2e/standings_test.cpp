// The classifica on the command line (--classifica, with --penalita and --criteri) and on the
// site (classifica.html, the index's top, the settings its record remembers), run by the built
// program in a fresh folder: standard output, standard error, the exit status and every file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.hpp"
#include "kept_page.hpp"

namespace {

using Args = std::vector<std::string>;

// Four teams, 2026/27, the run's day 18/12/2026: a score both ways of writing it, a forfeit, a
// postponed game, a result the parser cannot read (the line is no game) and one after today.
const std::string kLeague =
    "1 Sab 03/10 15:00 Aosta - Biella 2-1\r\n"
    "1 Sab 03/10 15:00 Como - Desio 0 - 0\r\n"
    "2 Sab 10/10 15:00 Biella - Como 1-1\r\n"
    "2 Sab 10/10 15:00 Desio - Aosta 0-3 tav.\r\n"
    "3 Sab 17/10 15:00 Aosta - Como rinv.\r\n"
    "3 Sab 17/10 15:00 Biella - Desio 2-\r\n"
    "4 Sab 19/12 15:00 Como - Aosta 1-0\r\n";

// A deduction that reorders, an exclusion whose games count for nobody, a name the list lacks
// and a line with neither points nor "esclusa".
const std::string kPenalties =
    "# penalit\xE0 del girone\r\n"
    "Aosta\t-2\tcori\r\n"
    "Desio\tesclusa\trinuncia\r\n"
    "Pippo\t1\tx\r\n"
    "Biella\tforse\tx\r\n";

const std::string kOthersNote =
    "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non nomina "
    "nessuna squadra; \xE8 la riga 6: 3 Sab 17/10 15:00 Biella - Desio 2-\n";
const std::string kFutureNote =
    "calendario: 1 risultato \xE8 di una partita dopo oggi (18/12/2026), e conta: \xE8 la riga 7: "
    "4 Sab 19/12 15:00 Como - Aosta 1-0\n";

const std::string kTable =
    "#  Squadra  Pt  G  V  N  P  GF  GS  DR\n"
    "1  Aosta     6  3  2  0  1   5   2  +3\n"
    "2  Como      5  3  1  2  0   2   1  +1\n"
    "3  Biella    1  2  0  1  1   2   3  -1\n"
    "4  Desio     1  2  0  1  1   0   3  -3\n";

const std::string kTryHelp = "Prova 'calendario --help' per saperne di pi\xF9.\n";

Outcome run_at(const Files& before, const Args& args, const std::string& locale = "C") {
  Wiring wiring;
  wiring.limits = "export LC_ALL=" + locale + ";";
  wiring.args = args;
  return run_dated(kDecember18, before, wiring);
}

// The folder after a run that writes nothing: what it held before, the list among it.
void expect_untouched(const Outcome& r, const Files& before) {
  Files left;
  for (const auto& [name, bytes] : r.files)
    if (name != "<folder>") left[name] = bytes;
  EXPECT_EQ(left, before);
}

TEST(Standings, PrintsTheTableAloneAndTellsItsNotes) {
  const Files league = {{"originale.txt", kLeague}, {"penalita.txt", kPenalties}};
  const struct Case {
    const char* what;
    Args args;
    std::string out, err;
    int status;
  } cases[] = {
      {"the Italian order", {"--classifica"}, kTable, kOthersNote + kFutureNote, 0},
      {"another order of the same criteria",
       {"--classifica", "--criteri", "gf, dr"},
       kTable,
       kOthersNote + kFutureNote,
       0},
      {"a deduction and an exclusion",
       {"--classifica", "--penalita", "penalita.txt"},
       "#  Squadra  Pt       G  V  N  P  GF  GS  DR\n"
       "1  Como      4       2  1  1  0   2   1  +1\n"
       "2  Aosta     1 (-2)  2  1  0  1   2   2   0\n"
       "3  Biella    1       2  0  1  1   2   3  -1\n"
       "-  Desio     0       0  0  0  0   0   0   0  esclusa\n"
       "\n"
       "Aosta: -2 punti (cori)\n"
       "Desio: esclusa (rinuncia)\n",
       kOthersNote +
           "calendario: penalita.txt: 1 riga non ha n\xE9 i punti tolti n\xE9 \"esclusa\", e non "
           "conta: Biella\n"
           "calendario: penalita.txt: 1 squadra non \xE8 nell'elenco delle partite (il nome va "
           "scritto come nell'elenco): Pippo\n" +
           kFutureNote,
       0},
      {"a penalties file that is not there",
       {"--classifica", "--penalita", "manca.txt"},
       "",
       "calendario: Impossibile aprire il file manca.txt: file o cartella inesistente\n",
       1},
      {"a list that is not there",
       {"--classifica", "-l", "manca.txt"},
       "",
       "calendario: Impossibile aprire il file manca.txt: file o cartella inesistente\n",
       1},
      {"a criterion unknown",
       {"--classifica", "--criteri", "dr,punti"},
       "",
       "calendario: criterio sconosciuto: 'punti' (sono scontri, dr-scontri, dr, gf).\n" + kTryHelp,
       2},
      {"a criterion twice",
       {"--classifica", "--criteri", "dr,dr"},
       "",
       "calendario: criterio ripetuto: 'dr'.\n" + kTryHelp,
       2},
      {"the calendars beside it",
       {"--classifica", "-t", "-f", "t"},
       "",
       "calendario: --classifica non va con -f, -s, -t, -d, -c, --sito, --campi e --campionato: "
       "scrive solo la classifica.\n" +
           kTryHelp,
       2},
      {"penalties without the table",
       {"-t", "-f", "t", "--penalita", "penalita.txt"},
       "",
       "calendario: --penalita e --criteri vanno con --classifica o con --sito.\n" + kTryHelp,
       2},
  };
  for (const Case& c : cases) {
    const Outcome r = run_at(league, c.args);
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    expect_untouched(r, league);
  }
}

// The names reach the console in the locale's character set; a list of no team writes no table.
TEST(Standings, TheTableInTheLocalesCharacterSetAndAListOfNoTeam) {
  const Files league = {{"originale.txt", "1 Sab 03/10 15:00 Cant\xF9 - Como 1-0\r\n"}};
  const std::string table =
      "#  Squadra  Pt  G  V  N  P  GF  GS  DR\n"
      "1  Cant\xF9     3  1  1  0  0   1   0  +1\n"
      "2  Como      0  1  0  0  1   0   1  -1\n";
  Outcome r = run_at(league, {"--classifica"});
  EXPECT_EQ(r.out, table);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  if (!emulated()) {  // a Windows console's character set is its code page, not the locale's
    r = run_at(league, {"--classifica"}, "C.UTF-8");
    std::string utf8 = table;
    utf8.replace(utf8.find('\xF9'), 1, "\xC3\xB9");
    EXPECT_EQ(r.out, utf8);
    EXPECT_EQ(r.status, 0);
  }
  r = run_at({{"originale.txt", "Girone A\r\n"}}, {"--classifica", "--stagione", "2026"});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non "
            "nomina nessuna squadra; \xE8 la riga 1: Girone A\n"
            "calendario: L'elenco non nomina nessuna squadra: nessuna classifica scritta.\n");
  EXPECT_EQ(r.status, 1);
}

// A result the parser cannot read makes no team of its line: -t tells the line among the others.
TEST(Standings, AResultNotReadIsToldAmongTheOtherLinesByEveryRun) {
  const Files league = {{"originale.txt", kLeague}};
  const Outcome t = run_at(league, {"-t", "-f", "t"});
  EXPECT_EQ(t.status, 0) << t.err;
  EXPECT_EQ(t.err, kOthersNote);
  EXPECT_EQ(t.files.count("calendario-desio-2.txt"), 0u);
  EXPECT_EQ(t.files.at("calendario-biella.txt").find("Desio 2-"), std::string::npos);
  const Outcome site = run_at(league, {"--sito", "sito"});
  EXPECT_EQ(site.status, 0) << site.err;
  EXPECT_EQ(site.err,
            "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non "
            "nomina nessuna squadra e non d\xE0 eventi nei file .ics; \xE8 la riga 6: 3 Sab 17/10 "
            "15:00 Biella - Desio 2-\n" +
                kFutureNote);
}

// The site's classifica and its top on the index; the penalties file and the criteria are
// remembered as the grounds file is, and --senza-penalita drops the file.
TEST(Standings, TheSitesClassificaAndTheSettingsItRemembers) {
  Files before = {{"originale.txt", kLeague}, {"penalita.txt", kPenalties}};
  const Args first = {"--sito",     "sito",         "--campionato", "Serie C",
                      "--penalita", "penalita.txt", "--criteri",    "scontri,dr"};
  const Outcome r = run_at(before, first);
  ASSERT_EQ(r.status, 0) << r.err;
  // Windows joins the folder and a file's name with its own separator.
  const std::string sito = emulated() ? "sito\\" : "sito/";
  EXPECT_NE(
      r.out.find(sito + "giornate.html: 4 giornate\n" + sito + "classifica.html: 4 squadre\n"),
      std::string::npos)
      << r.out;
  expect_kept_page(r.files.at("sito/classifica.html"), "classifica-sito.html");
  expect_kept_page(r.files.at("sito/index.html"), "index-classifica.html");
  const std::string& record = r.files.at("sito/pubblicazione.txt");
  EXPECT_NE(record.find("\r\npenalita\tpenalita.txt\r\ncriteri\tscontri,dr\r\n"),
            std::string::npos);
  before = r.files;
  before.erase("<folder>");
  before.erase("sito");
  const Outcome again = run_at(before, {"--sito", "sito"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("calendario: come nella pubblicazione precedente: --campionato "
                           "\"Serie C\" --penalita penalita.txt --criteri scontri,dr\n"),
            std::string::npos)
      << again.err;
  EXPECT_EQ(again.files.at("sito/classifica.html"), r.files.at("sito/classifica.html"));
  const Outcome dropped =
      run_at(again.files, {"--sito", "sito", "--senza-penalita", "--criteri", "dr"});
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  EXPECT_NE(dropped.err.find("calendario: diversamente dalla pubblicazione precedente: "
                             "--senza-penalita (era penalita.txt), --criteri dr (era "
                             "scontri,dr)\n"),
            std::string::npos)
      << dropped.err;
  const std::string& page = dropped.files.at("sito/classifica.html");
  EXPECT_EQ(page.find("esclusa"), std::string::npos);
  EXPECT_EQ(dropped.files.at("sito/pubblicazione.txt").find("penalita\t"), std::string::npos);
}

}  // namespace
