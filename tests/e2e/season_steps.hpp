// A league office's season of publications into one folder, step by step: each step's list and
// grounds, its day, its arguments and what the program must tell. The season suite checks the
// pages, the record and the calendars after each step; the readers' suites follow the same steps.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "e2e.hpp"
#include "site_support.hpp"

namespace season {

using Args = std::vector<std::string>;

// The five teams of the autumn, an accent in two of them.
inline const std::vector<std::string> kTeams = {"Cant\xF9", "Como", "Forl\xEC", "Lecco", "Varese"};
inline const std::vector<std::string> kRenamed = {"Cant\xF9", "Como", "Forl\xEC FC", "Lecco",
                                                  "Varese"};
inline const std::vector<std::string> kStaying = {"Cant\xF9", "Como", "Forl\xEC FC", "Varese"};

inline const std::string kGrounds = "Como\tPalaSpecchi\r\nCant\xF9\tPalaCant\xF9\r\n";
inline const Args kFirstArgs = {"--sito",  "sito",        "--campionato",
                                "Serie C", "--indirizzo", "https://lega.example.org/c",
                                "--campi", "campi.txt"};
inline const Args kSite = {"--sito", "sito"};

// The note of the home teams the grounds file leaves out, in the order of the list's lines.
inline const std::string kNoGround =
    "calendario: campi.txt: 3 squadre non hanno il campo nel file, cos\xEC le loro partite in "
    "casa restano senza luogo: Varese, Forl\xEC, Lecco\n";

// The list without the lines that hold `what`.
inline std::string without(const std::string& list, const std::string& what) {
  std::string kept;
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find("\r\n", at) + 2;
    const std::string line = list.substr(at, end - at);
    if (line.find(what) == std::string::npos) kept += line;
    at = end;
  }
  return kept;
}

// What standard output tells of one team's page and calendar.
struct TeamTold {
  const char* slug;
  int rows;
  int changed;  // the calendar's events changed
};

// What standard output tells of a publication, line by line in its order.
struct Told {
  std::vector<TeamTold> teams;
  int rounds, league_rows, league_changed, notices, teams_listed, files;
  std::vector<const char*> removed = {};  // the stale files removed, as told after the others
};

