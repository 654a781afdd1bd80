/*
 * Checks the search for a team's name in a league list, first on single strings and then over
 * whole lists. The list tests feed text through one helper that reads it from memory, cuts it into
 * lines, asks for the indices of those that match and joins these lines in list order. Matching is
 * by exact bytes, except that the five apostrophe marks stand for one another. A line longer than
 * kLineBuffer is searched as separate pieces, so expected counts are of pieces, not of lines in
 * the text.
 */
#include "league/select.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "league/list.hpp"
#include "memory.hpp"

namespace {

struct Selected {
  int righe;
  std::string written;
};

// The lines that hold nome, as the dialogue's pass picks them from the list in memory, written
// one after another, each followed by an empty line when asked.
Selected select(std::string list, std::string_view nome, bool empty_line) {
  MemorySource src(std::move(list));
  ListBytes text;
  // These views own no bytes, so the matching lines are copied into written before the locals go.
  std::vector<std::string_view> lines;
  EXPECT_EQ(text.read(src), 0);
  list_lines(text, lines);
  Selected s{0, {}};
  for (size_t i : lines_holding_name(lines, nome)) {
    s.written += lines[i];
    if (empty_line) s.written += '\n';
    ++s.righe;
  }
  return s;
}

}  // namespace

// Case counts, a name may be part of a longer word, and an empty name is found nowhere. The last
// case has no line end, so the search must not take the final byte for one.
TEST(HoldsName, MatchesBytesExactlyAnywhereBeforeTheLineEnd) {
  struct Case {
    std::string_view line, nome;
    bool found;
  } cases[] = {
      {"1 Sab Roma - Lazio\n", "Roma", true},
      {"1 Sab ROMA - roma\n", "Roma", false},
      {"1 Sab Romania - Lazio\n", "Roma", true},
      {"1 Sab Lazio - Roma\n", "Roma", true},
      {"1 Sab Lazio - Rom\n", "Roma", false},
      {"Roma\n", "Roma", true},
      {"Rom", "Roma", false},
      {"1 Sab Cant\xF9 - Como\n", "Cant\xF9", true},
      {"1 Sab Cantu - Como\n", "Cant\xF9", false},
      {"1 Sab Pro Vercelli - Como\n", "Pro Vercelli", true},
      {"1 Sab Roma - Lazio\n", "", false},
      {"\n", "", false},
      {"piece without line end Roma", "Roma", true},
  };
  for (const Case& c : cases) EXPECT_EQ(holds_name(c.line, c.nome), c.found) << c.line;
}

TEST(LinesHoldingName, CopiesEachLineThatHoldsTheNameOnce) {
  // The input ends its lines with \r\n but the expected text with \n alone: the change is made in
  // reading, before the search. The last line holds the name twice and still counts once.
  const std::string list =
      "1 Sab Genova - Roma\r\n"
      "1 Sab Parma - Lecce\r\n"
      "Giornata 1 Riposa Genova\r\n"
      "2 Sab Genova - Genova B\r\n";
  Selected plain = select(list, "Genova", false);
  EXPECT_EQ(plain.righe, 3);
  EXPECT_EQ(plain.written,
            "1 Sab Genova - Roma\nGiornata 1 Riposa Genova\n2 Sab Genova - Genova B\n");
  Selected spaced = select(list, "Genova", true);
  EXPECT_EQ(spaced.righe, 3);
  EXPECT_EQ(spaced.written,
            "1 Sab Genova - Roma\n\nGiornata 1 Riposa Genova\n\n2 Sab Genova - Genova B\n\n");
}

TEST(LinesHoldingName, ReadsEveryLineOfTheList) {
  std::string list;
  for (int i = 1; i <= 306; ++i) list += "riga " + std::to_string(i) + " Bari\n";
  Selected s = select(list, "Bari", false);
  EXPECT_EQ(s.righe, 306);
  // Comparing the whole text also catches a line lost, repeated or out of order, which the count
  // alone could miss.
  EXPECT_EQ(s.written, list);
}

