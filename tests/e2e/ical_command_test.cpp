// The iCalendar format from the command line: the built program run on small leagues with the
// run's time pinned by SOURCE_DATE_EPOCH, every file, stdout, stderr and status compared.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e.hpp"
#include "ical_support.hpp"

namespace {

// A 2026/27 league of five teams in Windows-1252, one resting each round; its weekdays fit 2026
// alone, and its third round is played in January 2027.
const std::string kLeague =
    "Serie C 2026/27\r\n"
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n"
    "1 Dom 04/10 18:00 Como - Bari\r\n"
    "Giornata 1 Riposa Lecco\r\n"
    "2 Dom 20/12 20:30 Bari - Cant\xF9\r\n"
    "2 Dom 20/12 15:00 Lecco - Como\r\n"
    "Giornata 2 Riposa Varese\r\n"
    "3 Dom 10/01 15:00 Varese - Como\r\n"
    "3 Dom 10/01 18:00 Cant\xF9 - Lecco\r\n"
    "Giornata 3 Riposa Bari\r\n";

// The same league with Varese's January game on a Tuesday: 10/01 is no Tuesday in 2025 to 2029,
// so no season fits.
std::string off_weekday() {
  std::string list = kLeague;
  list.replace(list.find("3 Dom 10/01 15:00"), 5, "3 Mar");
  return list;
}

// Messages' paths into the folder out as the program shows them: with `\` on Windows.
std::string shown_in_out(std::string text) {
  if (!emulated()) return text;
  for (size_t at = 0; (at = text.find("out/", at)) != std::string::npos; at += 4)
    text[at + 3] = '\\';
  return text;
}

const std::string kHead = expected_ical_head("Varese");

// Varese's calendar, stamped 2026-12-18: a game, the rest day (round 2's first day), and the
// January game in 2027.
const std::string kVarese =
    crlf(kHead + expected_event(kCantuVarese) +
         expected_event({"2026-27-g2-riposo-varese-7aeba0f9@calendario", "20261220", "20261221",
                         "Riposo", "Giornata 2\\, riposa Varese"}) +
         expected_event({"2026-27-g3-como-varese-af26c0b3@calendario", "20270110T150000",
                         "20270110T170000", "Varese - Como", "Giornata 3"}) +
         "END:VCALENDAR\n");

// The calendar.txt the other formats write for Varese.
const std::string kVareseText = crlf(
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\n\n"
    "Giornata 2 Riposa Varese\n\n"
    "3 Dom 10/01 15:00 Varese - Como\n\n");

const std::string kNoSeason =
    "calendario: Impossibile stabilire la stagione: i giorni della settimana dell'elenco non "
    "tornano con "
    "nessuna stagione dalla 2024/25 alla 2028/29 (nella 2026/27 non torna la riga 8: 3 Mar 10/01 "
    "15:00 Varese - Como); aggiungi --stagione AAAA (per esempio --stagione 2026 per la stagione "
    "2026/27).\n";

// The league's title, told once a run that writes .ics files.
const std::string kTitleNote =
    "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non d\xE0 eventi "
    "nei file "
    ".ics; \xE8 la riga 1: Serie C 2026/27\n";

// The program run with arguments, its time pinned (or SOURCE_DATE_EPOCH set to `epoch` as it is),
// after `setup`, wired as `wiring` says besides; files in folders are listed as "folder/name".
Outcome run_ical(const Files& before, const std::vector<std::string>& args,
                 std::string_view epoch = kDecember18, const std::string& setup = "",
                 Wiring wiring = {}) {
  wiring.setup = setup;
  wiring.args = args;
  return run_dated(epoch, before, wiring);
}

struct RunCase {
  const char* what;
  std::string list;
  std::vector<std::string> args;
  std::string epoch;
  std::string setup;
  int status;
  std::string out, err;
  Files written;  // besides originale.txt
};

TEST(IcalCommand, RunsOfTheFormatI) {
  const std::string wrong_weekday =
      "calendario: calendario.ics: 1 riga ha un giorno della settimana diverso da quello della sua "
      "data "
      "nella stagione 2026/27 (conta la data): 3 Mar 10/01 15:00 Varese - Como\n";
  const RunCase cases[] = {
      {"one team",
       kLeague,
       {"-f", "i", "-s", "Varese"},
       "1797552000",
       "",
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote,
       {{"calendario.ics", kVarese}}},
      {"the same with the other formats, in the order t w x h i",
       kLeague,
       {"--formato=it", "--squadra", "Varese"},
       "1797552000",
       "",
       0,
       "calendario.txt: 3 righe\ncalendario.ics: 3 righe\n",
       kTitleNote,
       {{"calendario.txt", kVareseText}, {"calendario.ics", kVarese}}},
      {"-c utf-8 leaves the .ics as it is",
       kLeague,
       {"-f", "i", "-c", "utf-8", "-s", "Varese"},
       "1797552000",
       "",
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote,
       {{"calendario.ics", kVarese}}},
      {"a folder",
       kLeague,
       {"-f", "i", "-s", "Varese", "-d", "out"},
       "1797552000",
       "mkdir out",
       0,
       std::string(emulated() ? "out\\" : "out/") + "calendario.ics: 3 righe\n",
       kTitleNote,
       {{"out", "<folder>"}, {"out/calendario.ics", kVarese}}},
      {"no season fits",
       off_weekday(),
       {"-f", "i", "-s", "Varese"},
       "1797552000",
       "",
       1,
       "",
       kNoSeason,
       {}},
      {"no season fits: not even the text is written",
       off_weekday(),
       {"-f", "ti", "-s", "Varese"},
       "1797552000",
       "",
       1,
       "",
       kNoSeason,
       {}},
      {"a list with no game leaves every season open",
       "Giornata 1 Riposa Varese\r\n",
       {"-f", "ti", "-s", "Varese"},
       "1797552000",
       "",
       1,
       "",
       "calendario: Impossibile stabilire la stagione: nell'elenco nessuna partita ha giorno e "
       "data che "
       "indichino l'anno; aggiungi --stagione AAAA (per esempio --stagione 2026 per la stagione "
       "2026/27).\n",
       {}},
      {"on the first of July the example is the season that starts",
       "Giornata 1 Riposa Varese\r\n",
       {"-f", "i", "-s", "Varese"},
       "1782864000",
       "",
       1,
       "",
       "calendario: Impossibile stabilire la stagione: nell'elenco nessuna partita ha giorno e "
       "data che "
       "indichino l'anno; aggiungi --stagione AAAA (per esempio --stagione 2026 per la stagione "
       "2026/27).\n",
       {}},
      {"on the last of June, the season that ends",
       "Giornata 1 Riposa Varese\r\n",
       {"-f", "i", "-s", "Varese"},
       "1782856799",
       "",
       1,
       "",
       "calendario: Impossibile stabilire la stagione: nell'elenco nessuna partita ha giorno e "
       "data che "
       "indichino l'anno; aggiungi --stagione AAAA (per esempio --stagione 2025 per la stagione "
       "2025/26).\n",
       {}},
      {"the season given: a line off its weekday keeps its date",
       off_weekday(),
       {"-f", "i", "-s", "Varese", "--stagione", "2026"},
       "1797552000",
       "",
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote + wrong_weekday,
       {{"calendario.ics", kVarese}}},
      {"the season given when it would fit anyway",
       kLeague,
       {"-f", "i", "-s", "Varese", "--stagione=2026"},
       "1797552000",
       "",
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote,
       {{"calendario.ics", kVarese}}},
      {"a time that is no number of seconds",
       kLeague,
       {"-f", "ti", "-s", "Varese"},
       "ieri",
       "",
       1,
       "",
       "calendario: SOURCE_DATE_EPOCH non \xE8 un numero di secondi dal 1970 (da 0 a "
       "253307692799): toglila "
       "o correggila.\n",
       {}},
      {"an empty one is no number either",
       kLeague,
       {"-f", "i", "-s", "Varese"},
       "",
       "",
       1,
       "",
       "calendario: SOURCE_DATE_EPOCH non \xE8 un numero di secondi dal 1970 (da 0 a "
       "253307692799): toglila "
       "o correggila.\n",
       {}},
      {"without i the time is not asked for",
       kLeague,
       {"-f", "t", "-s", "Varese"},
       "ieri",
       "",
       0,
       "calendario.txt: 3 righe\n",
       "",
       {{"calendario.txt", kVareseText}}},
      {"a folder where the .ics goes: the text is still written",
       kLeague,
       {"-f", "ti", "-s", "Varese"},
       "1797552000",
       "mkdir calendario.ics",
       1,
       "calendario.txt: 3 righe\n",
       kTitleNote + "calendario: Impossibile scrivere il file calendario.ics: al suo posto c'\xE8 "
                    "una cartella\n",
       {{"calendario.txt", kVareseText}, {"calendario.ics", "<folder>"}}},
  };
  for (const RunCase& c : cases) {
    const Outcome r = run_ical({{"originale.txt", c.list}}, c.args, c.epoch, c.setup);
    Files expected = c.written;
    expected["originale.txt"] = c.list;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.files, expected) << c.what;
  }
}

