// Two publications of a league's calendar compared: the games moved, swapped, added and
// removed since the earlier one, found from the events of their campionato.ics by UID.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/icalread.hpp"
#include "league/dates.hpp"

/// One game that differs between two publications, its names Windows-1252.
struct GameChange {
  enum Kind : char { changed, added, removed };
  Kind kind = changed;
  bool moved = false;      ///< changed: another day or time
  bool swapped = false;    ///< changed: home and away the other way round
  bool relocated = false;  ///< changed: another ground than the one given, or none
  int round = 0;
  std::string home, away;  ///< as now; as they were for a removed game
  DateTime before, after;  ///< before: changed and removed games; after: changed and added
  std::string ground_before, ground_after;  ///< LOCATION, Windows-1252; empty for none
};

/// The games of now that differ from those of before, by round and then in now's order, removed
/// games after the others of their round. A game is an event at a time of day; a cancelled event
/// counts as none. A game played elsewhere is changed, as one moved is.
std::vector<GameChange> compare_publications(const IcalFile& before, const IcalFile& now);
