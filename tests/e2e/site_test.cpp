// The league's website from the command line: the built program run with --sito on small
// leagues, the run's time pinned by SOURCE_DATE_EPOCH; stdout, stderr, status and every file
// compared, the pages with the ones kept in tests/fixtures/site, the calendars with what -t -f i
// writes for the same list.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e.hpp"
#include "kept_page.hpp"
#include "site_support.hpp"

namespace {

constexpr std::string_view kSeptember25 = "1790294400";  // 2026-09-25: before the first game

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

// The site published at `epoch` (seconds since 1970, UTC).
Outcome publish_at(std::string_view epoch, const Files& before, const Args& args,
                   const std::string& setup = "", const std::string& wrapper = "") {
  Wiring wiring;
  wiring.wrapper = wrapper;
  wiring.limits = "export LC_ALL=C;";
  wiring.setup = setup;
  wiring.args = args;
  Outcome r = run_dated(epoch, before, wiring);
  // Windows joins the folder and a file's name with its own separator, as the command line does.
  if (emulated()) {
    for (std::string* text : {&r.out, &r.err})
      for (size_t at = text->find("sito\\"); at != std::string::npos; at = text->find("sito\\", at))
        (*text)[at + 4] = '/';
  }
  return r;
}

Outcome publish(const Files& before, const Args& args, const std::string& setup = "",
                const std::string& wrapper = "") {
  return publish_at(kDecember18, before, args, setup, wrapper);
}

const Args kSiteArgs = {"--sito",  "sito",        "--campionato",
                        "Serie C", "--indirizzo", "https://lega.example.org/serie-c"};

// The site's files of a run, without the folder's own entry and the list.
Files site_of(const Outcome& r) {
  Files site;
  for (const auto& [name, bytes] : r.files)
    if (name.rfind("sito/", 0) == 0) site[name] = bytes;
  return site;
}

// A site's calendars with an address are polled every six hours: the two lines after the scale.
constexpr std::string_view kScale = "CALSCALE:GREGORIAN\r\n";
constexpr std::string_view kPolling =
    "REFRESH-INTERVAL;VALUE=DURATION:PT6H\r\nX-PUBLISHED-TTL:PT6H\r\n";

// A team's calendar of a site at kSiteArgs' address (sito/cantu.ics) without what the address
// adds, which it checks: the polling hint in the head, and its team's page as the URL of each
// event but a cancelled one, just before its end. What is left is what -t -f i writes.
std::string without_address(const std::string& name, std::string ics) {
  const std::string url = "URL:https://lega.example.org/serie-c/" +
                          name.substr(5, name.size() - 9) + ".html\r\nEND:VEVENT\r\n";
  const size_t head = ics.find(std::string(kScale) + std::string(kPolling));
  EXPECT_NE(head, std::string::npos) << name;
  if (head != std::string::npos) ics.erase(head + kScale.size(), kPolling.size());
  EXPECT_EQ(ics.find("REFRESH-INTERVAL"), std::string::npos) << name;
  for (size_t at = ics.find("BEGIN:VEVENT"); at != std::string::npos;
       at = ics.find("BEGIN:VEVENT", at + 1)) {
    const size_t end = ics.find("END:VEVENT\r\n", at);
    const bool cancelled = ics.substr(at, end - at).find("STATUS:CANCELLED") != std::string::npos;
    const size_t link = ics.find("URL:", at);
    if (cancelled) {
      EXPECT_TRUE(link == std::string::npos || link > end) << name << ics.substr(at, end - at);
      continue;
    }
    const size_t kept = url.size() - 12;  // the END line stays
    const bool linked =
        link != std::string::npos && link + kept == end && ics.compare(link, url.size(), url) == 0;
    EXPECT_TRUE(linked) << name << ics.substr(at, end - at);
    if (linked) ics.erase(link, kept);
  }
  return ics;
}

// What -t -f i writes for the list in a folder of its own, its files named as the site's are.
Files team_calendars(const Files& before, const std::string& list,
                     std::string_view epoch = kDecember18) {
  Files given = {{"originale.txt", list}, {"cal", "<folder>"}};
  for (const auto& [name, bytes] : before)
    if (name.size() > 9 && name.compare(name.size() - 4, 4, ".ics") == 0 &&
        name != "sito/campionato.ics")
      given["cal/calendario-" + name.substr(5)] = bytes;
  const Outcome r =
      publish_at(epoch, given, {"-t", "-f", "i", "-d", "cal", "--campionato", "Serie C"});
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
    "sito/giornate.html: 3 giornate\n"
    "sito/classifica.html: 5 squadre\nsito/campionato.ics: 9 righe\nsito/index.html: 5 squadre\n"
    "sito/pubblicazione.txt: 14 file registrati\n";

TEST(Site, WritesEveryPageAndCalendarOfTheLeague) {
  const Outcome r = publish({{"originale.txt", kLeague}}, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kFirstOut);
  const Files site = site_of(r);
  // Fourteen files of the site, the empty file of the folder's lock and the record.
  EXPECT_EQ(site.size(), 16u);
  EXPECT_EQ(site.at("sito/.calendario.lock"), "");
  for (const std::string& page : kPages) expect_kept_page(site.at("sito/" + page), page);
  // The teams' calendars are those of -t -f i; the league's holds every game and rest of them.
  Files calendars = team_calendars({}, kLeague);
  EXPECT_EQ(calendars.size(), 5u);
  for (const auto& [name, bytes] : calendars)
    EXPECT_EQ(without_address(name, site.at(name)), bytes) << name;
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

// The publication's date is Italy's: an hour ahead of UTC in winter, two in summer, so the small
// hours of a Monday in Italy are still Sunday in UTC.
TEST(Site, DatesThePagesWithItalysDay) {
  struct Case {
    const char* epoch;
    const char* day;
  };
  const Case cases[] = {
      {"1797634799", "ven 18/12/2026"},  // 2026-12-18 22:59:59 UTC
      {"1797634800", "sab 19/12/2026"},  // 23:00 UTC, midnight in Italy
      {"1799623800", "lun 11/01/2027"},  // Sunday 2027-01-10 23:30 UTC
      {"1798758000", "ven 01/01/2027"},  // 2026-12-31 23:00 UTC
      {"1806271200", "lun 29/03/2027"},  // 2027-03-28 22:00 UTC, summer time's first midnight
      {"1806267600", "dom 28/03/2027"},  // an hour before it
  };
  for (const Case& c : cases) {
    const Outcome r = publish({{"originale.txt", kLeague}}, kSiteArgs, "",
                              "env SOURCE_DATE_EPOCH=" + std::string(c.epoch));
    EXPECT_EQ(r.status, 0) << c.epoch << r.err;
    for (const char* page : {"sito/index.html", "sito/cantu.html"}) {
      const std::string& html = r.files.at(page);
      const size_t at = html.find("Pubblicato il ");
      ASSERT_NE(at, std::string::npos) << page;
      EXPECT_EQ(html.substr(at + 14, 14), c.day) << c.epoch << ' ' << page;
    }
  }
}

// A team named as a Windows device (Con, Nul, Com1, ...) has its pages at -2 on every system,
// where Windows could make no file of that name.
TEST(Site, NamesNoFileAfterADevice) {
  const Outcome r = publish({{"originale.txt",
                              "1 Sab 03/10 15:00 Con - Lpt1\r\n"
                              "1 Sab 03/10 18:00 Nul - Roma\r\n"}},
                            kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* slug : {"con", "lpt1", "nul"}) {
    for (const char* extension : {".html", ".ics"}) {
      EXPECT_EQ(r.files.count("sito/" + std::string(slug) + extension), 0u) << slug << extension;
      EXPECT_EQ(r.files.count("sito/" + std::string(slug) + "-2" + extension), 1u) << slug;
    }
    EXPECT_NE(r.files.at("sito/index.html").find("href=\"" + std::string(slug) + "-2.html\""),
              std::string::npos)
        << slug;
  }
  EXPECT_EQ(r.files.count("sito/roma.html"), 1u);
}

// The five bytes Windows-1252 leaves undefined would be C1 controls on a page: '?' there.
TEST(Site, ShowsTheBytesWindows1252LeavesUndefinedAsQuestionMarks) {
  const Outcome r = publish(
      {{"originale.txt", "1 Sab 03/10 15:00 Ro\x81\x8D\x8F\x90\x9Dma - Bari\r\n"}}, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  for (const char* page : {"sito/index.html", "sito/bari.html", "sito/giornate.html"}) {
    const std::string& html = r.files.at(page);
    EXPECT_NE(html.find("Ro?????ma"), std::string::npos) << page;
    for (const char* c1 : {"\xC2\x81", "\xC2\x8D", "\xC2\x8F", "\xC2\x90", "\xC2\x9D"})
      EXPECT_EQ(html.find(c1), std::string::npos) << page;
  }
}

// The folder's name in the lines of its files as -d's: in the locale's characters, a control
// byte (a terminal's escape) as '?'; the files where it was typed.
TEST(Site, ShowsItsFolderAsEveryPathIsShown) {
  struct Case {
    std::string folder, locale, shown;
  };
  std::vector<Case> cases;
  if (!emulated()) {  // Windows takes no control byte in a name, and names in UTF-16
    cases.push_back({"a\x1b[2Jb", "C", "a?[2Jb"});
    cases.push_back({"citt\xC3\xA0", "C.UTF-8", "citt\xC3\xA0"});
  }
  for (const Case& c : cases) {
    const Outcome r = publish({{"originale.txt", "1 Sab 03/10 15:00 Como - Roma\r\n"}},
                              {"--sito", c.folder}, "", "env LC_ALL=" + c.locale);
    EXPECT_EQ(r.status, 0) << c.shown << r.err;
    EXPECT_EQ(r.out, c.shown + "/como.html: 1 riga\n" + c.shown + "/como.ics: 1 riga\n" + c.shown +
                         "/roma.html: 1 riga\n" + c.shown + "/roma.ics: 1 riga\n" + c.shown +
                         "/giornate.html: 1 giornata\n" + c.shown +
                         "/classifica.html: 2 squadre\n" + c.shown + "/campionato.ics: 1 riga\n" +
                         c.shown + "/index.html: 2 squadre\n" + c.shown +
                         "/pubblicazione.txt: 8 file registrati\n")
        << c.shown;
    EXPECT_EQ(r.files.count(c.folder + "/index.html"), 1u) << c.shown;
  }
}

// Republished before the games with one game moved and one swapped: both in variazioni.html,
// marked on their teams' pages and in giornate.html and nowhere else; their calendars' events
// raised, the others kept.
TEST(Site, ShowsAMovedAndASwappedGameAgainstThePublicationItReplaces) {
  const Outcome first = publish_at(kSeptember25, {{"originale.txt", kLeague}}, kSiteArgs);
  Files before = site_of(first);
  before["originale.txt"] = revised(kLeague);
  const Outcome r = publish_at(kSeptember25, before, kSiteArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "sito/bari-figli-1920.html: 3 righe\nsito/bari-figli-1920.ics: 3 righe\n"
            "sito/cantu.html: 3 righe\nsito/cantu.ics: 3 righe, 1 evento cambiato\n"
            "sito/como.html: 3 righe\nsito/como.ics: 3 righe, 1 evento cambiato\n"
            "sito/sant-elia.html: 3 righe\nsito/sant-elia.ics: 3 righe, 1 evento cambiato\n"
            "sito/varese.html: 3 righe\nsito/varese.ics: 3 righe, 2 eventi cambiati\n"
            "sito/giornate.html: 3 giornate\n"
            "sito/classifica.html: 5 squadre\nsito/campionato.ics: 9 righe, 3 eventi cambiati\n"
            "sito/variazioni.html: 2 variazioni\nsito/index.html: 5 squadre\n"
            "sito/pubblicazione.txt: 15 file registrati\n");
  const Files site = site_of(r);
  expect_kept_page(site.at("sito/variazioni.html"), "variazioni.html");
  expect_kept_page(site.at("sito/index.html"), "index-variazioni.html");
  expect_kept_page(site.at("sito/cantu.html"), "cantu-spostata.html");
  expect_kept_page(site.at("sito/como.html"), "como-invertita.html");
  for (const auto& [name, bytes] : site) {
    const bool rounds = name == "sito/giornate.html";
    const bool moved = name == "sito/cantu.html" || name == "sito/varese.html" || rounds;
    const bool swapped = name == "sito/como.html" || name == "sito/varese.html" || rounds;
    const bool listed = name == "sito/variazioni.html";
    if (name == "sito/pubblicazione.txt") continue;  // the record, not a page
    EXPECT_EQ(bytes.find("spostata") != std::string::npos, moved || listed) << name;
    EXPECT_EQ(bytes.find("campo invertito") != std::string::npos, swapped || listed) << name;
  }
  for (const auto& [name, bytes] : team_calendars(before, revised(kLeague), kSeptember25))
    EXPECT_EQ(without_address(name, site.at(name)), bytes) << name;
}

// A game both moved and swapped: each team's page tells both changes, one after the other.
TEST(Site, MarksAGameBothMovedAndSwappedWithBothChanges) {
  Files before = site_of(publish_at(kSeptember25, {{"originale.txt", kLeague}}, kSiteArgs));
  std::string list = kLeague;
  list.replace(list.find("1 Sab 03/10 15:00 Cant\xF9 - Varese"), 32,
               "1 Dom 04/10 20:30 Varese - Cant\xF9");
  before["originale.txt"] = list;
  const Outcome r = publish_at(kSeptember25, before, kSiteArgs);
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
            "sito/giornate.html: 2 giornate\n"
            "sito/classifica.html: 2 squadre\nsito/campionato.ics: 2 righe\n"
            "sito/index.html: 2 squadre\nsito/pubblicazione.txt: 8 file registrati\n");
  EXPECT_EQ(r.err,
            "calendario: sito/campionato.ics: 1 riga non \xE8 nel calendario: non \xE8 una partita "
            "con data e ora valide n\xE9 il riposo di una giornata che ha partite: Giornata 2 "
            "Riposa Aosta\n");
  expect_kept_page(r.files.at("sito/giornate.html"), "giornate-riposo.html");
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
  expect_kept_page(site.at("sito/cantu.html"), "cantu-campi.html");
  expect_kept_page(site.at("sito/giornate.html"), "giornate-campi.html");
  expect_kept_page(site.at("sito/index.html"), "index.html");
  Files given = {{"originale.txt", kLeague}, {"campi.txt", kGrounds}, {"cal", "<folder>"}};
  const Outcome cal = publish(
      given, {"-t", "-f", "i", "-d", "cal", "--campionato", "Serie C", "--campi", "campi.txt"});
  EXPECT_EQ(cal.err, kNoGrounds);
  size_t located = 0;
  for (const auto& [name, bytes] : cal.files) {
    if (name.rfind("cal/calendario-", 0) != 0) continue;
    const std::string ics = "sito/" + name.substr(15);
    EXPECT_EQ(without_address(ics, site.at(ics)), bytes) << name;
    for (size_t at = bytes.find("\r\nLOCATION:"); at != std::string::npos;
         at = bytes.find("\r\nLOCATION:", at + 1))
      ++located;
  }
  EXPECT_EQ(located, 2u * 4);  // Varese, Como twice and Cant\xF9 at home, in both teams' calendars
}

// Republished before the games with Varese playing elsewhere: its home game raised in both
// teams' calendars and the league's, listed in variazioni.html and marked on both teams' pages
// and in giornate.html.
TEST(Site, ShowsAChangedGroundAgainstThePublicationItReplaces) {
  Files before = site_of(publish_at(
      kSeptember25, {{"originale.txt", kLeague}, {"campi.txt", kGrounds}}, kGroundsArgs));
  before["originale.txt"] = kLeague;
  std::string moved = kGrounds;
  moved.replace(moved.find("Stadio"), moved.find("\r\nComo") - moved.find("Stadio"),
                "PalaWhirlpool, Masnago");
  before["campi.txt"] = moved;
  const Outcome r = publish_at(kSeptember25, before, kGroundsArgs);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, kNoGrounds);
  EXPECT_EQ(r.out,
            "sito/bari-figli-1920.html: 3 righe\nsito/bari-figli-1920.ics: 3 righe\n"
            "sito/cantu.html: 3 righe\nsito/cantu.ics: 3 righe\n"
            "sito/como.html: 3 righe\nsito/como.ics: 3 righe, 1 evento cambiato\n"
            "sito/sant-elia.html: 3 righe\nsito/sant-elia.ics: 3 righe\n"
            "sito/varese.html: 3 righe\nsito/varese.ics: 3 righe, 1 evento cambiato\n"
            "sito/giornate.html: 3 giornate\n"
            "sito/classifica.html: 5 squadre\nsito/campionato.ics: 9 righe, 1 evento cambiato\n"
            "sito/variazioni.html: 1 variazione\nsito/index.html: 5 squadre\n"
            "sito/pubblicazione.txt: 15 file registrati\n");
  const Files site = site_of(r);
  expect_kept_page(site.at("sito/variazioni.html"), "variazioni-campi.html");
  for (const auto& [name, bytes] : site) {
    const bool marked = name == "sito/como.html" || name == "sito/varese.html" ||
                        name == "sito/giornate.html" || name == "sito/variazioni.html";
    if (name == "sito/pubblicazione.txt") continue;  // the record, not a page
    EXPECT_EQ(bytes.find("luogo cambiato") != std::string::npos, marked) << name;
  }
  const std::string& varese = site.at("sito/varese.ics");
  const size_t game = varese.find("UID:2026-27-serie-c-g2-como-varese");
  ASSERT_NE(game, std::string::npos);
  EXPECT_EQ(varese.substr(varese.find("SEQUENCE:", game), 10), "SEQUENCE:1");
  EXPECT_NE(varese.find("LOCATION:PalaWhirlpool\\, Masnago\r\n", game), std::string::npos);
}

// One publication of a season: its day, the list, and what it must show.
struct SeasonStep {
  const char* name;
  std::string_view epoch;
  std::string list;
  std::string out;                                        // standard output
  std::string notices;                                    // variazioni.html's rows, newest first
  std::map<std::string, std::vector<std::string>> marks;  // each page's notes, in order
};

// What a site of kLeague's teams says of its files, each calendar's changed events after it.
std::string season_out(const std::map<std::string, std::string>& changed,
                       const std::string& variazioni, const std::string& counts = "33333") {
  std::string out;
  const char* teams[] = {"bari-figli-1920", "cantu", "como", "sant-elia", "varese"};
  for (size_t i = 0; i < 5; ++i) {
    const std::string lines = std::string(1, counts[i]) + " righe";
    const std::string team = teams[i];
    out += "sito/" + team + ".html: " + lines + "\nsito/" + team + ".ics: " + lines;
    out += (changed.count(team) != 0 ? ", " + changed.at(team) : "") + "\n";
  }
  return out + variazioni;
}

std::vector<SeasonStep> season_steps() {
  std::string moved = kLeague;  // Cantù - Varese to the Sunday evening
  moved.replace(moved.find("1 Sab 03/10 15:00 Cant"), 17, "1 Dom 04/10 20:30");
  std::string removed = moved;
  removed.erase(removed.find("3 Dom 10/01 15:00 Como"), 36);
  const std::string added = removed + "4 Dom 17/01 15:00 Como - Varese\r\n";
  const std::string one = "1 evento cambiato",
                    rounds3 =
                        "sito/giornate.html: 3 giornate\n"
                        "sito/classifica.html: 5 squadre\n",
                    rounds4 =
                        "sito/giornate.html: 4 giornate\n"
                        "sito/classifica.html: 5 squadre\n",
                    index = "sito/index.html: 5 squadre\n";
  const std::string was = "spostata: era sab 03/10/2026 15:00";
  const std::string moved_row =
      "<tr><td>sab 26/09/2026</td><td>1</td><td class=\"partita\">Cant\xC3\xB9 - Varese</td>"
      "<td>spostata</td><td>sab 03/10/2026 15:00</td><td>dom 04/10/2026 20:30</td></tr>\r\n";
  const std::string removed_row =
      "<tr><td>lun 28/09/2026</td><td>3</td><td class=\"partita\">Como - Sant&#39;Elia</td>"
      "<td>tolta</td><td>dom 10/01/2027 15:00</td><td></td></tr>\r\n";
  const std::string added_row =
      "<tr><td>mar 29/09/2026</td><td>4</td><td class=\"partita\">Como - Varese</td>"
      "<td>aggiunta</td><td></td><td>dom 17/01/2027 15:00</td></tr>\r\n";
  const auto listed = [](const std::string& n) { return "sito/variazioni.html: " + n + "\n"; };
  const auto recorded = [](int files) {
    return "sito/pubblicazione.txt: " + std::to_string(files) + " file registrati\n";
  };
  return {
      {"First", kSeptember25, kLeague, kFirstOut, "", {}},
      {"Moved",
       "1790380800",  // 2026-09-26
       moved,
       season_out({{"cantu", one}, {"sant-elia", one}, {"varese", one}}, rounds3) +
           "sito/campionato.ics: 9 righe, 2 eventi cambiati\n" + listed("1 variazione") + index +
           recorded(15),
       moved_row,
       {{"cantu.html", {was}}, {"varese.html", {was}}, {"giornate.html", {was}}}},
      {"TheSameAgain",
       "1790467200",  // 2026-09-27
       moved,
       season_out({}, rounds3) + "sito/campionato.ics: 9 righe\n" + listed("1 variazione") + index +
           recorded(15),
       moved_row,
       {{"cantu.html", {was}}, {"varese.html", {was}}, {"giornate.html", {was}}}},
      {"Removed",
       "1790553600",  // 2026-09-28
       removed,
       season_out({{"como", one}, {"sant-elia", one}}, rounds3, "33223") +
           "sito/campionato.ics: 8 righe, 1 evento cambiato\n" + listed("2 variazioni") + index +
           recorded(15),
       removed_row + moved_row,
       {{"cantu.html", {was}},
        {"varese.html", {was}},
        {"como.html", {"tolta"}},
        {"sant-elia.html", {"tolta"}},
        {"giornate.html", {was, "tolta"}}}},
      {"Added",
       "1790640000",  // 2026-09-29
       added,
       season_out({}, rounds4, "33324") + "sito/campionato.ics: 9 righe\n" +
           listed("3 variazioni") + index + recorded(15),
       added_row + removed_row + moved_row,
       {{"cantu.html", {was}},
        {"varese.html", {was, "aggiunta"}},
        {"como.html", {"tolta", "aggiunta"}},
        {"sant-elia.html", {"tolta"}},
        {"giornate.html", {was, "tolta", "aggiunta"}}}},
      // The moved game played on 04/10: its notice gone, the others kept.
      {"AfterTheMovedGame",
       "1791158400",  // 2026-10-05
       added,
       season_out({}, rounds4, "33324") + "sito/campionato.ics: 9 righe\n" +
           listed("2 variazioni") + index + recorded(15),
       added_row + removed_row,
       {{"varese.html", {"aggiunta"}},
        {"como.html", {"tolta", "aggiunta"}},
        {"sant-elia.html", {"tolta"}},
        {"giornate.html", {"tolta", "aggiunta"}}}},
      // Every game of a notice played: no variazioni.html, the earlier one removed.
      {"AfterEveryGame",
       "1800230400",  // 2027-01-18
       added,
       season_out({}, rounds4, "33324") + "sito/campionato.ics: 9 righe\n" + index + recorded(14) +
           "sito/variazioni.html: tolto\n",
       "",
       {}},
  };
}

// The notes of a page, in order.
std::vector<std::string> notes_of(const std::string& page) {
  constexpr std::string_view kNote = "<span class=\"nota\">";
  std::vector<std::string> notes;
  for (size_t at = page.find(kNote); at != std::string::npos; at = page.find(kNote, at)) {
    at += kNote.size();
    notes.push_back(page.substr(at, page.find("</span>", at) - at));
  }
  return notes;
}

// variazioni.html's rows.
std::string rows_of(const std::string& page) {
  const size_t begin = page.find("<tbody>\r\n") + 9;
  return page.substr(begin, page.find("</tbody>") - begin);
}

// A season published step by step into one folder, each step's day set by SOURCE_DATE_EPOCH:
// every notice listed and marked until its game is played, whatever was published since.
TEST(Site, KeepsEveryNoticeUntilItsGame) {
  Files folder;
  for (const SeasonStep& step : season_steps()) {
    SCOPED_TRACE(step.name);
    folder["originale.txt"] = step.list;
    const Outcome r = publish_at(step.epoch, folder, kSiteArgs);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, step.out);
    folder = site_of(r);
    EXPECT_EQ(folder.count("sito/variazioni.html"), step.notices.empty() ? 0u : 1u);
    if (!step.notices.empty()) {
      EXPECT_EQ(rows_of(folder.at("sito/variazioni.html")), step.notices);
    }
    EXPECT_EQ(folder.at("sito/index.html").find("variazioni.html") != std::string::npos,
              !step.notices.empty());
    for (const auto& [name, bytes] : folder) {
      if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0) continue;
      if (name == "sito/variazioni.html") continue;
      const auto marks = step.marks.find(name.substr(5));
      EXPECT_EQ(notes_of(bytes),
                marks != step.marks.end() ? marks->second : std::vector<std::string>())
          << name;
    }
    if (std::string(step.name) == "Added") {  // every kind of notice, its rows whole
      expect_kept_page(folder.at("sito/como.html"), "season-como.html");
      expect_kept_page(folder.at("sito/giornate.html"), "season-giornate.html");
      expect_kept_page(folder.at("sito/variazioni.html"), "season-variazioni.html");
    }
  }
}