inline std::string counted(int n, const char* one, const char* many) {
  return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

inline std::string told(const Told& t) {
  std::string out;
  const auto changes = [](int n) {
    return n == 0 ? "" : ", " + counted(n, "evento cambiato", "eventi cambiati");
  };
  for (const TeamTold& team : t.teams) {
    const std::string rows = counted(team.rows, "riga", "righe");
    out += "sito/" + std::string(team.slug) + ".html: " + rows + "\n";
    out += "sito/" + std::string(team.slug) + ".ics: " + rows + changes(team.changed) + "\n";
  }
  out += "sito/giornate.html: " + counted(t.rounds, "giornata", "giornate") + "\n";
  out += "sito/classifica.html: " + counted(t.teams_listed, "squadra", "squadre") + "\n";
  out += "sito/campionato.ics: " + counted(t.league_rows, "riga", "righe") +
         changes(t.league_changed) + "\n";
  if (t.notices > 0)
    out += "sito/variazioni.html: " + counted(t.notices, "variazione", "variazioni") + "\n";
  out += "sito/index.html: " + counted(t.teams_listed, "squadra", "squadre") + "\n";
  out += "sito/pubblicazione.txt: " + std::to_string(t.files) + " file registrati\n";
  for (const char* name : t.removed) out += "sito/" + std::string(name) + ": tolto\n";
  return out;
}

// A publication of the season: what the office changes in the folder first, its day, its
// arguments, and what the program must give.
struct Step {
  const char* name;
  std::string_view epoch;  // SOURCE_DATE_EPOCH, 08:00 UTC of the day
  std::function<void(Files&)> change;
  Args args;
  std::string err;
  Told out;
};

inline void list_is(Files& f, const std::string& list) {
  f["originale.txt"] = list;
}

inline std::vector<Step> steps() {
  const std::string first = season_list(kTeams);
  // Round 4's Cantù - Como from Saturday 18:30 to Sunday 20:30.
  const auto moved = [](const std::string& list) {
    return replaced(list, "4 Sab 26/09 18:30 Cant\xF9 - Como", "4 Dom 27/09 20:30 Cant\xF9 - Como");
  };
  // Round 2's Lecco - Varese played at Varese.
  const auto swapped = [](const std::string& list) {
    return replaced(list, "2 Sab 12/09 18:30 Lecco - Varese", "2 Sab 12/09 18:30 Varese - Lecco");
  };
  const std::string autumn = swapped(moved(first));
  const std::string renamed = replaced(autumn, "Forl\xEC", "Forl\xEC FC");
  const std::string departed = without(renamed, "Lecco");
  const std::string removed = without(departed, "9 Sab 31/10 18:30 Como - Cant\xF9");
  const std::string taken = "calendario: come nella pubblicazione precedente: ";
  const std::string differ = "calendario: diversamente dalla pubblicazione precedente: ";
  const std::vector<TeamTold> five = {
      {"cantu", 10, 0}, {"como", 10, 0}, {"forli", 10, 0}, {"lecco", 10, 0}, {"varese", 10, 0}};
  return {
      {"First",
       "1785744000",  // 2026-08-03
       [=](Files& f) {
         list_is(f, first);
         f["campi.txt"] = kGrounds;
       },
       kFirstArgs,
       kNoGround,
       {five, 10, 30, 0, 0, 5, 14}},
      {"Moved",  // the rest of round 4 covers its days, moved too
       "1785830400",
       [=](Files& f) { list_is(f, moved(first)); },
       kFirstArgs,
       kNoGround,
       {{{"cantu", 10, 1}, {"como", 10, 1}, {"forli", 10, 0}, {"lecco", 10, 1}, {"varese", 10, 0}},
        10,
        30,
        2,
        1,
        5,
        15}},
      {"Swapped",
       "1785916800",
       [=](Files& f) { list_is(f, autumn); },
       kFirstArgs,
       kNoGround,
       {{{"cantu", 10, 0}, {"como", 10, 0}, {"forli", 10, 0}, {"lecco", 10, 1}, {"varese", 10, 1}},
        10,
        30,
        1,
        2,
        5,
        15}},
      {"TheSameAgain",
       "1786003200",
       [](Files&) {},
       kFirstArgs,
       kNoGround,
       {five, 10, 30, 0, 2, 5, 15}},
      {"SettingsLeftOut",
       "1786089600",
       [](Files&) {},
       kSite,
       taken +
           "--campionato \"Serie C\" --indirizzo https://lega.example.org/c/ --campi "
           "campi.txt\n" +
           kNoGround,
       {five, 10, 30, 0, 2, 5, 15}},
      {"AddressReplaced",
       "1786348800",
       [](Files&) {},
       {"--sito", "sito", "--indirizzo", "https://lega.example.org/serie-c"},
       taken + "--campionato \"Serie C\" --campi campi.txt\n" + differ +
           "--indirizzo https://lega.example.org/serie-c/ (era https://lega.example.org/c/)\n" +
           kNoGround,
       {five, 10, 30, 0, 2, 5, 15}},
      {"SettingsDropped",  // every home game of Como and Cantù without its ground
       "1786435200",
       [](Files&) {},
       {"--sito", "sito", "--senza-campi", "--senza-indirizzo"},
       taken + "--campionato \"Serie C\"\n" + differ +
           "--senza-indirizzo (era https://lega.example.org/serie-c/), --senza-campi (era "
           "campi.txt)\n",
       {{{"cantu", 10, 5}, {"como", 10, 5}, {"forli", 10, 2}, {"lecco", 10, 2}, {"varese", 10, 2}},
        10,
        30,
        8,
        10,
        5,
        15}},
      {"Renamed",  // Forlì's opponents' events retitled; forli.ics follows Forlì FC
       "1786521600",
       [=](Files& f) { list_is(f, renamed); },
       kSite,
       taken + "--campionato \"Serie C\"\n",
       {{{"cantu", 10, 2},
         {"como", 10, 2},
         {"forli-fc", 10, 10},
         {"lecco", 10, 2},
         {"varese", 10, 2},
         {"forli", 10, 10}},
        10,
        30,
        10,
        11,
        5,
        17}},
      {"Departed",  // Lecco's eight games and two rests cancelled
       "1786608000",
       [=](Files& f) { list_is(f, departed); },
       kSite,
       taken + "--campionato \"Serie C\"\n",
       {{{"cantu", 8, 4},
         {"como", 8, 4},
         {"forli-fc", 8, 4},
         {"varese", 8, 4},
         {"lecco", 0, 10},
         {"forli", 8, 4}},
        10,
        20,
        18,
        18,
        4,
        17}},
      {"GameRemoved",
       "1786694400",
       [=](Files& f) { list_is(f, removed); },
       kSite,
       taken + "--campionato \"Serie C\"\n",
       {{{"cantu", 7, 1},
         {"como", 7, 1},
         {"forli-fc", 8, 0},
         {"varese", 8, 0},
         {"lecco", 0, 0},
         {"forli", 8, 0}},
        10,
        19,
        1,
        19,
        4,
        17}},
      {"LeagueRenamed",  // every event retitled, no UID changed
       "1786953600",
       [](Files&) {},
       {"--sito", "sito", "--campionato", "Serie C Girone A"},
       differ + "--campionato \"Serie C Girone A\" (era \"Serie C\")\n",
       {{{"cantu", 7, 7},
         {"como", 7, 7},
         {"forli-fc", 8, 8},
         {"varese", 8, 8},
         {"lecco", 0, 0},
         {"forli", 8, 8}},
        10,
        19,
        19,
        19,
        4,
        17}},
      {"LeagueRenamedAgain",
       "1787040000",
       [](Files&) {},
       kSite,
       taken + "--campionato \"Serie C Girone A\"\n",
       {{{"cantu", 7, 0},
         {"como", 7, 0},
         {"forli-fc", 8, 0},
         {"varese", 8, 0},
         {"lecco", 0, 0},
         {"forli", 8, 0}},
        10,
        19,
        0,
        19,
        4,
        17}},
      {"SpringPhase",  // 16/01 to 21/02/2027 is still 2026/27; the autumn's games all played
       "1797235200",   // 2026-12-14
       [](Files& f) {
         list_is(f, season_list(kStaying, {2027, 1, 16}));
       },
       kSite,
       taken + "--campionato \"Serie C Girone A\"\n",
       {{{"cantu", 6, 7},
         {"como", 6, 7},
         {"forli-fc", 6, 8},
         {"varese", 6, 8},
         {"lecco", 0, 0},
         {"forli", 6, 8}},
        6,
        12,
        13,
        12,
        4,
        17}},
      {"NewSeason",   // the departed team's files and the follower's gone as stale
       "1817193600",  // 2027-08-02
       [](Files& f) {
         list_is(f, season_list(kStaying, {2027, 9, 4}));
       },
       kSite,
       taken + "--campionato \"Serie C Girone A\"\ncalendario: nuova stagione 2027/28\n",
       {{{"cantu", 6, 0}, {"como", 6, 0}, {"forli-fc", 6, 0}, {"varese", 6, 0}},
        6,
        12,
        0,
        0,
        4,
        12,
        {"lecco.html", "lecco.ics", "forli.html", "forli.ics", "variazioni.html"}}},
  };
}

// The site published at `epoch` from the folder `before`: every file there afterwards.
inline Outcome publish_at(std::string_view epoch, const Files& before, const Args& args) {
  Wiring wiring;
  wiring.limits = "export LC_ALL=C;";
  wiring.args = args;
  Outcome r = run_dated(epoch, before, wiring);
  // Windows joins the folder and a file's name with its own separator.
  if (emulated())
    for (std::string* text : {&r.out, &r.err}) *text = replaced(*text, "sito\\", "sito/");
  return r;
}

// Every step published in turn into one folder, `after` told each step with the folder before
// and after it and what the run gave.
inline void replay(
    const std::function<void(const Step&, const Files& before, const Outcome&)>& after) {
  Files folder;
  for (const Step& step : steps()) {
    Files before = folder;
    step.change(before);
    const Outcome r = publish_at(step.epoch, before, step.args);
    after(step, before, r);
    folder = r.files;
    folder.erase("sito");
  }
}

}  // namespace season
