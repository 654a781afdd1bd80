// What the league's website is made of (every team's page and calendar, the rounds, the index and
// the changes since the publication it replaces) and the pages made of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/notices.hpp"
#include "formats/publication.hpp"
#include "io/text.hpp"
#include "league/grounds.hpp"
#include "league/schedule.hpp"
#include "league/season.hpp"
#include "run/calendar.hpp"
#include "site/html.hpp"
#include "site/record.hpp"
#include "site/standings_page.hpp"

/// A team of the site: its name, its lines in list order, the stem of its files, and what the
/// pages write of it, made once a run as the pages' bytes.
struct SiteTeam {
  std::string_view name;
  std::vector<size_t> lines;
  std::string slug;
  std::string escaped;  ///< the name
  std::string linked;   ///< the name as a link to its page
  std::string ground;   ///< its ground as a link to its map, after a home game; empty when none
  std::string strong;   ///< the name in bold, as its own page shows it
  std::string home_end, away_end;  ///< a row's end after its home game's names, on either
                                   ///< page; empty without a ground
};

/// What every team's page shares, made once a run: the bytes around its name, its slug and its
/// rows.
struct TeamPageText {
  std::string open;       ///< up to the name in the title
  std::string titled;     ///< from the title's name to the page's file name in its sheets' foot
  std::string styled;     ///< from that file name to the heading's name
  std::string headed;     ///< from the heading's name to the next games
  std::string calendar;   ///< from the next games to the slug of the calendar's link
  std::string added;      ///< from that slug to the subscriptions
  std::string linked;     ///< from the subscriptions to the table caption's name
  std::string captioned;  ///< from the caption's name to the first row
  std::string close;      ///< after the rows
};

/// No team of the site.
constexpr uint32_t kNoTeam = UINT32_MAX;

/// What the pages show of a line, made once: a game is in two teams' pages and in its round's.
/// A game's lead is its team row after its <tr> up to the game ("<td class=\"giornata\">5</td>
/// <td>sab 03/10/2026</td><td>15:00</td><td class=\"partita\">"; the list's dd/mm when its year
/// has no such day; a game out of its round's place marked beside its day), the rounds' row
/// starting at its day's cell; a rest's is its whole team row.
struct LineText {
  uint32_t at = 0, cells = 0, end = 0;  ///< the lead in Site::text; `cells` where the day's begins
  uint32_t home = kNoTeam, away = kNoTeam;  ///< places in Site::teams; a rest's team in home
  bool played = false;  ///< a game with its score, or of a day gone by without a result
};

/// What is marked on a game's row: key round, home and away as the list has them now.
using ChangeKey = std::tuple<int, std::string, std::string>;

/// What the pages name a league given no name.
constexpr std::string_view kDefaultLeague = "Campionato";

/// Everything the pages are made of, each part filled by name (make_site).
struct Site {
  Site(const std::vector<std::string_view>& list_lines, const Season& league_season)
      : lines(list_lines), season(league_season), schedule(league_season, list_lines) {}
  const std::vector<std::string_view>& lines;
  const Season& season;
  Schedule schedule;              ///< the games in time, for their order and the next ones
  std::string_view league_given;  ///< Windows-1252, as --campionato gives it: in the UIDs
  std::string league;             ///< Windows-1252, as the pages name it
  std::vector<SiteTeam> teams;    ///< in alphabetical order, accents and case aside
  Date published = {};
  std::string address;              ///< where the site will be, ending in '/'; may be empty
  std::map<int, std::string> days;  ///< by round, the run of days it is played on, as written
  std::vector<Notice> notices;      ///< in force at this publication, newest first
  std::map<ChangeKey, std::vector<const Notice*>> marks;  ///< each game's notices, for its rows
  std::vector<const Notice*> removed;  ///< the games removed and not back, by round, for rows
  IcalCache events;                    ///< each line's event, made once for the site's calendars
  std::vector<LineText> texts;         ///< by line
  std::string text;                    ///< the lines' leads, one after another
  const Grounds* grounds = nullptr;    ///< where each team plays at home, when a file gives it
  TeamPageText team_text;              ///< made by team_page_text, once the notices are known
  /// The teams renamed since the publication replaced: the name before and now, Windows-1252.
  std::vector<std::pair<std::string, std::string>> renames;
  std::vector<std::string> notice_lines;     ///< the notices this publication records, UTF-8
  std::vector<std::string> earlier_notices;  ///< those the publication replaced recorded
  bool utf8 = false;                       ///< the paths as typed are UTF-8, shown in Windows-1252
  Standings table;                         ///< the classifica, its teams by their places in teams
  std::vector<StandingsNote> table_notes;  ///< the penalties' lines under it
  std::vector<std::string_view> names;     ///< each team's name, by its place in teams
  std::vector<std::string> slugs;          ///< each team's slug, by its place in teams
};

/// What the classifica's page and the index's top are made of.
StandingsPage standings_of(const Site& site);

/// The site's own file names, which no team's page may take.
constexpr std::string_view kSiteNames[] = {"index", "giornate", "variazioni", "campionato",
                                           "classifica"};

/// A line's lead, and the rounds' row's part of it.
std::string_view lead(const Site& site, const LineText& text);
std::string_view cells(const Site& site, const LineText& text);

/// The lines of a page in round order, each round's in list order.
std::vector<size_t> by_round(const Season& season, std::vector<size_t> lines);

/// A page's whole address, file its name; empty without the site's.
std::string page_address(const Site& site, std::string_view file);

/// The league's pages this site has, for every page's links.
SiteLinks site_links(const Site& site);

/// A game's row's opening tag: played games set apart, the next one marked.
std::string_view row_open(const LineText& text, bool next);

/// Whose view a game's marks take: its home team's, its away team's or the rounds' page's.
enum class MarkSide : char { home, away, league };

/// Appends a game's result as the list writes it, and on a team's page (side home or away)
/// whether the team won, drew or lost; nothing for a game without one.
void append_result(std::string& out, const Site& site, size_t line, MarkSide side);

/// The pages, as the bytes of their files (UTF-8, CR LF); team is one of site.teams.
std::string index_page(const Site& site);
std::string team_page(const Site& site, const SiteTeam& team);
/// The rounds' page written to `to` a round at a time.
void write_rounds_page(TextWriter& to, const Site& site);

/// Appends a game's marks, newest first, as one note after its names; nothing when none.
void append_marks(std::string& out, const std::vector<const Notice*>& notices, MarkSide side);

/// The marks of a line's game.
const std::vector<const Notice*>* marks_of(const Site& site, size_t line);

/// What the team pages of the site share: made once its notices and renames are known.
TeamPageText team_page_text(const Site& site);
std::string changes_page(const Site& site);

/// A change as the changes' pages name it ("spostata, campo invertito: era Varese - Como"), and a
/// game's day and time before or after it.
std::string change_text(const GameChange& change);
std::string change_when(const DateTime& t);

/// The page of a team no longer in the list, under its slug until the season ends.
std::string departed_page(const Site& site, std::string_view name);
