/*
 * Parses the run's time from the environment variable, even one set to nothing, and asks the clock
 * only when it is unset.
 */
#include "sys/clock.hpp"

#include <cstdlib>
#include <ctime>
#include <string>

std::optional<int64_t> epoch_of(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int64_t seconds = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    seconds = seconds * 10 + (c - '0');
    // Tested after each digit, not once at the end, so a long text cannot overflow seconds.
    if (seconds > kLastSecond) return std::nullopt;
  }
  return seconds;
}

std::optional<int64_t> run_time() {
  const char* pinned = std::getenv(std::string(kEpochVariable).c_str());
  if (pinned != nullptr) return epoch_of(pinned);
  return static_cast<int64_t>(std::time(nullptr));
}
