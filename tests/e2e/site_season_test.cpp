// A season of publications into one folder, as a league office makes them (season_steps.hpp):
// after each step, standard output, standard error and status exact, and the pages, the record
// and the calendars checked for what that step changed and for what it must keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "e2e.hpp"
#include "season_steps.hpp"

namespace {

using season::Step;

// Each event of a calendar, by its UID: the lines of its block.
std::map<std::string, std::string> events(const std::string& ics) {
  std::map<std::string, std::string> found;
  for (size_t at = ics.find("BEGIN:VEVENT\r\n"); at != std::string::npos;
       at = ics.find("BEGIN:VEVENT\r\n", at + 1)) {
    const std::string block = ics.substr(at, ics.find("END:VEVENT", at) - at);
    const size_t uid = block.find("\r\nUID:") + 6;
    found[block.substr(uid, block.find('\r', uid) - uid)] = block;
  }
  return found;
}

// A property's value in an event's block.
std::string value(const std::string& block, const std::string& name) {
  const size_t at = block.find("\r\n" + name + ":");
  if (at == std::string::npos) return "<none>";
  const size_t begin = at + name.size() + 3;
  return block.substr(begin, block.find('\r', begin) - begin);
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<std::string> calendars(const Files& f) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : f)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ics") == 0) names.push_back(name);
  return names;
}

// Every calendar of the earlier step the same bytes now.
void same_calendars(const Files& before, const Files& now) {
  for (const std::string& name : calendars(before))
    EXPECT_EQ(now.at(name), before.at(name)) << name;
}

std::string rows_of(const std::string& page) {
  const size_t begin = page.find("<tbody>\r\n") + 9;
  return page.substr(begin, page.find("</tbody>") - begin);
}

// The lines of a team page or giornate.html that hold a game of both names, with their notes.
std::string row_with(const std::string& page, const std::string& home, const std::string& away) {
  for (size_t at = page.find("<tr"); at != std::string::npos; at = page.find("<tr", at + 1)) {
    const std::string row = page.substr(at, page.find("</tr>", at) - at);
    if (has(row, home) && has(row, away)) return row;
  }
  return "<none>";
}

using Check = void (*)(const Files& before, const Files& now);