// The .ics is a file like the others: a fault on it is told in the usual line, the text written
// before it stays, and no temporary is left.
TEST(IcalCommand, AFaultOnTheIcsIsToldAndTheOtherFilesStay) {
  if (emulated()) GTEST_SKIP() << "file-size limits and the injector act on the POSIX program";
  struct Fault {
    const char* what;
    Wiring wiring;
    std::string reason;
  };
  std::vector<Fault> faults = {
      // 1024 bytes: calendario.txt fits, the .ics does not
      {"the disk fills", {"", "trap '' XFSZ; ulimit -f 2;"}, "file troppo grande"}};
  if (!std::string(FAULTEXEC).empty()) {
    faults.push_back(
        {"closing it fails",
         {"", "", std::string(FAULTEXEC) + " 'calendario.ics*.tmp' close " + std::to_string(EIO)},
         "errore del disco"});
  }
  const Files before = {{"originale.txt", kLeague}};
  for (const Fault& f : faults) {
    const Outcome r = run_ical(before, {"-f", "ti", "-s", "Varese"}, kDecember18, "", f.wiring);
    EXPECT_EQ(r.status, 1) << f.what;
    EXPECT_EQ(r.out, "calendario.txt: 3 righe\n") << f.what;
    EXPECT_EQ(r.err, kTitleNote + "calendario: Impossibile scrivere il file calendario.ics: " +
                         f.reason + "\n")
        << f.what;
    EXPECT_EQ(r.files, (Files{{"originale.txt", kLeague}, {"calendario.txt", kVareseText}}))
        << f.what;
  }
}

