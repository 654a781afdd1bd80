/*
 * Places a list's matches in time: they are read by day, month and weekday, and the year comes
 * from the order of the months, checked against the weekdays. settle_season picks the first year,
 * through fitting_years when none is given; the Season constructor then turns it into a year for
 * each match line and the earliest date of each round. Both paths use year_offsets, so a year that
 * fitted gives the same dates in the Season.
 */
#include "season.hpp"

#include <algorithm>

namespace {

// A season starts in summer or autumn: a month more than six below the one before it is January
// or so of the next year, while 31/10 listed after 01/11 is the same round's eve.
constexpr int kNewYearDrop = 6;
// Within this window a date never has the same weekday twice: 01/09 goes from Sunday in 2024 to
// Friday in 2028. One match line thus leaves at most one first year; a wider window could leave
// more.
constexpr int kYearsAround = 2;

// Each line's year counted from the season's first: the same for every first year.
std::vector<int> year_offsets(const std::vector<Fixture>& fixtures) {
  std::vector<int> offsets(fixtures.size(), 0);
  int offset = 0, previous_month = 0;
  for (size_t i = 0; i < fixtures.size(); ++i) {
    if (fixtures[i].kind != Fixture::match) continue;
    // The first match never counts as a new year, since 0 minus its month is negative. Month 12
    // followed by 1 drops by 11, so this match and the later ones move on a year.
    if (previous_month - fixtures[i].month > kNewYearDrop) ++offset;
    previous_month = fixtures[i].month;
    offsets[i] = offset;
  }
  return offsets;
}

std::vector<Fixture> parsed(const std::vector<std::string_view>& lines) {
  std::vector<Fixture> fixtures(lines.size());
  std::transform(lines.begin(), lines.end(), fixtures.begin(), parse_fixture);
  return fixtures;
}

bool falls_on_its_weekday(const Fixture& f, int year) {
  return is_date(year, f.month, f.day) && weekday(Date{year, f.month, f.day}) == f.weekday;
}

}  // namespace

std::vector<int> fitting_years(const std::vector<std::string_view>& lines, int this_year) {
  const std::vector<Fixture> fixtures = parsed(lines);
  const std::vector<int> offsets = year_offsets(fixtures);
  std::vector<int> years;
  for (int first = this_year - kYearsAround; first <= this_year + kYearsAround; ++first) {
    size_t i = 0;
    // One match off its weekday rules the year out. A list without matches fits all five years,
    // which settle_season reports as several_years.
    while (i < fixtures.size() && (fixtures[i].kind != Fixture::match ||
                                   falls_on_its_weekday(fixtures[i], first + offsets[i])))
      ++i;
    if (i == fixtures.size()) years.push_back(first);
  }
  return years;
}

SettledSeason settle_season(const std::vector<std::string_view>& lines, int given, int this_year) {
  // A given year is taken without comparing it with the weekdays.
  if (given != 0) return {SettledSeason::settled, given};
  const std::vector<int> years = fitting_years(lines, this_year);
  if (years.empty()) return {SettledSeason::no_year, 0};
  if (years.size() > 1) return {SettledSeason::several_years, 0};
  return {SettledSeason::settled, years[0]};
}

// years_ is computed from fixtures_, so fixtures_ must stay declared before it in the class.
Season::Season(const std::vector<std::string_view>& lines, int first_year)
    : first_year_(first_year), fixtures_(parsed(lines)), years_(year_offsets(fixtures_)) {
  for (size_t i = 0; i < fixtures_.size(); ++i) {
    if (fixtures_[i].kind != Fixture::match) continue;
    years_[i] += first_year;
    // date() reads years_[i], so the first year must be added before this call. A day that does
    // not exist in its year starts no round.
    const std::optional<Date> d = date(i);
    if (!d) continue;
    auto [at, fresh] = starts_.emplace(fixtures_[i].round, *d);
    if (!fresh && days_from_civil(*d) < days_from_civil(at->second)) at->second = *d;
  }
}

std::optional<Date> Season::date(size_t line) const {
  const Fixture& f = fixtures_[line];
  if (f.kind != Fixture::match || !is_date(years_[line], f.month, f.day)) return std::nullopt;
  return Date{years_[line], f.month, f.day};
}

bool Season::weekday_fits(size_t line) const {
  const std::optional<Date> d = date(line);
  return d && weekday(*d) == fixtures_[line].weekday;
}

std::optional<Date> Season::round_start(int round) const {
  const auto at = starts_.find(round);
  if (at == starts_.end()) return std::nullopt;
  return at->second;
}