// A team gone from the list keeps its feed: its page says so and its calendar cancels its games;
// files the publication did not write stay, whatever their names.
TEST(Site, KeepsTheFeedOfATeamNoLongerInTheListAndEveryFileNotItsOwn) {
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
  out.insert(out.find("sito/giornate.html"),
             "sito/lecco.html: 0 righe\nsito/lecco.ics: 0 righe, 1 evento cambiato\n");
  out.insert(out.find("sito/index.html"), "sito/variazioni.html: 1 variazione\n");
  out.replace(out.find("14 file"), 7, "17 file");
  EXPECT_EQ(r.out, out);
  const Files site = site_of(r);
  EXPECT_NE(site.at("sito/variazioni.html")
                .find("<tr><td>ven 18/12/2026</td><td>4</td><td class=\"partita\">Lecco - Como"
                      "</td><td>tolta</td><td>dom 17/01/2027 15:00</td><td></td></tr>"),
            std::string::npos);
  // Its row stays on Como's page, marked, until its day.
  EXPECT_NE(site.at("sito/como.html")
                .find("<tr><td class=\"giornata\">4</td><td>dom 17/01/2027</td><td>15:00</td>"
                      "<td class=\"partita\">Lecco - <strong>Como</strong> <span class=\"nota\">"
                      "tolta</span></td><td>trasferta</td></tr>"),
            std::string::npos);
  EXPECT_NE(site.at("sito/lecco.html").find("Lecco non \xC3\xA8 pi\xC3\xB9 nell'elenco"),
            std::string::npos);
  const std::string& lecco = site.at("sito/lecco.ics");
  EXPECT_NE(lecco.find("SEQUENCE:1\r\nLAST-MODIFIED:"), std::string::npos) << lecco;
  EXPECT_NE(lecco.find("STATUS:CANCELLED\r\n"), std::string::npos) << lecco;
  EXPECT_EQ(lecco.find("STATUS:CONFIRMED"), std::string::npos) << lecco;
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

// Windows opens, lists, moves and removes in such a folder as in any other: the same files, byte
// for byte, as in a plain one, the same lines told with '?' for the letters Windows-1252 lacks.
TEST(Site, PublishesFromAndIntoAFolderOfAnyLetters) {
  const std::vector<Outcome> plain = publish_twice_from("plain");
  ASSERT_EQ(plain[1].status, 0) << plain[1].err;
  ASSERT_NE(plain[1].out.find("lecco.ics: 0 righe, 1 evento cambiato\n"), std::string::npos)
      << plain[1].out;
  const std::vector<Outcome> polish = publish_twice_from(kPolishFolder);
  // Under wine the program's bytes come as they are; natively the UTF-8 locale's.
  const std::string shown = emulated() ? kPolishShown : saved_as_utf8(kPolishShown, false);
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(polish[i].status, plain[i].status) << i << polish[i].err;
    EXPECT_EQ(polish[i].out, replaced(plain[i].out, "plain/", shown + "/")) << i;
    EXPECT_EQ(polish[i].err, replaced(plain[i].err, "plain/", shown + "/")) << i;
    Files files;
    // The record names the grounds file as it was given.
    for (const auto& [name, bytes] : polish[i].files)
      files[replaced(name, kPolishFolder, "plain")] =
          name.size() > 18 && name.compare(name.size() - 18, 18, "/pubblicazione.txt") == 0
              ? replaced(bytes, kPolishFolder, "plain")
              : bytes;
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
            "sito/giornate.html: 1 giornata\n"
            "sito/classifica.html: 4 squadre\nsito/campionato.ics: 2 righe\n"
            "sito/index.html: 4 squadre\nsito/pubblicazione.txt: 12 file registrati\n");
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
       "calendario: l'indirizzo del sito contiene uno spazio, che un URL non pu\xF2 avere: "
       "'https://a.it/la lega'.\n" +
           usage,
       2},
      {"AddressWithHash",
       "",
       {"--sito", "sito", "--indirizzo", "https://a.it/#lega"},
       "calendario: l'indirizzo del sito contiene il carattere '#', che un URL non pu\xF2 avere: "
       "'https://a.it/#lega'.\n" +
           usage,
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
                         [](const auto& c) { return std::string(c.param.name); });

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
  EXPECT_NE(r.out.find("sito/giornate.html: 34 giornate\nsito/classifica.html: 17 squadre\n"
                       "sito/campionato.ics: 306 righe\n"),
            std::string::npos);
  // Cantù among the C, accents and case aside.
  const std::string& index = r.files.at("sito/index.html");
  EXPECT_LT(index.find(">Cant\xC3\xB9<"), index.find(">Citt\xC3\xA0 di Castello<"));
  EXPECT_LT(index.find(">Citt\xC3\xA0 di Castello<"), index.find(">Como<"));
}

}  // namespace

