// The run's time: the clock's, or the one the reproducible-builds convention pins.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The variable that pins the run's time, in seconds since 1970 in UTC.
constexpr std::string_view kEpochVariable = "SOURCE_DATE_EPOCH";

/// The last second a run may be at, 9996-12-31 23:59:59 UTC: a later year's seasons around it
/// could end after 9999, which has no four-digit year to be written with.
constexpr int64_t kLastSecond = 253307692799;

/// The seconds a SOURCE_DATE_EPOCH value names: decimal digits only, up to the last second of
/// the year 9996; none for anything else.
std::optional<int64_t> epoch_of(std::string_view text);

/// The run's time in seconds since 1970 in UTC: SOURCE_DATE_EPOCH's when it is set, otherwise
/// the clock's; none when SOURCE_DATE_EPOCH is set to something that is no number of seconds.
std::optional<int64_t> run_time();
