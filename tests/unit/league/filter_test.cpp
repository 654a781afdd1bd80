/*
 * Follows a list from its raw bytes to the lines picked for one team: a source is read into
 * ListBytes, list_lines cuts and decodes it into views, and lines_holding_name gives the indexes
 * of the views that hold the name. Two helpers run that path and hand back plain strings, so the
 * tests compare text and counts. Other tests take single steps alone: name matching, name
 * trimming, read errors, the size limit, and memory running out during a read.
 */
#include "league/filter.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <vector>

#include "memory.hpp"

namespace {

// The lines of a whole list as the program reads a list: from a source, in small chunks.
std::vector<std::string> list_of(std::string bytes) {
  // Seven bytes at a time make the reads end inside lines, so a result that depends on where a
  // read stops shows up here.
  MemorySource src(std::move(bytes), 7);
  ListBytes text;
  std::vector<std::string_view> views;
  EXPECT_EQ(text.read(src), 0);
  list_lines(text, views);
  // Copied into strings while text is still alive, since a string_view owns no bytes.
  return {views.begin(), views.end()};
}

struct Selected {
  // Counts the lines or pieces picked, not how often the name occurs in them.
  int righe;
  std::string written;
};

// The lines that hold nome, as the dialogue's pass picks them from the list in memory, written
// one after another, each followed by an empty line when asked.
Selected select(std::string list, std::string_view nome, bool empty_line) {
  MemorySource src(std::move(list));
  ListBytes text;
  std::vector<std::string_view> lines;
  EXPECT_EQ(text.read(src), 0);
  list_lines(text, lines);
  Selected s{0, {}};
  // The indexes point into lines, so what is written is the view itself and not a copy changed for
  // the comparison.
  for (size_t i : lines_holding_name(lines, nome)) {
    s.written += lines[i];
    // A line already carries its own \n, so this second one makes the empty line. After a full
    // piece, which has none, it only ends the piece.
    if (empty_line) s.written += '\n';
    ++s.righe;
  }
  return s;
}

}  // namespace

