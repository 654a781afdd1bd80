#include "league/schedule.hpp"

#include <algorithm>
#include <climits>

namespace {

constexpr int kMinutesPerHour = 60;

// Date and time; at the same time a dated game before an undated one, which takes its time,
// and undated ones by round; then list order.
bool earlier(const ScheduledGame& a, const ScheduledGame& b, const std::vector<PackedFixture>& p) {
  if (a.day != b.day) return a.day < b.day;
  if (a.minute != b.minute) return a.minute < b.minute;
  if (a.dated != b.dated) return a.dated;
  if (!a.dated && p[a.line].round != p[b.line].round) return p[a.line].round < p[b.line].round;
  return a.line < b.line;
}

bool later_in_time(const ScheduledGame& a, const ScheduledGame& b) {
  return a.day != b.day ? a.day > b.day : a.minute > b.minute;
}

// The latest dated game of a round up to round, the first of those as late; none without one.
const ScheduledGame* latest_before(const std::vector<ScheduledGame>& games, int round,
                                   const std::vector<PackedFixture>& packed) {
  const auto counted = [&](const ScheduledGame& g) {
    return g.dated && packed[g.line].round <= round;
  };
  const auto at = std::max_element(
      games.begin(), games.end(), [&](const ScheduledGame& a, const ScheduledGame& b) {
        return counted(a) != counted(b) ? counted(b) : counted(a) && later_in_time(b, a);
      });
  return at != games.end() && counted(*at) ? &*at : nullptr;
}

}  // namespace

Schedule::Schedule(const Season& season, const std::vector<std::string_view>& /*lines*/)
    : season_(&season) {
  time_lines();
  place_lines();
}

// Each match line's day and minute, and the days of every round that has a dated game. Lines of
// a day come together, so a day is counted from the calendar once for them all.
void Schedule::time_lines() {
  const std::vector<PackedFixture>& packed = season_->packed();
  times_.resize(packed.size());
  std::vector<int> rounds;
  std::optional<Date> last;
  int32_t day = 0;
  for (size_t i = 0; i < packed.size(); ++i) {
    if (packed[i].kind != Fixture::match) continue;
    if (rounds.empty() || rounds.back() != packed[i].round) rounds.push_back(packed[i].round);
    const std::optional<Date> d = season_->date(i);
    if (!d) continue;
    if (!last || last->day != d->day || last->month != d->month || last->year != d->year)
      day = static_cast<int32_t>(days_from_civil(*d));
    last = d;
    times_[i] = {day, static_cast<int16_t>(packed[i].hour * kMinutesPerHour + packed[i].minute),
                 Placement::in_place, true};
  }
  std::sort(rounds.begin(), rounds.end());
  rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
  round_spans(rounds);
}

// The days of each of the rounds that has a dated game.
void Schedule::round_spans(const std::vector<int>& rounds) {
  rounds_.reserve(rounds.size());
  for (int r : rounds) {
    const std::optional<DayRun> run = season_->round_days(r);
    if (!run) continue;
    const auto first = static_cast<int32_t>(days_from_civil(run->first));
    rounds_.push_back({r, *run, first, first + run->days - 1});
  }
}

// A game is out of its place when its day is after the first day of a later round (played once
// that round began: a recupero) or before the last day of an earlier one (an anticipo). Each
// round's days are its busiest run, so one postponed game does not move its round.
void Schedule::place_lines() {
  const size_t n = rounds_.size();
  std::vector<int32_t> later_first(n, INT32_MAX), earlier_last(n, INT32_MIN);
  for (size_t k = n; k-- > 1;) later_first[k - 1] = std::min(later_first[k], rounds_[k].first);
  for (size_t k = 1; k < n; ++k)
    earlier_last[k] = std::max(earlier_last[k - 1], rounds_[k - 1].last);
  const std::vector<PackedFixture>& packed = season_->packed();
  for (size_t i = 0; i < packed.size(); ++i) {
    Timed& t = times_[i];
    if (!t.dated) continue;
    const auto at = std::lower_bound(rounds_.begin(), rounds_.end(), int{packed[i].round},
                                     [](const RoundSpan& s, int r) { return s.round < r; });
    const auto k = static_cast<size_t>(at - rounds_.begin());
    if (k == n || at->round != packed[i].round) continue;
    if (t.day > later_first[k]) t.placement = Placement::recovered;
    if (t.day < earlier_last[k]) t.placement = Placement::brought_forward;
  }
}

std::vector<ScheduledGame> Schedule::in_order(const std::vector<size_t>& lines) const {
  const std::vector<PackedFixture>& packed = season_->packed();
  std::vector<ScheduledGame> games;
  games.reserve(lines.size());
  bool undated = false;
  for (size_t line : lines) {
    if (packed[line].kind != Fixture::match) continue;
    const Timed& t = times_[line];
    games.push_back({line, t.day, t.minute, t.placement, t.dated});
    undated = undated || !t.dated;
  }
  // An undated game takes the time of the latest dated one of a round not after its own: rare
  // (29/02 out of a leap year), so looked for game by game.
  for (ScheduledGame& g : games) {
    if (g.dated) continue;
    const ScheduledGame* latest = latest_before(games, packed[g.line].round, packed);
    g.day = latest != nullptr ? latest->day : INT32_MIN;
    g.minute = latest != nullptr ? latest->minute : int16_t{0};
  }
  // Lists mostly give a team's games in date order already.
  const auto by_time = [&packed](const ScheduledGame& a, const ScheduledGame& b) {
    return earlier(a, b, packed);
  };
  if (undated || !std::is_sorted(games.begin(), games.end(), by_time))
    std::sort(games.begin(), games.end(), by_time);
  return games;
}

Upcoming Schedule::upcoming(const std::vector<ScheduledGame>& games, Date today) const {
  const auto from = static_cast<int32_t>(days_from_civil(today));
  Upcoming u;
  for (size_t i = 0; i < games.size(); ++i) {
    const ScheduledGame& g = games[i];
    if (!g.dated || g.day < from) continue;
    if (season_->packed()[g.line].result != GameResult::none) continue;
    if (u.next == Upcoming::npos) {
      u.next = i;
    } else {
      u.after = i;
      break;
    }
  }
  return u;
}

std::optional<NextRound> Schedule::next_round(Date today) const {
  const auto from = static_cast<int32_t>(days_from_civil(today));
  const auto ahead = [from](const RoundSpan& s) { return s.last >= from; };
  const auto next = std::min_element(rounds_.begin(), rounds_.end(),
                                     [&ahead](const RoundSpan& a, const RoundSpan& b) {
                                       return ahead(a) != ahead(b) ? ahead(a) : a.first < b.first;
                                     });
  if (next == rounds_.end() || !ahead(*next)) return std::nullopt;
  const std::vector<PackedFixture>& packed = season_->packed();
  std::vector<size_t> lines;
  for (size_t i = 0; i < packed.size(); ++i)
    if (packed[i].kind == Fixture::match && packed[i].round == next->round) lines.push_back(i);
  return NextRound{next->round, next->days, in_order(lines)};
}
