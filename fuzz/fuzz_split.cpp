// One line's row in both tables: the sheet's must match a plain reading of the rules, and the
// page's, its markup undone, the sheet's; each table's row kept by the run's cache, made and then
// copied, must be the row made in the writer's buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/table.hpp"
#include "memory.hpp"

namespace {

constexpr std::string_view kPageBreak = "</TD>\r\n\t<TD>";
constexpr std::string_view kPageRowOpen = "<TR>\r\n\t<TD>1";
constexpr std::string_view kPageRowClose = "\t</TD>\r\n</TR>\r\n";
constexpr std::string_view kPageTail = "\r\n</TABLE>\r\n</BODY>\r\n</HTML>";

// A rest line: kExcelColumns empty cells, then the notice from the first "Ri"; any other line: its
// first kExcelColumns spaces turned into tabs.
std::string rule_sheet(std::string_view line) {
  if (line.substr(0, 3) == "Gio") {
    size_t riposo = line.find("Ri");
    return std::string(kExcelColumns, '\t') +
           std::string(riposo == std::string_view::npos ? "" : line.substr(riposo));
  }
  std::string s(line);
  for (size_t at = 0, n = 0; n < kExcelColumns && (at = s.find(' ', at)) != std::string::npos; ++n)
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

// The table of the line, its row made in the writer's buffer or, with cache, taken from it.
std::string table_of(Table table, std::string_view line, RowCache* cache) {
  const std::vector<std::string_view> lines = {line};
  const std::vector<size_t> rows = {0};
  MemorySink sink;
  TextWriter out(sink, LineEnds::crlf);
  RowCache none(RowCache::kNoRows);
  write_table(table, lines, rows, cache != nullptr ? *cache : none, out, PageCharset::windows1252);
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

// What lies between a and b in table, which must start with a and end with b.
std::string_view between(std::string_view table, std::string_view a, std::string_view b) {
  if (table.size() < a.size() + b.size() || table.substr(0, a.size()) != a ||
      table.substr(table.size() - b.size()) != b)
    std::abort();
  return table.substr(a.size(), table.size() - a.size() - b.size());
}

// A line's own line end, its last byte, as the files hold it.
std::string with_crlf(std::string line) {
  if (!line.empty() && line.back() == '\n') line.insert(line.size() - 1, 1, '\r');
  return line;
}

}  // namespace

// The input is one line as the line reader hands it over: at most kLineBuffer bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLineBuffer) return 0;
  std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string expected = with_crlf(rule_sheet(line));
  const bool ended = !expected.empty() && expected.back() == '\n';  // the line's own, written
  const std::string sheet = table_of(Table::sheet, line, nullptr);
  if (between(sheet, "1\t", ended ? "" : "\r\n") != expected) std::abort();
  const std::string page = table_of(Table::page, line, nullptr);
  const size_t head = page.find(kPageRowOpen);
  if (head == std::string::npos) std::abort();
  const std::string_view row = between(std::string_view(page).substr(head), kPageRowOpen,
                                       std::string(kPageRowClose) + std::string(kPageTail));
  if (unmarked(std::string(row)) != "\t" + expected) std::abort();
  check_kept_rows(line);
  return 0;
}
