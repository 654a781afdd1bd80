// A league's season: the year of each match line of the list, found from the months' order,
// and the first day of each round.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "dates.hpp"
#include "fixture.hpp"

/// The first years, among this_year - 2 to this_year + 2, for which every match line of the
/// list falls on its own weekday; the season is settled only when there is exactly one.
std::vector<int> fitting_years(const std::vector<std::string_view>& lines, int this_year);

/// A run's season: its first year, or why the list's weekdays leave it open.
struct SettledSeason {
  enum Doubt : char { settled, no_year, several_years };
  Doubt doubt = settled;
  int first_year = 0;
};

/// The given first year when there is one (not 0), otherwise the one of fitting_years.
SettledSeason settle_season(const std::vector<std::string_view>& lines, int given, int this_year);

/// The list read as a season that begins in first_year (2026 for 2026/27).
class Season {
 public:
  Season(const std::vector<std::string_view>& lines, int first_year);
  int first_year() const { return first_year_; }
  const Fixture& fixture(size_t line) const { return fixtures_[line]; }
  /// The date of a match line; none when the line is no match or its day is not a date in its
  /// year (29/02 out of a leap year).
  std::optional<Date> date(size_t line) const;
  /// Whether a match line's weekday is its date's.
  bool weekday_fits(size_t line) const;
  /// The earliest date among the list's match lines of the round, if it has any.
  std::optional<Date> round_start(int round) const;

 private:
  int first_year_;
  std::vector<Fixture> fixtures_;
  std::vector<int> years_;  // per line: a match line's year, 0 otherwise
  std::map<int, Date> starts_;
};