namespace {

// The site published, then again over it from the same list on another day: every calendar the
// same bytes, as DTSTAMP is each event's last revision; the league's calendar titles each rest
// with its team, a team's own calendar says "Riposo".
TEST(Site, ARepublicationThatChangesNothingWritesTheSameCalendarsAndTheLeaguesRestsAreTitled) {
  const Files first = site_of(publish({{"originale.txt", kLeague}}, kSiteArgs));
  Files before = first;
  before["originale.txt"] = kLeague;
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=1800000000 LC_ALL=C;";
  wiring.args = kSiteArgs;
  wiring.into_folders = true;
  const Outcome r = run_wired(before, "", wiring);
  EXPECT_EQ(r.status, 0) << r.err;
  const Files again = site_of(r);
  for (const auto& [name, bytes] : first) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ics") == 0) {
      EXPECT_EQ(again.at(name), bytes) << name;
    }
  }
  const std::string& league = first.at("sito/campionato.ics");
  for (const char* rest : {"SUMMARY:Riposo: Sant'Elia\r\n", "SUMMARY:Riposo: Cant\xC3\xB9\r\n",
                           "SUMMARY:Riposo: Varese\r\n"})
    EXPECT_NE(league.find(rest), std::string::npos) << rest;
  EXPECT_EQ(league.find("SUMMARY:Riposo\r\n"), std::string::npos);
  EXPECT_NE(first.at("sito/varese.ics").find("SUMMARY:Riposo\r\n"), std::string::npos);
  EXPECT_EQ(first.at("sito/varese.ics").find("SUMMARY:Riposo:"), std::string::npos);
}

}  // namespace

