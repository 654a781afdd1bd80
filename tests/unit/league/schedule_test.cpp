#include "league/schedule.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

// A 2026/27 league of six teams: F - A of round 2 put off to the Wednesday after round 3 began,
// C - E of round 4 brought forward before round 3; D - E put off with no day, C - D's result
// typed before its day.
const Lines kLeague = {
    "Serie C 2026/27\n",
    "1 Sab 03/10 15:00 A - B\n",        // 1
    "1 Sab 03/10 15:00 C - D 0-0\n",    // 2
    "1 Dom 04/10 15:00 E - F\n",        // 3
    "2 Sab 10/10 15:00 B - C\n",        // 4
    "2 Dom 11/10 15:00 D - E rinv.\n",  // 5
    "2 Mer 21/10 20:30 F - A\n",        // 6
    "3 Sab 17/10 15:00 A - C\n",        // 7
    "3 Dom 18/10 15:00 B - E\n",        // 8
    "3 Dom 18/10 15:00 D - F\n",        // 9
    "4 Mer 14/10 20:30 C - E\n",        // 10
    "4 Sab 24/10 18:00 A - D\n",        // 11
    "4 Sab 24/10 15:00 F - B\n",        // 12
};

std::vector<size_t> lines_of(const std::vector<ScheduledGame>& games) {
  std::vector<size_t> lines;
  for (const ScheduledGame& g : games) lines.push_back(g.line);
  return lines;
}

// A team's games and a round's, by day and time whatever their rounds; the free text left out.
TEST(Schedule, GamesInDateAndTimeOrder) {
  const Season season(kLeague, 2026);
  const Schedule schedule(season, kLeague);
  struct Case {
    std::vector<size_t> given, order;
  };
  const std::vector<Case> cases = {
      {{1, 6, 7, 11}, {1, 7, 6, 11}},  // A: the recupero after round 3's game
      {{2, 4, 7, 10}, {2, 4, 10, 7}},  // C: round 4's game before round 3's
      {{4, 5, 6}, {4, 5, 6}},          // round 2 as listed
      {{10, 11, 12}, {10, 12, 11}},    // round 4: the Wednesday, then 15:00 before 18:00
      {{0, 1, 2, 3}, {1, 2, 3}},       // round 1: the same time in list order
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines_of(schedule.in_order(c.given)), c.order) << c.given.size();
  const std::vector<ScheduledGame> a = schedule.in_order({1, 6, 7, 11});
  EXPECT_EQ(a[2].date(), (Date{2026, 10, 21}));
  EXPECT_EQ(a[2].minute, 20 * 60 + 30);
}