// Lines the fixture parser does not read as a game or a rest: told once a run, under -t and with
// .ics files, whatever the files; empty ones without a word. A rest of a round without a game is
// the calendar's own to tell. -s still selects by text.
TEST(IcalCommand, LinesThatAreNeitherAGameNorARestAreToldOnceARun) {
  const std::string list = kLeague +
                           "\r\n"
                           "Varese - Como: recupero da fissare\r\n"
                           " \t\r\n"
                           "4 Dom 31/02 15:00 Varese - Bari\r\n"
                           "4 Dom 07/02 25:00 Varese - Lecco\r\n"
                           "Giornata 5 Riposa Varese\r\n";
  const std::string four = "calendario: 4 righe dell'elenco non sono n\xE9 partite n\xE9 riposi: ";
  const std::string first = "; la prima \xE8 la riga 1: Serie C 2026/27\n";
  const std::string no_game =
      "calendario: calendario.ics: 1 riga non \xE8 nel calendario: non \xE8 una partita con data e "
      "ora valide "
      "n\xE9 il riposo di una giornata che ha partite: Giornata 5 Riposa Varese\n";
  // Varese by team: its games and rests, not the note that names it
  const std::string by_team = crlf(
      "1 Sab 03/10 15:00 Cant\xF9 - Varese\n\nGiornata 2 Riposa Varese\n\n"
      "3 Dom 10/01 15:00 Varese - Como\n\nGiornata 5 Riposa Varese\n\n");
  struct Case {
    std::vector<std::string> args;
    std::string out, err;
    Files some;  // of the files written
  };
  const Case cases[] = {
      {{"-f", "i", "-s", "Varese"},
       "calendario.ics: 7 righe\n",
       four + "non danno eventi nei file .ics" + first + no_game,
       {{"calendario.ics", kVarese}}},
      {{"-f", "t", "-s", "Varese"}, "calendario.txt: 7 righe\n", "", {}},
      {{"-f", "t", "-t"},
       "calendario-cantu.txt: 3 righe\ncalendario-varese.txt: 4 righe\n"
       "calendario-como.txt: 3 righe\ncalendario-bari.txt: 3 righe\n"
       "calendario-lecco.txt: 3 righe\n",
       four + "non nominano nessuna squadra" + first,
       {{"calendario-varese.txt", by_team}}},
      {{"-f", "ti", "-t", "-d", "out"},
       "out/calendario-cantu.txt: 3 righe\nout/calendario-cantu.ics: 3 righe\n"
       "out/calendario-varese.txt: 4 righe\nout/calendario-varese.ics: 4 righe\n"
       "out/calendario-como.txt: 3 righe\nout/calendario-como.ics: 3 righe\n"
       "out/calendario-bari.txt: 3 righe\nout/calendario-bari.ics: 3 righe\n"
       "out/calendario-lecco.txt: 3 righe\nout/calendario-lecco.ics: 3 righe\n",
       four + "non nominano nessuna squadra e non danno eventi nei file .ics" + first +
           "calendario: out/calendario-varese" + no_game.substr(22),
       {{"out/calendario-varese.txt", by_team}, {"out/calendario-varese.ics", kVarese}}},
  };
  for (const Case& c : cases) {
    const Outcome r = run_ical({{"originale.txt", list}}, c.args, kDecember18, "mkdir out");
    EXPECT_EQ(r.status, 0) << c.args[1];
    EXPECT_EQ(r.out, shown_in_out(c.out)) << c.args[1];
    EXPECT_EQ(r.err, shown_in_out(c.err)) << c.args[1];
    for (const auto& [name, bytes] : c.some) EXPECT_EQ(r.files.at(name), bytes) << name;
  }
  const Outcome all = run_ical({{"originale.txt", list}}, {"-f", "i", "-t"});
  EXPECT_EQ(all.files.at("calendario-varese.ics"), kVarese);
  EXPECT_EQ(all.files.size(), 6u);  // no team named "Serie C" or "Varese - Como: recupero..."
}

// -t on a list with one team names its files after it, as with more teams.
TEST(IcalCommand, OneTeamUnderTIsStillNamedByItsSlug) {
  const Files before = {{"originale.txt", "Giornata 1 Riposa Citt\xE0 di Castello\r\n"}};
  const Outcome r = run_ical(before, {"-t", "-f", "t"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "calendario-citta-di-castello.txt: 1 riga\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.files.at("calendario-citta-di-castello.txt"),
            "Giornata 1 Riposa Citt\xE0 di Castello\r\n\r\n");
}

// The example season is the one today is in, in Italy: from July on the one that begins this
// year, until June the one that began the year before; the line named is the first that does not
// fit it. Italy's July begins at 22:00 UTC on 30 June.
TEST(IcalCommand, TheNoSeasonMessageNamesTodaysSeasonAndItsFirstMisfit) {
  struct Case {
    const char* epoch;
    std::string range, misfit, example;
  };
  const Case cases[] = {
      {"1799020800", "2025/26 alla 2029/30", "2026/27 non torna la riga 8: 3 Mar 10/01", "2026"},
      {"1814400000", "2025/26 alla 2029/30", "2027/28 non torna la riga 2: 1 Sab 03/10", "2027"},
      {"1796083200", "2024/25 alla 2028/29", "2026/27 non torna la riga 8: 3 Mar 10/01", "2026"},
      {"1782864000", "2024/25 alla 2028/29", "2026/27 non torna la riga 8: 3 Mar 10/01", "2026"},
      {"1782856800", "2024/25 alla 2028/29", "2026/27 non torna la riga 8: 3 Mar 10/01", "2026"},
      {"1782856799", "2024/25 alla 2028/29", "2025/26 non torna la riga 2: 1 Sab 03/10", "2025"},
  };
  for (const Case& c : cases) {
    const Outcome r =
        run_ical({{"originale.txt", off_weekday()}}, {"-f", "i", "-s", "Varese"}, c.epoch);
    const std::string season = c.example + "/" + std::to_string(std::stoi(c.example) % 100 + 1);
    EXPECT_EQ(r.status, 1) << c.epoch;
    EXPECT_NE(r.err.find("nessuna stagione dalla " + c.range + " (nella " + c.misfit),
              std::string::npos)
        << c.epoch << ' ' << r.err;
    EXPECT_NE(
        r.err.find("(per esempio --stagione " + c.example + " per la stagione " + season + ").\n"),
        std::string::npos)
        << c.epoch << ' ' << r.err;
  }
}

TEST(IcalCommand, UidsStayFromRunToRunAndTheStampIsTheRunsTime) {
  const Files before = {{"originale.txt", kLeague}};
  const Outcome today = run_ical(before, {"-f", "i", "-s", "Varese"});
  const Outcome later = run_ical(before, {"-f", "i", "-s", "Varese"}, "1801055106");
  ASSERT_EQ(today.status, 0);
  ASSERT_EQ(later.status, 0);
  const std::string& a = today.files.at("calendario.ics");
  const std::string& b = later.files.at("calendario.ics");
  EXPECT_EQ(values_of(a, "UID"), values_of(b, "UID"));
  EXPECT_EQ(values_of(a, "UID").size(), 3u);
  EXPECT_EQ(values_of(a, "DTSTAMP"), std::vector<std::string>(3, "20261218T000000Z"));
  EXPECT_EQ(values_of(b, "DTSTAMP"), std::vector<std::string>(3, "20270127T130506Z"));
}

// Every team under -t, and several -s: each its own file, named by its slug, the same bytes a run
// for it alone writes.
TEST(IcalCommand, EachTeamsFileIsNamedByItsSlug) {
  const Files before = {{"originale.txt", kLeague}};
  const Outcome all = run_ical(before, {"-t", "-f", "i"});
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.err,
            "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non nomina "
            "nessuna "
            "squadra e non d\xE0 eventi nei file .ics; \xE8 la riga 1: Serie C 2026/27\n");
  EXPECT_EQ(all.out,
            "calendario-cantu.ics: 3 righe\n"
            "calendario-varese.ics: 3 righe\n"
            "calendario-como.ics: 3 righe\n"
            "calendario-bari.ics: 3 righe\n"
            "calendario-lecco.ics: 3 righe\n");
  EXPECT_EQ(all.files.size(), 6u);
  EXPECT_EQ(all.files.at("calendario-varese.ics"), kVarese);
  const std::pair<const char*, const char*> others[] = {{"Como", "calendario-como.ics"},
                                                        {"Bari", "calendario-bari.ics"},
                                                        {"Lecco", "calendario-lecco.ics"}};
  for (const auto& [team, file] : others) {
    const Outcome alone = run_ical(before, {"-f", "i", "-s", team});
    ASSERT_EQ(alone.status, 0) << team;
    EXPECT_EQ(all.files.at(file), alone.files.at("calendario.ics")) << team;
  }
  EXPECT_EQ(values_of(all.files.at("calendario-cantu.ics"), "SUMMARY"),
            (std::vector<std::string>{"Cant\xC3\xB9 - Varese", "Bari - Cant\xC3\xB9",
                                      "Cant\xC3\xB9 - Lecco"}));
  const Outcome two = run_ical(before, {"-f", "it", "-s", "Varese", "-s", "Como"});
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(two.out,
            "calendario-varese.txt: 3 righe\n"
            "calendario-varese.ics: 3 righe\n"
            "calendario-como.txt: 3 righe\n"
            "calendario-como.ics: 3 righe\n");
  EXPECT_EQ(two.files.at("calendario-varese.ics"), kVarese);
  EXPECT_EQ(two.files.at("calendario-como.ics"), all.files.at("calendario-como.ics"));
}

