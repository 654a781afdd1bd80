// The teams of a publication against those of the one before: kept, renamed, or gone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "site/record.hpp"
#include "site/site.hpp"

/// Each team's games, round by round with their opponents (none for a rest), as one hash: a
/// team renamed keeps it.
std::vector<uint64_t> team_games(const Site& site);

/// The slug the earlier record gives the team of this name, in the list then or gone from it
/// (at a new season, only in the list then); empty for none.
std::string recorded_slug(const Record* earlier, std::string_view name, bool new_season);

/// The record's teams of this publication: each team of the site (in its order) with the name
/// its UIDs are made from, then the slugs that follow a renamed team and those of the teams gone
/// from the list, which keep their calendars until the season ends. A team gone whose games are
/// a new team's is that team renamed: renames gets both names. With no earlier record (or one of
/// another season) the site's teams alone.
std::vector<RecordTeam> lineage(const std::vector<SiteTeam>& teams,
                                const std::vector<uint64_t>& games, const Record* earlier,
                                std::vector<std::pair<std::string, std::string>>& renames);
