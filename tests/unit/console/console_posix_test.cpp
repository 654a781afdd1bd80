/*
 * Runs names_utf8 over a table: the codeset after the dot, or a bare one, must be UTF-8 in either
 * case, hyphen optional, so utf8x and UTF-16 are refused.
 */
#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/locale.hpp"

TEST(PosixConsole, TellsAUtf8LocaleByItsCodeset) {
  const struct {
    const char* locale;
    bool utf8;
  } cases[] = {
      {"it_IT.UTF-8", true},  {"C.UTF-8", true},
      {"en_US.utf8", true},   {"de_DE.Utf-8@euro", true},
      {"UTF-8", true},        {"C", false},
      {"POSIX", false},       {"it_IT.ISO-8859-1", false},
      {"it_IT@euro", false},  {"it_IT.UTF-16", false},
      {"en_US.utf8x", false}, {"it_IT", false},
  };
  for (const auto& c : cases) EXPECT_EQ(names_utf8(c.locale), c.utf8) << c.locale;
}
