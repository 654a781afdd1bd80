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
    if (f.kind == Fixture::match) played[place(f.month, f.day)] = true;
  int best = 0, longest = 0, first_played = -1, last_played = -1;
  for (int at = 0; at < kCircle; ++at) {
    if (!played[at]) continue;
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
  return p;
}

// Every line packed, each match line's year told from the season's first: a day before the
// season's beginning in the calendar year is in the next year.
std::vector<PackedFixture> parsed(const std::vector<std::string_view>& lines) {
  std::vector<PackedFixture> fixtures(lines.size());
  std::transform(lines.begin(), lines.end(), fixtures.begin(), packed);
  const int start = in_calendar_year(season_start(fixtures));
  for (PackedFixture& f : fixtures)
    f.next_year = f.kind == Fixture::match && in_calendar_year(place(f.month, f.day)) < start;
  return fixtures;
}

bool falls_on_its_weekday(const PackedFixture& f, int year) {
  return is_date(year, f.month, f.day) && weekday(Date{year, f.month, f.day}) == f.weekday;
}

// A dated game: its round and its day, counted from 1970 (years 0 to 9999 are well within 32
// bits): eight bytes a game, so that a long list's are no more than its days were.
using PlayedDay = std::pair<int32_t, int32_t>;

// Of the runs of consecutive days the games are played on (one round's, sorted), the one with most
// games; of runs as busy, the earliest.
DayRun busiest_run(const PlayedDay* played, size_t count) {
  size_t best_first = 0, best_games = 0, best_last = 0;
  for (size_t first = 0, next = 0; first < count; first = next) {
    next = first + 1;
    while (next < count && played[next].second - played[next - 1].second <= 1) ++next;
    if (next - first > best_games) {
      best_games = next - first;
      best_first = first;
      best_last = next - 1;
    }
  }
  return {civil_from_days(played[best_first].second),
          static_cast<int>(played[best_last].second - played[best_first].second) + 1};
}

// The first match line not on its weekday in the season of first, or fixtures.size().
size_t misfit(const std::vector<PackedFixture>& fixtures, int first) {
  size_t i = 0;
  while (i < fixtures.size() &&
         (fixtures[i].kind != Fixture::match ||
          falls_on_its_weekday(fixtures[i], first + (fixtures[i].next_year ? 1 : 0))))
    ++i;
  return i;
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
  std::vector<PlayedDay> played;  // in one allocation, sorted only when the list is not in order
  played.reserve(packed_.size());
  for (size_t i = 0; i < packed_.size(); ++i) {
    if (packed_[i].kind == Fixture::other && !blank_line(lines[i])) others_.add(i);
    if (packed_[i].kind != Fixture::match) continue;
    const std::optional<Date> d = date(i);
    if (d) played.emplace_back(packed_[i].round, static_cast<int32_t>(days_from_civil(*d)));
  }
  if (!std::is_sorted(played.begin(), played.end())) std::sort(played.begin(), played.end());
  for (size_t b = 0, e = 0; b < played.size(); b = e) {
    for (e = b + 1; e < played.size() && played[e].first == played[b].first;) ++e;
    rounds_.emplace_hint(rounds_.end(), played[b].first, busiest_run(&played[b], e - b));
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
  if (f.kind == Fixture::match) f.away = text.substr(p.away_at, p.away_size);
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