// kLeague with Varese's first game gone and its January game moved to the Saturday evening, home
// and away swapped.
std::string moved_league() {
  std::string list = kLeague;
  list.erase(list.find("1 Sab 03/10"),
             std::string("1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n").size());
  list.replace(list.find("3 Dom 10/01 15:00 Varese - Como"), 31, "3 Sab 09/01 20:30 Como - Varese");
  return list;
}

// Varese's calendar republished on 2026-12-19 over kVarese, from moved_league(): the rest as it
// was, the moved game revised, the game gone cancelled; each DTSTAMP its event's last revision.
std::string republished_varese() {
  ExpectedEvent gone = kCantuVarese;
  gone.stamp = "20261219T000000Z";
  gone.sequence = 1;
  gone.status = "CANCELLED";
  return crlf(
      kHead +
      expected_event({"2026-27-g2-riposo-varese-7aeba0f9@calendario", "20261220", "20261221",
                      "Riposo", "Giornata 2\\, riposa Varese"}) +
      expected_event({"2026-27-g3-como-varese-af26c0b3@calendario", "20270109T203000",
                      "20270109T223000", "Como - Varese", "Giornata 3", "20261219T000000Z", 1}) +
      expected_event(gone) + "END:VCALENDAR\n");
}

// Republished into the same folder, the .ics revises what changed, cancels what went, and says
// how many events that made; published again unchanged, it says nothing more.
TEST(IcalCommand, RepublishingRevisesWhatChangedAndCancelsWhatWent) {
  const std::string again = republished_varese();
  const Outcome r = run_ical({{"originale.txt", moved_league()}, {"calendario.ics", kVarese}},
                             {"-f", "i", "-s", "Varese"}, "1797638400");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "calendario.ics: 2 righe, 2 eventi cambiati\n");
  EXPECT_EQ(r.err, kTitleNote);
  EXPECT_EQ(r.files.at("calendario.ics"), again);
  const Outcome later = run_ical({{"originale.txt", moved_league()}, {"calendario.ics", again}},
                                 {"-f", "i", "-s", "Varese"}, "1797724800");
  EXPECT_EQ(later.out, "calendario.ics: 2 righe\n");
  EXPECT_EQ(later.files.at("calendario.ics"), again);  // the same bytes a day later
  // In a folder, under -t: the earlier file is the one beside the new, under its team's name.
  const Outcome all = run_ical({{"originale.txt", moved_league()}, {"earlier.ics", kVarese}},
                               {"-t", "-f", "i", "-d", "out"}, "1797638400",
                               "mkdir out && mv earlier.ics out/calendario-varese.ics");
  EXPECT_EQ(all.status, 0);
  EXPECT_NE(all.out.find(shown_in_out("out/calendario-varese.ics: 2 righe, 2 eventi cambiati\n")),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find(shown_in_out("out/calendario-como.ics: 3 righe\n")), std::string::npos)
      << all.out;
  EXPECT_EQ(all.files.at("out/calendario-varese.ics"), again);
  // One game changed.
  std::string one = moved_league();
  one.replace(one.find("3 Sab 09/01 20:30 Como - Varese"), 31, "3 Dom 10/01 15:00 Varese - Como");
  const Outcome single = run_ical({{"originale.txt", one}, {"calendario.ics", again}},
                                  {"-f", "i", "-s", "Varese"}, "1797724800");
  EXPECT_EQ(single.out, "calendario.ics: 2 righe, 1 evento cambiato\n");
  // Another team's calendar over Varese's: Varese's games are still on, none cancelled.
  const Outcome fresh = run_ical({{"originale.txt", kLeague}}, {"-f", "i", "-s", "Como"});
  const Outcome over = run_ical({{"originale.txt", kLeague}, {"calendario.ics", kVarese}},
                                {"-f", "i", "-s", "Como"});
  EXPECT_EQ(over.out, fresh.out);
  EXPECT_EQ(over.files.at("calendario.ics"), fresh.files.at("calendario.ics"));
}

