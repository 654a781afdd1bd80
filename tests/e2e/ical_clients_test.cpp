// The team's iCalendar file, as the program writes it with -f i, opened by real readers: imported
// into khal, whose list must show every game at its time in Italy and the rest day; parsed by
// python3-icalendar, which must find every property with its value; a first and a republished
// file loaded one after the other by KDE's KCalendarCore, which must show the moved game at its
// new time; and every file of a league and of its republication parsed strictly by ical.js, each
// event expanded in Italy; a file republished with results read by both. All run with TZ=UTC, so
// only the file's zone gives Italy's time.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "consumers.hpp"
#include "e2e.hpp"
#include "readers.hpp"

namespace fs = std::filesystem;

namespace {

// A 2026/27 league in Windows-1252: games in summer and winter time, one that ends past
// midnight, one on the day summer time begins, a name long enough to be folded, text to escape;
// a rest on a round played over two days; two games at 01:30 on the nights the clock changes,
// each two real hours long.
constexpr std::string_view kList =
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n"
    "1 Dom 04/10 18:00 Como - Bari\r\n"
    "Giornata 1 Riposa Lecco\r\n"
    "2 Sab 24/10 15:00 Varese - Como\r\n"
    "2 Dom 25/10 18:00 Lecco - Bari\r\n"
    "Giornata 2 Riposa Cant\xF9\r\n"
    "3 Dom 20/12 23:00 Bari - Cant\xF9\r\n"
    "3 Dom 20/12 15:00 Como - Lecco\r\n"
    "Giornata 3 Riposa Varese\r\n"
    "4 Dom 28/03 15:00 Cant\xF9 - Lecco\r\n"
    "5 Dom 04/04 20:45 Polisportiva Dilettantistica Citt\xE0 di Castello; Virtus Basket - "
    "Cant\xF9\r\n"
    "6 Dom 28/03 01:30 Como - Cant\xF9\r\n"
    "7 Dom 25/10 01:30 Cant\xF9 - Bari\r\n";

// The team's calendar from kList, written by the program (-f i, its season found from the
// list's weekdays on 2026-12-18) and copied to dir/calendario.ics: the one place that makes it.
fs::path write_calendar(const fs::path& dir) {
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=1797552000 LC_ALL=C;";
  wiring.args = {"-f", "i", "-s", "Cant\xF9"};
  const Outcome r = run_wired({{"originale.txt", std::string(kList)}}, "", wiring);
  if (r.status != 0 || r.out != "calendario.ics: 7 righe\n" || !r.err.empty())
    throw std::runtime_error("the program failed: " + r.out + r.err);
  const fs::path file = dir / "calendario.ics";
  spill(file, r.files.at("calendario.ics"));
  return file;
}

// kList republished: Cant\xF9's first game gone, its December game moved to the Saturday before,
// home and away swapped.
std::string republished_list() {
  std::string list(kList);
  const std::string gone = "1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n";
  list.erase(list.find(gone), gone.size());
  const std::string moved = "3 Dom 20/12 23:00 Bari - Cant\xF9";
  list.replace(list.find(moved), moved.size(), "3 Sab 19/12 20:30 Cant\xF9 - Bari");
  return list;
}

// Every file the program writes from list with args (-f i among them) at the time epoch, in a
// folder that holds the earlier files.
Files publish(const std::string& list, const std::vector<std::string>& args, const char* epoch,
              const Files& earlier = {}) {
  Wiring wiring;
  wiring.limits = std::string("export SOURCE_DATE_EPOCH=") + epoch + " LC_ALL=C;";
  wiring.args = args;
  Files before = earlier;
  before["originale.txt"] = list;
  Outcome r = run_wired(before, "", wiring);
  if (r.status != 0 || !r.err.empty())
    throw std::runtime_error("the program failed: " + r.out + r.err);
  r.files.erase("originale.txt");
  return r.files;
}

// The text without the lines that begin with one of the names.
std::string without(std::string text, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    for (size_t at; (at = text.find("\r\n" + std::string(name))) != std::string::npos;)
      text.erase(at + 2, text.find("\r\n", at + 2) - at);
  }
  return text;
}

