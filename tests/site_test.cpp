// The league's website from the command line: the built program run with --sito on small
// leagues, the run's time pinned by SOURCE_DATE_EPOCH; stdout, stderr, status and every file
// compared, the pages with the ones kept in tests/fixtures/site, the calendars with what -t -f i
// writes for the same list.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e.hpp"
#include "site_support.hpp"

namespace {

constexpr std::string_view kDecember18 = "1797552000";  // 2026-12-18 00:00:00 UTC

// Five teams in Windows-1252, one resting each round, a name with every character HTML escapes,
// a round played on two days and one in January.
const std::string kLeague =
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n"
    "1 Dom 04/10 18:00 Como - Bari & \"Figli\" <1920>\r\n"
    "Giornata 1 Riposa Sant'Elia\r\n"
    "2 Sab 24/10 15:00 Varese - Como\r\n"
    "2 Dom 25/10 18:00 Sant'Elia - Bari & \"Figli\" <1920>\r\n"
    "Giornata 2 Riposa Cant\xF9\r\n"
    "3 Dom 10/01 20:30 Bari & \"Figli\" <1920> - Cant\xF9\r\n"
    "3 Dom 10/01 15:00 Como - Sant'Elia\r\n"
    "Giornata 3 Riposa Varese\r\n";

// The league revised: Cantù - Varese moved to the Sunday evening, Varese - Como played at Como.
std::string revised(std::string list) {
  list.replace(list.find("1 Sab 03/10 15:00 Cant"), 17, "1 Dom 04/10 20:30");
  list.replace(list.find("Varese - Como"), 13, "Como - Varese");
  return list;
}

using Args = std::vector<std::string>;

Outcome publish(const Files& before, const Args& args, const std::string& setup = "",
                const std::string& wrapper = "") {
  Wiring wiring;
  wiring.wrapper = wrapper;
  wiring.limits = "export SOURCE_DATE_EPOCH=" + std::string(kDecember18) + " LC_ALL=C;";
  wiring.setup = setup;
  wiring.args = args;
  wiring.into_folders = true;
  Outcome r = run_wired(before, "", wiring);
  // Windows joins the folder and a file's name with its own separator, as the command line does.
  if (emulated()) {
    for (std::string* text : {&r.out, &r.err})
      for (size_t at = text->find("sito\\"); at != std::string::npos; at = text->find("sito\\", at))
        (*text)[at + 4] = '/';
  }
  return r;
}

const Args kSiteArgs = {"--sito",  "sito",        "--campionato",
                        "Serie C", "--indirizzo", "https://lega.example.org/serie-c"};

// A page kept in fixtures/site, the program's version in its mark.
std::string fixture(const std::string& name) {
  std::string bytes = slurp(std::string(CALENDARIO_FIXTURES) + "/site/" + name);
  if (bytes.empty()) ADD_FAILURE() << "no fixture " << name;
  const std::string version = "@VERSION@";
  const size_t at = bytes.find(version);
  if (at != std::string::npos) bytes.replace(at, version.size(), CALENDARIO_VERSION);
  return bytes;
}

// The site's files of a run, without the folder's own entry and the list.
Files site_of(const Outcome& r) {
  Files site;
  for (const auto& [name, bytes] : r.files)
    if (name.rfind("sito/", 0) == 0) site[name] = bytes;
  return site;
}

// What -t -f i writes for the list in a folder of its own, its files named as the site's are.
Files team_calendars(const Files& before, const std::string& list) {
  Files given = {{"originale.txt", list}, {"cal", "<folder>"}};
  for (const auto& [name, bytes] : before)
    if (name.size() > 9 && name.compare(name.size() - 4, 4, ".ics") == 0 &&
        name != "sito/campionato.ics")
      given["cal/calendario-" + name.substr(5)] = bytes;
  const Outcome r = publish(given, {"-t", "-f", "i", "-d", "cal", "--campionato", "Serie C"});
  Files calendars;
  for (const auto& [name, bytes] : r.files)
    if (name.rfind("cal/calendario-", 0) == 0) calendars["sito/" + name.substr(15)] = bytes;
  return calendars;
}

const std::vector<std::string> kPages = {"index.html", "giornate.html", "bari-figli-1920.html",
                                         "cantu.html", "como.html",     "sant-elia.html",
                                         "varese.html"};

const std::string kFirstOut =
    "sito/bari-figli-1920.html: 3 righe\nsito/bari-figli-1920.ics: 3 righe\n"
    "sito/cantu.html: 3 righe\nsito/cantu.ics: 3 righe\n"
    "sito/como.html: 3 righe\nsito/como.ics: 3 righe\n"
    "sito/sant-elia.html: 3 righe\nsito/sant-elia.ics: 3 righe\n"
    "sito/varese.html: 3 righe\nsito/varese.ics: 3 righe\n"
    "sito/giornate.html: 3 giornate\nsito/campionato.ics: 9 righe\nsito/index.html: 5 squadre\n";

TEST(Site, WritesEveryPageAndCalendarOfTheLeague) {
  const Outcome r = publish({{"originale.txt", kLeague}}, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kFirstOut);
  const Files site = site_of(r);
  EXPECT_EQ(site.size(), 13u);
  for (const std::string& page : kPages) EXPECT_EQ(site.at("sito/" + page), fixture(page)) << page;
  // The teams' calendars are those of -t -f i; the league's holds every game and rest of them.
  Files calendars = team_calendars({}, kLeague);
  EXPECT_EQ(calendars.size(), 5u);
  for (const auto& [name, bytes] : calendars) EXPECT_EQ(site.at(name), bytes) << name;
  const std::string& league = site.at("sito/campionato.ics");
  for (const auto& [name, bytes] : calendars) {
    for (size_t at = bytes.find("\r\nUID:"); at != std::string::npos;
         at = bytes.find("\r\nUID:", at + 1)) {
      const std::string uid = bytes.substr(at, bytes.find('\r', at + 2) - at);
      EXPECT_NE(league.find(uid), std::string::npos) << name << uid;
    }
  }
}

TEST(Site, GivesTheSameBytesForTheSameListAndTime) {
  const Outcome a = publish({{"originale.txt", kLeague}}, kSiteArgs);
  const Outcome b = publish({{"originale.txt", kLeague}}, kSiteArgs);
  EXPECT_EQ(site_of(a), site_of(b));
}

// Republished with one game moved and one swapped: both in variazioni.html, marked on their
// teams' pages and nowhere else; their calendars' events raised, the others kept.
TEST(Site, ShowsAMovedAndASwappedGameAgainstThePublicationItReplaces) {
  const Outcome first = publish({{"originale.txt", kLeague}}, kSiteArgs);
  Files before = site_of(first);
  before["originale.txt"] = revised(kLeague);
  const Outcome r = publish(before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "sito/bari-figli-1920.html: 3 righe\nsito/bari-figli-1920.ics: 3 righe\n"
            "sito/cantu.html: 3 righe\nsito/cantu.ics: 3 righe, 1 evento cambiato\n"
            "sito/como.html: 3 righe\nsito/como.ics: 3 righe, 1 evento cambiato\n"
            "sito/sant-elia.html: 3 righe\nsito/sant-elia.ics: 3 righe, 1 evento cambiato\n"
            "sito/varese.html: 3 righe\nsito/varese.ics: 3 righe, 2 eventi cambiati\n"
            "sito/giornate.html: 3 giornate\nsito/campionato.ics: 9 righe, 3 eventi cambiati\n"
            "sito/variazioni.html: 2 variazioni\nsito/index.html: 5 squadre\n");
  const Files site = site_of(r);
  EXPECT_EQ(site.at("sito/variazioni.html"), fixture("variazioni.html"));
  EXPECT_EQ(site.at("sito/index.html"), fixture("index-variazioni.html"));
  EXPECT_EQ(site.at("sito/cantu.html"), fixture("cantu-spostata.html"));
  EXPECT_EQ(site.at("sito/como.html"), fixture("como-invertita.html"));
  for (const auto& [name, bytes] : site) {
    const bool moved = name == "sito/cantu.html" || name == "sito/varese.html";
    const bool swapped = name == "sito/como.html" || name == "sito/varese.html";
    const bool listed = name == "sito/variazioni.html";
    EXPECT_EQ(bytes.find("spostata") != std::string::npos, moved || listed) << name;
    EXPECT_EQ(bytes.find("campo invertito") != std::string::npos, swapped || listed) << name;
  }
  for (const auto& [name, bytes] : team_calendars(before, revised(kLeague)))
    EXPECT_EQ(site.at(name), bytes) << name;
}

// A game both moved and swapped: each team's page tells both changes, one after the other.
TEST(Site, MarksAGameBothMovedAndSwappedWithBothChanges) {
  Files before = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  std::string list = kLeague;
  list.replace(list.find("1 Sab 03/10 15:00 Cant\xF9 - Varese"), 32,
               "1 Dom 04/10 20:30 Varese - Cant\xF9");
  before["originale.txt"] = list;
  const Outcome r = publish(before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  const Files site = site_of(r);
  const std::pair<const char*, const char*> marks[] = {
      {"sito/cantu.html", "campo invertito: era in casa"},
      {"sito/varese.html", "campo invertito: era in trasferta"},
  };
  for (const auto& [page, swap] : marks) {
    const std::string mark =
        "<span class=\"nota\">spostata: era sab 03/10/2026 15:00; " + std::string(swap) + "</span>";
    EXPECT_NE(site.at(page).find(mark), std::string::npos) << page << "\n" << site.at(page);
  }
}

// A round of a rest alone shows the rest and no table of games, and counts among the rounds.
TEST(Site, ShowsARoundOfARestAloneWithoutGames) {
  const std::string list = "1 Sab 03/10 15:00 Aosta - Biella\r\nGiornata 2 Riposa Aosta\r\n";
  const Outcome r = publish({{"originale.txt", list}}, {"--sito", "sito"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "sito/aosta.html: 2 righe\nsito/aosta.ics: 2 righe\n"
            "sito/biella.html: 1 riga\nsito/biella.ics: 1 riga\n"
            "sito/giornate.html: 2 giornate\nsito/campionato.ics: 2 righe\n"
            "sito/index.html: 2 squadre\n");
  EXPECT_EQ(r.err,
            "calendario: sito/campionato.ics: 1 riga non \xE8 nel calendario: non \xE8 una partita "
            "con data e ora valide n\xE9 il riposo di una giornata che ha partite: Giornata 2 "
            "Riposa Aosta\n");
  EXPECT_EQ(r.files.at("sito/giornate.html"), fixture("giornate-riposo.html"));
}

// Three grounds, one with every character HTML escapes, the last in a sheet's cells.
const std::string kGrounds =
    "# squadra\tcampo\r\n"
    "Varese\tStadio \"Franco Ossola\" & <Masnago>\r\n"
    "Como\tPalaSpecchi\r\n"
    "Cant\xF9\tPalaCant\xF9\tVia Roma 1\t22063 Cant\xF9 CO\r\n";

const Args kGroundsArgs = {"--sito",  "sito",        "--campionato",
                           "Serie C", "--indirizzo", "https://lega.example.org/serie-c",
                           "--campi", "campi.txt"};

const std::string kNoGrounds =
    "calendario: campi.txt: 2 squadre non hanno il campo nel file, cos\xEC le loro partite in "
    "casa restano senza luogo: Bari & \"Figli\" <1920>, Sant'Elia\n";

// Each game's row names its home team's ground, linked to its map; the calendars are those of
// -t -f i with the same grounds file.
TEST(Site, NamesEachGamesGroundWithALinkToItsMap) {
  const Outcome r = publish({{"originale.txt", kLeague}, {"campi.txt", kGrounds}}, kGroundsArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, kNoGrounds);
  EXPECT_EQ(r.out, kFirstOut);
  const Files site = site_of(r);
  EXPECT_EQ(site.at("sito/cantu.html"), fixture("cantu-campi.html"));
  EXPECT_EQ(site.at("sito/giornate.html"), fixture("giornate-campi.html"));
  EXPECT_EQ(site.at("sito/index.html"), fixture("index.html"));
  Files given = {{"originale.txt", kLeague}, {"campi.txt", kGrounds}, {"cal", "<folder>"}};
  const Outcome cal = publish(
      given, {"-t", "-f", "i", "-d", "cal", "--campionato", "Serie C", "--campi", "campi.txt"});
  EXPECT_EQ(cal.err, kNoGrounds);
  size_t located = 0;
  for (const auto& [name, bytes] : cal.files) {
    if (name.rfind("cal/calendario-", 0) != 0) continue;
    EXPECT_EQ(site.at("sito/" + name.substr(15)), bytes) << name;
    for (size_t at = bytes.find("\r\nLOCATION:"); at != std::string::npos;
         at = bytes.find("\r\nLOCATION:", at + 1))
      ++located;
  }
  EXPECT_EQ(located, 2u * 4);  // Varese, Como twice and Cant\xF9 at home, in both teams' calendars
}

// Republished with Varese playing elsewhere: its home game raised in both teams' calendars and
// the league's, listed in variazioni.html and marked on both teams' pages.
TEST(Site, ShowsAChangedGroundAgainstThePublicationItReplaces) {
  Files before =
      site_of(publish({{"originale.txt", kLeague}, {"campi.txt", kGrounds}}, kGroundsArgs));
  before["originale.txt"] = kLeague;
  std::string moved = kGrounds;
  moved.replace(moved.find("Stadio"), moved.find("\r\nComo") - moved.find("Stadio"),
                "PalaWhirlpool, Masnago");
  before["campi.txt"] = moved;
  const Outcome r = publish(before, kGroundsArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, kNoGrounds);
  EXPECT_EQ(r.out,
            "sito/bari-figli-1920.html: 3 righe\nsito/bari-figli-1920.ics: 3 righe\n"
            "sito/cantu.html: 3 righe\nsito/cantu.ics: 3 righe\n"
            "sito/como.html: 3 righe\nsito/como.ics: 3 righe, 1 evento cambiato\n"
            "sito/sant-elia.html: 3 righe\nsito/sant-elia.ics: 3 righe\n"
            "sito/varese.html: 3 righe\nsito/varese.ics: 3 righe, 1 evento cambiato\n"
            "sito/giornate.html: 3 giornate\nsito/campionato.ics: 9 righe, 1 evento cambiato\n"
            "sito/variazioni.html: 1 variazione\nsito/index.html: 5 squadre\n");
  const Files site = site_of(r);
  EXPECT_EQ(site.at("sito/variazioni.html"), fixture("variazioni-campi.html"));
  for (const auto& [name, bytes] : site) {
    const bool marked =
        name == "sito/como.html" || name == "sito/varese.html" || name == "sito/variazioni.html";
    EXPECT_EQ(bytes.find("luogo cambiato") != std::string::npos, marked) << name;
  }
  const std::string& varese = site.at("sito/varese.ics");
  const size_t game = varese.find("UID:2026-27-serie-c-g2-como-varese");
  ASSERT_NE(game, std::string::npos);
  EXPECT_EQ(varese.substr(varese.find("SEQUENCE:", game), 10), "SEQUENCE:1");
  EXPECT_NE(varese.find("LOCATION:PalaWhirlpool\\, Masnago\r\n", game), std::string::npos);
}

// A publication with no change has no variazioni.html and the index no link to it.
TEST(Site, RemovesTheChangesOfAnEarlierPublicationWhenNothingChanged) {
  Files before = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  before["originale.txt"] = revised(kLeague);
  before = site_of(publish(before, kSiteArgs));
  ASSERT_EQ(before.count("sito/variazioni.html"), 1u);
  before["originale.txt"] = revised(kLeague);
  const Outcome r = publish(before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("sito/variazioni.html: tolto\n"), std::string::npos) << r.out;
  const Files site = site_of(r);
  EXPECT_EQ(site.count("sito/variazioni.html"), 0u);
  EXPECT_EQ(site.at("sito/index.html").find("variazioni"), std::string::npos);
}

// The folder holds one publication: a team's files of an earlier one go, known by the program's
// mark; files it did not write stay, whatever their names.
TEST(Site, RemovesOnlyItsOwnFilesOfTeamsNoLongerInTheList) {
  Files before = site_of(
      publish({{"originale.txt", kLeague + "4 Dom 17/01 15:00 Lecco - Como\r\n"}}, kSiteArgs));
  ASSERT_EQ(before.count("sito/lecco.html"), 1u);
  before["originale.txt"] = kLeague;
  before["sito/notizie.html"] = "<!DOCTYPE html><title>Notizie</title>\n";
  before["sito/foto.ics"] = "BEGIN:VCALENDAR\r\nPRODID:-//altro//altro//IT\r\nEND:VCALENDAR\r\n";
  before["sito/leggimi.txt"] = "calendario 1.0.0\n";
  const Outcome r = publish(before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  // Lecco's one game is gone from Como's calendar and the league's, and told as removed.
  std::string out = kFirstOut;
  for (const char* file : {"como.ics: 3 righe", "campionato.ics: 9 righe"})
    out.insert(out.find(file) + std::strlen(file), ", 1 evento cambiato");
  out.insert(out.find("sito/index.html"), "sito/variazioni.html: 1 variazione\n");
  EXPECT_EQ(r.out, out + "sito/lecco.html: tolto\nsito/lecco.ics: tolto\n");
  const Files site = site_of(r);
  EXPECT_NE(site.at("sito/variazioni.html")
                .find("<tr><td>4</td><td class=\"partita\">Lecco - Como</td><td>tolta</td>"
                      "<td>dom 17/01/2027 15:00</td><td></td></tr>"),
            std::string::npos);
  EXPECT_EQ(site.count("sito/lecco.html") + site.count("sito/lecco.ics"), 0u);
  for (const char* kept : {"sito/notizie.html", "sito/foto.ics", "sito/leggimi.txt"})
    EXPECT_EQ(site.at(kept), before.at(kept)) << kept;
}

// A folder whose name has letters Windows-1252 lacks, in UTF-8 as the system names it, and that
// name as the program's messages show it, in Windows-1252.
const std::string kPolishFolder =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA Dvo\xC5\x99\xC3\xA1k";
const std::string kPolishShown =
    "?\xF3"
    "d? Dvo?\xE1k";

// The list and the grounds read from folder, the site published into folder/sito with Lecco,
// then again without it; the folder's name typed in a UTF-8 locale, as Windows hands it over.
std::vector<Outcome> publish_twice_from(const std::string& folder) {
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=" + std::string(kDecember18) + " LC_ALL=C.UTF-8;";
  wiring.args = {"--sito",  folder + "/sito",      "-l",           folder + "/originale.txt",
                 "--campi", folder + "/campi.txt", "--campionato", "Serie C"};
  wiring.into_folders = true;
  const std::string list = folder + "/originale.txt";
  Files before = {{list, kLeague + "4 Dom 17/01 15:00 Lecco - Como\r\n"},
                  {folder + "/campi.txt", kGrounds}};
  std::vector<Outcome> runs = {run_wired(before, "", wiring)};
  before = runs[0].files;
  before[list] = kLeague;
  runs.push_back(run_wired(before, "", wiring));
  return runs;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Windows opens, lists, moves and removes in such a folder as in any other: the same files, byte
// for byte, as in a plain one, the same lines told with '?' for the letters Windows-1252 lacks.
TEST(Site, PublishesFromAndIntoAFolderOfAnyLetters) {
  const std::vector<Outcome> plain = publish_twice_from("plain");
  ASSERT_EQ(plain[1].status, 0) << plain[1].err;
  ASSERT_NE(plain[1].out.find("lecco.html: tolto\n"), std::string::npos) << plain[1].out;
  const std::vector<Outcome> polish = publish_twice_from(kPolishFolder);
  // Under wine the program's bytes come as they are; natively the UTF-8 locale's.
  const std::string shown = emulated() ? kPolishShown : saved_as_utf8(kPolishShown, false);
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(polish[i].status, plain[i].status) << i << polish[i].err;
    EXPECT_EQ(polish[i].out, replaced(plain[i].out, "plain/", shown + "/")) << i;
    EXPECT_EQ(polish[i].err, replaced(plain[i].err, "plain/", shown + "/")) << i;
    Files files;
    for (const auto& [name, bytes] : polish[i].files)
      files[replaced(name, kPolishFolder, "plain")] = bytes;
    EXPECT_EQ(files, plain[i].files) << i;
  }
}

// Teams whose slugs are the site's own names take the next suffix; the folder is made.
TEST(Site, KeepsItsOwnNamesForItself) {
  const std::string list =
      "1 Sab 03/10 15:00 Index - Giornate\r\n1 Sab 03/10 15:00 Variazioni - Campionato\r\n";
  const Outcome r = publish({{"originale.txt", list}}, {"--sito", "sito/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "sito/campionato-2.html: 1 riga\nsito/campionato-2.ics: 1 riga\n"
            "sito/giornate-2.html: 1 riga\nsito/giornate-2.ics: 1 riga\n"
            "sito/index-2.html: 1 riga\nsito/index-2.ics: 1 riga\n"
            "sito/variazioni-2.html: 1 riga\nsito/variazioni-2.ics: 1 riga\n"
            "sito/giornate.html: 1 giornata\nsito/campionato.ics: 2 righe\n"
            "sito/index.html: 4 squadre\n");
  EXPECT_NE(r.files.at("sito/index.html").find("<h1>Campionato 2026/27</h1>"), std::string::npos);
}

struct Refusal {
  const char* name;
  std::string setup;
  Args args;
  std::string err;
  int status;
};

std::vector<Refusal> refusals() {
  const std::string usage = "Prova 'calendario --help' per saperne di pi\xF9.\n";
  const std::string url = "l'indirizzo del sito \xE8 un URL che comincia con https:// o http://";
  return {
      // 03/10 is a Monday in no year from 2024 to 2028.
      {"SeasonLeftOpen",
       "printf '1 Lun 03/10 15:00 A - B\\r\\n' >originale.txt",
       {"--sito", "sito"},
       "",
       0},
      {"ParentMissing",
       "",
       {"--sito", "manca/sito"},
       "calendario: Impossibile usare la cartella manca/sito: file o cartella inesistente\n",
       1},
      {"FileInItsPlace",
       "echo x >sito",
       {"--sito", "sito"},
       "calendario: Impossibile usare la cartella sito: non \xE8 una cartella\n",
       1},
      {"WithFormats",
       "",
       {"--sito", "sito", "-f", "h"},
       "calendario: --sito non va con -f, -s, -t, -d e -c: il sito ha i suoi file.\n" + usage,
       2},
      {"WithAllTeams",
       "",
       {"-t", "--sito", "sito"},
       "calendario: --sito non va con -f, -s, -t, -d e -c: il sito ha i suoi file.\n" + usage,
       2},
      {"AddressAlone",
       "",
       {"-t", "-f", "h", "--indirizzo", "https://a.it"},
       "calendario: --indirizzo va con --sito: \xE8 dove sar\xE0 il sito.\n" + usage,
       2},
      {"AddressNoWeb",
       "",
       {"--sito", "sito", "--indirizzo", "ftp://a.it"},
       "calendario: " + url + ", non 'ftp://a.it'.\n" + usage,
       2},
      {"AddressWithSpace",
       "",
       {"--sito", "sito", "--indirizzo", "https://a.it/la lega"},
       "calendario: " + url + ", non 'https://a.it/la lega'.\n" + usage,
       2},
      {"AddressNoHost",
       "",
       {"--sito", "sito", "--indirizzo", "https:///x"},
       "calendario: " + url + ", non 'https:///x'.\n" + usage,
       2},
      {"EmptyFolder",
       "",
       {"--sito", ""},
       "calendario: la cartella del sito \xE8 vuota.\n" + usage,
       2},
      {"GroundsUnreadable",
       "",
       {"--sito", "sito", "--campi", "campi.txt"},
       "calendario: Impossibile aprire il file campi.txt: file o cartella inesistente\n",
       1},
      {"GroundsNamedEmpty",
       "",
       {"--sito", "sito", "--campi", ""},
       "calendario: il nome del file dei campi \xE8 vuoto.\n" + usage,
       2},
  };
}

void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

class SiteRefusal : public testing::TestWithParam<Refusal> {};

INSTANTIATE_TEST_SUITE_P(Refusals, SiteRefusal, testing::ValuesIn(refusals()),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing written, the folder not even made.
TEST_P(SiteRefusal, WritesNothing) {
  const Refusal& c = GetParam();
  const Outcome r = publish({{"originale.txt", kLeague}}, c.args, c.setup);
  EXPECT_EQ(r.out, "");
  if (c.status != 0) {
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
  } else {  // the weekdays' message is the iCalendar files' own
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("calendario: Impossibile stabilire la stagione", 0), 0u) << r.err;
  }
  for (const auto& [name, bytes] : r.files)
    EXPECT_TRUE(name == "originale.txt" || (name == "sito" && bytes != "<folder>")) << name;
}

// A fault on one file leaves the whole earlier site as it was and names the file.
TEST(Site, LeavesTheEarlierSiteWholeWhenAFileCannotBeReplaced) {
  Files before = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  before["originale.txt"] = revised(kLeague);
  const Outcome r = publish(before, kSiteArgs, "chmod a-w sito/index.html");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "calendario: Impossibile scrivere il file sito/index.html: permesso negato\n");
  before.erase("originale.txt");
  EXPECT_EQ(site_of(r), before);
}

// A club's own page or calendar under one of the site's names is never replaced: nothing is
// written and the file is named.
TEST(Site, ReplacesNoFileItDidNotWrite) {
  const Files earlier = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  const std::pair<const char*, const char*> theirs[] = {
      {"sito/index.html", "<!DOCTYPE html><title>La nostra societ\xC3\xA0</title>\n"},
      {"sito/cantu.ics", "BEGIN:VCALENDAR\r\nPRODID:-//altro//altro//IT\r\nEND:VCALENDAR\r\n"},
  };
  for (const auto& [name, bytes] : theirs) {
    Files before = earlier;
    before[name] = bytes;
    before["originale.txt"] = revised(kLeague);
    const Outcome r = publish(before, kSiteArgs);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "calendario: Impossibile scrivere il sito: " + std::string(name) +
                         " non \xE8 un file di questo programma; spostalo o scegli un'altra "
                         "cartella.\n");
    before.erase("originale.txt");
    EXPECT_EQ(site_of(r), before) << name;
  }
}

// A file that cannot be flushed, or the last move that fails after the others were done: the
// earlier site stays whole, the files moved before it back to their old bytes, no temporary left.
TEST(Site, PutsTheEarlierSiteBackWhenAStepFailsPartWay) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  Files earlier = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  const std::string injector = FAULTEXEC;
  const std::pair<std::string, std::string> faults[] = {
      {injector + " 'giornate.html.*.tmp' fsync 0 " + std::to_string(EIO),
       "calendario: Impossibile scrivere il file sito/giornate.html: errore del disco\n"},
      {injector + " index.html rename " + std::to_string(EBUSY),
       "calendario: Impossibile scrivere il file sito/index.html: file in uso da un altro "
       "programma\n"},
  };
  for (const auto& [wrapper, err] : faults) {
    Files before = earlier;
    before["originale.txt"] = revised(kLeague);
    const Outcome r = publish(before, kSiteArgs, "", wrapper);
    EXPECT_EQ(r.status, 1) << wrapper;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(site_of(r), earlier) << wrapper;
  }
}

// An earlier league calendar of the program's that no longer reads as one (cut short) is
// replaced without changes to show, and stderr says so after the files' lines.
TEST(Site, ToldWhenTheEarlierLeagueCalendarCannotBeRead) {
  Files before = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  std::string& league = before["sito/campionato.ics"];
  league.resize(league.find("END:VEVENT"));
  before["originale.txt"] = revised(kLeague);
  const Outcome r = publish(before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.err.rfind("calendario: sito/campionato.ics: il file che c'era non si legge come calendario",
                  0),
      0u)
      << r.err;
  EXPECT_EQ(site_of(r).count("sito/variazioni.html"), 0u);
  EXPECT_NE(r.out.find("sito/campionato.ics: 9 righe\n"), std::string::npos) << r.out;
}

// The seventeen teams' season: 306 lines, every team's 34 rows.
TEST(Site, PublishesAWholeSeason) {
  const Outcome r = publish({{"originale.txt", season_list(kSeventeen)}}, {"--sito", "sito"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("sito/citta-di-castello.html: 34 righe\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("sito/giornate.html: 34 giornate\nsito/campionato.ics: 306 righe\n"),
            std::string::npos);
  // Cantù among the C, accents and case aside.
  const std::string& index = r.files.at("sito/index.html");
  EXPECT_LT(index.find(">Cant\xC3\xB9<"), index.find(">Citt\xC3\xA0 di Castello<"));
  EXPECT_LT(index.find(">Citt\xC3\xA0 di Castello<"), index.find(">Como<"));
}

}  // namespace
