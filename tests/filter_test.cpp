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
  for (std::string_view l; !(l = read_line(in, riga)).empty();) lines.emplace_back(l);
  return lines;
}

struct Selection {
  int righe;
  std::string written;
};

Selection select(std::string list, std::string_view nome, bool empty_line) {
  MemorySource src(std::move(list));
  TextReader in(src);
  MemorySink sink;
  TextWriter out(sink, LineEnds::lf);
  int righe = select_lines(in, nome, empty_line, out);
  out.flush();
  return {righe, sink.bytes};
}

}  // namespace

TEST(ReadLine, SplitsLinesAndLongLinesIntoPieces) {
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
  const std::string list =
      "1 Sab Genova - Roma\r\n"
      "1 Sab Parma - Lecce\r\n"
      "Giornata 1 Riposa Genova\r\n"
      "2 Sab Genova - Genova B\r\n";
  Selection plain = select(list, "Genova", false);
  EXPECT_EQ(plain.righe, 3);
  EXPECT_EQ(plain.written,
            "1 Sab Genova - Roma\nGiornata 1 Riposa Genova\n2 Sab Genova - Genova B\n");
  Selection spaced = select(list, "Genova", true);
  EXPECT_EQ(spaced.righe, 3);
  EXPECT_EQ(spaced.written,
            "1 Sab Genova - Roma\n\nGiornata 1 Riposa Genova\n\n2 Sab Genova - Genova B\n\n");
}

TEST(SelectLines, ReadsNoMoreThanTheFirstNumLines) {
  std::string list;
  for (int i = 1; i <= NUM + 5; ++i) list += "riga " + std::to_string(i) + " Bari\n";
  Selection s = select(list, "Bari", false);
  EXPECT_EQ(s.righe, NUM);
  EXPECT_NE(s.written.find("riga 120 Bari\n"), std::string::npos);
  EXPECT_EQ(s.written.find("riga 121"), std::string::npos);
}

TEST(SelectLines, ShortListEndsWithoutRepeatsAndEndsItsLastLine) {
  Selection s = select("1 Sab Bari - Como\n2 Sab Como - Bari", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "1 Sab Bari - Como\n\n2 Sab Como - Bari\n\n");
  EXPECT_EQ(select("", "Bari", false).righe, 0);
}

TEST(SelectLines, LongLinesCountAsPiecesAndNamesDoNotSpanThem) {
  // "Bari" sits across the 200th byte of the first line, then whole in its second piece.
  std::string first = std::string(ROW - 2, 'x') + "Bari Bari\n";
  Selection s = select(first + "Bari\n", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "ri Bari\n\nBari\n\n");

  std::string piece = std::string(ROW - 4, 'x') + "Bari";
  Selection t = select(piece + "rest\n", "Bari", true);
  EXPECT_EQ(t.righe, 1);
  EXPECT_EQ(t.written, piece + "\n") << "a piece has no line end of its own";
}

TEST(SelectLines, EmptyNameSelectsNothing) {
  Selection s = select("1 Sab Bari - Como\n\n", "", true);
  EXPECT_EQ(s.righe, 0);
  EXPECT_EQ(s.written, "");
}