bool python_has_icalendar() {
  return access("/usr/bin/python3", X_OK) == 0 &&
         std::system("/usr/bin/python3 -c 'import icalendar' >/dev/null 2>&1") == 0;
}

// khal's own configuration: one calendar in the folder, Italy's time, dates as ISO.
void configure_khal(const fs::path& config, const fs::path& home) {
  fs::create_directories(home / "calendar");
  std::ofstream(config) << "[calendars]\n[[calendario]]\npath = " << (home / "calendar").string()
                        << "\ntype = calendar\n[locale]\nlocal_timezone = Europe/Rome\n"
                           "default_timezone = Europe/Rome\ntimeformat = %H:%M\n"
                           "dateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                           "datetimeformat = %Y-%m-%d %H:%M\n"
                           "longdatetimeformat = %Y-%m-%d %H:%M\n[sqlite]\npath = "
                        << (home / "khal.db").string() << "\n";
}

// Where kList's teams play at home, one ground long enough to be folded, with text to escape.
const std::string kGrounds =
    "Cant\xF9\tPalaCant\xF9; ingresso B, Via Giovanni Pascoli 23, 22063 Cant\xF9 CO, Italia\r\n"
    "Bari\tPalaFlorio\r\nComo\tPalaSpecchi\r\nLecco\tPalazzetto\r\nVarese\tPalaWhirlpool\r\n"
    "Polisportiva Dilettantistica Citt\xE0 di Castello; Virtus Basket\tPalaCastello\r\n";
constexpr const char* kCantuGround =
    "PalaCant\xC3\xB9; ingresso B, Via Giovanni Pascoli 23, 22063 Cant\xC3\xB9 CO, Italia";

// Each line with the home team's ground of its game: the readers' lines of kList's games, in
// their order, each home team named by what the line begins its game with.
std::vector<std::string> with_grounds(std::vector<std::string> lines, const std::string& mark) {
  const std::pair<std::string, std::string> homes[] = {{"Cant\xC3\xB9 -", kCantuGround},
                                                       {"Bari -", "PalaFlorio"},
                                                       {"Como -", "PalaSpecchi"},
                                                       {"Polisportiva", "PalaCastello"}};
  for (std::string& line : lines) {
    for (const auto& [home, ground] : homes) {
      const size_t at = line.find(home);
      if (at != std::string::npos && line.find(" - ") > at) {
        line += mark + ground;
        break;
      }
    }
  }
  return lines;
}

TEST(IcalClients, KhalListsEveryGameAtItsTimeInItalyAndTheRestDay) {
  USE_READER("khal", !on_path({"khal"}).empty());
  const ScratchFolder s("ical");
  const fs::path ics = write_calendar(s.path());
  const std::string config = (s.path() / "khal.conf").string();
  configure_khal(config, s.path());
  run({"khal", "-c", config, "import", "--batch", "-a", "calendario", ics.string()}, s.path());
  const std::string list =
      run({"khal", "-c", config, "list", "--once", "--day-format", "", "--format",
           "{start} {end} {title} | {description}", "2026-09-01", "2027-06-01"},
          s.path());
  const std::vector<std::string> expected = {
      "2026-10-03 15:00 2026-10-03 17:00 Cant\xC3\xB9 - Varese | Giornata 1",
      "2026-10-24 2026-10-25 Riposo | Giornata 2, riposa Cant\xC3\xB9",
      "2026-10-25 01:30 2026-10-25 02:30 Cant\xC3\xB9 - Bari | Giornata 7",
      "2026-12-20 23:00 2026-12-21 01:00 Bari - Cant\xC3\xB9 | Giornata 3",
      "2027-03-28 01:30 2027-03-28 04:30 Como - Cant\xC3\xB9 | Giornata 6",
      "2027-03-28 15:00 2027-03-28 17:00 Cant\xC3\xB9 - Lecco | Giornata 4",
      "2027-04-04 20:45 2027-04-04 22:45 Polisportiva Dilettantistica Citt\xC3\xA0 di Castello; "
      "Virtus Basket - Cant\xC3\xB9 | Giornata 5",
  };
  EXPECT_EQ(lines_of(list), expected) << list;
}

