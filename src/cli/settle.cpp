/*
 * Turns the parsed options into the one request a run follows. settle_request picks the kind of
 * run and hands the options to its builder, and the three builders share league_of for the list,
 * grounds and penalties files. None of them can report a fault, so the options must have parsed
 * without error first.
 */
#include "cli/settle.hpp"

#include <algorithm>

namespace {

LeagueRequest league_of(const Options& options, bool dated) {
  LeagueRequest league;
  league.list = {options.list, options.list_shown};
  league.grounds = {options.grounds, options.grounds_shown};
  league.penalties = {options.penalties, options.penalties_shown};
  league.season = options.season;
  league.dated = dated;
  return league;
}

CalendarsRequest calendars_of(const Options& options) {
  CalendarsRequest request;
  Run& run = request.run;
  // With no folder given, run.folder keeps the default of Run; folder_given records the
  // difference, as calendars() checks only a folder that was asked for.
  if (!options.folder.empty()) run.folder = options.folder;
  run.folder_shown = options.folder_shown;
  run.formats = file_formats(options.formats);
  run.utf8 = options.encoding == OutputEncoding::utf8;
  run.season = options.season;
  run.league = options.league;
  request.folder_given = !options.folder.empty();
  // Of the formats only the .ics has a season, a time and grounds.
  const bool ics = std::any_of(run.formats.begin(), run.formats.end(),
                               [](const FileFormat* f) { return f->letter == 'i'; });
  // On this flag calendars() settles the season before writing, and a doubtful season then stops
  // the run.
  request.league = league_of(options, ics);
  request.teams = options.teams;
  request.all_teams = options.all_teams;
  return request;
}

SiteRequest site_of(const Options& options) {
  SiteRequest request;
  request.folder = {options.site, options.site_shown};
  // Built for its three files alone: the season is taken from the options again below.
  const LeagueRequest league = league_of(options, true);
  request.list = league.list;
  request.grounds = league.grounds;
  request.gironi = {options.gironi, options.gironi_shown};
  request.penalties = league.penalties;
  request.criteria = options.criteria;
  request.league = options.league;
  request.address = options.address;
  request.season = options.season;
  request.no_address = options.no_address;
  request.no_grounds = options.no_grounds;
  request.no_penalties = options.no_penalties;
  request.utf8 = options.utf8;
  return request;
}

// The options parsed the criteria already: they are read back as they were written.
StandingsRequest standings_of(const Options& options) {
  StandingsRequest request;
  request.league = league_of(options, true);
  request.criteria =
      options.criteria.empty() ? italian_criteria() : parse_criteria(options.criteria).criteria;
  return request;
}

}  // namespace

Request settle_request(const Options& options) {
  // The order decides when several are set: standings win over a site, and calendars are what
  // remains.
  if (options.standings) return standings_of(options);
  if (!options.site.empty()) return site_of(options);
  return calendars_of(options);
}
