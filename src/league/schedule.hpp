// The games of a team or of a round in the order they are played, the ones played out of their
// round's place, and the next games from a day.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "league/dates.hpp"
#include "league/season.hpp"

/// Where a game stands against the other rounds' days (each round's days as
/// Season::round_days gives them): in its place, played after a later round began (a
/// "recupero": its day after the first day of a later round), or before an earlier round ended
/// (an "anticipo": its day before the last day of an earlier round).
enum class Placement : uint8_t { in_place, recovered, brought_forward };

/// A match line in time: its day (days since 1970) and minute of the day. A line whose date its
/// season cannot give (29/02 out of a leap year) is not dated: it takes the time of the latest
/// dated game of a round not after its own among the lines ordered (the first place when there
/// is none), after the games at that time, so it keeps its round's place among them.
struct ScheduledGame {
  size_t line = 0;
  int32_t day = 0;
  int16_t minute = 0;
  Placement placement = Placement::in_place;
  bool dated = true;
  Date date() const { return civil_from_days(day); }
};

/// The games from a day on: the places, in an ordered vector, of the next game and the one
/// after it; npos for none.
struct Upcoming {
  static constexpr size_t npos = SIZE_MAX;
  size_t next = npos;
  size_t after = npos;
};

/// The round a day looks ahead to: its number, its days and its games in order.
struct NextRound {
  int round = 0;
  DayRun days;
  std::vector<ScheduledGame> games;
};

/// The league's games in time, told once from its season (of the list `lines`: its packed lines
/// hold all it reads); views the season, which must outlive it.
class Schedule {
 public:
  Schedule(const Season& season, const std::vector<std::string_view>& lines);
  Schedule(const Season&&, const std::vector<std::string_view>&) = delete;
  /// The match lines among lines (a team's, a round's; other lines are left out) in date and
  /// time order, games at the same time in list order.
  std::vector<ScheduledGame> in_order(const std::vector<size_t>& lines) const;
  /// Of games in order, the next one from today and the one after: the first dated games on or
  /// after today (a game of today is still to be played) whose line gives no result (a game
  /// with a score was played, one `rinv.` or `sosp.` is not played on its day).
  Upcoming upcoming(const std::vector<ScheduledGame>& games, Date today) const;
  /// The round being played on today or next after it: of the rounds whose days end on or after
  /// today, the one whose days begin first (the lower number of two that begin together); none
  /// after the last round's days.
  std::optional<NextRound> next_round(Date today) const;
  /// A match line's place against the rounds' days (in_place for any other line).
  Placement placement(size_t line) const { return times_[line].placement; }
  /// Whether a match line's day is before `today` (days since 1970); false for an undated line.
  bool before(size_t line, int32_t today) const {
    return times_[line].dated && times_[line].day < today;
  }

 private:
  struct Timed {
    int32_t day = 0;
    int16_t minute = 0;
    Placement placement = Placement::in_place;
    bool dated = false;
  };
  struct RoundSpan {
    int round = 0;
    DayRun days;
    int32_t first = 0, last = 0;  // the run's days, as days since 1970
  };

  void time_lines();
  void round_spans(const std::vector<int>& rounds);
  void place_lines();

  const Season* season_;
  std::vector<Timed> times_;       // one a line of the list
  std::vector<RoundSpan> rounds_;  // by round
};
