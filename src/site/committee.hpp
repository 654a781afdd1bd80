// A committee's site: every girone of its gironi file published as one league's site in a folder
// of its own, under one index, and each club's games across its teams, as one publication.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/notices.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"
#include "run/site_request.hpp"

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

/// The club's calendar made of its teams' calendars' bytes (the same events, UIDs and revisions),
/// in order of time; false when one of them is not the program's.
bool club_calendar(const Club& club, const std::vector<std::string>& calendars, std::string& out);

/// The committee's site of the request's gironi file written into its folder as one
/// publication; the exit status.
int run_committee(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err);