namespace {

// kLeague with a result at the end of its first game's line.
std::string scored_league(std::string_view result) {
  std::string list = kLeague;
  const std::string game = "1 Sab 03/10 15:00 Cant\xF9 - Varese";
  return list.insert(list.find(game) + game.size(), " " + std::string(result));
}

// kVarese with its first game's title and revision these.
std::string varese_scored(std::string_view summary, std::string_view stamp, int sequence) {
  ExpectedEvent game = kCantuVarese;
  game.summary = summary;
  game.stamp = stamp;
  game.sequence = sequence;
  return crlf(kHead + expected_event(game) +
              expected_event({"2026-27-g2-riposo-varese-7aeba0f9@calendario", "20261220",
                              "20261221", "Riposo", "Giornata 2\\, riposa Varese"}) +
              expected_event({"2026-27-g3-como-varese-af26c0b3@calendario", "20270110T150000",
                              "20270110T170000", "Varese - Como", "Giornata 3"}) +
              "END:VCALENDAR\n");
}

}  // namespace

// A list republished with a result added and then corrected: the title carries the result, the
// game's sequence is raised once each time and its UID kept; the same result again changes
// nothing, and -t writes the same calendar.
TEST(IcalCommand, AResultAddedThenCorrectedRaisesItsGameOnceEachTime) {
  const std::vector<std::string> args = {"-f", "i", "-s", "Varese"};
  const Outcome added =
      run_ical({{"originale.txt", scored_league("2-1")}, {"calendario.ics", kVarese}}, args,
               "1797638400");  // 2026-12-19
  EXPECT_EQ(added.status, 0);
  EXPECT_EQ(added.out, "calendario.ics: 3 righe, 1 evento cambiato\n");
  EXPECT_EQ(added.err, kTitleNote);
  const std::string scored = varese_scored("Cant\xC3\xB9 - Varese 2-1", "20261219T000000Z", 1);
  EXPECT_EQ(added.files.at("calendario.ics"), scored);
  const Outcome same = run_ical(
      {{"originale.txt", scored_league("2-1")}, {"calendario.ics", scored}}, args, "1797724800");
  EXPECT_EQ(same.out, "calendario.ics: 3 righe\n");
  EXPECT_EQ(same.files.at("calendario.ics"), scored);
  const Outcome corrected =
      run_ical({{"originale.txt", scored_league("1-1")}, {"calendario.ics", scored}}, args,
               "1797811200");  // 2026-12-21
  EXPECT_EQ(corrected.out, "calendario.ics: 3 righe, 1 evento cambiato\n");
  EXPECT_EQ(corrected.files.at("calendario.ics"),
            varese_scored("Cant\xC3\xB9 - Varese 1-1", "20261221T000000Z", 2));
  const Outcome all = run_ical({{"originale.txt", scored_league("2-1")}, {"earlier.ics", kVarese}},
                               {"-t", "-f", "i", "-d", "out"}, "1797638400",
                               "mkdir out && mv earlier.ics out/calendario-varese.ics");
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(all.files.at("out/calendario-varese.ics"), scored);
}

// A result changes the title of its game's events alone: the same teams, files and texts.
TEST(IcalCommand, AResultChangesNothingButItsGamesTitle) {
  const std::vector<std::string> args = {"-t", "-f", "i", "-d", "out"};
  const Outcome plain = run_ical({{"originale.txt", kLeague}}, args, kDecember18, "mkdir out");
  const Outcome scored =
      run_ical({{"originale.txt", scored_league("0-3 tav.")}}, args, kDecember18, "mkdir out");
  EXPECT_EQ(scored.status, 0);
  EXPECT_EQ(scored.out, plain.out);
  EXPECT_EQ(scored.err, plain.err);
  ASSERT_EQ(scored.files.size(), plain.files.size());
  constexpr std::string_view kTitle = "SUMMARY:Cant\xC3\xB9 - Varese";
  size_t titled = 0;  // the calendars of the game's two teams
  for (const auto& [name, bytes] : plain.files) {
    if (name == "originale.txt") continue;
    std::string expected = bytes;
    const size_t at = expected.find(kTitle);
    if (at != std::string::npos) {
      expected.insert(at + kTitle.size(), " 0-3 tav.");
      ++titled;
    }
    ASSERT_EQ(scored.files.count(name), 1u) << name;
    EXPECT_EQ(scored.files.at(name), expected) << name;
  }
  EXPECT_EQ(titled, 2u);
}

// A rest gone from the list is cancelled as a game is, and stays free in a busy view.
TEST(IcalCommand, ARestGoneIsCancelledAndStaysTransparent) {
  std::string list = kLeague;
  list.erase(list.find("Giornata 2 Riposa Varese\r\n"), 26);
  const Outcome r = run_ical({{"originale.txt", list}, {"calendario.ics", kVarese}},
                             {"-f", "i", "-s", "Varese"}, "1797638400");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "calendario.ics: 2 righe, 1 evento cambiato\n");
  const std::string& ics = r.files.at("calendario.ics");
  const size_t rest = ics.find("BEGIN:VEVENT\r\nUID:2026-27-g2-riposo-varese-7aeba0f9@calendario");
  ASSERT_NE(rest, std::string::npos) << ics;
  EXPECT_EQ(ics.substr(rest, ics.find("END:VEVENT\r\n", rest) + 12 - rest),
            crlf("BEGIN:VEVENT\n"
                 "UID:2026-27-g2-riposo-varese-7aeba0f9@calendario\n"
                 "DTSTAMP:20261219T000000Z\n"
                 "SEQUENCE:1\n"
                 "LAST-MODIFIED:20261219T000000Z\n"
                 "STATUS:CANCELLED\n"
                 "DTSTART;VALUE=DATE:20261220\n"
                 "DTEND;VALUE=DATE:20261221\n"
                 "SUMMARY:Riposo\n"
                 "DESCRIPTION:Giornata 2\\, riposa Varese\n"
                 "TRANSP:TRANSPARENT\n"
                 "END:VEVENT\n"));
}

