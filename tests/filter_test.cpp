/*
 * Checks how a list is cut into lines, matched against a name and copied out, all in memory. One
 * helper drains read_line into a vector; the other passes a list through select_lines and returns
 * the count, the text written and whether input was left. Many inputs are built from ROW and NUM
 * so that they end right at those limits. Accented letters and typographic apostrophes are single
 * Windows-1252 bytes.
 */
#include "filter.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "memory.hpp"

namespace {

std::vector<std::string> lines_of(std::string bytes) {
  MemorySource src(std::move(bytes), 7);  // small chunks: lines cross refills
  TextReader in(src);
  std::vector<std::string> lines;
  char riga[ROW];
  // A blank line comes back as "\n", so an empty view means the end of the input. Lines are copied
  // because riga is reused by the next call.
  for (std::string_view l; !(l = read_line(in, riga)).empty();) lines.emplace_back(l);
  return lines;
}

// righe counts the lines copied, not the lines read; more tells that input was left at the limit.
struct Selected {
  int righe;
  std::string written;
  bool more;
};

Selected select(std::string list, std::string_view nome, bool empty_line, long limit = NUM) {
  MemorySource src(std::move(list));
  TextReader in(src);
  MemorySink sink;
  TextWriter out(sink, LineEnds::lf);
  Selection s = select_lines(in, nome, empty_line, limit, out);
  // Flushed before sink.bytes is read, so no text is still held in the writer.
  out.flush();
  return {s.righe, sink.bytes, s.more};
}

}  // namespace

