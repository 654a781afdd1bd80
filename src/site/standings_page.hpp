// The site's classifica: its page, and its top for the front page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/standings_text.hpp"
#include "league/dates.hpp"
#include "league/standings.hpp"
#include "site/html.hpp"

/// What the classifica's page is made of; the names and slugs by Standing::team.
struct StandingsPage {
  std::string_view league;  ///< Windows-1252, as the pages name it
  int first_year = 0;       ///< of the season
  Date published;
  const Standings& table;
  const std::vector<std::string_view>& names;  ///< Windows-1252
  const std::vector<std::string>& slugs;       ///< each team's page is SLUG.html
  const std::vector<StandingsNote>& notes;
  SiteLinks links;      ///< what the page's navigation links
  std::string address;  ///< the page's own, printed at the foot of each sheet; empty: none
};

/// The page's file name.
constexpr std::string_view kStandingsFile = "classifica.html";

/// The page classifica.html, as the bytes of its file (UTF-8, CR LF).
std::string standings_page(const StandingsPage& page);

/// The teams in the first `places` places (every team of a shared one), not counting the
/// excluded, shown on the front page: a section with their places, names and points and a link
/// to the whole table.
std::string standings_top(const StandingsPage& page, size_t places);

/// The places the front page shows.
constexpr size_t kTopPlaces = 5;

/// The styles the front page adds for standings_top's piece.
extern const std::string_view kTopStyles;
