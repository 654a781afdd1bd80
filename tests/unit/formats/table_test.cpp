#include "formats/table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory.hpp"
#include "support.hpp"

namespace {

// A team's table with its rows copied from cache, as the command line writes it.
std::string cached_table(Table t, const std::vector<std::string_view>& lines,
                         const std::vector<size_t>& rows, RowCache& cache) {
  MemorySink sink;
  TextWriter out(sink, LineEnds::crlf);
  write_table(t, lines, rows, cache, out, PageCharset::windows1252);
  out.flush();
  return sink.bytes;
}

// The table of the lines at rows, each row made from its line, as the dialogue's pass writes it:
// the expected texts below are written with LF and made CR LF here.
std::string table(Table t, const std::vector<std::string_view>& lines,
                  const std::vector<size_t>& rows) {
  RowCache none(RowCache::kNoRows);
  return cached_table(t, lines, rows, none);
}

// The table of every line.
std::string table(Table t, const std::vector<std::string_view>& lines) {
  std::vector<size_t> rows(lines.size());
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = i;
  return table(t, lines, rows);
}

const std::string kHead =
    "<HTML>\n<HEAD>\n<META charset=windows-1252>\n</HEAD>\n<BODY>\n<TABLE border=1>\n";
const std::string kTail = "\n</TABLE>\n</BODY>\n</HTML>";

}  // namespace

// Each case's cells as the sheet's first row holds them after its number, and whether the line
// had its own line end: a sheet's row without one gets one, a page's does not.
TEST(WriteTable, RestLinesKeepTheirNoticeAndOtherLinesSplitAtFourSpaces) {
  struct Case {
    std::string_view line, cells;
    bool ended;
  } cases[] = {
      {"Giornata 3 Riposa Squadra03\n", "\t\t\t\tRiposa Squadra03\n", true},
      {"1 Sab 13/10 15:00 Squadra03 - Squadra15\n", "1\tSab\t13/10\t15:00\tSquadra03 - Squadra15\n",
       true},
      {"Genova 2 Sab 13/10 Squadra03 - Squadra07\n",
       "Genova\t2\tSab\t13/10\tSquadra03 - Squadra07\n", true},
      {"GIORNATA 3 Riposa Squadra03\n", "GIORNATA\t3\tRiposa\tSquadra03\n", true},
      {"Giornata 9 Rieti Squadra03 Riposa\n", "\t\t\t\tRieti Squadra03 Riposa\n", true},
      {"Giornata 9 senza turno\n", "\t\t\t\t", false},
      {"Giornata 9 senza tuRno R\n", "\t\t\t\t", false},
      {"Gio", "\t\t\t\t", false},
      {"Gi 1 Riposa\n", "Gi\t1\tRiposa\n", true},
      {"5 Sab 01/11 15:00 Giovinazzo - Bari\n", "5\tSab\t01/11\t15:00\tGiovinazzo - Bari\n", true},
      {"  a\tb c\n", "\t\ta\tb\tc\n", true},
      {"1 Sab\n", "1\tSab\n", true},
      {"1 Sab 13/10 15:00 Bari", "1\tSab\t13/10\t15:00\tBari", false},
  };
  const std::string page_row_end = crlf("\t</TD>\n</TR>\n" + kTail);
  for (const Case& c : cases) {
    EXPECT_EQ(table(Table::sheet, {c.line}),
              crlf("1\t" + std::string(c.cells) + (c.ended ? "" : "\n")))
        << c.line;
    const std::string page = table(Table::page, {c.line});
    ASSERT_GT(page.size(), page_row_end.size() + 2) << c.line;
    EXPECT_EQ(page.substr(page.size() - page_row_end.size()), page_row_end) << c.line;
    EXPECT_EQ(page.substr(page.size() - page_row_end.size() - 2, 2) == "\r\n", c.ended) << c.line;
  }
}