TEST(ReadLine, SplitsLinesAndLongLinesIntoPieces) {
  // ROW + 5 characters give a full piece without a line end, then "bbbbb\n". An unended last line
  // gains "\n" if it is shorter than ROW: ROW - 1 characters get one, ROW do not.
  const std::string long_line = std::string(ROW, 'a') + std::string(5, 'b') + "\r\n";
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"uno\r\ndue\n\r\n", {"uno\n", "due\n", "\n"}},
      {"ultima", {"ultima\n"}},
      {"a\rb\r\n", {"a\rb\n"}},
      {long_line, {std::string(ROW, 'a'), "bbbbb\n"}},
      {std::string(ROW - 1, 'c'), {std::string(ROW - 1, 'c') + "\n"}},
      {std::string(ROW, 'c'), {std::string(ROW, 'c')}},
      {std::string(ROW, 'c') + "\n", {std::string(ROW, 'c'), "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

TEST(HoldsName, MatchesBytesExactlyAnywhereBeforeTheLineEnd) {
  // No word boundary is needed, so Roma is found in Romania; case counts, and an empty name is not
  // found.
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

TEST(SelectLines, CopiesEachLineThatHoldsTheNameOnce) {
  // The last line holds Genova twice but is copied once, which makes 3 of the 4 lines.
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

TEST(SelectLines, ReadsNoMoreThanTheFirstNumLines) {
  std::string list;
  // 125 matching lines go in, and riga 120 is the last one copied.
  for (int i = 1; i <= NUM + 5; ++i) list += "riga " + std::to_string(i) + " Bari\n";
  Selected s = select(list, "Bari", false);
  EXPECT_EQ(s.righe, NUM);
  EXPECT_NE(s.written.find("riga 120 Bari\n"), std::string::npos);
  EXPECT_EQ(s.written.find("riga 121"), std::string::npos);
}

TEST(SelectLines, ShortListEndsWithoutRepeatsAndEndsItsLastLine) {
  Selected s = select("1 Sab Bari - Como\n2 Sab Como - Bari", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "1 Sab Bari - Como\n\n2 Sab Como - Bari\n\n");
  EXPECT_EQ(select("", "Bari", false).righe, 0);
}

TEST(SelectLines, LongLinesCountAsPiecesAndNamesDoNotSpanThem) {
  // "Bari" sits across the 200th byte of the first line, then whole in its second piece.
  std::string first = std::string(ROW - 2, 'x') + "Bari Bari\n";
  // With ROW at 200 the first piece ends in "Ba" and does not match; "ri Bari\n" and the next line
  // do, hence 2.
  Selected s = select(first + "Bari\n", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "ri Bari\n\nBari\n\n");

  // The name fills the last 4 bytes of the piece, so "rest\n" does not match. The single "\n"
  // written is the one empty_line adds.
  std::string piece = std::string(ROW - 4, 'x') + "Bari";
  Selected t = select(piece + "rest\n", "Bari", true);
  EXPECT_EQ(t.righe, 1);
  EXPECT_EQ(t.written, piece + "\n") << "a piece has no line end of its own";
}

TEST(SelectLines, EmptyNameSelectsNothing) {
  Selected s = select("1 Sab Bari - Como\n\n", "", true);
  EXPECT_EQ(s.righe, 0);
  EXPECT_EQ(s.written, "");
}

TEST(TrimName, DropsSpacesAndTabsAtTheEndsOnly) {
  // Inner spaces and line-end characters stay; a name of blanks alone becomes empty, which selects
  // nothing.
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
  for (const Case& c : cases) EXPECT_EQ(trim_name(c.nome), c.trimmed) << c.nome;
}

TEST(HoldsName, EveryApostropheMatchesEveryOther) {
  const std::string_view marks[] = {"'", "`", "\x91", "\x92", "\xB4"};
  for (std::string_view in_name : marks)
    for (std::string_view in_line : marks) {
      std::string nome = "Sant" + std::string(in_name) + "Angelo";
      std::string line = "3 Dom Sant" + std::string(in_line) + "Angelo - Bari\n";
      EXPECT_TRUE(holds_name(line, nome)) << nome << " in " << line;
    }
  // The marks are interchangeable but not optional, and one does not match two. A failed start, as
  // at "Ca' dOro", does not stop the search further along. Literals are split after \x92 because
  // the A of Angelo would be read as another hex digit.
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

TEST(SelectLines, WritesTheLinesAsTheyAreWhateverTheApostrophe) {
  Selected s = select(
      "1 Sab Sant\x92"
      "Angelo - Bari\n2 Sab Bari - Sant`Angelo\n",
      "Sant'Angelo", false);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written,
            "1 Sab Sant\x92"
            "Angelo - Bari\n2 Sab Bari - Sant`Angelo\n");
}

TEST(SelectLines, SaysWhetherTheListGoesOnAfterTheLimit) {
  auto lines = [](int n) {
    std::string list;
    for (int i = 1; i <= n; ++i) list += "riga " + std::to_string(i) + " Bari\n";
    return list;
  };
  const std::string piece(ROW, 'p');
  // The limit counts pieces read, not matches: NUM - 1 lines, a full piece and "Bari\n" make NUM +
  // 1, so the last is left over, righe is NUM - 1 and more is true. With one line fewer it all
  // fits. Even a lone "\n" left over sets more.
  struct Case {
    std::string list;
    long limit;
    int righe;
    bool more;
  } cases[] = {
      {lines(NUM), NUM, NUM, false},
      {lines(NUM + 1), NUM, NUM, true},
      {lines(NUM) + "\n", NUM, NUM, true},
      {lines(NUM) + "x", NUM, NUM, true},
      {lines(NUM - 1) + piece + "Bari\n", NUM, NUM - 1, true},
      {lines(NUM - 2) + piece + "Bari\n", NUM, NUM - 1, false},
      {lines(NUM - 1) + piece, NUM, NUM - 1, false},
      {lines(NUM - 1) + piece + "\n", NUM, NUM - 1, true},
      {lines(3 * NUM), kAllLines, 3 * NUM, false},
      {"", kAllLines, 0, false},
      {"", NUM, 0, false},
      {lines(2), 0, 0, true},
  };
  for (const Case& c : cases) {
    Selected s = select(c.list, "Bari", false, c.limit);
    EXPECT_EQ(s.righe, c.righe) << c.list.size() << " bytes, limit " << c.limit;
    EXPECT_EQ(s.more, c.more) << c.list.size() << " bytes, limit " << c.limit;
  }
}
