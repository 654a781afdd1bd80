// The league's website: every team's page and calendar, the rounds, the index and the changes
// since the publication it replaces, written into one folder as a whole.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "formats/publication.hpp"
#include "io/text.hpp"
#include "league/season.hpp"
#include "options/options.hpp"
#include "run/calendar.hpp"
#include "league/grounds.hpp"

/// A team of the site: its name, its lines in list order and the stem of its files.
struct SiteTeam {
  std::string_view name;
  std::vector<size_t> lines;
  std::string slug;
};

/// What the pages show of a line, made once as the pages' bytes: a game's day ("sab 03/10/2026",
/// or the list's dd/mm when its year has no such day) and its teams, a rest's days and its team.
struct LineText {
  std::string day;
  std::string home, away;  ///< escaped; a rest's team in home
  std::string ground;      ///< a game's, escaped; empty when it has none
  std::string map;         ///< the ground's map search, as a link's address
};

/// What is marked on a game's row: key round, home and away as the list has them now.
using ChangeKey = std::tuple<int, std::string, std::string>;

/// Everything the pages are made of.
struct Site {
  const std::vector<std::string_view>& lines;
  const Season& season;
  std::string_view league_given;  ///< Windows-1252, as --campionato gives it: in the UIDs
  std::string league;             ///< Windows-1252, as the pages name it
  std::vector<SiteTeam> teams;    ///< in alphabetical order, accents and case aside
  Date published;
  std::string address;  ///< where the site will be, ending in '/'; may be empty
  std::map<int, std::pair<Date, Date>> days;     ///< by round, the run of days it is played on
  std::vector<GameChange> changes;               ///< since the publication replaced
  std::map<ChangeKey, const GameChange*> marks;  ///< the changed games, for their rows
  IcalCache events;                  ///< each line's event, made once for the site's calendars
  std::vector<LineText> texts;       ///< by line
  const Grounds* grounds = nullptr;  ///< where each team plays at home, when a file gives it
};

/// The site's own file names, which no team's page may take.
constexpr std::string_view kSiteNames[] = {"index", "giornate", "variazioni", "campionato"};

/// The front end: the site of the options' list written into options.site; the exit status.
int run_site(const Options& options, Source& in, TextWriter& out, TextWriter& err);

/// A game's ground, when it has one, as a link to its map: after what the row says of the game.
void append_ground(std::string& out, const LineText& text);

/// The pages, as the bytes of their files (UTF-8, CR LF); team is one of site.teams.
std::string index_page(const Site& site);
std::string rounds_page(const Site& site);
std::string team_page(const Site& site, const SiteTeam& team);
std::string changes_page(const Site& site);
