// A committee's clubs: the teams of one name across its gironi, each club's games gathered from
// its teams', its calendar made of theirs, its page and calendar written or kept.
#pragma once

#include <string>
#include <vector>

#include "league/season.hpp"
#include "site/committee_pages.hpp"
#include "site/committee_run.hpp"
#include "site/site.hpp"

/// The girone's teams added to their clubs: each one's games and its calendar's path.
void add_to_clubs(CommitteeRun& run, const Season& season, const std::vector<SiteTeam>& teams,
                  const std::vector<std::string>& slugs, const std::vector<std::string>& calendars,
                  size_t girone);

/// The clubs in alphabetical order with their slugs, each one's games by date; the committee's
/// notices newest first.
void settle_clubs(CommitteeRun& run);

/// The club's calendar made of its teams' calendars' bytes (the same events, UIDs and revisions),
/// in order of time; false when one of them is not the program's.
bool club_calendar(const Club& club, const std::vector<std::string>& calendars, std::string& out);

/// Each club's page and calendar, written unless its games and calendar are what the clubs'
/// record gives: its files are then kept as they are.
bool write_clubs(CommitteeRun& run);