// An earlier file that is not the program's calendar counts as absent: the new one is written as
// the first, and one line says so.
TEST(IcalCommand, AnEarlierFileNotOursIsReplacedAsIfAbsent) {
  const std::string tail = "; sostituito senza tenerne conto.\n";
  const struct {
    const char* what;
    std::string earlier;
    std::string says;
  } cases[] = {
      {"another program's calendar",
       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n"
       "BEGIN:VEVENT\r\nUID:2026-27-g1-cantu-varese-072888ec@calendario\r\nSEQUENCE:7\r\n"
       "END:VEVENT\r\nEND:VCALENDAR\r\n",
       "non \xE8 un calendario scritto da questo programma"},
      {"no calendar at all", "Varese - Como 1-0\r\n", "non si legge come calendario (riga 1)"},
      {"ours, cut short", kVarese.substr(0, kVarese.find("BEGIN:VEVENT", 800)),
       "non si legge come calendario (riga 45)"},
      {"ours, in Windows-1252", kHead.substr(0, 20) + "X-WR-CALNAME:Cant\xF9\r\nEND:VCALENDAR\r\n",
       "non si legge come calendario (riga 2)"},
      {"empty", "", "non si legge come calendario"},
  };
  for (const auto& c : cases) {
    const Outcome r = run_ical({{"originale.txt", kLeague}, {"calendario.ics", c.earlier}},
                               {"-f", "i", "-s", "Varese"});
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, "calendario.ics: 3 righe\n") << c.what;
    EXPECT_EQ(r.err, kTitleNote + "calendario: calendario.ics: il file che c'era " + c.says + tail)
        << c.what;
    EXPECT_EQ(r.files.at("calendario.ics"), kVarese) << c.what;
  }
}

// A pair listed twice in its round at another date or time: the first line's game, and one line
// that counts such pairs and shows the first pair's two lines.
TEST(IcalCommand, APairListedAgainInItsRoundIsTheFirstAndIsTold) {
  const std::string list = kLeague + "3 Mer 13/01 20:30 Como - Varese\r\n";
  const Outcome r = run_ical({{"originale.txt", list}}, {"-f", "i", "-s", "Varese"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "calendario.ics: 4 righe\n");
  EXPECT_EQ(
      r.err,
      kTitleNote +
          "calendario: calendario.ics: 1 coppia di squadre \xE8 nell'elenco due volte nella stessa "
          "giornata "
          "con data o ora diverse; vale la prima: 3 Dom 10/01 15:00 Varese - Como / 3 Mer 13/01 "
          "20:30 Como - Varese\n");
  EXPECT_EQ(r.files.at("calendario.ics"), kVarese);
}

// The league from the command line, in a UTF-8 locale as typed there.
TEST(IcalCommand, TheLeagueNamesTheCalendar) {
  Wiring wiring;
  wiring.limits = "export LC_ALL=C.UTF-8;";
  const Outcome r = run_ical({{"originale.txt", kLeague}},
                             {"-f", "i", "-s", "Varese", "--campionato", " Serie C \xC2\xB7 A "},
                             kDecember18, "", wiring);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string& ics = r.files.at("calendario.ics");
  EXPECT_EQ(values_of(ics, "NAME"),
            std::vector<std::string>{"Varese \xC2\xB7 Serie C \xC2\xB7 A 2026/27"});
  EXPECT_EQ(values_of(ics, "DESCRIPTION")[0], "Serie C \xC2\xB7 A\\, giornata 1");
  EXPECT_EQ(values_of(ics, "UID")[0], "2026-27-serie-c-a-g1-cantu-varese-e57d0137@calendario");
}

}  // namespace

namespace {

// UTF-16 LE with its byte-order mark, of ASCII text.
std::string utf16le(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) bytes.append({c, '\0'});
  return bytes;
}

// Varese's calendar with the LOCATION lines of its two games (none where empty): round 1 at
// Cantù's ground, round 3 at its own; each value as written, escaped and folded.
std::string varese_at(const std::string& first, const std::string& third) {
  std::string calendar = kVarese;
  for (const auto& [description, location] :
       {std::pair{"DESCRIPTION:Giornata 1\r\n", first}, {"DESCRIPTION:Giornata 3\r\n", third}}) {
    if (location.empty()) continue;
    const size_t at = calendar.find(description) + std::strlen(description);
    calendar.insert(at, crlf(location));
  }
  return calendar;
}

const std::string kTwiceNote =
    "calendario: campi.txt: 1 squadra ha pi\xF9 di una riga (conta la prima): Varese\n";
const std::string kNoGroundCantu =
    "calendario: campi.txt: 1 squadra non ha il campo nel file, cos\xEC le sue partite in casa "
    "restano senza luogo: Cant\xF9\n";
const std::string kNoGroundBoth =
    "calendario: campi.txt: 2 squadre non hanno il campo nel file, cos\xEC le loro partite in "
    "casa restano senza luogo: Cant\xF9, Varese\n";

struct GroundsCase {
  const char* what;
  std::string grounds;  // campi.txt
  std::vector<std::string> args;
  int status;
  std::string out, err;
  Files written;  // besides originale.txt and campi.txt
};

const std::vector<std::string> kVareseAtGrounds = {"-f",     "i",       "-s",
                                                   "Varese", "--campi", "campi.txt"};

}  // namespace

