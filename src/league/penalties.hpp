// The penalties file a league office keeps beside the fixture list, shaped like the grounds
// file: one line a sanction (the team, a tab, the points taken off or `esclusa`, a tab, the
// reason).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/fault.hpp"
#include "io/streams.hpp"
#include "league/grounds.hpp"

/// A line of the penalties file, Windows-1252: the team's trimmed name, the points it takes off
/// (`2` and `-2` alike take off 2) or the team's exclusion, and the reason, the row's other
/// cells joined with ", ".
struct Penalty {
  std::string team;
  int points = 0;
  bool excluded = false;
  std::string reason;
};

/// The penalties file as read: its lines in its order, and the teams of the rows it cannot read
/// (a second cell neither up to three digits nor `esclusa`), in theirs.
struct Penalties {
  std::vector<Penalty> lines;
  NameCount unreadable;
};

/// Reads the penalties from raw, in any of the fixture list's encodings; `#` comments and blank
/// lines are skipped; the errno of a failed read, or 0.
int read_penalties(Source& raw, Penalties& penalties);

/// Reads the penalties file name; a fault names it as given.
Fault read_penalties_file(const char* name, Penalties& penalties);

/// What a team's lines add up to: the points taken off, and whether it is excluded.
struct Sanction {
  int points = 0;
  bool excluded = false;
};

/// The sanction of each team of the list, in its order, and the file's names the list never
/// names, each once, in the file's order.
struct Sanctions {
  std::vector<Sanction> teams;
  NameCount unknown;
};

/// Matches the file's lines to the list's teams by name, byte for byte but for the five
/// apostrophes, which match one another as in the grounds file.
Sanctions sanctions_of(const Penalties& penalties, const std::vector<std::string_view>& teams);