// Four teams' season, a game of round 2 put off to the Wednesday after round 3: Lecce plays
// rounds 1, 3 and then 2.
const std::string kPostponed =
    "1 Sab 03/10 15:00 Lecce - Bari\r\n"
    "1 Sab 03/10 15:00 Como - Varese\r\n"
    "2 Sab 10/10 15:00 Bari - Como\r\n"
    "2 Mer 21/10 20:30 Varese - Lecce\r\n"
    "3 Sab 17/10 18:00 Lecce - Como\r\n"
    "3 Sab 17/10 15:00 Varese - Bari\r\n";

// The part of a page from `from` to the next `to`; empty when it has none.
std::string piece_of(const std::string& page, const std::string& from, const std::string& to) {
  const size_t at = page.find(from);
  return at == std::string::npos ? "" : page.substr(at, page.find(to, at) - at);
}

struct NextCase {
  const char* name;
  const char* epoch;
  std::vector<std::string> coming;  // Lecce's next games' days, as its page lists them first
  std::string marked;               // the day of the row marked next; empty for none
  std::string round;                // the index's next round; empty for none
};

// The team's next games, the row marked and the index's round, from the publication's day: a
// game of today is still to come, the recupero after the round it was put off past, none once
// the season's games are over.
TEST(Site, ShowsTheNextGamesFromThePublicationsDay) {
  const NextCase cases[] = {
      {"BeforeTheFirstGame",
       "1788220800",  // 2026-09-01
       {"sab 03/10/2026 15:00", "sab 17/10/2026 18:00"},
       "sab 03/10/2026",
       "1"},
      {"OnAGamesDay",
       "1792195200",  // 2026-10-17
       {"sab 17/10/2026 18:00", "mer 21/10/2026 20:30"},
       "sab 17/10/2026",
       "3"},
      {"BetweenTheRoundAndTheRecupero",
       "1792281600",  // 2026-10-18
       {"mer 21/10/2026 20:30"},
       "mer 21/10/2026",
       ""},
      {"AfterTheLastGame", "1792627200", {}, "", ""},  // 2026-10-22
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = publish_at(c.epoch, {{"originale.txt", kPostponed}}, kSiteArgs);
    ASSERT_EQ(r.status, 0) << r.err;
    const Files site = site_of(r);
    const std::string& lecce = site.at("sito/lecce.html");
    const std::string coming = piece_of(lecce, "<h2 id=\"programma\">", "</section>");
    std::vector<std::string> days;
    for (size_t at = coming.find("\"quando\">"); at != std::string::npos;
         at = coming.find("\"quando\">", at + 1))
      days.push_back(coming.substr(at + 9, 20));
    EXPECT_EQ(days, c.coming);
    if (c.coming.empty()) {
      EXPECT_NE(coming.find("Nessuna partita in programma."), std::string::npos);
    }
    const std::string marked = piece_of(lecce, "<tr class=\"prossima\">", "</tr>");
    EXPECT_EQ(marked.empty() ? "" : marked.substr(marked.find("<td>") + 4, 14), c.marked);
    const std::string round =
        piece_of(site.at("sito/index.html"), "In programma: la giornata ", ",");
    EXPECT_EQ(round.empty() ? "" : round.substr(26), c.round);
  }
}

