// Two publications of a league's calendar compared: the games moved, swapped, added and
// removed since the earlier one, found from the events of their campionato.ics by UID.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/icalread.hpp"
#include "league/dates.hpp"
#include "league/fixture.hpp"

/// One game that differs between two publications, its names Windows-1252.
struct GameChange {
  enum Kind : char { changed, added, removed };
  Kind kind = changed;
  bool moved = false;      ///< changed: another day or time
  bool swapped = false;    ///< changed: home and away the other way round
  bool relocated = false;  ///< changed: another ground than the one given, or none
  int round = 0;
  std::string uid;         ///< the game's, as its calendars have it
  std::string home, away;  ///< as now; as they were for a removed game
  DateTime before, after;  ///< before: changed and removed games; after: changed and added
  std::string ground_before, ground_after;  ///< LOCATION, Windows-1252; empty for none
  /// changed: the result other than before's, added, corrected or taken away (`rinv.` and
  /// `sosp.` among results); the same result written otherwise (`2-1`, `2 - 1`) is not
  bool rescored = false;
  std::string result_before, result_after;  ///< as the titles write them; empty for none
};

/// Whether the change corrects a game's result or takes it away: a score or a forfeit before,
/// and now another result or none. A result added, or after `rinv.` or `sosp.`, is not one.
bool result_corrected(const GameChange& change);

/// A game as a publication's calendar holds it: an event at a time of day, not cancelled; names
/// Windows-1252.
struct PublishedGame {
  DateTime start;
  int round = 0;
  std::string home, away;
  std::string ground;       ///< LOCATION; empty for none
  GameResult result;        ///< as the title ends with it, its text left empty
  std::string result_text;  ///< as the title writes it
};

/// The event as a game; false for a whole day, a cancelled event or a summary that names no pair.
/// A result at the title's end, as a list's line writes it, is not part of the away team.
bool published_game(const IcalEvent& event, PublishedGame& game);

/// The comparison of compare_publications made as now's events come, one at a time in its
/// order, so that now need not be held whole.
class PublicationComparison {
 public:
  /// Compares with before, which stays until finish().
  explicit PublicationComparison(const IcalFile& before);
  /// The next event of now; its game, when it is one and differs from before's, is kept: true.
  bool add(const IcalEvent& event);
  /// The changes, as compare_publications gives them; once, after the last event.
  std::vector<GameChange> finish();

 private:
  const IcalEvents& before_;  // held by the caller while the comparison lasts
  std::vector<bool> left_;    // by before's positions: its games not met in now yet
  std::vector<GameChange> changes_;
};

/// The games of now that differ from those of before, by round and then in now's order, removed
/// games after the others of their round. A game is an event at a time of day; a cancelled event
/// counts as none. A game played elsewhere is changed, as one moved is.
std::vector<GameChange> compare_publications(const IcalFile& before, const IcalFile& now);
