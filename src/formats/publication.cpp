/*
 * Compares two calendars of games by UID and lists what differs. The constructor marks the
 * positions of the earlier calendar that hold games; add() pairs one later event with its earlier
 * game, keeps the change if they differ and clears the mark; finish() turns the marks still set
 * into removals and sorts the whole by round. published_game() is the gate on both sides, so an
 * event it refuses counts as absent from either calendar.
 */
#include "formats/publication.hpp"

#include <algorithm>
#include <map>

#include "codec/charset.hpp"

namespace {

using Game = PublishedGame;

// A character that is no digit counts as 0 but still shifts the value, and reading stops at the
// end of s. In "20261003T150000", at 9 with n 2, it gives 15.
int digits(std::string_view s, size_t at, size_t n) {
  int value = 0;
  for (size_t i = at; i < at + n && i < s.size(); ++i)
    value = value * 10 + (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0);
  return value;
}

// The round a description names: the number after its last "iornata ".
int round_of(std::string_view description) {
  // The word's first letter is left out, so it matches in either case.
  const size_t at = description.rfind("iornata ");
  if (at == std::string_view::npos) return 0;
  int round = 0;
  // 8 is the length of "iornata ". At most four digits are read, so the number cannot overflow;
  // none at all gives 0.
  for (size_t i = at + 8; i < description.size() && i < at + 12; ++i) {
    if (description[i] < '0' || description[i] > '9') break;
    round = round * 10 + (description[i] - '0');
  }
  return round;
}

// Two results alike, however written.
bool same_result(const GameResult& a, const GameResult& b) {
  return a.kind == b.kind && a.home == b.home && a.away == b.away;
}

GameChange change_of(std::string_view uid, const Game& now, const Game* before) {
  GameChange c;
  c.round = now.round;
  c.uid = uid;
  c.home = now.home;
  c.away = now.away;
  c.after = now.start;
  c.ground_after = now.ground;
  if (before == nullptr) {
    c.kind = GameChange::added;
    return c;
  }
  c.before = before->start;
  c.moved = !(now.start == before->start);
  // Both names must have crossed. Without the last test a game with the same name on both sides
  // would equal its own reverse and pass for swapped.
  c.swapped = now.home == before->away && now.away == before->home && now.home != now.away;
  // A swap brings the other ground; a ground given where there was none moves no game (its
  // calendars still take it in).
  c.relocated = !c.swapped && !before->ground.empty() && now.ground != before->ground;
  c.ground_before = before->ground;
  c.rescored = !same_result(now.result, before->result);
  c.result_before = before->result_text;
  c.result_after = now.result_text;
  return c;
}

// Seconds are dropped, so games within one minute tie: 15:30 adds 930 to its day's minutes.
int64_t minutes(const DateTime& t) {
  return days_from_civil(t.date) * 1440 + int64_t{t.hour} * 60 + t.minute;
}

// What before held and now does not (those left, by position), in the order of their days and
// times.
std::vector<GameChange> removed_games(const IcalEvents& before, const std::vector<bool>& left) {
  std::vector<GameChange> removed;
  for (size_t at : before.by_uid()) {
    Game g;
    // The constructor kept only marks, so the game is read again here to fill g.
    if (!left[at] || !published_game(before.event(at), g)) continue;
    GameChange c;
    c.kind = GameChange::removed;
    c.round = g.round;
    c.uid = before.uid(at);
    c.home = std::move(g.home);
    c.away = std::move(g.away);
    c.before = g.start;
    c.ground_before = std::move(g.ground);
    removed.push_back(std::move(c));
  }
  // Stable, so games of the same minute stay in the order by_uid() gave them.
  std::stable_sort(removed.begin(), removed.end(), [](const GameChange& a, const GameChange& b) {
    return minutes(a.before) < minutes(b.before);
  });
  return removed;
}

}  // namespace

bool result_corrected(const GameChange& c) {
  // A digit tells a score from `rinv.` or `sosp.`: "2-1" before counts, "rinv." does not.
  const bool scored = std::any_of(c.result_before.begin(), c.result_before.end(),
                                  [](char d) { return d >= '0' && d <= '9'; });
  return c.kind == GameChange::changed && c.rescored && scored;
}

// False leaves g untouched. The result fields are written only when a result is found, so callers
// pass a fresh game.
bool published_game(const IcalEvent& e, PublishedGame& g) {
  if (e.start.date || e.start.value.size() < 15 || e.status == "CANCELLED") return false;
  const std::string summary = cp1252_of_utf8(e.summary);
  // The first " - " parts the names; a result written `2 - 1` has another further on.
  const size_t dash = summary.find(" - ");
  if (dash == std::string::npos) return false;
  const std::string_view v = e.start.value;
  g.start = {{digits(v, 0, 4), digits(v, 4, 2), digits(v, 6, 2)},
             digits(v, 9, 2),
             digits(v, 11, 2),
             digits(v, 13, 2)};
  g.round = round_of(e.description);
  g.home = summary.substr(0, dash);
  std::string_view away = std::string_view(summary).substr(dash + 3);
  GameResult result;
  if (take_result(away, result) && result.kind != GameResult::none) {
    g.result_text = result.text;
    // The text is copied into g first, then emptied, so g.result keeps nothing tied to the local
    // summary.
    result.text = {};
    g.result = result;
  } else {
    away = std::string_view(summary).substr(dash + 3);
  }
  g.away = away;
  g.ground = cp1252_of_utf8(e.location);
  return true;
}

PublicationComparison::PublicationComparison(const IcalFile& before)
    : before_(before.events), left_(before.events.size()) {
  for (size_t at = 0; at < before_.size(); ++at)
    if (Game g; published_game(before_.event(at), g)) left_[at] = true;
}

bool PublicationComparison::add(const IcalEvent& event) {
  Game g, earlier;
  if (!published_game(event, g)) return false;
  const size_t at = before_.find(event.uid);
  // The mark is off for an event that is no game and for a game already met, so a UID given a
  // second time is told as added.
  const bool found = at != IcalEvents::npos && left_[at];
  if (found) published_game(before_.event(at), earlier);
  GameChange c = change_of(event.uid, g, found ? &earlier : nullptr);
  const bool differs =
      c.kind == GameChange::added || c.moved || c.swapped || c.relocated || c.rescored;
  if (differs) changes_.push_back(std::move(c));
  // Cleared for an unchanged game too, or finish() would report it as removed.
  if (found) left_[at] = false;
  return differs;
}

std::vector<GameChange> PublicationComparison::finish() {
  std::vector<GameChange> removed = removed_games(before_, left_);
  std::vector<GameChange> changes = std::move(changes_);
  changes.insert(changes.end(), removed.begin(), removed.end());
  // Removed games were appended last and the sort is stable, so they follow the others of their
  // round: added in 3, removed in 2, removed in 3 comes out as 2, 3 added, 3 removed.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const GameChange& a, const GameChange& b) { return a.round < b.round; });
  return changes;
}

std::vector<GameChange> compare_publications(const IcalFile& before, const IcalFile& now) {
  PublicationComparison comparison(before);
  for (const IcalEvent* event : now.in_order()) comparison.add(*event);
  return comparison.finish();
}