// Played after a later round began: a recupero; before an earlier one ended: an anticipo; a
// game a day after its round's days but before the next round's stays in its place.
TEST(Schedule, GamesOutOfTheirRoundsPlace) {
  const Lines late = {"1 Sab 03/10 15:00 A - B\n", "1 Dom 04/10 15:00 C - D\n",
                      "1 Mer 07/10 20:30 E - F\n", "2 Sab 10/10 15:00 B - C\n",
                      "2 Dom 11/10 15:00 D - E\n", "2 Dom 11/10 15:00 F - A\n"};
  const Season first(kLeague, 2026), second(late, 2026);
  const Schedule league(first, kLeague), week(second, late);
  const std::vector<ScheduledGame> all = league.in_order({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  for (const ScheduledGame& g : all) {
    const Placement expected = g.line == 6    ? Placement::recovered
                               : g.line == 10 ? Placement::brought_forward
                                              : Placement::in_place;
    EXPECT_EQ(g.placement, expected) << g.line;
  }
  for (const ScheduledGame& g : week.in_order({0, 1, 2, 3, 4, 5}))
    EXPECT_EQ(g.placement, Placement::in_place) << g.line;
}

// A game on 29/02 of a year that has none keeps its round's place among the dated games: after
// the latest of a round not after its own, first when there is none, undated ones by round.
TEST(Schedule, AnUndatedGameKeepsItsRoundsPlace) {
  const Lines lines = {
      "2 Lun 29/02 15:00 B - A\n",  // 0
      "1 Sab 03/10 15:00 A - B\n",  // 1
      "3 Sab 17/10 15:00 A - B\n",  // 2
      "1 Lun 29/02 18:00 A - C\n",  // 3
      "4 Sab 24/10 15:00 C - A\n",  // 4
  };
  const Season season(lines, 2026);
  const Schedule schedule(season, lines);
  struct Case {
    std::vector<size_t> given, order;
  };
  const std::vector<Case> cases = {
      {{0, 1, 2, 3, 4}, {1, 3, 0, 2, 4}},
      {{0, 2, 4}, {0, 2, 4}},  // nothing dated before round 2's: first
      {{4, 0}, {0, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(schedule.in_order(c.given)), c.order);
  const std::vector<ScheduledGame> games = schedule.in_order({0, 1, 2, 3, 4});
  EXPECT_FALSE(games[1].dated);
  EXPECT_TRUE(games[0].dated);
  // an undated game is never the next one
  const Upcoming u = schedule.upcoming(games, Date{2026, 10, 4});
  EXPECT_EQ(u.next, 3u);
  EXPECT_EQ(u.after, 4u);
}

// A team's next game and the one after from a day, and the league's next round: before the
// first game, on a game's day, between rounds, with a recupero ahead, after the last.
TEST(Schedule, TheNextGamesFromADay) {
  const Season season(kLeague, 2026);
  const Schedule schedule(season, kLeague);
  constexpr size_t none = SIZE_MAX;
  struct Case {
    std::vector<size_t> team;
    Date today;
    size_t next, after;  // lines
  };
  const std::vector<Case> cases = {
      {{1, 6, 7, 11}, {2026, 9, 1}, 1, 7},     // before the first game
      {{1, 6, 7, 11}, {2026, 10, 3}, 1, 7},    // on its day: still to be played
      {{1, 6, 7, 11}, {2026, 10, 5}, 7, 6},    // between rounds
      {{1, 6, 7, 11}, {2026, 10, 18}, 6, 11},  // the recupero next
      {{1, 6, 7, 11}, {2026, 10, 24}, 11, none},
      {{1, 6, 7, 11}, {2026, 10, 25}, none, none},  // after the last
      {{2, 4, 7, 10}, {2026, 10, 1}, 4, 10},        // a game with its result was played
      {{2, 5, 9, 11}, {2026, 10, 5}, 9, 11},        // a game put off (rinv.) is not next
      {{}, {2026, 10, 5}, none, none},
  };
  for (const Case& c : cases) {
    const std::vector<ScheduledGame> games = schedule.in_order(c.team);
    const Upcoming u = schedule.upcoming(games, c.today);
    EXPECT_EQ(u.next == Upcoming::npos ? none : games[u.next].line, c.next)
        << c.today.month << '/' << c.today.day;
    EXPECT_EQ(u.after == Upcoming::npos ? none : games[u.after].line, c.after)
        << c.today.month << '/' << c.today.day;
  }
}

TEST(Schedule, TheLeaguesNextRound) {
  const Season season(kLeague, 2026);
  const Schedule schedule(season, kLeague);
  struct Case {
    Date today;
    int round;  // 0 for none
    Date first;
    int days;
    std::vector<size_t> games;
  };
  const std::vector<Case> cases = {
      {{2026, 9, 1}, 1, {2026, 10, 3}, 2, {1, 2, 3}},    // before the first game
      {{2026, 10, 4}, 1, {2026, 10, 3}, 2, {1, 2, 3}},   // on its last day
      {{2026, 10, 5}, 2, {2026, 10, 10}, 2, {4, 5, 6}},  // between rounds
      // round 3's days come first, though a game of round 4 is brought before them
      {{2026, 10, 12}, 3, {2026, 10, 17}, 2, {7, 8, 9}},
      // round 2's recupero on 21/10 leaves round 4 the next once round 3 is over
      {{2026, 10, 19}, 4, {2026, 10, 24}, 1, {10, 12, 11}},
      {{2026, 10, 25}, 0, {}, 0, {}},  // after the last
  };
  for (const Case& c : cases) {
    const std::optional<NextRound> next = schedule.next_round(c.today);
    ASSERT_EQ(next.has_value(), c.round != 0) << c.today.month << '/' << c.today.day;
    if (!next) continue;
    EXPECT_EQ(next->round, c.round);
    EXPECT_EQ(next->days.first, c.first);
    EXPECT_EQ(next->days.days, c.days);
    EXPECT_EQ(lines_of(next->games), c.games);
  }
}

}  // namespace