TEST(WriteTable, PageCellsEscapeMarkupOfTheLineOnly) {
  EXPECT_EQ(
      table(Table::page, {"1 Sab <b>A&B</b> - C\n", "Giornata 1 Riposa A&B\n"}),
      crlf(kHead +
           "<TR>\n\t<TD>1</TD>\n\t<TD>1</TD>\n\t<TD>Sab</TD>\n\t<TD>&lt;b&gt;A&amp;B&lt;/b&gt;"
           "</TD>\n\t<TD>-</TD>\n\t<TD>C\n\t</TD>\n</TR>\n"
           "<TR>\n\t<TD>2</TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD>"
           "Riposa A&amp;B\n\t</TD>\n</TR>\n" +
           kTail));
  EXPECT_EQ(table(Table::sheet, {"1 Sab <b>A&B</b> - C\n"}), crlf("1\t1\tSab\t<b>A&B</b>\t-\tC\n"));
}

TEST(WriteTable, SheetNumbersRowsAndEndsEachRowWithALineEnd) {
  const std::string piece = std::string(kLineBuffer - 4, 'x') + "Bari";
  const std::vector<std::string_view> lines = {
      "1 Sab 13/10 15:00 Squadra03 - Squadra15\n",
      "Giornata 3 Riposa Squadra03\n",
      "Giornata 9 senza turno Squadra03\n",
      piece,
      "1 Sab 1 2 Bari\n",
  };
  EXPECT_EQ(table(Table::sheet, lines), crlf("1\t1\tSab\t13/10\t15:00\tSquadra03 - Squadra15\n"
                                             "2\t\t\t\t\tRiposa Squadra03\n"
                                             "3\t\t\t\t\t\n"
                                             "4\t" +
                                             piece +
                                             "\n"
                                             "5\t1\tSab\t1\t2\tBari\n"));
  EXPECT_EQ(table(Table::sheet, {}), "");
}

TEST(WriteTable, PageHoldsOneTableRowPerLine) {
  const std::vector<std::string_view> lines = {"1 Sab 13/10 15:00 Squadra03 - Squadra15\n",
                                               "Giornata 3 Riposa Squadra03\n", "Giornata 9\n"};
  EXPECT_EQ(table(Table::page, lines),
            crlf(kHead +
                 "<TR>\n\t<TD>1</TD>\n\t<TD>1</TD>\n\t<TD>Sab</TD>\n\t<TD>13/10</TD>\n\t<TD>15:00"
                 "</TD>\n\t<TD>Squadra03 - Squadra15\n\t</TD>\n</TR>\n"
                 "<TR>\n\t<TD>2</TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD>"
                 "Riposa Squadra03\n\t</TD>\n</TR>\n"
                 "<TR>\n\t<TD>3</TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD></TD>\n\t<TD>"
                 "\t</TD>\n</TR>\n" +
                 kTail));
  EXPECT_EQ(table(Table::page, {}), crlf(kHead + kTail));
}

// Whichever table meets a line first and at whatever row, and whether the row was kept or, past
// the cache's budget, made again, a row copied is the row made afresh from its line.
TEST(WriteTable, RowsCopiedFromTheCacheAreTheRowsMadeFromTheLines) {
  const std::string piece = std::string(kLineBuffer - 4, '&') + "Bari";  // a piece with no line end
  const std::vector<std::string_view> lines = {
      "1 Sab 13/10 15:00 Roma - Lazio\n",
      "Giornata 1 Riposa Bari & Co\n",
      "2 Sab 20/10 15:00 <b>Bari</b> - Roma\n",
      "Giornata 9 senza turno\n",
      piece,
      "3 Sab 27/10 15:00 Lazio - Bari\n",
      "  a b c\n",
      "1 Sab\n",
      "4 S<b> 3/11 15:00 A&B - C\r Bari>\n",
      "Gio",
      "Giornata 2 Riposa Bari",
      "5 Sab 10/11 15:00 Bari",
      "",
  };
  const std::vector<std::vector<size_t>> teams = {
      {0, 2, 4, 5}, {1, 2, 3, 5}, {4}, {0}, {}, {6, 7, 8, 9, 10, 11, 12}, {5, 8, 10, 12}};
  // The whole list kept; a budget of a few rows; one that no row fits.
  for (size_t budget : {RowCache::kBudgetOfList, size_t{1500}, size_t{1}}) {
    RowCache cache(budget);
    for (const std::vector<size_t>& rows : teams) {
      for (Table t : {Table::sheet, Table::page})
        EXPECT_EQ(cached_table(t, lines, rows, cache), table(t, lines, rows))
            << budget << " rows " << rows.size();
    }
  }
}