const std::map<std::string, Check> kChecks = {
    {"First",
     [](const Files&, const Files& now) {
       const std::string& record = now.at("sito/pubblicazione.txt");
       for (const char* line :
            {"\r\ncampionato\tSerie C\r\ncodici\tSerie C\r\nindirizzo\thttps://lega.example.org/c/"
             "\r\ncampi\tcampi.txt\r\nstagione\t2026\ttrovata dai giorni della settimana\r\n"
             "pubblicazione\t2026-08-03\r\n",
             "\r\nsquadra\tforli\t", "\tForl\xC3\xAC\tForl\xC3\xAC\r\n", "\r\nfile\t"})
         EXPECT_TRUE(has(record, line)) << line << record;
       EXPECT_FALSE(has(record, "variazione\t"));
       EXPECT_EQ(now.count("sito/variazioni.html"), 0u);
       for (const auto& [uid, block] : events(now.at("sito/cantu.ics")))
         EXPECT_EQ(value(block, "SEQUENCE"), "0") << uid;
     }},
    {"Moved",
     [](const Files& before, const Files& now) {
       const auto was = events(before.at("sito/cantu.ics"));
       const auto is = events(now.at("sito/cantu.ics"));
       const std::string uid = "2026-27-serie-c-g4-cantu-como-";
       const auto game = is.lower_bound(uid);
       ASSERT_TRUE(game != is.end() && game->first.rfind(uid, 0) == 0);
       EXPECT_TRUE(was.count(game->first));  // the UID kept
       EXPECT_EQ(value(game->second, "DTSTART;TZID=Europe/Rome"), "20260927T203000");
       EXPECT_EQ(value(game->second, "SEQUENCE"), "1");
       // The same event in both teams' calendars, each leading to its own team's page.
       const std::string como = events(now.at("sito/como.ics")).at(game->first);
       EXPECT_EQ(value(game->second, "URL"), "https://lega.example.org/c/cantu.html");
       EXPECT_EQ(value(como, "URL"), "https://lega.example.org/c/como.html");
       EXPECT_EQ(replaced(como, "/c/como.html", "/c/cantu.html"), game->second);
       const std::string mark = "<span class=\"nota\">spostata: era sab 26/09/2026 18:30</span>";
       for (const char* page : {"sito/cantu.html", "sito/como.html", "sito/giornate.html"})
         EXPECT_TRUE(has(row_with(now.at(page), "Cant", "Como"), mark)) << page;
       EXPECT_EQ(rows_of(now.at("sito/variazioni.html")),
                 "<tr><td>mar 04/08/2026</td><td>4</td><td class=\"partita\">Cant\xC3\xB9 - Como"
                 "</td><td>spostata</td><td>sab 26/09/2026 18:30</td><td>dom 27/09/2026 20:30"
                 "</td></tr>\r\n");
     }},
    {"Swapped",
     [](const Files& before, const Files& now) {
       const auto is = events(now.at("sito/varese.ics"));
       const std::string uid = "2026-27-serie-c-g2-lecco-varese-";
       const auto game = is.lower_bound(uid);
       ASSERT_TRUE(game != is.end() && game->first.rfind(uid, 0) == 0);
       EXPECT_TRUE(events(before.at("sito/varese.ics")).count(game->first));
       EXPECT_EQ(value(game->second, "SUMMARY"), "Varese - Lecco");
       EXPECT_EQ(value(game->second, "SEQUENCE"), "1");
       for (const char* page : {"sito/lecco.html", "sito/varese.html", "sito/giornate.html"})
         EXPECT_TRUE(has(row_with(now.at(page), "Varese", "Lecco"), "campo invertito")) << page;
       // The move stays listed under the swap, newest first.
       const std::string rows = rows_of(now.at("sito/variazioni.html"));
       EXPECT_LT(rows.find("campo invertito: era Lecco - Varese"), rows.find("spostata"));
     }},
    {"TheSameAgain",
     [](const Files& before, const Files& now) {
       same_calendars(before, now);
       EXPECT_EQ(rows_of(now.at("sito/variazioni.html")),
                 rows_of(before.at("sito/variazioni.html")));
       for (const char* page : {"sito/cantu.html", "sito/giornate.html", "sito/lecco.html"})
         EXPECT_TRUE(has(now.at(page), "<span class=\"nota\">")) << page;
     }},
    {"SettingsLeftOut",
     [](const Files& before, const Files& now) {
       same_calendars(before, now);
       for (const char* page : {"sito/index.html", "sito/cantu.html"})
         EXPECT_EQ(replaced(now.at(page), "ven 07/08/2026", "gio 06/08/2026"), before.at(page))
             << page;
     }},
    {"AddressReplaced",
     [](const Files& before, const Files& now) {
       EXPECT_TRUE(has(now.at("sito/pubblicazione.txt"),
                       "\r\nindirizzo\thttps://lega.example.org/serie-c/\r\ncampi\tcampi.txt\r\n"));
       // Each event leads to the page at its new address; no game changed, so no SEQUENCE,
       // DTSTAMP or LAST-MODIFIED either.
       for (const std::string& name : calendars(before))
         EXPECT_EQ(now.at(name), replaced(before.at(name), "URL:https://lega.example.org/c/",
                                          "URL:https://lega.example.org/serie-c/"))
             << name;
     }},
    {"SettingsDropped",
     [](const Files&, const Files& now) {
       EXPECT_TRUE(has(now.at("sito/pubblicazione.txt"), "\r\nindirizzo\t\r\ncampi\t\r\n"));
       // Without an address no event leads to a page, and no feed asks to be polled.
       for (const std::string& name : calendars(now)) {
         EXPECT_FALSE(has(now.at(name), "LOCATION:")) << name;
         EXPECT_FALSE(has(now.at(name), "\r\nURL:")) << name;
         EXPECT_FALSE(has(now.at(name), "REFRESH-INTERVAL")) << name;
         EXPECT_FALSE(has(now.at(name), "X-PUBLISHED-TTL")) << name;
       }
       EXPECT_FALSE(has(now.at("sito/index.html"), "lega.example.org"));
       EXPECT_TRUE(has(row_with(now.at("sito/como.html"), "Como", "Varese"),
                       "<span class=\"nota\">luogo cambiato</span>"));
       EXPECT_TRUE(has(rows_of(now.at("sito/variazioni.html")),
                       "luogo cambiato: era PalaSpecchi; ora non indicato"));
     }},
    {"Renamed",
     [](const Files& before, const Files& now) {
       const auto was = events(before.at("sito/forli.ics"));
       const auto old_slug = events(now.at("sito/forli.ics"));
       const auto new_slug = events(now.at("sito/forli-fc.ics"));
       EXPECT_EQ(old_slug, new_slug);
       ASSERT_EQ(new_slug.size(), was.size());
       for (auto a = was.begin(), b = new_slug.begin(); a != was.end(); ++a, ++b) {
         EXPECT_EQ(b->first, a->first);  // every UID kept
         EXPECT_TRUE(has(b->second, "Forl\xC3\xAC FC")) << b->second;
         EXPECT_EQ(value(b->second, "STATUS"), "CONFIRMED");
       }
       const std::string& changes = now.at("sito/variazioni.html");
       EXPECT_TRUE(has(changes, "Forl\xC3\xAC si chiama ora Forl\xC3\xAC FC"));
       EXPECT_EQ(rows_of(changes), rows_of(before.at("sito/variazioni.html")));  // none added
       EXPECT_TRUE(has(now.at("sito/pubblicazione.txt"), "\r\nsegue\tforli\t"));
       EXPECT_TRUE(has(now.at("sito/index.html"), "href=\"forli-fc.html\""));
       EXPECT_FALSE(has(now.at("sito/index.html"), "href=\"forli.html\""));
     }},
    {"Departed",
     [](const Files& before, const Files& now) {
       const auto was = events(before.at("sito/lecco.ics"));
       const auto is = events(now.at("sito/lecco.ics"));
       ASSERT_EQ(is.size(), was.size());
       for (const auto& [uid, block] : is) {
         EXPECT_TRUE(was.count(uid)) << uid;
         EXPECT_EQ(value(block, "STATUS"), "CANCELLED") << uid;
       }
       EXPECT_TRUE(
           has(now.at("sito/lecco.html"),
               "Lecco non \xC3\xA8 pi\xC3\xB9 nell'elenco delle partite di Serie C 2026/27"));
       EXPECT_TRUE(has(now.at("sito/pubblicazione.txt"), "\r\nuscita\tlecco\t"));
       EXPECT_TRUE(has(row_with(now.at("sito/cantu.html"), "Cant", "Lecco"), "tolta"));
     }},
    {"GameRemoved",
     [](const Files&, const Files& now) {
       for (const char* page : {"sito/como.html", "sito/cantu.html", "sito/giornate.html"}) {
         const std::string row =
             row_with(now.at(page), "31/10/2026", "<span class=\"nota\">tolta</span>");
         EXPECT_TRUE(has(row, "Cant\xC3\xB9")) << page << row;
       }
       for (const auto& [uid, block] : events(now.at("sito/como.ics")))
         if (uid.rfind("2026-27-serie-c-g9-", 0) == 0) {
           EXPECT_EQ(value(block, "STATUS"), "CANCELLED") << uid;
         }
     }},
    {"LeagueRenamed",
     [](const Files& before, const Files& now) {
       for (const std::string& name : calendars(now)) {
         const auto was = events(before.at(name));
         const auto is = events(now.at(name));
         ASSERT_EQ(is.size(), was.size()) << name;
         for (auto a = was.begin(), b = is.begin(); a != was.end(); ++a, ++b) {
           EXPECT_EQ(b->first, a->first) << name;
           // A cancelled event is told no more.
           const int raised = value(a->second, "STATUS") == "CANCELLED" ? 0 : 1;
           EXPECT_EQ(std::stoi(value(b->second, "SEQUENCE")),
                     std::stoi(value(a->second, "SEQUENCE")) + raised)
               << name << b->first;
         }
       }
       const std::string& record = now.at("sito/pubblicazione.txt");
       EXPECT_TRUE(has(record, "\r\ncampionato\tSerie C Girone A\r\ncodici\tSerie C\r\n"));
       EXPECT_TRUE(has(now.at("sito/index.html"), "<h1>Serie C Girone A 2026/27</h1>"));
     }},
    {"LeagueRenamedAgain",
     [](const Files& before, const Files& now) { same_calendars(before, now); }},
    {"SpringPhase",
     [](const Files&, const Files& now) {
       EXPECT_TRUE(has(now.at("sito/index.html"), "<h1>Serie C Girone A 2026/27</h1>"));
       EXPECT_TRUE(has(now.at("sito/pubblicazione.txt"),
                       "\r\nstagione\t2026\ttrovata dai giorni della settimana\r\n"));
       const auto league = events(now.at("sito/campionato.ics"));
       for (const auto& [uid, block] : league) EXPECT_EQ(uid.rfind("2026-27-serie-c-", 0), 0u);
       const std::string uid = "2026-27-serie-c-g1-cantu-varese-";
       const auto game = league.lower_bound(uid);
       ASSERT_TRUE(game != league.end() && game->first.rfind(uid, 0) == 0);
       EXPECT_EQ(value(game->second, "DTSTART;TZID=Europe/Rome"), "20270116T183000");
       // The autumn's notices gone with its games; the new phase's games told as added.
       const std::string rows = rows_of(now.at("sito/variazioni.html"));
       EXPECT_FALSE(has(rows, "tolta") || has(rows, "luogo cambiato")) << rows;
       EXPECT_TRUE(has(rows, "<td>aggiunta</td><td></td><td>sab 16/01/2027 18:30</td>")) << rows;
     }},
    {"NewSeason",
     [](const Files&, const Files& now) {
       for (const std::string& name : calendars(now))
         for (const auto& [uid, block] : events(now.at(name))) {
           EXPECT_EQ(uid.rfind("2027-28-serie-c-", 0), 0u) << name << uid;
           EXPECT_EQ(value(block, "SEQUENCE"), "0") << name << uid;
         }
       const std::string& record = now.at("sito/pubblicazione.txt");
       EXPECT_TRUE(has(record, "\r\nstagione\t2027\t"));
       EXPECT_TRUE(has(record, "\r\ncodici\tSerie C\r\n"));  // the UIDs league part kept
       EXPECT_FALSE(has(record, "variazione\t") || has(record, "uscita\t") ||
                    has(record, "segue\t"));
       EXPECT_FALSE(has(now.at("sito/index.html"), "variazioni.html"));
     }},
};