// A team's games and a round's in date and time order, the game put off marked where it is
// played; the index's next round in time order too; every round linked from the rounds' top.
TEST(Site, ListsTheGamesInDateOrderWithTheRecuperoMarked) {
  const Outcome r = publish_at("1788220800", {{"originale.txt", kPostponed}}, kSiteArgs);
  ASSERT_EQ(r.status, 0) << r.err;
  const Files site = site_of(r);
  const std::string& lecce = site.at("sito/lecce.html");
  const size_t first = lecce.find("<td>sab 03/10/2026</td>"),
               third = lecce.find("<td>sab 17/10/2026</td>"),
               second = lecce.find("<td>mer 21/10/2026 <span class=\"segno\">recupero</span></td>");
  ASSERT_NE(second, std::string::npos) << lecce;
  EXPECT_LT(first, third);
  EXPECT_LT(third, second);
  const std::string& rounds = site.at("sito/giornate.html");
  const std::string round3 = piece_of(rounds, "<h2 id=\"g3\">", "</section>");
  EXPECT_LT(round3.find("Varese"), round3.find("Lecce")) << "15:00 before 18:00";
  for (const char* link : {"href=\"#g1\" aria-current=\"true\"", "href=\"#g2\">", "href=\"#g3\">"})
    EXPECT_NE(rounds.find(link), std::string::npos) << link;
  EXPECT_NE(rounds.find("href=\"campionato.ics\""), std::string::npos);
  EXPECT_NE(site.at("sito/index.html").find("webcal://lega.example.org/serie-c/campionato.ics"),
            std::string::npos);
}