// Each game's LOCATION is its home team's ground; the file read as the list is, and where it
// and the list disagree told once, the run going on.
TEST(IcalCommand, TheGroundsFileGivesEachGameItsHomeTeamsGround) {
  const GroundsCase cases[] = {
      {"UTF-8 with its mark, LF, a header, blank lines, a sheet's cells, names trimmed",
       "\xEF\xBB\xBF# squadra\tcampo\n\nCant\xC3\xB9\tPalaCant\xC3\xB9\t\tVia Roma 1\t22063 "
       "Cant\xC3\xB9 CO\n   \n  Varese \tStadio Ossola; Varese\n",
       kVareseAtGrounds,
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote,
       {{"calendario.ics",
         varese_at("LOCATION:PalaCant\xC3\xB9\\, Via Roma 1\\, 22063 Cant\xC3\xB9 CO\n",
                   "LOCATION:Stadio Ossola\\; Varese\n")}}},
      {"Windows-1252, CR LF, a team given twice: its first line counts",
       "Cant\xF9\tPalaCant\xF9\r\nVarese\tStadio Ossola\r\nVarese\tPalaWhirlpool\r\n",
       kVareseAtGrounds,
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote + kTwiceNote,
       {{"calendario.ics", varese_at("LOCATION:PalaCant\xC3\xB9\n", "LOCATION:Stadio Ossola\n")}}},
      {"UTF-16, a long ground folded, teams the list never names; Bari's home game is not "
       "Varese's",
       utf16le("Varese\tStadio Comunale Franco Ossola, Via Francesco Manin 1\t21100 Varese VA, "
               "Italia\r\nMilano\tX\r\nTorino\tY\r\nRoma\tZ\r\nNapoli\tW\r\n"),
       kVareseAtGrounds,
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote +
           "calendario: campi.txt: 4 squadre non sono nell'elenco delle partite (i nomi vanno "
           "scritti come "
           "nell'elenco); le prime: Milano, Torino, Roma\n" +
           kNoGroundCantu,
       {{"calendario.ics",
         varese_at("",
                   "LOCATION:Stadio Comunale Franco Ossola\\, Via Francesco Manin 1\\, "
                   "21100 Vare\n se VA\\, Italia\n")}}},
      {"a team with nothing after its tab, another with no tab: no ground",
       "Varese\t\t\r\nCant\xF9\r\n",
       kVareseAtGrounds,
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote + kNoGroundBoth,
       {{"calendario.ics", kVarese}}},
      {"an empty file",
       "",
       kVareseAtGrounds,
       0,
       "calendario.ics: 3 righe\n",
       kTitleNote + kNoGroundBoth,
       {{"calendario.ics", kVarese}}},
      {"under -t, the teams with home games without a ground in the list's order",
       "Varese\tStadio Ossola\r\n",
       {"-t", "-f", "i", "-d", "out", "--campi", "campi.txt"},
       0,
       "",
       "calendario: 1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non nomina "
       "nessuna "
       "squadra e non d\xE0 eventi nei file .ics; \xE8 la riga 1: Serie C 2026/27\n"
       "calendario: campi.txt: 4 squadre non hanno il campo nel file, cos\xEC le loro partite in "
       "casa "
       "restano senza luogo; le prime: Cant\xF9, Como, Bari\n",
       {}},
      {"no format with a place for a ground: the file is not read",
       "",
       {"-f", "t", "-s", "Varese", "--campi", "nessuno.txt"},
       0,
       "calendario.txt: 3 righe\n",
       "",
       {{"calendario.txt", kVareseText}}},
      {"a grounds file that cannot be read: nothing written",
       "",
       {"-f", "ti", "-s", "Varese", "--campi", "nessuno.txt"},
       1,
       "",
       "calendario: Impossibile aprire il file nessuno.txt: file o cartella inesistente\n",
       {}},
  };
  for (const GroundsCase& c : cases) {
    const Files before = {{"originale.txt", kLeague}, {"campi.txt", c.grounds}};
    const bool folder = c.args[0] == "-t";
    const Outcome r = run_ical(before, c.args, kDecember18, folder ? "mkdir out" : "");
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    if (folder) {
      // Every game of Varese's at home at its ground, and no other game anywhere.
      for (const auto& [name, bytes] : r.files) {
        if (name.rfind("out/", 0) != 0) continue;
        const size_t at = bytes.find("LOCATION:");
        const bool home = name == "out/calendario-varese.ics" || name == "out/calendario-como.ics";
        EXPECT_EQ(at != std::string::npos, home) << name;
        if (home) {
          EXPECT_EQ(bytes.substr(at - 12, 46), "Giornata 3\r\nLOCATION:Stadio Ossola\r\nEND:VEVENT")
              << name;
        }
        EXPECT_EQ(bytes.find("LOCATION:", at + 1), std::string::npos) << name;
      }
      continue;
    }
    EXPECT_EQ(r.out, c.out) << c.what;
    Files expected = c.written;
    expected.insert(before.begin(), before.end());
    EXPECT_EQ(r.files, expected) << c.what;
  }
}

// Only the .ics has a place for a ground: with a grounds file that gives every team's, the other
// formats' files, the lines and the notes are the bytes of the same run without it, and so is
// the dialogue's work beside the list.
TEST(IcalCommand, TheOtherFormatsAndTheDialogueLeaveTheGroundsOut) {
  const Files before = {{"originale.txt", kLeague},
                        {"campi.txt",
                         "Cant\xF9\tPalaCant\xF9, Via Roma 1\r\nVarese\tStadio Ossola\r\n"
                         "Como\tSinigaglia\r\nBari\tSan Nicola\r\nLecco\tRigamonti\r\n"}};
  const std::vector<std::string> runs[] = {
      {"-f", "twxh", "-s", "Varese"},
      {"-f", "twxhi", "-s", "Varese"},
      {"-f", "hi", "-s", "Bari", "-s", "Como"},
      {"-t", "-f", "wxi", "-d", "out"},
      {"-t", "-f", "ith", "-d", "out", "-c", "utf-8"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(testing::PrintToString(args));
    const std::string setup = args[0] == "-t" ? "mkdir out" : "";
    std::vector<std::string> grounded = args;
    grounded.insert(grounded.end(), {"--campi", "campi.txt"});
    const Outcome plain = run_ical(before, args, kDecember18, setup);
    const Outcome with = run_ical(before, grounded, kDecember18, setup);
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.status, plain.status);
    EXPECT_EQ(with.out, plain.out);
    EXPECT_EQ(with.err, plain.err);
    EXPECT_EQ(with.files.size(), plain.files.size());
    for (const auto& [name, bytes] : with.files) {
      const auto was = plain.files.find(name);
      ASSERT_NE(was, plain.files.end()) << name;
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ics") != 0) {
        EXPECT_EQ(bytes, was->second) << name;
        continue;
      }
      // The grounds were read: each calendar has a home game at its ground.
      EXPECT_NE(bytes.find("\r\nLOCATION:"), std::string::npos) << name;
      EXPECT_EQ(was->second.find("LOCATION:"), std::string::npos) << name;
    }
  }
  const std::string answers = "t\nVarese\ny\nh\nCant\xF9\ny\nx\nComo\nn\n";
  const Outcome alone = run_program({{"originale.txt", kLeague}}, answers);
  Outcome beside = run_program(before, answers);
  for (const char* name : {"calendario.txt", "calendario.html", "calendario.xls"})
    EXPECT_EQ(alone.files.count(name), 1u) << name;
  EXPECT_EQ(beside.status, 0);
  EXPECT_EQ(beside.status, alone.status);
  EXPECT_EQ(beside.out, alone.out);
  EXPECT_EQ(beside.err, alone.err);
  EXPECT_EQ(beside.files.at("campi.txt"), before.at("campi.txt"));
  beside.files.erase("campi.txt");
  EXPECT_EQ(beside.files, alone.files);
}