// Each game's ground as khal lists it, the rest day with none.
TEST(IcalClients, KhalShowsEachGamesGround) {
  USE_READER("khal", !on_path({"khal"}).empty());
  const ScratchFolder s("ical");
  const Files written =
      publish(std::string(kList), {"-f", "i", "-s", "Cant\xF9", "--campi", "campi.txt"},
              "1797552000", {{"campi.txt", kGrounds}});
  spill(s / "calendario.ics", written.at("calendario.ics"));
  const std::string config = (s.path() / "khal.conf").string();
  configure_khal(config, s.path());
  run({"khal", "-c", config, "import", "--batch", "-a", "calendario",
       (s / "calendario.ics").string()},
      s.path());
  const std::string list =
      run({"khal", "-c", config, "list", "--once", "--day-format", "", "--format",
           "{start} {title} @{location}", "2026-09-01", "2027-06-01"},
          s.path());
  const std::vector<std::string> expected = {
      std::string("2026-10-03 15:00 Cant\xC3\xB9 - Varese @") + kCantuGround,
      "2026-10-24 Riposo @",
      std::string("2026-10-25 01:30 Cant\xC3\xB9 - Bari @") + kCantuGround,
      "2026-12-20 23:00 Bari - Cant\xC3\xB9 @PalaFlorio",
      "2027-03-28 01:30 Como - Cant\xC3\xB9 @PalaSpecchi",
      std::string("2027-03-28 15:00 Cant\xC3\xB9 - Lecco @") + kCantuGround,
      "2027-04-04 20:45 Polisportiva Dilettantistica Citt\xC3\xA0 di Castello; Virtus Basket - "
      "Cant\xC3\xB9 @PalaCastello",
  };
  EXPECT_EQ(lines_of(list), expected) << list;
}

