// The site of a seventeen-team season in real tools: every page through the Nu Html Checker and,
// in Chromium, axe-core's WCAG 2.1 A and AA rules, the widths of a phone and a laptop, every link
// and a team's page printed on A4 (js/site-check.js does those); its calendars in KCalendarCore
// and ical.js, first published and then republished over. Label "site".
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "consumers.hpp"
#include "e2e.hpp"
#include "site_support.hpp"

namespace fs = std::filesystem;

namespace {

// A tool that is not installed skips its test and says what brings it; where every tool must be
// there (CI sets CALENDARIO_REQUIRE_CONSUMERS) it fails instead.
#define USE_TOOL(what, present)                                 \
  if (!(present)) {                                             \
    if (std::getenv("CALENDARIO_REQUIRE_CONSUMERS") != nullptr) \
      FAIL() << "not installed: " << what;                      \
    GTEST_SKIP() << "not installed; " << what;                  \
  }

const fs::path kModules = fs::path(CALENDARIO_SITE_CHECK).parent_path() / "node_modules";
constexpr const char* kNpm = "npm ci --prefix tests/js --ignore-scripts";
const std::string kAddress = "https://lega.example.org/serie-c/";

bool npm_has(const char* package) {
  return fs::exists(kModules / package / "package.json");
}

// The season with its third round's first game moved to the evening and a game of the fifth
// played the other way round.
std::string revised(std::string list) {
  const size_t moved = list.find("\n3 ") + 1;
  list.replace(list.find("18:30", moved), 5, "20:45");
  const size_t line = list.find("\n5 ") + 1, end = list.find('\r', line);
  const size_t names = list.find(':', line) + 4, dash = list.find(" - ", names);
  const std::string home = list.substr(names, dash - names),
                    away = list.substr(dash + 3, end - dash - 3);
  list.replace(names, end - names, away + " - " + home);
  return list;
}

// The revised season with round 7's first game removed, a game added in a round of its own and
// Ancona's ground another: with the changes before, every mark the pages make.
std::string removed_and_added(std::string list) {
  const size_t line = list.find("\n7 ") + 1;
  list.erase(line, list.find('\n', line) + 1 - line);
  return list + "35 Sab 22/05 15:00 Ancona - Bari\r\n";
}

// The list with a result on every game of its first three rounds, in each form a result takes
// (a forfeit and a postponed game among them): the pages' played rows, the outcomes and the
// classifica with a table to show.
std::string with_results(std::string list) {
  constexpr const char* kResults[] = {" 2-1", " 1-1", " 0 - 2", " 3-0 tav.", " rinv.", " 4-4"};
  std::string out;
  size_t games = 0;
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find('\r', at);
    std::string line = list.substr(at, end - at);
    const bool early = line.size() > 2 && line[0] >= '1' && line[0] <= '3' && line[1] == ' ';
    if (early) line += kResults[games++ % std::size(kResults)];
    out += line + "\r\n";
    at = end + 2;
  }
  return out;
}

// A deduction with its reason, for the classifica's notes.
const std::string kPenalties = "# squadra\tpunti\tmotivo\r\nAncona\t1\tammenda non pagata\r\n";

// Every team's ground as a league office writes it, a long street address each, with the
// characters a query must encode: & # + and the accents of the team's name.
std::string grounds_of(const std::vector<std::string>& teams) {
  std::string file = "# squadra\tcampo\r\n";
  for (const std::string& team : teams)
    file += team + "\tPalazzetto \"" + team + "\" & Piscina\tVia Garibaldi 12 #B+C\t00100 " + team +
            " (XX)\r\n";
  return file;
}

// The site as the program writes it from list over the earlier one, stamped at epoch; with the
// grounds file when one is given.
Files publish(const std::string& list, const char* epoch, const Files& earlier = {},
              const std::string& grounds = "", const std::string& penalties = "") {
  Files before = earlier;
  before["originale.txt"] = list;
  if (!penalties.empty()) before["penalita.txt"] = penalties;
  Wiring wiring;
  wiring.limits = std::string("export SOURCE_DATE_EPOCH=") + epoch + " LC_ALL=C;";
  wiring.args = {"--sito", "sito", "--campionato", "Serie C Girone A", "--indirizzo", kAddress};
  if (!grounds.empty()) {
    before["campi.txt"] = grounds;
    wiring.args.insert(wiring.args.end(), {"--campi", "campi.txt"});
  }
  if (!penalties.empty()) wiring.args.insert(wiring.args.end(), {"--penalita", "penalita.txt"});
  wiring.into_folders = true;
  const Outcome r = run_wired(before, "", wiring);
  if (r.status != 0 || !r.err.empty()) throw std::runtime_error("the program failed: " + r.err);
  Files site;
  for (const auto& [name, bytes] : r.files)
    if (name.rfind("sito/", 0) == 0) site[name] = bytes;
  return site;
}

