// What a committee's pages are made of, and the pages: its index of the gironi and the clubs, the
// changes of every girone, each club's page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/notices.hpp"
#include "league/dates.hpp"

/// What the committee's index shows of a girone: its name and folder.
struct GironeEntry {
  std::string name;  ///< Windows-1252
  std::string slug;
};

/// A club's game as its page lists it: when it is, for the order by date, and its row.
struct ClubGame {
  uint64_t when = 0;  ///< the date and time as YYYYMMDDhhmm, 0 before an undated game's
  size_t girone = 0;
  std::string row;  ///< the whole row, HTML
};

/// A club: the teams of one name across the gironi, its slug in societa/, its games by date.
struct Club {
  std::string name;  ///< Windows-1252
  std::string slug;
  std::vector<ClubGame> games;
  std::vector<std::string> calendars;  ///< the paths of its teams' calendars, to read back
};

/// A notice of a girone, for the committee's changes page.
struct GironeNotice {
  size_t girone = 0;
  Notice notice;
};

/// What the committee's pages are made of.
struct Committee {
  std::vector<GironeEntry> gironi;
  std::vector<Club> clubs;            ///< in alphabetical order
  std::vector<GironeNotice> notices;  ///< newest first
  std::string title;                  ///< Windows-1252
  Date published = {};
};

/// The committee's pages, as the bytes of their files (UTF-8, CR LF).
std::string committee_index_page(const Committee& committee);
std::string committee_changes_page(const Committee& committee);
/// A club's page, without its date when undated: its bytes then say whether its games changed.
std::string club_page(const Committee& committee, const Club& club, bool undated = false);