TEST(IcalClients, PythonIcalendarFindsEveryProperty) {
  USE_READER("python3-icalendar", python_has_icalendar());
  const ScratchFolder s("ical");
  const fs::path ics = write_calendar(s.path());
  const std::string found =
      run({"/usr/bin/python3", CALENDARIO_ICAL_READER, ics.string()}, s.path());
  std::vector<std::string> expected = {
      "bytes UTF-8, CR LF, folded",
      "calendar VERSION 2.0",
      "calendar PRODID -//calendario//calendario " CALENDARIO_VERSION "//IT",
      "calendar CALSCALE GREGORIAN",
      "calendar X-WR-CALNAME Cant\xC3\xB9",
      "zones Europe/Rome",
      "zone 2027-03-28T01:59 +0100 CET",
      "zone 2027-03-28T03:00 +0200 CEST",
      "zone 2026-10-25T01:59 +0200 CEST",
      "zone 2026-10-25T03:00 +0100 CET",
      "zone 2026-07-01T12:00 +0200 CEST",
      "zone 2027-01-01T12:00 +0100 CET",
  };
  struct Event {
    std::string uid, start, end, lasts, summary, description;
    bool rest = false;
  };
  const Event events[] = {
      {"2026-27-g1-cantu-varese-072888ec", "TZID=Europe/Rome:2026-10-03T15:00:00+02:00",
       "TZID=Europe/Rome:2026-10-03T17:00:00+02:00", "2 ore", "Cant\xC3\xB9 - Varese",
       "Giornata 1"},
      {"2026-27-g2-riposo-cantu-24ad32ec", "VALUE=DATE:2026-10-24", "VALUE=DATE:2026-10-26",
       "2 giorni", "Riposo", "Giornata 2, riposa Cant\xC3\xB9", true},
      {"2026-27-g3-bari-cantu-0b48865a", "TZID=Europe/Rome:2026-12-20T23:00:00+01:00",
       "TZID=Europe/Rome:2026-12-21T01:00:00+01:00", "2 ore", "Bari - Cant\xC3\xB9", "Giornata 3"},
      {"2026-27-g4-cantu-lecco-fc2cc3ae", "TZID=Europe/Rome:2027-03-28T15:00:00+02:00",
       "TZID=Europe/Rome:2027-03-28T17:00:00+02:00", "2 ore", "Cant\xC3\xB9 - Lecco", "Giornata 4"},
      {"2026-27-g5-cantu-polisportiva-dilettantistica-citta-di-castello-virtus-basket-8d2ce300",
       "TZID=Europe/Rome:2027-04-04T20:45:00+02:00", "TZID=Europe/Rome:2027-04-04T22:45:00+02:00",
       "2 ore",
       "Polisportiva Dilettantistica Citt\xC3\xA0 di Castello; Virtus Basket - Cant\xC3\xB9",
       "Giornata 5"},
      {"2026-27-g6-cantu-como-d55d128a", "TZID=Europe/Rome:2027-03-28T01:30:00+01:00",
       "TZID=Europe/Rome:2027-03-28T04:30:00+02:00", "2 ore", "Como - Cant\xC3\xB9", "Giornata 6"},
      // the end in the repeated hour's second run, written in UTC
      {"2026-27-g7-bari-cantu-0b48865a", "TZID=Europe/Rome:2026-10-25T01:30:00+02:00",
       ":2026-10-25T02:30:00+01:00", "2 ore", "Cant\xC3\xB9 - Bari", "Giornata 7"},
  };
  for (const Event& e : events) {
    expected.push_back("event " + e.uid + "@calendario");
    expected.push_back("  DTSTART " + e.start);
    expected.push_back("  DTEND " + e.end);
    expected.push_back("  DTSTAMP :2026-12-18T00:00:00+00:00");
    expected.push_back("  LAST-MODIFIED :2026-12-18T00:00:00+00:00");
    expected.push_back("  lasts " + e.lasts);
    expected.push_back("  SEQUENCE 0");
    expected.push_back("  STATUS CONFIRMED");
    expected.push_back("  SUMMARY " + e.summary);
    expected.push_back("  DESCRIPTION " + e.description);
    if (e.rest) expected.push_back("  TRANSP TRANSPARENT");
  }
  EXPECT_EQ(lines_of(found), expected) << found;
}

