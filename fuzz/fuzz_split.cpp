// The row splitter with both cell breaks: the sheet's tab and the page's cell markup with escaping.
// The sheet must match a plain reading of the rules, and the page, its markup undone, the sheet;
// each table's row kept by the run's cache, made and then copied, must be the row written straight.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/export.hpp"
#include "memory.hpp"

namespace {

constexpr std::string_view kPageBreak = "</TD>\n\t<TD>";

std::string split(std::string_view line, const CellStyle& style, bool& ended) {
  MemorySink sink;
  TextWriter out(sink, LineEnds::lf);
  ended = split_row(line, style, out);
  if (!out.flush()) std::abort();
  return sink.bytes;
}

// A rest line: COLONNEEXCEL empty cells, then the notice from the first "Ri"; any other line: its
// first COLONNEEXCEL spaces turned into tabs.
std::string rule_sheet(std::string_view line) {
  if (line.substr(0, 3) == "Gio") {
    size_t riposo = line.find("Ri");
    return std::string(COLONNEEXCEL, '\t') +
           std::string(riposo == std::string_view::npos ? "" : line.substr(riposo));
  }
  std::string s(line);
  for (size_t at = 0, n = 0; n < COLONNEEXCEL && (at = s.find(' ', at)) != std::string::npos; ++n)
    s[at] = '\t';
  return s;
}

// The page's row back in the sheet's terms: cell markup as tabs, entities as their bytes. The
// page must hold no other markup: a line's own <, > and & only as entities.
std::string unmarked(const std::string& page) {
  std::string s;
  for (size_t i = 0; i < page.size();) {
    std::string_view rest = std::string_view(page).substr(i);
    if (rest.substr(0, kPageBreak.size()) == kPageBreak) {
      s += '\t';
      i += kPageBreak.size();
    } else if (rest.substr(0, 5) == "&amp;") {
      s += '&';
      i += 5;
    } else if (rest.substr(0, 4) == "&lt;" || rest.substr(0, 4) == "&gt;") {
      s += rest[1] == 'l' ? '<' : '>';
      i += 4;
    } else if (rest[0] == '<' || rest[0] == '>' || rest[0] == '&') {
      std::abort();
    } else {
      s += page[i++];
    }
  }
  return s;
}

// The table of the line, its row written straight or, with cache, taken from it.
std::string table_of(Table table, std::string_view line, RowCache* cache) {
  const std::vector<std::string_view> lines = {line};
  const std::vector<size_t> rows = {0};
  MemorySink sink;
  TextWriter out(sink, LineEnds::crlf);
  if (cache != nullptr) {
    write_table(table, lines, rows, *cache, out, PageCharset::windows1252);
  } else {
    write_table(table, lines, rows, out, PageCharset::windows1252);
  }
  if (!out.flush()) std::abort();
  return sink.bytes;
}

void check_kept_rows(std::string_view line) {
  RowCache cache;
  for (Table table : {Table::sheet, Table::page}) {
    const std::string straight = table_of(table, line, nullptr);
    if (table_of(table, line, &cache) != straight || table_of(table, line, &cache) != straight)
      std::abort();
  }
}

}  // namespace

// The input is one line as the line reader hands it over: at most kLineBuffer bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLineBuffer) return 0;
  std::string_view line(reinterpret_cast<const char*>(data), size);
  bool sheet_ended = false, page_ended = false;
  std::string sheet = split(line, {"\t", false}, sheet_ended);
  std::string page = split(line, {kPageBreak, true}, page_ended);
  std::string expected = rule_sheet(line);
  bool ends = !expected.empty() && expected.back() == '\n';  // the line's own line end, written
  if (sheet != expected || sheet_ended != ends || page_ended != ends) std::abort();
  if (unmarked(page) != sheet) std::abort();
  check_kept_rows(line);
  return 0;
}
