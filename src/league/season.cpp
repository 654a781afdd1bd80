#include "league/season.hpp"

#include <algorithm>
#include <utility>

namespace {

constexpr int kCircle = 366;  // the days of a leap year, 29/02 among them

// A day's place on the year as a circle, counted from 1 July.
int place(int month, int day) {
  // the days before each month's first, from 1 July: July to December, then January to June
  constexpr int kBefore[12] = {184, 215, 244, 275, 305, 336, 0, 31, 62, 92, 123, 153};
  return kBefore[month - 1] + day - 1;
}

// The place the season begins: the first day after the longest stretch without a game; of
// stretches as long, the one that ends first from 1 July. No stretch (no game, or one every
// day): 1 July.
int season_start(const std::vector<PackedFixture>& fixtures) {
  std::vector<bool> played(kCircle, false);
  for (const PackedFixture& f : fixtures)
    if (f.kind == Fixture::match) played[static_cast<size_t>(place(f.month, f.day))] = true;
  int best = 0, longest = 0, first_played = -1, last_played = -1;
  for (int at = 0; at < kCircle; ++at) {
    if (!played[static_cast<size_t>(at)]) continue;
    if (first_played < 0) first_played = at;
    // the stretch before at; the one across 1 July is measured once the circle is closed
    if (last_played >= 0 && at - last_played - 1 > longest) {
      longest = at - last_played - 1;
      best = at;
    }
    last_played = at;
  }
  if (first_played < 0) return 0;
  // The stretch across 1 July ends the day before the first game: first of all, unless that day
  // is 30 June, last of all.
  const int across = first_played + kCircle - last_played - 1;
  if (across > longest || (across == longest && first_played > 0)) best = first_played;
  return best;
}

// A place counted from 1 January instead.
int in_calendar_year(int at) {
  constexpr int january = 184;
  return at >= january ? at - january : at + kCircle - january;
}

// Where a name lies in its line, when a byte can tell it; false otherwise.
bool place_name(std::string_view line, std::string_view name, uint8_t& at, uint8_t& size) {
  const size_t offset = static_cast<size_t>(name.data() - line.data());
  if (offset > UINT8_MAX || name.size() > UINT8_MAX) return false;
  at = static_cast<uint8_t>(offset);
  size = static_cast<uint8_t>(name.size());
  return true;
}

PackedFixture packed(std::string_view line) {
  const Fixture f = parse_fixture(line);
  PackedFixture p;
  p.kind = static_cast<uint8_t>(f.kind);
  if (f.kind == Fixture::other) return p;
  p.round = static_cast<uint16_t>(f.round);
  p.weekday = static_cast<uint8_t>(f.weekday);
  p.day = static_cast<uint8_t>(f.day);
  p.month = static_cast<uint8_t>(f.month);
  p.hour = static_cast<uint8_t>(f.hour);
  p.minute = static_cast<uint8_t>(f.minute);
  p.parse_again = !place_name(line, f.home, p.home_at, p.home_size) ||
                  (f.kind == Fixture::match && !place_name(line, f.away, p.away_at, p.away_size));
  if (f.result.kind == GameResult::none) return p;
  p.result = f.result.kind;
  p.home_goals = f.result.home;
  p.away_goals = f.result.away;
  p.parse_again |= !place_name(line, f.result.text, p.result_at, p.result_size);
  return p;
}

// Whether every game of the list is played from January to June: a spring phase, which the
// July before it opens, so all its days are in the season's second year.
bool spring_phase(const std::vector<PackedFixture>& fixtures) {
  constexpr int january = 184;
  bool any = false;
  for (const PackedFixture& f : fixtures) {
    if (f.kind != Fixture::match) continue;
    if (place(f.month, f.day) < january) return false;
    any = true;
  }
  return any;
}

// Every line packed, each match line's year told from the season's first: a day before the
// season's beginning in the calendar year is in the next year, as is every day of a spring phase.
std::vector<PackedFixture> parsed(const std::vector<std::string_view>& lines) {
  std::vector<PackedFixture> fixtures(lines.size());
  std::transform(lines.begin(), lines.end(), fixtures.begin(), packed);
  const bool spring = spring_phase(fixtures);
  const int start = in_calendar_year(season_start(fixtures));
  for (PackedFixture& f : fixtures) {
    f.next_year =
        f.kind == Fixture::match && (spring || in_calendar_year(place(f.month, f.day)) < start);
  }
  return fixtures;
}

bool falls_on_its_weekday(const PackedFixture& f, int year) {
  return is_date(year, f.month, f.day) && weekday(Date{year, f.month, f.day}) == f.weekday;
}

// A game's round and day, as days since 1970 (an int holds those of any year a list names).
using RoundDay = std::pair<int, int>;

// Of the runs of consecutive days a round's games are played on (its days in order), the one
// with most games; of runs as busy, the earliest.
DayRun busiest_run(const RoundDay* played, size_t games) {
  size_t best_first = 0, best_games = 0, best_last = 0;
  for (size_t first = 0, next = 0; first < games; first = next) {
    next = first + 1;
    while (next < games && played[next].second - played[next - 1].second <= 1) ++next;
    if (next - first > best_games) {
      best_games = next - first;
      best_first = first;
      best_last = next - 1;
    }
  }
  return {civil_from_days(played[best_first].second),
          static_cast<int>(played[best_last].second - played[best_first].second) + 1};
}

// Whether two match lines are on the same day of the same weekday: the lines of a round mostly
// are, and the second needs no count of its days.
bool same_day(const PackedFixture& a, const PackedFixture& b) {
  return a.day == b.day && a.month == b.month && a.weekday == b.weekday &&
         a.next_year == b.next_year;
}

// Every match line's round and day, a line on the day of the match line before it counted
// once; the lines that are neither a match nor a rest, blank ones aside, noted on the way.
std::vector<RoundDay> dated_games(const Season& season, const std::vector<std::string_view>& lines,
                                  OtherLines& others) {
  const std::vector<PackedFixture>& fixtures = season.packed();
  std::vector<RoundDay> played;
  played.reserve(fixtures.size());
  const PackedFixture* before = nullptr;  // the last dated match line
  int day = 0;
  for (size_t i = 0; i < fixtures.size(); ++i) {
    const PackedFixture& f = fixtures[i];
    if (f.kind == Fixture::other && !blank_line(lines[i])) others.add(i);
    if (f.kind != Fixture::match) continue;
    if (before == nullptr || !same_day(*before, f)) {
      const std::optional<Date> d = season.date(i);
      if (!d) continue;
      day = static_cast<int>(days_from_civil(*d));
      before = &f;
    }
    played.emplace_back(f.round, day);
  }
  return played;
}

// The first match line not on its weekday in the season of first, or fixtures.size().
size_t misfit(const std::vector<PackedFixture>& fixtures, int first) {
  const PackedFixture* fits = nullptr;  // the last match line found on its weekday
  for (size_t i = 0; i < fixtures.size(); ++i) {
    const PackedFixture& f = fixtures[i];
    if (f.kind != Fixture::match || (fits != nullptr && same_day(*fits, f))) continue;
    if (!falls_on_its_weekday(f, first + (f.next_year ? 1 : 0))) return i;
    fits = &f;
  }
  return fixtures.size();
}

}  // namespace