// KDE's calendar library takes a file imported again over the first where its SEQUENCE is higher:
// the moved game at its new time, the game gone cancelled.
TEST(IcalClients, KCalendarCoreShowsTheMovedGameAtItsNewTime) {
  USE_READER("libkf5calendarcore-dev", std::string_view(CALENDARIO_KCAL_LOADER) != "");
  const ScratchFolder s("ical");
  const std::vector<std::string> args = {"-f", "i", "-s", "Cant\xF9"};
  const Files first = publish(std::string(kList), args, "1797552000");
  const Files second = publish(republished_list(), args, "1797638400", first);
  const auto load = [&](const std::string& a, const std::string& b) {
    spill(s / "first.ics", a);
    spill(s / "second.ics", b);
    return lines_of(
        run({CALENDARIO_KCAL_LOADER, (s / "first.ics").string(), (s / "second.ics").string()},
            s.path()));
  };
  const std::vector<std::string> expected = {
      "2026-10-03 15:00 2026-10-03 17:00 Cant\xC3\xB9 - Varese | Giornata 1 | CANCELLED 1",
      "2026-10-24 2026-10-25 Riposo | Giornata 2, riposa Cant\xC3\xB9 | CONFIRMED 0",
      "2026-10-25 01:30 2026-10-25 02:30 Cant\xC3\xB9 - Bari | Giornata 7 | CONFIRMED 0",
      "2026-12-19 20:30 2026-12-19 22:30 Cant\xC3\xB9 - Bari | Giornata 3 | CONFIRMED 1",
      "2027-03-28 01:30 2027-03-28 04:30 Como - Cant\xC3\xB9 | Giornata 6 | CONFIRMED 0",
      "2027-03-28 15:00 2027-03-28 17:00 Cant\xC3\xB9 - Lecco | Giornata 4 | CONFIRMED 0",
      "2027-04-04 20:45 2027-04-04 22:45 Polisportiva Dilettantistica Citt\xC3\xA0 di Castello; "
      "Virtus Basket - Cant\xC3\xB9 | Giornata 5 | CONFIRMED 0",
  };
  EXPECT_EQ(load(first.at("calendario.ics"), second.at("calendario.ics")), expected);
  // Without the sequences, as the program wrote its files before, the first file's date stays:
  // the fault a user met.
  const std::vector<std::string> stale =
      load(without(first.at("calendario.ics"), {"SEQUENCE", "LAST-MODIFIED", "STATUS"}),
           without(second.at("calendario.ics"), {"SEQUENCE", "LAST-MODIFIED", "STATUS"}));
  ASSERT_EQ(stale.size(), 7u);
  EXPECT_EQ(stale[3].substr(0, 16), "2026-12-20 23:00") << stale[3];
  // With the grounds, each game's location; republished with another ground for Bari, its game
  // raised as a moved one is.
  const std::vector<std::string> grounded = {"-f", "i", "-s", "Cant\xF9", "--campi", "campi.txt"};
  const Files placed =
      publish(std::string(kList), grounded, "1797552000", {{"campi.txt", kGrounds}});
  std::string other = kGrounds;
  other.replace(other.find("PalaFlorio"), 10, "Stadio della Vittoria");
  Files earlier = placed;
  earlier["campi.txt"] = other;
  const Files moved = publish(std::string(kList), grounded, "1797638400", earlier);
  std::vector<std::string> ground_expected = with_grounds(
      {"2026-10-03 15:00 2026-10-03 17:00 Cant\xC3\xB9 - Varese | Giornata 1 | CONFIRMED 0",
       "2026-10-24 2026-10-25 Riposo | Giornata 2, riposa Cant\xC3\xB9 | CONFIRMED 0",
       "2026-10-25 01:30 2026-10-25 02:30 Cant\xC3\xB9 - Bari | Giornata 7 | CONFIRMED 0",
       "2026-12-20 23:00 2026-12-21 01:00 Bari - Cant\xC3\xB9 | Giornata 3 | CONFIRMED 1",
       "2027-03-28 01:30 2027-03-28 04:30 Como - Cant\xC3\xB9 | Giornata 6 | CONFIRMED 0",
       "2027-03-28 15:00 2027-03-28 17:00 Cant\xC3\xB9 - Lecco | Giornata 4 | CONFIRMED 0",
       "2027-04-04 20:45 2027-04-04 22:45 Polisportiva Dilettantistica Citt\xC3\xA0 di Castello; "
       "Virtus Basket - Cant\xC3\xB9 | Giornata 5 | CONFIRMED 0"},
      " @ ");
  ground_expected[3].replace(ground_expected[3].find("PalaFlorio"), 10, "Stadio della Vittoria");
  EXPECT_EQ(load(placed.at("calendario.ics"), moved.at("calendario.ics")), ground_expected);
}

