// A league's season: the year of each match line of the list, found from where the season's
// days leave the longest stretch of the year without a game, and the days each round is played.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/dates.hpp"
#include "league/fixture.hpp"

/// How many years before and after this year a season found from the list may begin in.
constexpr int kYearsAround = 2;

/// A season's name: "2026/27" for the one that begins in 2026.
std::string season_name(int first_year);

/// A line's fixture in 20 bytes: its numbers, where its names and its result lie in the line, and
/// whether its day is in the season's second year. Names or a result too far into the line for a
/// byte are read again.
struct PackedFixture {
  uint16_t round = 0;
  uint8_t kind = Fixture::other, weekday = 0, day = 0, month = 0, hour = 0, minute = 0;
  uint8_t home_at = 0, home_size = 0, away_at = 0, away_size = 0;
  uint8_t result = GameResult::none, home_goals = 0, away_goals = 0;  ///< a match's GameResult
  uint8_t result_at = 0, result_size = 0;  ///< where its text lies in the line
  bool next_year = false;
  bool parse_again = false;
};

/// The first years, among this_year - kYearsAround to this_year + kYearsAround, for which every
/// match line of the list falls on its own weekday; the season is settled only when there is
/// exactly one.
std::vector<int> fitting_years(const std::vector<std::string_view>& lines, int this_year);
/// The same of the list's lines parsed.
std::vector<int> fitting_years(const std::vector<PackedFixture>& fixtures, int this_year);

/// Each line of the list as the fixture parser reads it, packed, its year told from the season's
/// days.
std::vector<PackedFixture> parse_fixtures(const std::vector<std::string_view>& lines);

/// What a line says, told again from its packed fixture and the line's own bytes.
Fixture unpack_fixture(const PackedFixture& p, std::string_view text);

/// The index of the first match line that is not on its weekday in the season that begins in
/// first_year; lines.size() when every one is.
size_t first_misfit(const std::vector<std::string_view>& lines, int first_year);
/// The same of the list's lines parsed.
size_t first_misfit(const std::vector<PackedFixture>& fixtures, int first_year);

/// Why a run's season is not known: the run's time is not (bad_epoch, for a run that reads it),
/// no season fits the list's weekdays (no_year), or several do; none once it is known.
enum class SeasonDoubt : char { none, bad_epoch, no_year, several_years };

/// A run's season: its first year, or why the list's weekdays leave it open.
struct SettledSeason {
  SeasonDoubt doubt = SeasonDoubt::none;
  int first_year = 0;
};

/// The given first year when there is one (not 0), otherwise the one of fitting_years.
SettledSeason settle_season(const std::vector<std::string_view>& lines, int given, int this_year);
/// The same of the list's lines parsed.
SettledSeason settle_season(const std::vector<PackedFixture>& fixtures, int given, int this_year);

/// Consecutive days: the first and how many.
struct DayRun {
  Date first;
  int days = 1;
};

/// The list read as a season that begins in first_year (2026 for 2026/27); it views lines, which
/// must outlive it.
class Season {
 public:
  Season(const std::vector<std::string_view>& lines, int first_year);
  /// The same with the lines already parsed (parse_fixtures).
  Season(const std::vector<std::string_view>& lines, std::vector<PackedFixture> fixtures,
         int first_year);
  Season(std::vector<std::string_view>&& lines, int first_year) = delete;
  Season(std::vector<std::string_view>&& lines, std::vector<PackedFixture> fixtures,
         int first_year) = delete;
  int first_year() const { return first_year_; }
  /// What line says.
  Fixture fixture(size_t line) const;
  /// Every line's, packed, in list order.
  const std::vector<PackedFixture>& packed() const { return packed_; }
  /// The date of a match line; none when the line is no match or its day is not a date in its
  /// year (29/02 out of a leap year).
  std::optional<Date> date(size_t line) const;
  /// Whether a match line's weekday is its date's.
  bool weekday_fits(size_t line) const;
  /// Of the runs of consecutive days the round's games are played on, the one with most of them
  /// (the earliest of runs as busy); none for a round without a dated game.
  std::optional<DayRun> round_days(int round) const;
  /// The list's lines that are neither a match nor a rest, blank ones aside.
  const OtherLines& others() const { return others_; }

 private:
  int year(size_t line) const { return first_year_ + (packed_[line].next_year ? 1 : 0); }

  const std::vector<std::string_view>* lines_;
  int first_year_;
  std::vector<PackedFixture> packed_;
  std::map<int, DayRun> rounds_;
  OtherLines others_;
};