std::vector<PackedFixture> parse_fixtures(const std::vector<std::string_view>& lines) {
  return parsed(lines);
}

std::vector<int> fitting_years(const std::vector<PackedFixture>& fixtures, int this_year) {
  std::vector<int> years;
  for (int first = this_year - kYearsAround; first <= this_year + kYearsAround; ++first)
    if (misfit(fixtures, first) == fixtures.size()) years.push_back(first);
  return years;
}

std::vector<int> fitting_years(const std::vector<std::string_view>& lines, int this_year) {
  return fitting_years(parsed(lines), this_year);
}

size_t first_misfit(const std::vector<PackedFixture>& fixtures, int first_year) {
  return misfit(fixtures, first_year);
}

std::string season_name(int first_year) {
  const int next = (first_year + 1) % 100;
  return std::to_string(first_year) + '/' + (next < 10 ? "0" : "") + std::to_string(next);
}

size_t first_misfit(const std::vector<std::string_view>& lines, int first_year) {
  return first_misfit(parsed(lines), first_year);
}

SettledSeason settle_season(const std::vector<PackedFixture>& fixtures, int given, int this_year) {
  if (given != 0) return {SeasonDoubt::none, given};
  const std::vector<int> years = fitting_years(fixtures, this_year);
  if (years.empty()) return {SeasonDoubt::no_year, 0};
  if (years.size() > 1) return {SeasonDoubt::several_years, 0};
  return {SeasonDoubt::none, years[0]};
}

SettledSeason settle_season(const std::vector<std::string_view>& lines, int given, int this_year) {
  if (given != 0) return {SeasonDoubt::none, given};
  return settle_season(parsed(lines), given, this_year);
}

Season::Season(const std::vector<std::string_view>& lines, int first_year)
    : Season(lines, parsed(lines), first_year) {}

Season::Season(const std::vector<std::string_view>& lines, std::vector<PackedFixture> fixtures,
               int first_year)
    : lines_(&lines), first_year_(first_year), packed_(std::move(fixtures)) {
  std::vector<RoundDay> played = dated_games(*this, lines, others_);
  // A list's rounds mostly come in order already.
  if (!std::is_sorted(played.begin(), played.end())) std::sort(played.begin(), played.end());
  for (size_t first = 0, next = 0; first < played.size(); first = next) {
    next = first + 1;
    while (next < played.size() && played[next].first == played[first].first) ++next;
    rounds_.emplace_hint(rounds_.end(), played[first].first,
                         busiest_run(&played[first], next - first));
  }
}

Fixture unpack_fixture(const PackedFixture& p, std::string_view text) {
  if (p.parse_again) return parse_fixture(text);
  Fixture f;
  f.kind = static_cast<Fixture::Kind>(p.kind);
  if (f.kind == Fixture::other) return f;
  f.round = p.round;
  f.weekday = p.weekday;
  f.day = p.day;
  f.month = p.month;
  f.hour = p.hour;
  f.minute = p.minute;
  f.home = text.substr(p.home_at, p.home_size);
  if (f.kind != Fixture::match) return f;
  f.away = text.substr(p.away_at, p.away_size);
  f.result.kind = static_cast<GameResult::Kind>(p.result);
  f.result.home = p.home_goals;
  f.result.away = p.away_goals;
  if (f.result.kind != GameResult::none) f.result.text = text.substr(p.result_at, p.result_size);
  return f;
}

Fixture Season::fixture(size_t line) const {
  return unpack_fixture(packed_[line], (*lines_)[line]);
}

std::optional<Date> Season::date(size_t line) const {
  const PackedFixture& f = packed_[line];
  if (f.kind != Fixture::match || !is_date(year(line), f.month, f.day)) return std::nullopt;
  return Date{year(line), f.month, f.day};
}

bool Season::weekday_fits(size_t line) const {
  const std::optional<Date> d = date(line);
  return d && weekday(*d) == packed_[line].weekday;
}

std::optional<DayRun> Season::round_days(int round) const {
  const auto at = rounds_.find(round);
  if (at == rounds_.end()) return std::nullopt;
  return at->second;
}