// The files into dir/sito; the folder.
fs::path lay_out(const fs::path& dir, const Files& site) {
  fs::create_directories(dir / "sito");
  for (const auto& [name, bytes] : site) spill(dir / name, bytes);
  return dir / "sito";
}

std::string run_checked(const std::vector<std::string>& argv, const fs::path& dir) {
  const int status = run_tool(argv, dir / "out", dir / "err");
  const std::string out = slurp(dir / "out") + slurp(dir / "err");
  if (status != 0) ADD_FAILURE() << argv[0] << " " << argv[1] << " failed:\n" << out;
  return slurp(dir / "out");
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// One season's four publications, from 1 September on, before the first game, so that every
// notice is in force: the first; the revised one over it; the same list over that with the
// grounds given, every game's row with its ground and map (a ground where there was none moves no
// game, so variazioni.html has the second's notices only); and one with a game removed, one added
// and a ground changed, so that the pages carry every mark; then, after the third round, one
// with its results and a deduction: played rows, outcomes, the next games and a classifica.
struct Publications {
  Files first, second, third, fourth, fifth;
};

Publications publish_four() {
  const std::string list = season_list(kSeventeen);
  Publications p;
  p.first = publish(list, "1788220800");
  p.second = publish(revised(list), "1788307200", p.first);
  p.third = publish(revised(list), "1788393600", p.second, grounds_of(kSeventeen));
  std::string grounds = grounds_of(kSeventeen);
  grounds.replace(grounds.find("Palazzetto \"Ancona\""), 19, "PalaPrometeo");
  p.fourth = publish(removed_and_added(revised(list)), "1788480000", p.third, grounds);
  p.fifth = publish(with_results(removed_and_added(revised(list))), "1790121600", p.fourth, grounds,
                    kPenalties);
  return p;
}

// The names of a site's team pages: those with a team's next games.
std::vector<std::string> team_pages(const Files& site) {
  std::vector<std::string> pages;
  for (const auto& [name, bytes] : site)
    if (bytes.find("<section class=\"programma\"") != std::string::npos)
      pages.push_back(name.substr(name.find('/') + 1));
  return pages;
}

struct Checked {
  const char* name;
  Files Publications::*site;
  int pages;
};

void PrintTo(const Checked& c, std::ostream* os) {
  *os << c.name;
}

// One case a publication: the checker and the browser take most of the suite's time.
class SitePages : public testing::TestWithParam<Checked> {};

INSTANTIATE_TEST_SUITE_P(Publications, SitePages,
                         testing::Values(Checked{"First", &Publications::first, 20},
                                         Checked{"Second", &Publications::second, 21},
                                         Checked{"Third", &Publications::third, 21},
                                         Checked{"Fourth", &Publications::fourth, 21},
                                         Checked{"Fifth", &Publications::fifth, 21}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(SitePages, PassTheCheckerAndAxeFitAPhoneLinkWithinAndPrintOnOneSheet) {
  USE_TOOL("apt-get install default-jre-headless", !on_path({"java"}).empty());
  USE_TOOL("apt-get install chromium", missing_package(Consumer::chromium).empty());
  USE_TOOL("apt-get install poppler-utils",
           !on_path({"pdfinfo"}).empty() && !on_path({"pdftotext"}).empty());
  USE_TOOL(std::string("apt-get install nodejs, then ") + kNpm,
           !on_path({"node"}).empty() && npm_has("vnu-jar") && npm_has("axe-core") &&
               npm_has("puppeteer-core"));
  const ScratchFolder s("site");
  const Publications p = publish_four();
  ASSERT_EQ(p.second.count("sito/variazioni.html"), 1u);
  ASSERT_NE(p.third.at("sito/giornate.html").find("openstreetmap.org/search?query="),
            std::string::npos);
  ASSERT_EQ(p.third.at("sito/variazioni.html").find("luogo cambiato"), std::string::npos);
  for (const char* mark :
       {"spostata: era", "campo invertito", "luogo cambiato", "tolta", "aggiunta"})
    ASSERT_NE(p.fourth.at("sito/giornate.html").find(mark), std::string::npos) << mark;
  for (const char* shown : {"class=\"giocata\"", "3-0 tav.", "rinv."})
    ASSERT_NE(p.fifth.at("sito/giornate.html").find(shown), std::string::npos) << shown;
  ASSERT_NE(p.fifth.at("sito/ancona.html").find("class=\"prossima\""), std::string::npos);
  ASSERT_NE(p.fifth.at("sito/classifica.html").find("(-1)"), std::string::npos);
  const Checked& c = GetParam();
  const fs::path folder = lay_out(s / c.name, p.*c.site);
  std::vector<std::string> check = {
      "node",    CALENDARIO_SITE_CHECK, folder.string(), "--address", kAddress,
      "--print", "giornate.html",       "--print",       "index.html"};
  for (const std::string& team : team_pages(p.*c.site)) check.insert(check.end(), {"--pdf", team});
  ASSERT_EQ(check.size(), 9u + 2 * kSeventeen.size());
  const std::string report = run_checked(check, s.path());
  EXPECT_EQ(report, "ok: " + std::to_string(c.pages) + " pages\n") << c.name;
}

// KDE's calendar library imports a team's calendar and then its republication: the moved game
// at its new time, as a subscribed phone shows it.
TEST(SiteCalendars, KCalendarCoreShowsTheMovedGameAtItsNewTime) {
  USE_TOOL("apt-get install libkf5calendarcore-dev", std::string(CALENDARIO_KCAL_LOADER) != "");
  const ScratchFolder s("site");
  const std::string list = season_list(kSeventeen);
  const Files first = publish(list, "1797552000");
  const Files second = publish(revised(list), "1797638400", first);
  // The moved game is round 3's first at 18:30, on the Saturday: Empoli - Ancona.
  spill(s / "first.ics", first.at("sito/empoli.ics"));
  spill(s / "second.ics", second.at("sito/empoli.ics"));
  const std::vector<std::string> shown = lines_of(run_checked(
      {CALENDARIO_KCAL_LOADER, (s / "first.ics").string(), (s / "second.ics").string()}, s.path()));
  ASSERT_EQ(shown.size(), 34u);
  bool found = false;
  for (const std::string& event : shown) {
    if (event.find("| Serie C Girone A, giornata 3 |") == std::string::npos) continue;
    found = true;
    EXPECT_EQ(event.substr(0, 33), "2026-09-19 20:45 2026-09-19 22:45") << event;
    EXPECT_EQ(event.substr(event.size() - 11), "CONFIRMED 1") << event;
  }
  EXPECT_TRUE(found);
}

// Mozilla's parser reads every calendar of both publications strictly and expands each event.
TEST(SiteCalendars, IcalJsParsesEveryCalendarOfTheSite) {
  USE_TOOL(std::string("apt-get install nodejs, then ") + kNpm,
           !on_path({"node"}).empty() && npm_has("ical.js"));
  const ScratchFolder s("site");
  const std::string list = season_list(kSeventeen);
  const Files first = publish(list, "1797552000");
  const Files second = publish(revised(list), "1797638400", first);
  std::vector<std::string> argv = {"node", CALENDARIO_ICALJS_READER};
  for (const auto* site : {&first, &second}) {
    for (const auto& [name, bytes] : *site) {
      if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ics") != 0) continue;
      const fs::path file = s / (std::to_string(argv.size()) + "-" + name.substr(5));
      spill(file, bytes);
      argv.push_back(file.string());
    }
  }
  ASSERT_EQ(argv.size(), 2u + 2 * 18);
  const std::vector<std::string> read = lines_of(run_checked(argv, s.path()));
  // Every event of both publications: the league's 306, each team's 34.
  size_t events = 0;
  for (const std::string& l : read)
    if (l.find("| Serie C Girone A, giornata") != std::string::npos) ++events;
  EXPECT_EQ(events, 2u * (306 + 17 * 34));
}

}  // namespace
