#include "league/fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string line;
  Fixture::Kind kind;
  int round = 0, weekday = 0, day = 0, month = 0, hour = 0, minute = 0;
  std::string home, away;
};

TEST(Fixture, MatchAndRestLines) {
  const Case cases[] = {
      {"1 Sab 03/10 15:00 Cant\xF9 - Varese\n", Fixture::match, 1, 5, 3, 10, 15, 0, "Cant\xF9",
       "Varese"},
      {"12 Dom 04/10 18:00 \tComo  -  Bari \t\n", Fixture::match, 12, 6, 4, 10, 18, 0, "Como",
       "Bari"},
      {"3 Lun 30/11 23:59 A - B - C", Fixture::match, 3, 0, 30, 11, 23, 59, "A", "B - C"},
      {"9999 Mer 01/01 00:00 A - B\r\n", Fixture::match, 9999, 2, 1, 1, 0, 0, "A", "B"},
      {"2 Mar 29/02 20:30 A - B\n", Fixture::match, 2, 1, 29, 2, 20, 30, "A", "B"},
      {"Giornata 4 Riposa Cant\xF9\n", Fixture::rest, 4, 0, 0, 0, 0, 0, "Cant\xF9", ""},
      {"Giornata 17 Riposa  Virtus Roma \t", Fixture::rest, 17, 0, 0, 0, 0, 0, "Virtus Roma", ""},
  };
  for (const Case& c : cases) {
    const Fixture f = parse_fixture(c.line);
    EXPECT_EQ(f.kind, c.kind) << c.line;
    EXPECT_EQ(f.round, c.round) << c.line;
    EXPECT_EQ(f.weekday, c.weekday) << c.line;
    EXPECT_EQ(f.day, c.day) << c.line;
    EXPECT_EQ(f.month, c.month) << c.line;
    EXPECT_EQ(f.hour, c.hour) << c.line;
    EXPECT_EQ(f.minute, c.minute) << c.line;
    EXPECT_EQ(f.home, c.home) << c.line;
    EXPECT_EQ(f.away, c.away) << c.line;
  }
}

TEST(Fixture, EverythingElseIsLeftOut) {
  const char* const lines[] = {
      "",
      "\n",
      "Calendario serie B 2026/27\n",
      "1 Sab 31/02 15:00 A - B\n",  // no month has it
      "1 Sab 31/04 15:00 A - B\n",
      "1 Sab 00/10 15:00 A - B\n",
      "1 Sab 03/13 15:00 A - B\n",
      "1 Sab 03/10 25:00 A - B\n",  // no clock shows it
      "1 Sab 03/10 24:00 A - B\n",
      "1 Sab 03/10 15:60 A - B\n",
      "1 Sat 03/10 15:00 A - B\n",  // not an Italian weekday
      "1 sab 03/10 15:00 A - B\n",
      "1 Sab 3/10 15:00 A - B\n",  // one digit
      "1 Sab 03/10 5:00 A - B\n",
      "1 Sab 03-10 15:00 A - B\n",
      "1 Sab 03/10 15.00 A - B\n",
      "1  Sab 03/10 15:00 A - B\n",
      "Sab 03/10 15:00 A - B\n",  // no round
      "x1 Sab 03/10 15:00 A - B\n",
      "12345 Sab 03/10 15:00 A - B\n",
      "40000000000 Sab 03/10 15:00 A - B\n",
      "Giornata 99999999999 Riposa Bari\n",
      "1 Sab 03/10 15:00 A -B\n",  // no " - "
      "1 Sab 03/10 15:00 A-B\n",
      "1 Sab 03/10 15:00  - B\n",  // a name empty once trimmed
      "1 Sab 03/10 15:00 A - \t\n",
      "1 Sab 03/10 15:00 \t - B\n",
      "Giornata 4 Riposa \t\n",
      "Giornata Riposa Bari\n",
      "Giornata 4 riposa Bari\n",
      "Giornata 4: Riposa Bari\n",
      "Gio 4 Riposa Bari\n",
  };
  for (const char* line : lines) EXPECT_EQ(parse_fixture(line).kind, Fixture::other) << line;
}

}  // namespace