// Mozilla's parser reads every file of a league published with its name, and of its
// republication over it, strictly, and expands each event in Italy by the file's own zone.
TEST(IcalClients, IcalJsParsesEveryFileAndExpandsEachEventInItaly) {
  USE_READER("nodejs, then npm ci --prefix tests/js --ignore-scripts", icaljs_installed());
  const ScratchFolder s("ical");
  const std::vector<std::string> args = {"-t", "-f", "i", "--campionato", "Serie C"};
  const Files first = publish(std::string(kList), args, "1797552000");
  const Files second = publish(republished_list(), args, "1797638400", first);
  std::vector<std::string> argv = {"node", CALENDARIO_ICALJS_READER};
  for (const auto* run_files : {&first, &second}) {
    for (const auto& [name, bytes] : *run_files) {
      const fs::path file = s / (std::to_string(argv.size()) + "-" + name);
      spill(file, bytes);
      argv.push_back(file.string());
    }
  }
  ASSERT_EQ(argv.size(), 2u + 2 * 6);  // Cant\xF9, Varese, Como, Bari, Lecco and the long name
  run(argv, s.path());
  spill(s / "cantu.ics", second.at("calendario-cantu.ics"));
  const std::vector<std::string> expected = {
      "file Cant\xC3\xB9 \xC2\xB7 Serie C 2026/27 / Cant\xC3\xB9 \xC2\xB7 Serie C 2026/27",
      "2026-27-serie-c-g2-riposo-cantu-b12b894d@calendario 2026-10-24 2026-10-26 Riposo | Serie C, "
      "giornata 2, riposa Cant\xC3\xB9 | CONFIRMED 0",
      "2026-27-serie-c-g3-bari-cantu-3ef2fc8b@calendario 2026-12-19T20:30:00+01:00 "
      "2026-12-19T22:30:00+01:00 Cant\xC3\xB9 - Bari | Serie C, giornata 3 | CONFIRMED 1",
      "2026-27-serie-c-g4-cantu-lecco-0e39dd0d@calendario 2027-03-28T15:00:00+02:00 "
      "2027-03-28T17:00:00+02:00 Cant\xC3\xB9 - Lecco | Serie C, giornata 4 | CONFIRMED 0",
      "2026-27-serie-c-g5-cantu-polisportiva-dilettantistica-citta-di-castello-virtus-basket-"
      "4f0ea3c7@calendario 2027-04-04T20:45:00+02:00 2027-04-04T22:45:00+02:00 Polisportiva "
      "Dilettantistica Citt\xC3\xA0 di Castello; Virtus Basket - Cant\xC3\xB9 | Serie C, giornata "
      "5 "
      "| CONFIRMED 0",
      "2026-27-serie-c-g6-cantu-como-78f9fb3b@calendario 2027-03-28T01:30:00+01:00 "
      "2027-03-28T04:30:00+02:00 Como - Cant\xC3\xB9 | Serie C, giornata 6 | CONFIRMED 0",
      // the end in the repeated hour's second run, in UTC as the file gives it
      "2026-27-serie-c-g7-bari-cantu-3ef2fc8b@calendario 2026-10-25T01:30:00+02:00 "
      "2026-10-25T01:30:00Z Cant\xC3\xB9 - Bari | Serie C, giornata 7 | CONFIRMED 0",
      "2026-27-serie-c-g1-cantu-varese-4d3817f1@calendario 2026-10-03T15:00:00+02:00 "
      "2026-10-03T17:00:00+02:00 Cant\xC3\xB9 - Varese | Serie C, giornata 1 | CANCELLED 1",
  };
  EXPECT_EQ(lines_of(run({"node", CALENDARIO_ICALJS_READER, (s / "cantu.ics").string()}, s.path())),
            expected);
  // With the grounds, each game's location as ical.js reads it, unescaped and unfolded.
  const std::vector<std::string> grounded = {"-t",      "-f",      "i",        "--campionato",
                                             "Serie C", "--campi", "campi.txt"};
  const Files placed =
      publish(republished_list(), grounded, "1797638400", {{"campi.txt", kGrounds}});
  spill(s / "placed.ics", placed.at("calendario-cantu.ics"));
  std::vector<std::string> ground_expected = expected;
  ground_expected.pop_back();  // no earlier file: nothing cancelled
  for (std::string& line : ground_expected) {
    const size_t raised = line.rfind(" | CONFIRMED 1");
    if (raised != std::string::npos) line.replace(raised, 14, " | CONFIRMED 0");
  }
  EXPECT_EQ(
      lines_of(run({"node", CALENDARIO_ICALJS_READER, (s / "placed.ics").string()}, s.path())),
      with_grounds(ground_expected, " @ "));
}

