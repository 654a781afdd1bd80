/*
 * Checks how SOURCE_DATE_EPOCH's text becomes a time, first by parsing strings directly, then
 * through the environment that run_time() reads. The second test changes process-wide state, so
 * its order matters: a pinned value, a bad one, then none.
 */
#include "sys/clock.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Up to the end of 9996: the seasons two years around it end in 9999 at the latest.
TEST(Clock, AnEpochIsDecimalSecondsUpToTheYear9996) {
  struct Case {
    const char* text;
    std::optional<int64_t> seconds;
  };
  // The limit is tried from both sides: 253307692799 is taken, one second more gives nullopt.
  // Leading zeros don't count as overflow.
  const Case cases[] = {
      {"0", 0},
      {"1797552000", 1797552000},
      {"0001797552000", 1797552000},
      {"253307692799", 253307692799},  // 9996-12-31 23:59:59
      {"253307692800", std::nullopt},
      {"253402300799", std::nullopt},             // 9999-12-31 23:59:59
      {"99999999999999999999999", std::nullopt},  // past int64_t
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5\n", std::nullopt},
      {"1.5", std::nullopt},
      {"1e9", std::nullopt},
      {"domani", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(epoch_of(c.text), c.seconds) << '"' << c.text << '"';
}

void set_epoch(const char* value) {
#ifdef _WIN32
  _putenv_s("SOURCE_DATE_EPOCH", value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv("SOURCE_DATE_EPOCH");
  } else {
    // The final 1 replaces an earlier value; with 0, "ieri" would leave the pinned number
    // standing.
    setenv("SOURCE_DATE_EPOCH", value, 1);
  }
#endif
}

TEST(Clock, TheRunsTimeIsThePinnedOneOrTheClocks) {
  set_epoch("1797552000");
  EXPECT_EQ(run_time(), 1797552000);
  // A malformed value yields no time instead of falling back to the clock.
  set_epoch("ieri");
  EXPECT_EQ(run_time(), std::nullopt);
  set_epoch(nullptr);
  // Clock readings on both sides bracket the result, so a second ticking over mid-test does no
  // harm.
  const int64_t before = std::time(nullptr);
  const std::optional<int64_t> now = run_time();
  ASSERT_TRUE(now);
  EXPECT_GE(*now, before);
  EXPECT_LE(*now, static_cast<int64_t>(std::time(nullptr)));
}

}  // namespace
