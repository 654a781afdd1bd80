// The bytes of files and console input are the program's own on every platform: no line-end
// translation by the C library, no end of file at a 0x1A byte (the Windows text-mode trap), and
// files that exist are replaced in one step.
#include <gtest/gtest.h>

#include "e2e.hpp"

TEST(Bytes, ListLinesReachTheCalendarUnchanged) {
  struct Case {
    const char* what;
    std::string list, calendar;
    size_t righe;
  } cases[] = {
      {"LF line ends become CR LF", "Roma Genova\nBari Roma\nGenova Bari\n",
       "Roma Genova\r\n\r\nGenova Bari\r\n\r\n", 2},
      {"a 0x1A byte ends nothing", "Genova \x1A Roma\r\n\x1A\r\nBari Genova\r\n",
       "Genova \x1A Roma\r\n\r\nBari Genova\r\n\r\n", 2},
      {"a lone CR is an ordinary byte", "Roma\rGenova\r\nGenova\r\r\n",
       "Roma\rGenova\r\n\r\nGenova\r\r\n\r\n", 2},
      {"Windows-1252 bytes", "Citt\xE0 Genova\r\n\xFF\xE8 Genova",
       "Citt\xE0 Genova\r\n\r\n\xFF\xE8 Genova\r\n\r\n", 2},
  };
  for (const Case& c : cases) {
    Outcome r = run_program({{"originale.txt", c.list}}, "t\nGenova\nn\n");
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.files["calendario.txt"], c.calendar) << c.what;
    EXPECT_NE(r.out.find(done(c.righe, "calendario.txt")), std::string::npos) << c.what;
    EXPECT_EQ(r.files.size(), 2u) << c.what;
  }
}

TEST(Bytes, ConsoleInputKeepsItsBytes) {
  const std::string list = "Roma Genova\r\nGe\x1Anova Bari\r\nCitt\xE0 Roma\r\nGenova\rX\r\n";
  struct Case {
    const char* what;
    std::string input, calendar;
  } cases[] = {
      {"CR LF answers", "t\r\nGenova\r\nn\r\n", "Roma Genova\r\n\r\nGenova\rX\r\n\r\n"},
      {"a 0x1A byte in the name", "t\nGe\x1Anova\nn\n", "Ge\x1Anova Bari\r\n\r\n"},
      {"a Windows-1252 name", "t\nCitt\xE0\nn\n", "Citt\xE0 Roma\r\n\r\n"},
      {"a lone CR belongs to the name", "t\nGenova\rX\nn\n", "Genova\rX\r\n\r\n"},
  };
  for (const Case& c : cases) {
    Outcome r = run_program({{"originale.txt", list}}, c.input);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
    EXPECT_EQ(r.files["calendario.txt"], c.calendar) << c.what;
  }
}

// A calendar, temp.txt and a temporary left by a killed run already there: the calendar and
// temp.txt come out as in an empty folder, the stray temporary is not touched.
TEST(Bytes, FilesThatExistAreReplaced) {
  const std::string list = sample_league();
  for (const char* letter : {"t", "w", "x", "h"}) {
    std::string input = std::string(letter) + "\nGenova\nn\n";
    Outcome fresh = run_program({{"originale.txt", list}}, input);
    ASSERT_EQ(fresh.status, 0) << letter;
    Files before = {{"originale.txt", list}, {"temp.txt", "old\r\n"}};
    for (const auto& [name, bytes] : fresh.files)
      if (name != "originale.txt") {
        before[name] = "old " + name + "\r\n";
        before[name + ".tmp"] = "killed run\r\n";
      }
    Outcome over = run_program(before, input);
    EXPECT_EQ(over.status, 0) << letter;
    EXPECT_EQ(over.out, fresh.out) << letter;
    Files expected = fresh.files;
    if (!expected.count("temp.txt")) expected["temp.txt"] = "old\r\n";
    for (const auto& [name, bytes] : before)
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) expected[name] = bytes;
    EXPECT_EQ(over.files, expected) << letter;
  }
}