// Another ground is a change as another time is: the game's sequence raised, the rest kept.
TEST(IcalCommand, RepublishingWithAnotherGroundRaisesThatGamesSequence) {
  const std::string first = varese_at("", "LOCATION:Stadio Ossola\n");
  const Outcome r = run_ical({{"originale.txt", kLeague},
                              {"campi.txt", "Varese\tPalaWhirlpool\r\n"},
                              {"calendario.ics", first}},
                             kVareseAtGrounds, "1797638400");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "calendario.ics: 3 righe, 1 evento cambiato\n");
  // Only the game raised has its DTSTAMP, its last revision, at this publication.
  std::string again = varese_at("", "LOCATION:PalaWhirlpool\n");
  const size_t third = again.find("UID:2026-27-g3");
  again.replace(again.find("DTSTAMP:20261218", third), 16, "DTSTAMP:20261219");
  again.replace(again.find("SEQUENCE:0", third), 10, "SEQUENCE:1");
  again.replace(again.find("LAST-MODIFIED:20261218", third), 22, "LAST-MODIFIED:20261219");
  EXPECT_EQ(r.files.at("calendario.ics"), again);
  // Without the grounds file the ground goes, a change too; with the same one nothing changes.
  const Outcome same = run_ical({{"originale.txt", kLeague},
                                 {"campi.txt", "Varese\tPalaWhirlpool\r\n"},
                                 {"calendario.ics", again}},
                                kVareseAtGrounds, "1797724800");
  EXPECT_EQ(same.out, "calendario.ics: 3 righe\n");
  const Outcome dropped = run_ical({{"originale.txt", kLeague}, {"calendario.ics", again}},
                                   {"-f", "i", "-s", "Varese"}, "1797724800");
  EXPECT_EQ(dropped.out, "calendario.ics: 3 righe, 1 evento cambiato\n");
  EXPECT_EQ(dropped.files.at("calendario.ics").find("LOCATION"), std::string::npos);
}

namespace {

// A league renamed on the command line (or named where it was not) republishes the same events:
// every UID kept, the changed texts raising SEQUENCE once, nothing cancelled nor doubled; the
// same run again changes nothing, whatever the clock.
TEST(IcalCommand, ALeagueRenamedKeepsEveryUidAndRaisesEachEventOnce) {
  const std::vector<std::string> args = {"-f", "i", "-s", "Varese"};
  struct Case {
    const char* what;
    std::vector<std::string> before, after;
    std::string_view old_name, new_name;
  };
  const Case cases[] = {
      {"renamed",
       {"--campionato", "Serie C"},
       {"--campionato", "Serie C Girone A"},
       "Serie C",
       "Serie C Girone A"},
      {"named", {}, {"--campionato", "Serie C"}, "", "Serie C"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> first_args = args, then_args = args;
    first_args.insert(first_args.end(), c.before.begin(), c.before.end());
    then_args.insert(then_args.end(), c.after.begin(), c.after.end());
    const Outcome first = run_ical({{"originale.txt", kLeague}}, first_args);
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string earlier = first.files.at("calendario.ics");
    const Outcome r = run_ical({{"originale.txt", kLeague}, {"calendario.ics", earlier}}, then_args,
                               "1797638400");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, "calendario.ics: 3 righe, 3 eventi cambiati\n") << c.what;
    EXPECT_EQ(r.err, kTitleNote) << c.what;
    // The earlier file's bytes with the league's new name, each event revised once.
    std::string expected = replaced(earlier, "SEQUENCE:0", "SEQUENCE:1");
    expected = replaced(expected, "DTSTAMP:20261218", "DTSTAMP:20261219");
    expected = replaced(expected, "LAST-MODIFIED:20261218", "LAST-MODIFIED:20261219");
    if (c.old_name.empty()) {
      expected = replaced(expected, "X-WR-CALNAME:Varese\r\n",
                          "X-WR-CALNAME:Varese \xC2\xB7 Serie C 2026/27\r\n"
                          "NAME:Varese \xC2\xB7 Serie C 2026/27\r\n");
      expected = replaced(expected, "DESCRIPTION:Giornata", "DESCRIPTION:Serie C\\, giornata");
    } else {
      expected =
          replaced(expected, std::string(c.old_name) + " 2026", std::string(c.new_name) + " 2026");
      expected =
          replaced(expected, std::string(c.old_name) + "\\,", std::string(c.new_name) + "\\,");
    }
    EXPECT_EQ(r.files.at("calendario.ics"), expected) << c.what;
    const Outcome again = run_ical({{"originale.txt", kLeague}, {"calendario.ics", expected}},
                                   then_args, "1797724800");
    EXPECT_EQ(again.out, "calendario.ics: 3 righe\n") << c.what;
    EXPECT_EQ(again.files.at("calendario.ics"), expected) << c.what;
  }
}

}  // namespace