TEST(SiteSeason, EachPublicationTellsChangesAndKeepsWhatSubscribersFollow) {
  size_t checked = 0;
  Files earlier;
  season::replay([&](const Step& step, const Files& before, const Outcome& r) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, step.err);
    EXPECT_EQ(r.out, season::told(step.out));
    // Only the stale files gone: every other file of the folder before is still there.
    for (const auto& file : before) {
      // Named apart from the pair: C++17 lets no lambda capture a structured binding.
      const std::string& name = file.first;
      const bool removed =
          std::any_of(step.out.removed.begin(), step.out.removed.end(),
                      [&name](const char* gone) { return name == "sito/" + std::string(gone); });
      EXPECT_EQ(r.files.count(name), removed ? 0u : 1u) << name;
    }
    const auto check = kChecks.find(step.name);
    ASSERT_NE(check, kChecks.end());
    check->second(before, r.files);
    ++checked;
  });
  EXPECT_EQ(checked, kChecks.size());
}

}  // namespace

namespace {

// A file beside the site that is not the publication's, or no longer as it wrote it.
struct Foreign {
  const char* name;
  const char* file;                  // its name in the folder
  std::function<void(Files&)> make;  // put in the folder after the first publication
  std::string next;                  // the list of the second publication
  std::string note;                  // what stderr says of it, "" for nothing
};

std::vector<Foreign> foreigns() {
  const std::string next = season_list(season::kStaying, {2027, 9, 4});

  return {
      {"AnEditedCopyOfAPageWithTheMark", "sito/cantu-note-segreteria.html",
       [](Files& f) {
         f["sito/cantu-note-segreteria.html"] = f["sito/cantu.html"] + "<p>Note</p>";
       },
       next, ""},
      {"ACalendarOfTheFormatI", "sito/calendario.ics",
       [](Files& f) { f["sito/calendario.ics"] = f["sito/cantu.ics"]; }, next, ""},
      {"APageNamingTheMarkInAComment", "sito/vecchia.html",
       [](Files& f) {
         f["sito/vecchia.html"] =
             "<!DOCTYPE html>\n<!-- <meta name=\"generator\" content=\"calendario 1.0\"> -->\n";
       },
       next, ""},
      {"AListedFileEditedSince", "sito/lecco.html",
       [](Files& f) { f["sito/lecco.html"] += "<p>Aggiornato dalla segreteria</p>"; }, next,
       "sito/lecco.html"},
      {"AFolderWithNoRecord", "sito/lecco.ics", [](Files& f) { f.erase("sito/pubblicazione.txt"); },
       season_list(season::kStaying), ""},
  };
}

class SiteForeign : public testing::TestWithParam<Foreign> {};

INSTANTIATE_TEST_SUITE_P(Kept, SiteForeign, testing::ValuesIn(foreigns()),
                         [](const auto& c) { return std::string(c.param.name); });

// The second publication leaves the file as it was, whatever it holds.
TEST_P(SiteForeign, KeepsIt) {
  const Foreign& c = GetParam();
  Files folder = {{"originale.txt", season_list(season::kTeams)}};
  folder = season::publish_at("1785744000", folder, season::kSite).files;
  c.make(folder);
  const std::string kept = folder.at(c.file);
  folder["originale.txt"] = c.next;
  folder.erase("sito");
  const Outcome r = season::publish_at("1817193600", folder, season::kSite);
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.files.count(c.file), 1u) << r.out;
  EXPECT_EQ(r.files.at(c.file), kept);
  EXPECT_FALSE(has(r.out, std::string(c.file) + ": tolto")) << r.out;
  if (c.note.empty()) {
    EXPECT_FALSE(has(r.err, c.file)) << r.err;
  } else {
    size_t lines = 0;
    for (size_t at = r.err.find(c.note); at != std::string::npos; at = r.err.find(c.note, at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << r.err;
  }
}

}  // namespace

namespace {

// A team renamed in one season and listed again by its old name in the next: at the new season
// the old name's slug, which followed the renamed team, is free again and the team takes it back,
// so a phone subscribed to forli.ics follows Forlì again rather than losing its feed.
TEST(SiteSeason, ANewSeasonGivesAnOldNameItsSlugBack) {
  std::vector<std::string> renamed = season::kTeams;
  std::replace(renamed.begin(), renamed.end(), std::string("Forl\xEC"), std::string("Forl\xEC FC"));
  Files folder = {{"originale.txt", season_list(season::kTeams)}};
  folder = season::publish_at("1785744000", folder, season::kSite).files;
  folder["originale.txt"] = season_list(renamed);
  folder = season::publish_at("1785830400", folder, season::kSite).files;
  ASSERT_EQ(folder.count("sito/forli-fc.ics"), 1u);
  folder["originale.txt"] = season_list(season::kTeams, {2027, 9, 4});
  const Outcome r = season::publish_at("1817193600", folder, season::kSite);  // 2027-08-03
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(has(r.err, "nuova stagione 2027/28")) << r.err;
  EXPECT_TRUE(has(r.out, "sito/forli.ics: ")) << r.out;
  EXPECT_FALSE(has(r.out, "forli-2")) << r.out;
  EXPECT_TRUE(has(r.out, "sito/forli-fc.ics: tolto")) << r.out;
  EXPECT_TRUE(has(r.files.at("sito/forli.html"), "<h1>Forl\xC3\xAC \xC2\xB7 "))
      << "Forl\xEC's page";
}

}  // namespace

namespace {

// A result added, corrected and left a week: the game's events titled with it and raised once
// each time, their UID kept; variazioni.html and the game's rows tell the corrected one for the
// week from its publication, the record keeping it meanwhile, and then it goes.
TEST(SiteSeason, ACorrectedResultIsToldForAWeek) {
  const std::string plain = season_list(season::kTeams);
  const std::string game = "1 Dom 06/09 15:00 Como - Varese";
  ASSERT_TRUE(has(plain, game + "\r\n"));
  const auto scored = [&](const std::string& result) {
    return replaced(plain, game, game + " " + result);
  };
  const std::vector<season::TeamTold> unchanged = {
      {"cantu", 10, 0}, {"como", 10, 0}, {"forli", 10, 0}, {"lecco", 10, 0}, {"varese", 10, 0}};
  const std::vector<season::TeamTold> raised = {
      {"cantu", 10, 0}, {"como", 10, 1}, {"forli", 10, 0}, {"lecco", 10, 0}, {"varese", 10, 1}};
  constexpr const char* kMark = " <span class=\"nota\">risultato corretto: era 2-1</span>";
  struct Publication {
    const char* epoch;  // 08:00 UTC of the day
    std::string list;
    season::Told told;
    const char* summary;
    const char* sequence;
    bool noticed;
  };
  const Publication publications[] = {
      {"1788768000", plain, {unchanged, 10, 30, 0, 0, 5, 14}, "Como - Varese", "0", false},
      {"1788854400",  // 2026-09-08: a result added is no notice
       scored("2-1"),
       {raised, 10, 30, 1, 0, 5, 14},
       "Como - Varese 2-1",
       "1",
       false},
      {"1788940800",  // 2026-09-09
       scored("1-1"),
       {raised, 10, 30, 1, 1, 5, 15},
       "Como - Varese 1-1",
       "2",
       true},
      {"1789459200",  // 2026-09-15: the week's last day
       scored("1-1"),
       {unchanged, 10, 30, 0, 1, 5, 15},
       "Como - Varese 1-1",
       "2",
       true},
      {"1789545600",  // 2026-09-16
       scored("1-1"),
       {unchanged, 10, 30, 0, 0, 5, 14, {"variazioni.html"}},
       "Como - Varese 1-1",
       "2",
       false},
  };
  const std::string uid = "2026-27-g1-como-varese-af26c0b3@calendario";
  Files folder;
  for (const Publication& p : publications) {
    folder["originale.txt"] = p.list;
    const Outcome r = season::publish_at(p.epoch, folder, season::kSite);
    EXPECT_EQ(r.status, 0) << p.epoch;
    EXPECT_EQ(r.err, "") << p.epoch;
    EXPECT_EQ(r.out, season::told(p.told)) << p.epoch;
    for (const char* calendar : {"sito/campionato.ics", "sito/como.ics", "sito/varese.ics"}) {
      const std::map<std::string, std::string> found = events(r.files.at(calendar));
      ASSERT_EQ(found.count(uid), 1u) << calendar << ' ' << p.epoch;
      EXPECT_EQ(value(found.at(uid), "SUMMARY"), p.summary) << calendar << ' ' << p.epoch;
      EXPECT_EQ(value(found.at(uid), "SEQUENCE"), p.sequence) << calendar << ' ' << p.epoch;
    }
    const std::string mark = p.noticed ? kMark : "";
    // Played: the day is gone; its result, when there is one, after the names, and on Como's
    // page how it went for Como.
    const std::string result = std::string(p.summary).substr(std::string("Como - Varese").size());
    const std::string shown =
        result.empty() ? "" : " <span class=\"risultato\">" + result.substr(1) + "</span>";
    const std::string outcome =
        result.empty()     ? ""
        : result == " 2-1" ? " <span class=\"esito\"><span aria-hidden=\"true\">V</span><span "
                             "class=\"lettore\">vinta</span></span>"
                           : " <span class=\"esito\"><span aria-hidden=\"true\">N</span><span "
                             "class=\"lettore\">pareggiata</span></span>";
    EXPECT_EQ(row_with(r.files.at("sito/giornate.html"), "Como", "Varese"),
              "<tr class=\"giocata\"><td>dom 06/09/2026</td><td>15:00</td><td "
              "class=\"partita\"><a href=\"como.html\">Como</a> - <a "
              "href=\"varese.html\">Varese</a>" +
                  shown + mark + "</td>")
        << p.epoch;
    EXPECT_EQ(row_with(r.files.at("sito/como.html"), "Como", "Varese"),
              "<tr class=\"giocata\"><td class=\"giornata\">1</td><td>dom "
              "06/09/2026</td><td>15:00</td><td "
              "class=\"partita\"><strong>Como</strong> - Varese" +
                  shown + outcome + mark + "</td><td>casa</td>")
        << p.epoch;
    const std::string& record = r.files.at("sito/pubblicazione.txt");
    EXPECT_EQ(has(record, "\r\nvariazione\t2026-09-09\t" + uid +
                              "\trisultato\t1\tComo\tVarese\t2026-09-06 15:00:00\t2026-09-06 "
                              "15:00:00\t\t\t2-1\t1-1\r\n"),
              p.noticed)
        << record;
    ASSERT_EQ(r.files.count("sito/variazioni.html"), p.noticed ? 1u : 0u) << p.epoch;
    if (p.noticed) {
      EXPECT_EQ(rows_of(r.files.at("sito/variazioni.html")),
                "<tr><td>mer 09/09/2026</td><td>1</td><td class=\"partita\">Como - Varese</td>"
                "<td>risultato corretto: era 2-1</td><td>dom 06/09/2026 15:00</td>"
                "<td>dom 06/09/2026 15:00</td></tr>\r\n");
    }
    folder = r.files;
    folder.erase("sito");
  }
}

}  // namespace

namespace {

// How many times part is in text.
size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A season's publications, each page dated by the last one that changed it: a page nothing
// changed keeps its bytes, day and all; one edited by hand since, even in its day alone, is no
// longer the program's to keep, and is made as new.
TEST(SiteSeason, APageKeepsTheDayOfThePublicationThatLastChangedIt) {
  const std::string first = season_list(season::kTeams);
  const std::string como_moved =
      replaced(first, "1 Dom 06/09 15:00 Como - Varese", "1 Dom 06/09 20:30 Como - Varese");
  const std::string lecco_moved =
      replaced(como_moved, "2 Sab 12/09 18:30 Lecco - Varese", "2 Sab 12/09 20:45 Lecco - Varese");
  ASSERT_NE(como_moved, first);
  ASSERT_NE(lecco_moved, como_moved);
  const std::vector<std::string> pages = {"cantu",    "como",       "forli", "lecco",     "varese",
                                          "giornate", "classifica", "index", "variazioni"};
  struct Publication {
    const char* epoch;  // 08:00 UTC of the day
    const char* day;    // as the pages write it
    const std::string& list;
    const char* edited;             // a page edited by hand before it, if any
    std::vector<std::string> kept;  // the pages that keep their bytes
  };
  const Publication publications[] = {
      {"1785744000", "lun 03/08/2026", first, nullptr, {}},
      // The first notice: every page now links the changes.
      {"1785916800", "mer 05/08/2026", como_moved, nullptr, {}},
      {"1786089600",
       "ven 07/08/2026",
       lecco_moved,
       nullptr,
       {"cantu", "como", "forli", "classifica", "index"}},
      {"1786262400",
       "dom 09/08/2026",
       lecco_moved,
       "forli",
       {"cantu", "como", "lecco", "varese", "giornate", "classifica", "index", "variazioni"}},
  };
  const season::Args args = {"--sito",  "sito",        "--campionato",
                             "Serie C", "--indirizzo", "https://lega.example.org/c"};
  Files folder;
  for (const Publication& p : publications) {
    SCOPED_TRACE(p.day);
    folder["originale.txt"] = p.list;
    if (p.edited != nullptr) {  // only its day: its bytes are no longer the ones recorded
      std::string& page = folder["sito/" + std::string(p.edited) + ".html"];
      ASSERT_TRUE(has(page, "Pubblicato il mer 05/08/2026"));
      page = replaced(page, "Pubblicato il mer 05/08/2026", "Pubblicato il gio 06/08/2026");
    }
    const Outcome r = season::publish_at(p.epoch, folder, args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string dated = "Pubblicato il " + std::string(p.day);
    for (const std::string& page : pages) {
      const std::string name = "sito/" + page + ".html";
      const bool changes_yet = &p != publications;  // the first has none to tell
      ASSERT_EQ(r.files.count(name), page != "variazioni" || changes_yet ? 1u : 0u) << name;
      if (r.files.count(name) == 0) continue;
      const std::string& now = r.files.at(name);
      if (std::find(p.kept.begin(), p.kept.end(), page) != p.kept.end()) {
        EXPECT_TRUE(now == folder.at(name)) << name;
        EXPECT_FALSE(has(now, dated)) << name;
      } else {
        // Dated on screen and at the foot of each printed sheet, today's day in both.
        EXPECT_GE(occurrences(now, dated), 2u) << name;
        EXPECT_EQ(occurrences(now, dated), occurrences(now, "Pubblicato il ")) << name;
      }
    }
    folder = r.files;
    folder.erase("sito");
  }
}

}  // namespace