// Results as the list writes them on each team's row with its win, draw or loss, and on the
// rounds' rows without; a game put off is not played, and stays the next one.
TEST(Site, ShowsEachPlayedGamesResultAndTheTeamsOutcome) {
  std::string list = kPostponed;
  list.replace(list.find("Lecce - Bari"), 12, "Lecce - Bari 2-1");
  list.replace(list.find("Bari - Como"), 11, "Bari - Como 0 - 3 tav.");
  list.replace(list.find("18:00 Lecce - Como"), 18, "18:00 Lecce - Como 1-1");
  list.replace(list.find("Varese - Lecce"), 14, "Varese - Lecce rinv.");
  const Outcome r = publish_at("1792281600", {{"originale.txt", list}}, kSiteArgs);  // 18/10
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Files site = site_of(r);
  const auto outcome = [](const char* letter, const char* word) {
    return std::string("<span class=\"esito\"><span aria-hidden=\"true\">") + letter +
           "</span><span class=\"lettore\">" + word + "</span></span>";
  };
  const std::string won =
      "<strong>Lecce</strong> - Bari <span class=\"risultato\">2-1</span> " + outcome("V", "vinta");
  const std::string drew = "<strong>Lecce</strong> - Como <span class=\"risultato\">1-1</span> " +
                           outcome("N", "pareggiata");
  const std::string lost =
      "Lecce - <strong>Bari</strong> <span class=\"risultato\">2-1</span> " + outcome("P", "persa");
  const std::string forfeit =
      "<strong>Bari</strong> - Como <span class=\"risultato\">0 - 3 tav.</span> " +
      outcome("P", "persa");
  for (const auto& [page, row] : std::vector<std::pair<const char*, std::string>>{
           {"sito/lecce.html", won},
           {"sito/lecce.html", drew},
           {"sito/bari.html", lost},
           {"sito/bari.html", forfeit},
           {"sito/lecce.html",
            "Varese - <strong>Lecce</strong> <span class=\"risultato\">rinv."
            "</span></td>"},
           {"sito/giornate.html",
            "<a href=\"bari.html\">Bari</a> <span class=\"risultato\">2-1"
            "</span></td>"}})
    EXPECT_NE(site.at(page).find(row), std::string::npos) << page << ": " << row;
  EXPECT_NE(site.at("sito/lecce.html").find("<tr class=\"giocata\"><td class=\"giornata\">1<"),
            std::string::npos);
  EXPECT_EQ(site.at("sito/lecce.html").find("<tr class=\"prossima\">"), std::string::npos)
      << "a game put off has no day to be next on";
}
