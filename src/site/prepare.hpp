// The pages' preparation: the site's teams in their order with their slugs, and what the pages
// write of each team and of each line, made once a run.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "run/league.hpp"
#include "run/site_request.hpp"
#include "site/record.hpp"
#include "site/site.hpp"

/// The teams as -t finds them, in alphabetical order; named gets the places of each line's two
/// teams among them.
std::vector<SiteTeam> site_teams(const std::vector<std::string_view>& lines,
                                 const std::vector<PackedFixture>& parsed,
                                 std::vector<uint32_t>& named);

/// A team the earlier record knows keeps its slug; the others get slugs none of the record's
/// takes, nor a name of the site's own.
void give_slugs(std::vector<SiteTeam>& teams, const Record* earlier, bool new_season);

/// The site of the league's season, with what its pages share made once: the request settled
/// with the earlier record.
Site make_site(const League& league, const SiteRequest& request, std::vector<SiteTeam> teams,
               const std::vector<uint32_t>& named);
