// The season of publications (season_steps.hpp) as a subscribed phone follows it, in ical.js and
// in KDE's KCalendarCore: after each step, every calendar of the site imported over the one the
// phone held from the step before (events by UID, the higher SEQUENCE wins), and what it then
// shows, cancelled events dropped, against the view worked out here from the step's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "readers.hpp"
#include "season_steps.hpp"

namespace fs = std::filesystem;

namespace {

using View = std::vector<std::string>;

const std::string kCantu = "Cant\xC3\xB9";
const std::string kForli = "Forl\xC3\xAC";
const std::string kForliFc = "Forl\xC3\xAC FC";

// The rows a phone shows of one publication's games, as its league's list gives them.
struct Rows {
  std::string league;
  bool grounds;  // whether the site had campi.txt: Como's and Cantù's home games have a place
  View rows = {};

  // A game of two hours from `time` on `day`.
  Rows& game(const std::string& day, const std::string& time, const std::string& home,
             const std::string& away, int round) {
    const std::string end = std::to_string(std::stoi(time.substr(0, 2)) + 2) + time.substr(2);
    std::string row = day + ' ' + time + ' ' + day + ' ' + end + ' ' + home + " - " + away + " | " +
                      league + ", giornata " + std::to_string(round);
    if (grounds && home == "Como") row += " @ PalaSpecchi";
    if (grounds && home == kCantu) row += " @ PalaCant\xC3\xB9";
    rows.push_back(row);
    return *this;
  }