// kList a week of results later: Cant\xF9's first game won, its night game drawn, written with
// blanks around the dash.
std::string scored_list() {
  std::string list(kList);
  for (const auto& [game, result] : {std::pair{"1 Sab 03/10 15:00 Cant\xF9 - Varese", " 2-1"},
                                     std::pair{"7 Dom 25/10 01:30 Cant\xF9 - Bari", " 1 - 1"}}) {
    const std::string line = game;
    list.insert(list.find(line) + line.size(), result);
  }
  return list;
}

// A reader's lines of the calendar before the results, each of the two games' now titled with
// its result and raised once; false when a game is not there.
bool with_results(std::vector<std::string>& lines) {
  size_t found = 0;
  for (std::string& line : lines) {
    for (const auto& [title, result] : {std::pair{"Cant\xC3\xB9 - Varese |", "2-1"},
                                        std::pair{"Cant\xC3\xB9 - Bari | Giornata 7", "1 - 1"}}) {
      const size_t at = line.find(title);
      const size_t sequence = line.rfind(" CONFIRMED 0");
      if (at == std::string::npos || sequence == std::string::npos) continue;
      line.replace(sequence, 12, " CONFIRMED 1");
      line.insert(line.find(" |", at), std::string(" ") + result);
      ++found;
    }
  }
  return found == 2;
}

// Cant\xF9's calendar before the results and after them, as first.ics and second.ics in dir.
void write_scored(const fs::path& dir) {
  const std::vector<std::string> args = {"-f", "i", "-s", "Cant\xF9"};
  const std::string first = publish(std::string(kList), args, "1797552000").at("calendario.ics");
  spill(dir / "first.ics", first);
  spill(
      dir / "second.ics",
      publish(scored_list(), args, "1797638400", {{"calendario.ics", first}}).at("calendario.ics"));
}

// A result added is a change KDE's library takes: given the file again, it shows each game with
// its result, its sequence raised once, at its time.
TEST(IcalClients, KCalendarCoreTakesAResultAddedAsTheGamesNewTitle) {
  USE_READER("libkf5calendarcore-dev", std::string_view(CALENDARIO_KCAL_LOADER) != "");
  const ScratchFolder s("ical");
  write_scored(s.path());
  const auto load = [&s](const char* later) {
    return lines_of(
        run({CALENDARIO_KCAL_LOADER, (s / "first.ics").string(), (s / later).string()}, s.path()));
  };
  std::vector<std::string> expected = load("first.ics");
  ASSERT_TRUE(with_results(expected));
  EXPECT_EQ(load("second.ics"), expected);
}

// ical.js parses the calendar with its results strictly, each game titled with its result.
TEST(IcalClients, IcalJsTakesAResultAddedAsTheGamesNewTitle) {
  USE_READER("nodejs, then npm ci --prefix tests/js --ignore-scripts", icaljs_installed());
  const ScratchFolder s("ical");
  write_scored(s.path());
  const auto parse = [&s](const char* file) {
    return lines_of(run({"node", CALENDARIO_ICALJS_READER, (s / file).string()}, s.path()));
  };
  std::vector<std::string> expected = parse("first.ics");
  ASSERT_TRUE(with_results(expected));
  EXPECT_EQ(parse("second.ics"), expected);
}

}  // namespace

