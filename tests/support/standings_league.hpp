// A small league's classifica from its lines and its penalties file, as the program makes it:
// for the tests of the tables that show it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats/standings_text.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "memory.hpp"

/// The table of a league and what is shown beside it, every view valid while it lives.
struct LeagueTable {
  std::vector<std::string> text;
  std::vector<Team> teams;
  std::vector<std::string_view> names;
  std::vector<std::string> slugs;
  Penalties penalties;
  Standings table;
  std::vector<StandingsNote> notes;

  LeagueTable(const LeagueTable&) = delete;
  LeagueTable& operator=(const LeagueTable&) = delete;
  LeagueTable(std::vector<std::string> lines, const std::string& penalties_file,
              const std::vector<Criterion>& criteria = italian_criteria())
      : text(std::move(lines)) {
    const std::vector<std::string_view> views(text.begin(), text.end());
    std::vector<uint32_t> numbers;
    teams = find_teams(views, nullptr, nullptr, &numbers);
    for (const Team& t : teams) names.push_back(t.name);
    slugs = unique_slugs(names);
    MemorySource raw(penalties_file);
    read_penalties(raw, penalties);
    const Sanctions sanctions = sanctions_of(penalties, names);
    table = standings(teams.size(), games_of(views, numbers), criteria, sanctions.teams);
    notes = standings_notes(penalties, names);
  }
};

/// A game's line, with its result after it when given.
inline std::string game_line(int round, const std::string& home, const std::string& away,
                             const std::string& result = "") {
  return std::to_string(round) + " Sab 03/10 15:00 " + home + " - " + away +
         (result.empty() ? "" : " " + result) + "\n";
}