  // The team's rest, all day from the round's first day to its last.
  Rows& rest(const std::string& first, const std::string& last, const std::string& team,
             int round) {
    rows.push_back(first + ' ' + last + " Riposo: " + team + " | " + league + ", giornata " +
                   std::to_string(round) + ", riposa " + team);
    return *this;
  }
};

// The league of the first publication, from its list: two games and a rest each round.
View first_league() {
  Rows r{"Serie C", true};
  r.rest("2026-09-05", "2026-09-06", kCantu, 1)
      .game("2026-09-06", "15:00", "Como", "Varese", 1)
      .game("2026-09-05", "18:30", kForli, "Lecco", 1);
  r.rest("2026-09-12", "2026-09-13", "Como", 2)
      .game("2026-09-13", "15:00", kForli, kCantu, 2)
      .game("2026-09-12", "18:30", "Lecco", "Varese", 2);
  r.rest("2026-09-19", "2026-09-20", kForli, 3)
      .game("2026-09-20", "15:00", "Lecco", "Como", 3)
      .game("2026-09-19", "18:30", "Varese", kCantu, 3);
  r.rest("2026-09-26", "2026-09-27", "Lecco", 4)
      .game("2026-09-27", "15:00", "Varese", kForli, 4)
      .game("2026-09-26", "18:30", kCantu, "Como", 4);
  r.rest("2026-10-03", "2026-10-04", "Varese", 5)
      .game("2026-10-04", "15:00", kCantu, "Lecco", 5)
      .game("2026-10-03", "18:30", "Como", kForli, 5);
  r.rest("2026-10-10", "2026-10-11", kCantu, 6)
      .game("2026-10-11", "15:00", "Varese", "Como", 6)
      .game("2026-10-10", "18:30", "Lecco", kForli, 6);
  r.rest("2026-10-17", "2026-10-18", "Como", 7)
      .game("2026-10-18", "15:00", kCantu, kForli, 7)
      .game("2026-10-17", "18:30", "Varese", "Lecco", 7);
  r.rest("2026-10-24", "2026-10-25", kForli, 8)
      .game("2026-10-25", "15:00", "Como", "Lecco", 8)
      .game("2026-10-24", "18:30", kCantu, "Varese", 8);
  r.rest("2026-10-31", "2026-11-01", "Lecco", 9)
      .game("2026-11-01", "15:00", kForli, "Varese", 9)
      .game("2026-10-31", "18:30", "Como", kCantu, 9);
  r.rest("2026-11-07", "2026-11-08", "Varese", 10)
      .game("2026-11-08", "15:00", "Lecco", kCantu, 10)
      .game("2026-11-07", "18:30", kForli, "Como", 10);
  return r.rows;
}

// The four teams' six rounds from `saturdays`, the first of each round's two days.
View four_teams(const std::vector<std::string>& saturdays,
                const std::vector<std::string>& sundays) {
  Rows r{"Serie C Girone A", false};
  const char* pairs[6][4] = {
      {"Cant\xC3\xB9", "Varese", "Como", "Forl\xC3\xAC FC"},
      {"Como", "Varese", "Forl\xC3\xAC FC", "Cant\xC3\xB9"},
      {"Forl\xC3\xAC FC", "Varese", "Cant\xC3\xB9", "Como"},
      {"Varese", "Cant\xC3\xB9", "Forl\xC3\xAC FC", "Como"},
      {"Varese", "Como", "Cant\xC3\xB9", "Forl\xC3\xAC FC"},
      {"Varese", "Forl\xC3\xAC FC", "Como", "Cant\xC3\xB9"},
  };
  for (int round = 1; round <= 6; ++round) {
    const auto at = static_cast<size_t>(round - 1);
    const auto& p = pairs[at];
    r.game(saturdays[at], "18:30", p[0], p[1], round);
    r.game(sundays[at], "15:00", p[2], p[3], round);
  }
  return r.rows;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One game's row, with the grounds or without.
std::string game(const std::string& league, bool grounds, const std::string& day,
                 const std::string& time, const std::string& home, const std::string& away,
                 int round) {
  return Rows{league, grounds}.game(day, time, home, away, round).rows[0];
}

std::string rest(const std::string& first, const std::string& last, const std::string& team,
                 int round) {
  return Rows{"Serie C", false}.rest(first, last, team, round).rows[0];
}

void replace_row(View& view, const std::string& from, const std::string& to) {
  const auto at = std::find(view.begin(), view.end(), from);
  ASSERT_NE(at, view.end()) << from;
  *at = to;
}

void drop_rows(View& view, const std::string& holding) {
  view.erase(std::remove_if(view.begin(), view.end(),
                            [&](const std::string& row) { return has(row, holding); }),
             view.end());
}

void rename_in_rows(View& view, const std::string& from, const std::string& to) {
  for (std::string& row : view) row = replaced(row, from, to);
}

// What a phone subscribed to campionato.ics shows after each step, from what it showed before.
const std::map<std::string, std::function<void(View&)>> kLeague = {
    {"First", [](View& v) { v = first_league(); }},
    {"Moved",  // the game at its new instant, round 4's rest on its one day left
     [](View& v) {
       replace_row(v, game("Serie C", true, "2026-09-26", "18:30", kCantu, "Como", 4),
                   game("Serie C", true, "2026-09-27", "20:30", kCantu, "Como", 4));
       replace_row(v, rest("2026-09-26", "2026-09-27", "Lecco", 4),
                   rest("2026-09-27", "2026-09-27", "Lecco", 4));
     }},
    {"Swapped",
     [](View& v) {
       replace_row(v, game("Serie C", true, "2026-09-12", "18:30", "Lecco", "Varese", 2),
                   game("Serie C", true, "2026-09-12", "18:30", "Varese", "Lecco", 2));
     }},
    {"TheSameAgain", [](View&) {}},
    {"SettingsLeftOut", [](View&) {}},
    {"AddressReplaced", [](View&) {}},
    {"SettingsDropped",
     [](View& v) {
       rename_in_rows(v, " @ PalaSpecchi", "");
       rename_in_rows(v, " @ PalaCant\xC3\xB9", "");
     }},
    {"Renamed", [](View& v) { rename_in_rows(v, kForli, kForliFc); }},
    {"Departed",  // Lecco's games and rests gone; a round it played in now on one day
     [](View& v) {
       drop_rows(v, "Lecco");
       const struct {
         const char *first, *last, *one;
         std::string team;
         int round;
       } rests[] = {{"2026-09-05", "2026-09-06", "2026-09-06", kCantu, 1},
                    {"2026-09-12", "2026-09-13", "2026-09-13", "Como", 2},
                    {"2026-09-19", "2026-09-20", "2026-09-19", kForliFc, 3},
                    {"2026-10-03", "2026-10-04", "2026-10-03", "Varese", 5},
                    {"2026-10-10", "2026-10-11", "2026-10-11", kCantu, 6},
                    {"2026-10-17", "2026-10-18", "2026-10-18", "Como", 7},
                    {"2026-10-24", "2026-10-25", "2026-10-24", kForliFc, 8},
                    {"2026-11-07", "2026-11-08", "2026-11-07", "Varese", 10}};
       for (const auto& r : rests)
         replace_row(v, rest(r.first, r.last, r.team, r.round),
                     rest(r.one, r.one, r.team, r.round));
     }},
    {"GameRemoved",
     [](View& v) {
       const std::string gone = game("Serie C", false, "2026-10-31", "18:30", "Como", kCantu, 9);
       ASSERT_TRUE(std::count(v.begin(), v.end(), gone) == 1) << gone;
       v.erase(std::find(v.begin(), v.end(), gone));
     }},
    {"LeagueRenamed", [](View& v) { rename_in_rows(v, "| Serie C, ", "| Serie C Girone A, "); }},
    {"LeagueRenamedAgain", [](View&) {}},
    {"SpringPhase",  // the autumn's games cancelled, the spring's in January and February
     [](View& v) {
       v = four_teams(
           {"2027-01-16", "2027-01-23", "2027-01-30", "2027-02-06", "2027-02-13", "2027-02-20"},
           {"2027-01-17", "2027-01-24", "2027-01-31", "2027-02-07", "2027-02-14", "2027-02-21"});
     }},
    {"NewSeason",  // the spring's games kept as the phone had them, the new season's beside them
     [](View& v) {
       const View next = four_teams(
           {"2027-09-04", "2027-09-11", "2027-09-18", "2027-09-25", "2027-10-02", "2027-10-09"},
           {"2027-09-05", "2027-09-12", "2027-09-19", "2027-09-26", "2027-10-03", "2027-10-10"});
       v.insert(v.end(), next.begin(), next.end());
     }},
};

// A team's calendar shows the league's rows of its games and its rests, titled "Riposo".
View team_view(const View& league, const std::string& team) {
  View rows;
  for (const std::string& row : league) {
    if (has(row, " " + team + " - ") || has(row, " - " + team + " |"))
      rows.push_back(row);
    else if (has(row, " Riposo: " + team + " |"))
      rows.push_back(replaced(row, " Riposo: " + team + " |", " Riposo |"));
  }
  return rows;
}

// The team each calendar follows; forli.ics follows the renamed team.
std::string team_of(const std::string& file, bool renamed) {
  const std::map<std::string, std::string> teams = {
      {"sito/cantu.ics", kCantu},      {"sito/como.ics", "Como"},
      {"sito/lecco.ics", "Lecco"},     {"sito/varese.ics", "Varese"},
      {"sito/forli-fc.ics", kForliFc}, {"sito/forli.ics", renamed ? kForliFc : kForli}};
  return teams.at(file);
}

// One calendar of a step: the file the phone held before (none at the first step) and this one.
struct Subscription {
  std::string name;
  fs::path held, fetched;
  View expected;
};

// What the phone shows: the events it holds, cancelled ones dropped, status and revision left
// out, in order; a status neither confirmed nor cancelled kept whole, to fail.
View shown(const std::vector<std::string>& held) {
  View rows;
  for (const std::string& line : held) {
    const size_t status = line.find(" | CONFIRMED ");
    if (status == std::string::npos) {
      if (!has(line, " | CANCELLED ")) rows.push_back(line);
      continue;
    }
    const size_t after = line.find(' ', status + 13);
    rows.push_back(line.substr(0, status) + (after == std::string::npos ? "" : line.substr(after)));
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The publication's day, from its SOURCE_DATE_EPOCH (08:00 UTC, the same day in Italy).
std::string day_of(std::string_view epoch) {
  const Date d = civil_from_days(std::stoll(std::string(epoch)) / 86400);
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", static_cast<int>(d.year), d.month, d.day);
  return day;
}

// The rows from `day` on: the games a parent looks for. A game played before is history the phone
// may keep or drop: when a list shrinks to fewer lines than its earlier events, the program
// cancels as many as the new list has lines, and leaves the others out.
View from_day(const View& rows, const std::string& day) {
  View kept;
  for (const std::string& row : rows)
    if (row.compare(0, day.size(), day) >= 0) kept.push_back(row);
  return kept;
}

// The events each subscription's phone holds, one list each, as a reader takes the files in.
using Reader = std::function<std::vector<std::vector<std::string>>(const std::vector<Subscription>&,
                                                                   const fs::path& home)>;

std::vector<std::vector<std::string>> in_kcalendarcore(const std::vector<Subscription>& subs,
                                                       const fs::path& home) {
  std::vector<std::vector<std::string>> held;
  for (const Subscription& sub : subs) {
    std::vector<std::string> argv = {CALENDARIO_KCAL_LOADER};
    if (!sub.held.empty()) argv.push_back(sub.held.string());
    argv.push_back(sub.fetched.string());
    held.push_back(lines_of(run(argv, home)));
  }
  return held;
}

std::vector<std::vector<std::string>> in_icaljs(const std::vector<Subscription>& subs,
                                                const fs::path& home) {
  std::vector<std::string> argv = {"node", CALENDARIO_ICALJS_READER, "--subscribed"};
  for (const Subscription& sub : subs) {
    if (!sub.held.empty()) argv.push_back(sub.held.string());
    argv.push_back(sub.fetched.string());
    argv.push_back("--");
  }
  std::vector<std::vector<std::string>> held;
  for (const std::string& line : lines_of(run(argv, home))) {
    if (line == "view")
      held.emplace_back();
    else if (!held.empty())
      held.back().push_back(line);
  }
  return held;
}

// Every calendar of the step's site, each over the one its phone held: the same name's of the
// step before, or for a renamed team's new calendar the old name's, which it follows.
std::vector<Subscription> subscriptions(const Files& before, const Files& now, const View& league,
                                        bool renamed, const fs::path& dir) {
  std::vector<Subscription> subs;
  for (const auto& [name, bytes] : now) {
    if (name.rfind("sito/", 0) != 0 || name.size() < 4 ||
        name.compare(name.size() - 4, 4, ".ics") != 0)
      continue;
    Subscription sub{name, {}, dir / (std::to_string(subs.size()) + "-now.ics"), league};
    if (name != "sito/campionato.ics") sub.expected = team_view(league, team_of(name, renamed));
    const std::string earlier = before.count(name) != 0       ? name
                                : name == "sito/forli-fc.ics" ? "sito/forli.ics"
                                                              : "";
    if (!earlier.empty()) {
      sub.held = dir / (std::to_string(subs.size()) + "-held.ics");
      spill(sub.held, before.at(earlier));
    }
    spill(sub.fetched, bytes);
    std::sort(sub.expected.begin(), sub.expected.end());
    subs.push_back(sub);
  }
  return subs;
}

// The whole season replayed, each step's calendars read by the reader as a phone takes them.
void follow_the_season(const Reader& reader) {
  const ScratchFolder s("season");
  View league;
  bool renamed = false;
  size_t steps = 0;
  season::replay([&](const season::Step& step, const Files& before, const Outcome& r) {
    SCOPED_TRACE(step.name);
    ++steps;
    ASSERT_EQ(r.status, 0) << r.err;
    const auto change = kLeague.find(step.name);
    ASSERT_NE(change, kLeague.end());
    change->second(league);
    renamed = renamed || std::string(step.name) == "Renamed";
    const fs::path dir = s / step.name;
    fs::create_directories(dir);
    const std::vector<Subscription> subs = subscriptions(before, r.files, league, renamed, dir);
    const auto held = reader(subs, dir);
    ASSERT_EQ(held.size(), subs.size());
    const std::string today = day_of(step.epoch);
    for (size_t i = 0; i < subs.size(); ++i)
      EXPECT_EQ(from_day(shown(held[i]), today), from_day(subs[i].expected, today)) << subs[i].name;
  });
  EXPECT_EQ(steps, kLeague.size());
}

TEST(SeasonReaders, IcalJsFollowsEveryPublicationAsASubscribedPhone) {
  USE_READER("nodejs, then npm ci --prefix tests/js --ignore-scripts", icaljs_installed());
  follow_the_season(in_icaljs);
}

TEST(SeasonReaders, KCalendarCoreFollowsEveryPublicationAsASubscribedPhone) {
  USE_READER("libkf5calendarcore-dev", std::string_view(CALENDARIO_KCAL_LOADER) != "");
  follow_the_season(in_kcalendarcore);
}

}  // namespace