TEST(LinesHoldingName, ShortListEndsWithoutRepeatsAndEndsItsLastLine) {
  Selected s = select("1 Sab Bari - Como\n2 Sab Como - Bari", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  // The last line came without a line end; its first \n is added in reading, the second is the
  // empty line asked for.
  EXPECT_EQ(s.written, "1 Sab Bari - Como\n\n2 Sab Como - Bari\n\n");
  EXPECT_EQ(select("", "Bari", false).righe, 0);
}

TEST(LinesHoldingName, LongLinesCountAsPiecesAndNamesDoNotSpanThem) {
  // "Bari" sits across the 200th byte of the first line, then whole in its second piece.
  std::string first = std::string(kLineBuffer - 2, 'x') + "Bari Bari\n";
  // The first piece ends in "Ba" and the next starts with "ri Bari", so only the second piece and
  // the short line match.
  Selected s = select(first + "Bari\n", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "ri Bari\n\nBari\n\n");

  // Exactly kLineBuffer bytes, so "rest" falls into the next piece. The one \n expected after it
  // is the helper's empty line.
  std::string piece = std::string(kLineBuffer - 4, 'x') + "Bari";
  Selected t = select(piece + "rest\n", "Bari", true);
  EXPECT_EQ(t.righe, 1);
  EXPECT_EQ(t.written, piece + "\n") << "a piece has no line end of its own";
}

// A plain substring search finds an empty string in any text, so this result needs a rule of its
// own.
TEST(LinesHoldingName, EmptyNameSelectsNothing) {
  Selected s = select("1 Sab Bari - Como\n\n", "", true);
  EXPECT_EQ(s.righe, 0);
  EXPECT_EQ(s.written, "");
}

TEST(TrimName, DropsSpacesAndTabsAtTheEndsOnly) {
  struct Case {
    std::string_view nome, trimmed;
  } cases[] = {
      {"Genova", "Genova"},
      {"Genova ", "Genova"},
      {"\t Genova\t ", "Genova"},
      {"Citt\xE0 di Castello", "Citt\xE0 di Castello"},
      {"  Pro  Vercelli ", "Pro  Vercelli"},
      {" \t ", ""},
      {"", ""},
      {"\nGenova\r", "\nGenova\r"},
  };
  // Blanks inside the name stay, and so do \n and \r at its ends; a name of blanks alone becomes
  // empty, which selects nothing.
  for (const Case& c : cases) EXPECT_EQ(trim_name(c.nome), c.trimmed) << c.nome;
}

TEST(HoldsName, EveryApostropheMatchesEveryOther) {
  const std::string_view marks[] = {"'", "`", "\x91", "\x92", "\xB4"};
  // All 25 pairs, so the match holds in both directions.
  for (std::string_view in_name : marks)
    for (std::string_view in_line : marks) {
      std::string nome = "Sant" + std::string(in_name) + "Angelo";
      std::string line = "3 Dom Sant" + std::string(in_line) + "Angelo - Bari\n";
      EXPECT_TRUE(holds_name(line, nome)) << nome << " in " << line;
    }
  // One mark matches exactly one mark, never a space or nothing. In "Ca' dOro - Ca' d'Oro" the
  // search must go on after a partial match. Literals are split after \x92 because the A of Angelo
  // would be read as another hex digit.
  struct Case {
    std::string_view line, nome;
    bool found;
  } cases[] = {
      {"1 Sab Sant\x92"
       "Angelo - Bari\n",
       "sant'angelo", false},
      {"1 Sab SantAngelo - Bari\n", "Sant'Angelo", false},
      {"1 Sab Sant Angelo - Bari\n", "Sant'Angelo", false},
      {"1 Sab Sant'Angelo - Bari\n", "SantAngelo", false},
      {"1 Sab Ca' d`Oro - Bari\n", "Ca\xB4 d\x91Oro", true},
      {"1 Sab Ca' dOro - Ca' d'Oro\n", "Ca' d'Oro", true},
      {"1 Sab Bari - Sant'\n", "Sant'Angelo", false},
      {"'Angelo - Bari\n",
       "\x92"
       "Angelo",
       true},
      {"1 Sab Bari - Sant\n", "Sant\x92", false},
      {"1 Sab Bari - Sant`\n", "Sant\x92", true},
      {"x``y\n", "\x92\x92", true},
      {"x`y\n", "''", false},
      {"Sant'\n", "Sant'\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(holds_name(c.line, c.nome), c.found) << c.nome;
}

TEST(LinesHoldingName, WritesTheLinesAsTheyAreWhateverTheApostrophe) {
  Selected s = select(
      "1 Sab Sant\x92"
      "Angelo - Bari\n2 Sab Bari - Sant`Angelo\n",
      "Sant'Angelo", false);
  EXPECT_EQ(s.righe, 2);
  // The output keeps the list's own marks, not the one typed in the name.
  EXPECT_EQ(s.written,
            "1 Sab Sant\x92"
            "Angelo - Bari\n2 Sab Bari - Sant`Angelo\n");
}

TEST(LinesHoldingName, CountsEveryPieceThatHoldsTheName) {
  // A full piece, so the "Bari" after it begins a second one: with the short line, two matches.
  const std::string piece(kLineBuffer, 'p');
  struct Case {
    std::string list;
    int righe;
  } cases[] = {
      {"1 Bari\n" + piece + "Bari\n", 2},
      {piece + "\n", 0},
      {"\n\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(select(c.list, "Bari", false).righe, c.righe) << c.list;
}

TEST(LinesHolding, EachNameByTheDialoguesSearch) {
  const std::vector<std::string_view> lines = {
      "1 Sab 13/10 15:00 Virtus Roma - Sant\x92"
      "Angelo\n",
      "Giornata 1 Riposa Roma\n",
      "2 Sab 20/10 15:00 Lazio - Bari\n",
  };
  auto held = lines_holding(lines, {"Roma", "Sant'Angelo", "Bari", "roma", "Roma\n"});
  // One list of line indices per name, in the order asked; a name not found keeps its place with
  // an empty list.
  std::vector<std::vector<size_t>> want = {{0, 1}, {0}, {2}, {}, {}};
  EXPECT_EQ(held, want);
  EXPECT_TRUE(lines_holding(lines, {}).empty());
}
