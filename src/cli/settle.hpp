// The arguments settled once, after they are parsed: a run of calendars or a site's publication,
// each with the names of what it reads and writes.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "league/standings.hpp"
#include "options/options.hpp"
#include "run/calendar.hpp"
#include "run/league.hpp"
#include "run/site_request.hpp"

/// A run of calendars: the files asked for, their league and their teams.
struct CalendarsRequest {
  Run run;                         ///< the folder, formats, character set, season and league
  bool folder_given = false;       ///< -d: the folder is checked before the list is read
  LeagueRequest league;            ///< dated when the run writes an .ics
  std::vector<std::string> teams;  ///< -s, trimmed, in the order given, each once
  bool all_teams = false;          ///< -t
};

/// A run of the classifica alone, on standard output.
struct StandingsRequest {
  LeagueRequest league;  ///< dated: the results are told against the run's day
  std::vector<Criterion> criteria;
};

/// What the parsed arguments ask of a run.
using Request = std::variant<CalendarsRequest, SiteRequest, StandingsRequest>;

/// The options of a run (neither help nor version) settled into its request.
Request settle_request(const Options& options);
