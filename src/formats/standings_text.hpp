// The classifica as aligned text, one line a team, for the console and for scripts; and what it
// and the site's page share: a place as shown, a deduction, the notes under the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "io/text.hpp"
#include "league/penalties.hpp"
#include "league/standings.hpp"

/// A line of the penalties file that names a team of the table, told under it.
struct StandingsNote {
  uint32_t team = 0;  ///< its place in the league's list of teams
  int points = 0;     ///< taken off by this line
  bool excluded = false;
  std::string_view reason;  ///< Windows-1252, viewing the penalties; may be empty
};

/// The lines of penalties that name one of teams (matched as sanctions_of matches them), in the
/// file's order, but those that take nothing off and exclude nobody.
std::vector<StandingsNote> standings_notes(const Penalties& penalties,
                                           const std::vector<std::string_view>& teams);

/// A row's place as both tables show it: "2" or, shared after every criterion, "2="; an excluded
/// team has none, "-".
std::string place_text(const Standing& row);

/// The points taken off as shown beside the points: "(-1)"; empty for none.
std::string deduction_text(const Standing& row);

/// The goal difference with its sign: "+3", "0", "-2".
std::string difference_text(const Standing& row);

/// A note's text after the team's name: "-1 punto (reason)", "-2 punti", "esclusa (reason)".
std::string note_text(const StandingsNote& note);

/// What explains the "=" of a shared place.
extern const std::string_view kLotsNote;

/// Writes the table: a header line, a line a team (names from names, by Standing::team, padded to
/// the longest; numbers right-aligned; the goal difference with its sign; "esclusa" after an
/// excluded team's), then, after a blank line, each note and, when a place is shared, kLotsNote.
/// Each line ends in '\n', stored as the writer's line ends; widths count Windows-1252 bytes.
void write_standings_text(TextWriter& out, const Standings& table,
                          const std::vector<std::string_view>& names,
                          const std::vector<StandingsNote>& notes);
