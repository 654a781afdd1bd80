/*
 * Checks how one line of a list is read as a match, as a round's rest, or as neither. The first
 * tests cover the fields of good lines and a long row of near misses. The later ones put a result
 * after the away team and check that it is split off cleanly, or that the whole line is refused. A
 * refused line has kind other, so callers must look at the kind before they use the fields.
 */
#include "league/fixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string line;
  Fixture::Kind kind;
  // weekday counts from 0 for Monday, so Lun is 0 and Dom is 6. A rest line leaves all but the
  // round at 0.
  int round = 0, weekday = 0, day = 0, month = 0, hour = 0, minute = 0;
  // A rest line puts the resting team in home and leaves away empty.
  std::string home, away;
};

TEST(Fixture, MatchAndRestLines) {
  // The line names no year, so 29/02 is accepted. The first " - " parts the teams: "A - B - C"
  // gives A and "B - C". A round may have four digits, and blanks around the names are dropped.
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
  // Near misses of "1 Sab 03/10 15:00 A - B" and "Giornata 4 Riposa Bari". Five digits are already
  // too many for a round, and numbers such as 40000000000, too big for a 32-bit int, must be
  // refused rather than wrap round to a believable value.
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

namespace {

struct ResultCase {
  std::string end;  // what follows the away team on the line
  GameResult::Kind kind;
  int home = 0, away = 0;
  // The result as it stands on the line, without the blanks around it: "  3 -1 \t" gives "3 -1",
  // with the inner space kept.
  std::string text;
};

// Each accepted end of a game's line, after teams whose names hold digits and dashes: the teams
// are the ones of the line without it, and the result is read as written.
TEST(Fixture, AResultAtTheLineEndIsTakenOffTheTeams) {
  const ResultCase cases[] = {
      {"", GameResult::none, 0, 0, ""},
      {" 2-1", GameResult::score, 2, 1, "2-1"},
      {" 2 - 1", GameResult::score, 2, 1, "2 - 1"},
      {" 0-0", GameResult::score, 0, 0, "0-0"},
      {" 10-12", GameResult::score, 10, 12, "10-12"},
      {"  3 -1 \t", GameResult::score, 3, 1, "3 -1"},
      {"\t1- 0", GameResult::score, 1, 0, "1- 0"},
      {" 0-3 tav.", GameResult::forfeit, 0, 3, "0-3 tav."},
      {" 3 - 0 a tavolino", GameResult::forfeit, 3, 0, "3 - 0 a tavolino"},
      {" rinv.", GameResult::postponed, 0, 0, "rinv."},
      {" sosp.", GameResult::suspended, 0, 0, "sosp."},
  };
  // Names that could be mistaken for part of a result. In "B 2 2 - 1" only the last "2 - 1" is the
  // score, and with no result after it the 21 of "U-21" must stay in the name.
  const std::pair<std::string, std::string> teams[] = {
      {"Viterbo", "Virtus Roma"},
      {"Lecco", "Pro Sesto 1913"},
      {"Roma", "Lazio - Juve"},
      {"Italia U-21", "Francia U-21"},
      {"A", "B 2"},
  };
  for (const auto& [home, away] : teams) {
    for (const ResultCase& c : cases) {
      // The line goes in with its CR LF, so the result has to be found in front of the line end
      // and its text must not include it.
      const std::string line = "1 Sab 26/09 15:00 " + home + " - " + away + c.end + "\r\n";
      const Fixture f = parse_fixture(line);
      EXPECT_EQ(f.kind, Fixture::match) << line;
      EXPECT_EQ(f.home, home) << line;
      EXPECT_EQ(f.away, away) << line;
      EXPECT_EQ(f.result.kind, c.kind) << line;
      EXPECT_EQ(f.result.home, c.home) << line;
      EXPECT_EQ(f.result.away, c.away) << line;
      EXPECT_EQ(f.result.text, c.text) << line;
    }
  }
}

// A result the parser cannot read makes no team of its pieces: the line is neither a game nor a
// rest.
TEST(Fixture, AResultItCannotReadLeavesTheLineOut) {
  // A side of the score has at most two digits, so 10-12 is read but 123-1 is not. The result
  // needs a blank before it, "tav." needs its full stop and a score in front of it, and only one
  // result may follow the teams.
  const char* const ends[] = {
      " 2-",         " -1",        " 2 -",     " 2-1-0",   " 2 - 1 - 0", " 123-1",
      " 1-123",      " 2-1x",      " 2-1 x",   " 2 - 1 B", " 2-1 tav",   " tav.",
      " a tavolino", " 2-1 rinv.", " 2-1 2-0", " 2:1",     "2-1",
  };
  for (const char* end : ends) {
    const std::string line = std::string("1 Sab 26/09 15:00 Viterbo - Virtus Roma") + end + "\n";
    // Otherwise a line ending in " 2-" could pass as a match against a team called "Virtus Roma
    // 2-".
    EXPECT_EQ(parse_fixture(line).kind, Fixture::other) << line;
  }
  // nothing but the result where the away team should be
  for (const char* line : {"1 Sab 26/09 15:00 Viterbo - 2-1\n", "1 Sab 26/09 15:00 A - rinv.\n",
                           "1 Sab 26/09 15:00 A - 0-3 tav.\n"})
    EXPECT_EQ(parse_fixture(line).kind, Fixture::other) << line;
}

}  // namespace
