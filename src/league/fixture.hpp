// The two kinds of fixture-list line a calendar program understands: a match and a rest round.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

/// A game's result as the end of its line writes it: `2-1` or `2 - 1` (home goals first), a
/// forfeit `0-3 tav.` or `0-3 a tavolino` (the score given), or a game without one, `rinv.` or
/// `sosp.`.
struct GameResult {
  enum Kind : uint8_t { none, score, forfeit, postponed, suspended };
  Kind kind = none;
  uint8_t home = 0, away = 0;  ///< goals, of a score or a forfeit
  std::string_view text;       ///< the result as written, viewing the line; empty for none
  /// Whether the game counts in the table: played, or given by forfeit.
  bool counts() const { return kind == score || kind == forfeit; }
};

/// What one line of the list says.
struct Fixture {
  enum Kind : char { other, match, rest };
  Kind kind = other;
  int round = 0;
  int weekday = 0;  ///< a match's: 0 for Lun to 6 for Dom
  int day = 0, month = 0, hour = 0, minute = 0;
  std::string_view home;  ///< a match's, trimmed; a rest line's resting team
  std::string_view away;  ///< a match's, trimmed, without its result
  GameResult result;      ///< a match's
};

/// The line read as `G DDD dd/mm hh:mm Home - Away` or `Giornata G Riposa Team`, with or
/// without its line end; a match line may end with its GameResult after a blank, and its teams are
/// the same as without it. A result it cannot read (`2-`, `2-1-0`, `2-1 x`, `tav.` without a
/// score) makes the line `other`, as does anything else, a day no month has (31/02, 32/01) or a
/// time no clock shows (25:00) included. 29/02 is a match: whether it is a date depends on the
/// year.
Fixture parse_fixture(std::string_view line);

/// The result at the end of a match's away team, trimmed, taken off it (its name is left trimmed)
/// into result, which stays `none` when there is none; false when the end is a result it cannot
/// read.
bool take_result(std::string_view& away, GameResult& result);

/// Whether the line holds nothing but spaces, tabs and its line end.
bool blank_line(std::string_view line);

/// The lines of a list that are neither a match nor a rest, blank ones aside: how many, and the
/// index of the first.
struct OtherLines {
  size_t count = 0;
  size_t first = 0;
  void add(size_t line) {
    if (count++ == 0) first = line;
  }
};