namespace {

// Games at the hours the clock skips (28 March 2027) and repeats (25 October 2026), starts and
// ends: each reader puts every game at the instant RFC 5545 gives its listed time, two real hours
// long (KCalendarCore shows Italy's wall clock, the same 02:30 for either run of the hour; ical.js
// the UTC instants as written).
const std::string kOddHours =
    "1 Dom 25/10 00:30 Cant\xF9 - Varese\r\n"  // ends in the repeated hour's first run
    "2 Dom 25/10 01:30 Cant\xF9 - Como\r\n"    // ends in its second run
    "3 Dom 25/10 02:30 Cant\xF9 - Bari\r\n"    // starts in it: its first run, 00:30 UTC
    "4 Dom 28/03 02:00 Cant\xF9 - Lecco\r\n"   // starts in the skipped hour: 01:00 UTC
    "5 Dom 28/03 02:30 Cant\xF9 - Aosta\r\n";  // 01:30 UTC, 03:30 in summer time

TEST(IcalClients, ReadersPutGamesAtOddHoursAtTheirInstant) {
  USE_READER("libkf5calendarcore-dev", std::string_view(CALENDARIO_KCAL_LOADER) != "");
  USE_READER("nodejs, then npm ci --prefix tests/js --ignore-scripts", icaljs_installed());
  const ScratchFolder s("ical");
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=1797552000 LC_ALL=C;";
  wiring.args = {"-f", "i", "-s", "Cant\xF9"};
  const Outcome r = run_wired({{"originale.txt", kOddHours}}, "", wiring);
  ASSERT_EQ(r.status, 0) << r.err;
  spill(s / "odd.ics", r.files.at("calendario.ics"));
  const std::vector<std::string> kcal = {
      "2026-10-25 00:30 2026-10-25 02:30 Cant\xC3\xB9 - Varese | Giornata 1 | CONFIRMED 0",
      "2026-10-25 01:30 2026-10-25 02:30 Cant\xC3\xB9 - Como | Giornata 2 | CONFIRMED 0",
      "2026-10-25 02:30 2026-10-25 03:30 Cant\xC3\xB9 - Bari | Giornata 3 | CONFIRMED 0",
      "2027-03-28 03:00 2027-03-28 05:00 Cant\xC3\xB9 - Lecco | Giornata 4 | CONFIRMED 0",
      "2027-03-28 03:30 2027-03-28 05:30 Cant\xC3\xB9 - Aosta | Giornata 5 | CONFIRMED 0",
  };
  EXPECT_EQ(lines_of(run({CALENDARIO_KCAL_LOADER, (s / "odd.ics").string()}, s.path())), kcal);
  const std::vector<std::string> icaljs = {
      "file Cant\xC3\xB9 / -",
      "2026-27-g1-cantu-varese-072888ec@calendario 2026-10-25T00:30:00+02:00 "
      "2026-10-25T00:30:00Z Cant\xC3\xB9 - Varese | Giornata 1 | CONFIRMED 0",
      "2026-27-g2-cantu-como-d55d128a@calendario 2026-10-25T01:30:00+02:00 "
      "2026-10-25T01:30:00Z Cant\xC3\xB9 - Como | Giornata 2 | CONFIRMED 0",
      "2026-27-g3-bari-cantu-0b48865a@calendario 2026-10-25T00:30:00Z "
      "2026-10-25T03:30:00+01:00 Cant\xC3\xB9 - Bari | Giornata 3 | CONFIRMED 0",
      "2026-27-g4-cantu-lecco-fc2cc3ae@calendario 2027-03-28T01:00:00Z "
      "2027-03-28T05:00:00+02:00 Cant\xC3\xB9 - Lecco | Giornata 4 | CONFIRMED 0",
      "2026-27-g5-aosta-cantu-475b0c0e@calendario 2027-03-28T01:30:00Z "
      "2027-03-28T05:30:00+02:00 Cant\xC3\xB9 - Aosta | Giornata 5 | CONFIRMED 0",
  };
  EXPECT_EQ(lines_of(run({"node", CALENDARIO_ICALJS_READER, (s / "odd.ics").string()}, s.path())),
            icaljs);
}

}  // namespace
