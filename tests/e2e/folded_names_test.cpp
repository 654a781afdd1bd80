// Team names that differ only in characters Windows-1252 lacks become one team inside, "Team ?":
// the run says so in one line, and writes, byte for byte, what the list with that name written
// as "Team ?" gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.hpp"
#include "site_support.hpp"

namespace {

// UTF-8 text as UTF-16 LE after a byte-order mark, as Excel's "Testo Unicode" saves it.
std::string utf16le_of_utf8(const std::string& utf8) {
  std::string s = "\xFF\xFE";
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;  // no list here goes past U+FFFF
    char32_t c = len == 1 ? b : b & (len == 2 ? 0x1F : 0x0F);
    for (size_t k = 1; k < len; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    s += static_cast<char>(c & 0xFF);
    s += static_cast<char>(c >> 8);
    i += len;
  }
  return s;
}

// The list as a sheet saved as text: a tab between its cells and empty cells ahead, so that the
// line's text moves as its blanks are folded.
std::string as_sheet(const std::string& list) {
  std::string sheet;
  for (size_t at = 0, end; at < list.size(); at = end + 2) {
    end = list.find("\r\n", at);
    std::string line = list.substr(at, end - at);
    for (size_t space = 0; (space = line.find(" - ", space)) != std::string::npos; space += 5)
      line.replace(space, 3, "\t-\t ");
    sheet += "\t \t" + line + "\t\r\n";
  }
  return sheet;
}

enum class Saved { utf8, utf16le, sheet };

struct Folding {
  const char* label;
  std::vector<std::string> teams;  // UTF-8; "Team ?" is the name every folded one becomes
  Saved saved;
  std::string shown;  // the forms in the note, in a UTF-8 locale; empty for no note
  size_t count = 0;
};

void PrintTo(const Folding& c, std::ostream* os) {
  *os << c.label;
}

const std::string kL = "Team \xC5\x81";  // Ł
const std::string kO = "Team \xC5\x90";  // Ő
const std::string kS = "Team \xC5\x9A";  // Ś
const std::string kC = "Team \xC4\x86";  // Ć

// The forms in the order of their first lines: the first round opens with the first team's
// game against the last.
const Folding kFoldings[] = {
    {"two_utf8", {kL, "Ancona", kO, "Bari"}, Saved::utf8, kL + ", " + kO, 2},
    {"two_utf16", {kL, "Ancona", kO, "Bari"}, Saved::utf16le, kL + ", " + kO, 2},
    {"two_in_a_sheet", {kL, "Ancona", kO, "Bari"}, Saved::sheet, kL + ", " + kO, 2},
    {"three", {kL, kO, "Ancona", kS}, Saved::utf8, kL + ", " + kS + ", " + kO, 3},
    {"four_three_shown",
     {kL, kO, "Ancona", kS, kC},
     Saved::utf8,
     "le prime: " + kL + ", " + kO + ", " + kC,
     4},
    {"one_lacking_alone", {kL, "Ancona", "Bari"}, Saved::utf8, "", 0},
    {"a_literal_question_mark", {"Team ?", "Ancona", kL, "Bari"}, Saved::utf8, "Team ?, " + kL, 2},
    {"a_literal_question_mark_utf16",
     {"Team ?", "Ancona", kL, "Bari"},
     Saved::utf16le,
     "Team ?, " + kL,
     2},
};

std::string saved(const Folding& c) {
  std::string list = season_list(c.teams);
  if (c.saved == Saved::sheet) list = as_sheet(list);
  return c.saved == Saved::utf16le ? utf16le_of_utf8(list) : list;
}

// The same league with each folded name written as it is inside, in Windows-1252.
std::string as_inside(const Folding& c) {
  std::vector<std::string> teams = c.teams;
  for (std::string& t : teams)
    if (t.compare(0, 5, "Team ") == 0) t = "Team ?";
  return season_list(teams);
}

std::string note(const Folding& c, const std::string& forms) {
  if (c.count == 0) return "";
  return "calendario: " + std::to_string(c.count) +
         " squadre diverse dell'elenco hanno lo stesso nome in Windows-1252, \"Team ?\" (" + forms +
         "): i caratteri che Windows-1252 non ha diventano ?; " +
         (c.count == 2 ? "rinominane una." : "rinominale tutte tranne una.") + "\n";
}

// The forms in a locale that is not UTF-8: each lacking character '?'.
std::string without_lacking(std::string forms) {
  for (size_t at; (at = forms.find_first_of("\xC4\xC5")) != std::string::npos;)
    forms.replace(at, 2, "?");
  return forms;
}

struct Mode {
  const char* what;
  std::vector<std::string> args;
  bool tells;  // -s by text says nothing unless it writes an .ics
};

const Mode kModes[] = {
    {"-t", {"-t", "-f", "twxh"}, true},
    {"-t -f i", {"-t", "-f", "i", "--stagione", "2026"}, true},
    {"-s -f i", {"-s", "Ancona", "-f", "ti", "--stagione", "2026"}, true},
    {"--sito", {"--sito", "sito", "--stagione", "2026"}, true},
    {"-s", {"-s", "Ancona", "-f", "twxh"}, false},
};

class FoldedNames : public testing::TestWithParam<Folding> {};

INSTANTIATE_TEST_SUITE_P(Lists, FoldedNames, testing::ValuesIn(kFoldings),
                         [](const auto& c) { return std::string(c.param.label); });

// In a UTF-8 locale the forms as the list wrote them, in any other '?' for what Windows-1252
// lacks (the Windows console's code page is 1252); told before the files, the run's other
// notes after them as ever.
TEST_P(FoldedNames, OneLineSaysSoAndTheFilesAreThoseOfTheNameInside) {
  const Folding& c = GetParam();
  for (const Mode& m : kModes) {
    for (const char* locale : {"C.UTF-8", "C"}) {
      Wiring wiring;
      wiring.limits = "export SOURCE_DATE_EPOCH=1797811200 LC_ALL=" + std::string(locale) + ";";
      wiring.args = m.args;
      wiring.into_folders = true;
      const Outcome want = run_wired({{"originale.txt", as_inside(c)}}, "", wiring);
      ASSERT_EQ(want.status, 0) << m.what << ": " << want.err;
      Outcome got = run_wired({{"originale.txt", saved(c)}}, "", wiring);
      const bool utf8 = std::string(locale) == "C.UTF-8" && !emulated();
      const std::string told = m.tells ? note(c, utf8 ? c.shown : without_lacking(c.shown)) : "";
      EXPECT_EQ(got.err, told + want.err) << c.label << ", " << m.what << ", " << locale;
      EXPECT_EQ(got.out, want.out) << c.label << ", " << m.what << ", " << locale;
      EXPECT_EQ(got.status, 0) << c.label << ", " << m.what << ", " << locale;
      got.files["originale.txt"] = as_inside(c);
      EXPECT_EQ(got.files, want.files) << c.label << ", " << m.what << ", " << locale;
    }
  }
}

// The dialogue selects by text too, and says nothing of it.
TEST(FoldedNamesDialogue, SaysNothing) {
  const Folding& c = kFoldings[0];
  const std::string answers = "t\nAncona\nn\n";
  const Outcome want = run_program({{"originale.txt", as_inside(c)}}, answers);
  Outcome got = run_program({{"originale.txt", saved(c)}}, answers);
  EXPECT_EQ(got.err, "");
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.status, want.status);
  got.files["originale.txt"] = as_inside(c);
  EXPECT_EQ(got.files, want.files);
}

}  // namespace