TEST(ListLines, SplitsLinesAndLongLinesIntoPieces) {
  // The limit counts the \n too. kLineBuffer - 1 characters and their line end fill one piece
  // exactly, while kLineBuffer characters leave the \n to stand alone as the next piece. A last
  // line without a line end is given one if the piece has room for it.
  const std::string long_line = std::string(kLineBuffer, 'a') + std::string(5, 'b') + "\r\n";
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"uno\r\ndue\n\r\n", {"uno\n", "due\n", "\n"}},
      {"ultima", {"ultima\n"}},
      {"a\rb\r\n", {"a\rb\n"}},
      {long_line, {std::string(kLineBuffer, 'a'), "bbbbb\n"}},
      {std::string(kLineBuffer - 1, 'c'), {std::string(kLineBuffer - 1, 'c') + "\n"}},
      {std::string(kLineBuffer, 'c'), {std::string(kLineBuffer, 'c')}},
      {std::string(kLineBuffer, 'c') + "\n", {std::string(kLineBuffer, 'c'), "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(list_of(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// A sheet saved as text has a tab between its cells: each run of blanks that holds one is a
// space, and none at a line's ends; blanks without a tab stay as they are.
TEST(ListLines, ReadsASheetSavedAsTextAsTheListsOwnSpaces) {
  // Blanks are folded before the length is measured. With a leading tab and kLineBuffer letters,
  // the tab goes and the letters still fill one whole piece. With kLineBuffer - 2 letters, the two
  // tabs become one space, so " b" fits and only \n is left over. A lone CR ends no line, so the
  // tab before it becomes a space and is not dropped.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"1\tSab\t26/09\t15:00\tViterbo - Roma\r\n", {"1 Sab 26/09 15:00 Viterbo - Roma\n"}},
      {"\t1 \t Sab\t\t26/09 \t\r\n", {"1 Sab 26/09\n"}},
      {"Giornata 3\tRiposa\tGenova\t\t", {"Giornata 3 Riposa Genova\n"}},
      {"  1  Sab   Bari - Como  \n", {"  1  Sab   Bari - Como  \n"}},
      {" \t \r\n\t\nx", {"\n", "\n", "x\n"}},
      {"\t", {"\n"}},
      {"a\t\rb\n", {"a \rb\n"}},
      {"\t" + std::string(kLineBuffer, 'a') + "\t\tb\n", {std::string(kLineBuffer, 'a'), " b\n"}},
      {std::string(kLineBuffer - 2, 'a') + "\t\tb\n",
       {std::string(kLineBuffer - 2, 'a') + " b", "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(list_of(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// Whatever the list was saved as, the whole of it decides, and every line is read.
TEST(ListLines, DecodesTheWholeListAndReadsEveryLine) {
  std::string list;
  // 2000 lines of 40 bytes make 80,000 bytes of plain ASCII before the first accent. A decision
  // taken on the first 64 KB alone would miss the UTF-8 and turn the two bytes C3 B9 into two
  // characters instead of F9.
  for (int i = 0; i < 2000; ++i) list += std::string(39, 'a') + "\n";
  const std::vector<std::string> lines = list_of(list + "Cant\xC3\xB9\n");
  ASSERT_EQ(lines.size(), 2001U);
  EXPECT_EQ(lines.back(), "Cant\xF9\n") << "an accent after 64 KB";
  // The length is given because the text holds NUL bytes: 2 for the byte order mark and 12 for six
  // characters. The literal is split after \xFE because a hex escape would take the following 1 as
  // one more digit.
  const std::string utf16 = std::string(
      "\xFF\xFE"
      "1\0\t\0"
      "B\0\xE0\0\r\0\n\0",
      14);
  EXPECT_EQ(list_of(utf16), std::vector<std::string>{"1 B\xE0\n"}) << "tabs in UTF-16";
}

TEST(ListBytes, KeepsAReadErrorAndRefusesAListOverItsMost) {
  ListBytes text;
  MemorySource failing("1 Sab Bari - Como\n", 4096, EIO);
  // The error must come back even though some bytes were read before it.
  EXPECT_EQ(text.read(failing), EIO);
  // A list of exactly kMaxList bytes is accepted. One byte more is not a read error: read still
  // returns 0, and the caller has to ask too_large as well.
  for (size_t size : {kMaxList, kMaxList + 1}) {
    MemorySource big(std::string(size, 'a'), 1 << 20);
    ListBytes bytes;
    EXPECT_EQ(bytes.read(big), 0) << size;
    EXPECT_EQ(bytes.too_large(), size > kMaxList) << size;
  }
}

// Lines without end, made as they are asked for: a list that costs no memory of its own.
class EndlessList final : public Source {
 public:
  Result<long> fill(char* buf, long cap) override {
    // at_ carries the place in kLine from one call to the next, so the lines join up whatever cap
    // is. The buffer is filled completely with error 0, so the reader meets neither an end nor a
    // failure of the source.
    for (long i = 0; i < cap; ++i) buf[i] = kLine[(at_ + static_cast<size_t>(i)) % kLine.size()];
    at_ += static_cast<size_t>(cap);
    return {cap, 0};
  }

 private:
  static constexpr std::string_view kLine = "1 Sab 05/09 15:00 Bari - Como\r\n";
  size_t at_ = 0;
};

// Memory that runs out as the list's buffer grows is a failed read, never the list's end: a
// calendar cut to the lines that fit would be written with status 0. In a child whose address
// space ends 24 MiB on, the buffer's growth from 16 MiB to 32 MiB fails.
TEST(ListBytes, AFailedGrowthIsNoEndOfTheList) {
#if defined(_WIN32)
  GTEST_SKIP() << "an address space bounded by setrlimit";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory takes no limit on the address space";
#else
  // Runs in the child process that EXPECT_EXIT starts, so the limit does not touch the other
  // tests. Exit status 0 means ENOMEM was returned, 1 any other result, and 2 that the limit could
  // not be set up.
  const auto read_within_limit = [] {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    // The first number in statm is the whole address space of the process in pages, the same
    // quantity RLIMIT_AS bounds in bytes.
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) std::_Exit(2);
    std::fclose(statm);
    const rlim_t in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{in_use + (rlim_t{24} << 20), in_use + (rlim_t{24} << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    EndlessList list;
    ListBytes bytes;
    std::_Exit(bytes.read(list) == ENOMEM ? 0 : 1);
  };
  EXPECT_EXIT(read_within_limit(), testing::ExitedWithCode(0), "");
#endif
}

// The name is looked for as a run of bytes, with no regard for word ends: Roma is found in
// Romania, but not in ROMA.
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
  const std::string list =
      "1 Sab Genova - Roma\r\n"
      "1 Sab Parma - Lecce\r\n"
      "Giornata 1 Riposa Genova\r\n"
      "2 Sab Genova - Genova B\r\n";
  // The last line names Genova twice and is still picked once, so the count is 3 and not 4.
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
  // The input uses bare \n, so the output can be compared with the list byte for byte.
  EXPECT_EQ(s.written, list);
}

TEST(LinesHoldingName, ShortListEndsWithoutRepeatsAndEndsItsLastLine) {
  Selected s = select("1 Sab Bari - Como\n2 Sab Como - Bari", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  // The last line has no line end in the list, yet it must get one before its empty line.
  EXPECT_EQ(s.written, "1 Sab Bari - Como\n\n2 Sab Como - Bari\n\n");
  EXPECT_EQ(select("", "Bari", false).righe, 0);
}

TEST(LinesHoldingName, LongLinesCountAsPiecesAndNamesDoNotSpanThem) {
  // "Bari" sits across the 200th byte of the first line, then whole in its second piece.
  std::string first = std::string(kLineBuffer - 2, 'x') + "Bari Bari\n";
  // The first piece ends in "Ba", so it does not hold the name. The second, "ri Bari", does, and
  // so does the next line: 2 in all.
  Selected s = select(first + "Bari\n", "Bari", true);
  EXPECT_EQ(s.righe, 2);
  EXPECT_EQ(s.written, "ri Bari\n\nBari\n\n");

  std::string piece = std::string(kLineBuffer - 4, 'x') + "Bari";
  Selected t = select(piece + "rest\n", "Bari", true);
  EXPECT_EQ(t.righe, 1);
  EXPECT_EQ(t.written, piece + "\n") << "a piece has no line end of its own";
}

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
  // Blanks inside a name stay, and so do CR and LF at its ends.
  for (const Case& c : cases) EXPECT_EQ(trim_name(c.nome), c.trimmed) << c.nome;
}

TEST(HoldsName, EveryApostropheMatchesEveryOther) {
  // The ASCII apostrophe and backtick, then the two curly single quotes and the acute accent of
  // Windows-1252. All 25 pairings are tried.
  const std::string_view marks[] = {"'", "`", "\x91", "\x92", "\xB4"};
  for (std::string_view in_name : marks)
    for (std::string_view in_line : marks) {
      std::string nome = "Sant" + std::string(in_name) + "Angelo";
      std::string line = "3 Dom Sant" + std::string(in_line) + "Angelo - Bari\n";
      EXPECT_TRUE(holds_name(line, nome)) << nome << " in " << line;
    }
  // Marks match one for one: two in the name need two in the line. A partial match must not end
  // the search, as in "Ca' dOro - Ca' d'Oro", where only the second place fits. Literals are split
  // before "Angelo" because A is a hex digit and would join the escape.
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
  // Apostrophes count as equal only while comparing; the lines keep the bytes they came with.
  EXPECT_EQ(s.written,
            "1 Sab Sant\x92"
            "Angelo - Bari\n2 Sab Bari - Sant`Angelo\n");
}

TEST(LinesHoldingName, CountsEveryPieceThatHoldsTheName) {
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
