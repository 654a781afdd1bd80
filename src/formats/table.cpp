#include "formats/table.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

#include "io/pen.hpp"
#include "league/list.hpp"

namespace {

// How a table writes the cells of a row.
struct CellStyle {
  std::string_view cell_break;  // between two cells, in the file's line ends
  bool escape_markup;           // &, < and > of the line written as entities
};

// What a table writes around its rows and cells, as the file holds it.
struct Layout {
  std::string_view head;
  std::string_view row_open;  // before the row number
  std::string_view row_number_close;
  CellStyle cells;
  std::string_view row_close;
  bool row_ends_line;  // a row whose cells lack a line end gets one
  std::string_view tail;
};

constexpr Layout kSheet = {"", "", "\t", {"\t", false}, "", true, ""};

constexpr char kPageHead[] =
    "<HTML>\n<HEAD>\n<META charset=windows-1252>\n</HEAD>\n<BODY>\n<TABLE border=1>\n";
constexpr char kPageHeadUtf8[] =
    "<HTML>\n<HEAD>\n<META charset=utf-8>\n</HEAD>\n<BODY>\n<TABLE border=1>\n";
constexpr char kRowOpen[] = "<TR>\n\t<TD>";
constexpr char kCellBreak[] = "</TD>\n\t<TD>";
constexpr char kRowClose[] = "\t</TD>\n</TR>\n";
constexpr char kPageTail[] = "\n</TABLE>\n</BODY>\n</HTML>";

// The page's line ends made CR LF once, here, not at every write.
constexpr CrLfText kPageHeadCrLf(kPageHead);
constexpr CrLfText kPageHeadUtf8CrLf(kPageHeadUtf8);
constexpr CrLfText kRowOpenCrLf(kRowOpen);
constexpr CrLfText kCellBreakCrLf(kCellBreak);
constexpr CrLfText kRowCloseCrLf(kRowClose);
constexpr CrLfText kPageTailCrLf(kPageTail);

constexpr Layout kPage = {
    kPageHeadCrLf.view(),          kRowOpenCrLf.view(),  kCellBreakCrLf.view(),
    {kCellBreakCrLf.view(), true}, kRowCloseCrLf.view(), false,
    kPageTailCrLf.view(),
};

// The same page, declaring the UTF-8 its file is turned into.
constexpr Layout kPageUtf8 = {
    kPageHeadUtf8CrLf.view(),      kRowOpenCrLf.view(),  kCellBreakCrLf.view(),
    {kCellBreakCrLf.view(), true}, kRowCloseCrLf.view(), false,
    kPageTailCrLf.view(),
};

// By table, then by the page's character set: a sheet declares none. Table::none makes no table
// and is never asked for.
constexpr const Layout* kLayouts[][2] = {
    {&kPage, &kPageUtf8},
    {&kSheet, &kSheet},
    {&kPage, &kPageUtf8},
};

// The bytes a page shows as entities: one table look-up a byte.
constexpr std::array<bool, 256> kMarkup = [] {
  std::array<bool, 256> of{};
  of['&'] = of['<'] = of['>'] = true;
  return of;
}();

std::string_view entity(char c) {
  return c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
}

const Layout& layout_of(Table table, PageCharset charset) {
  return *kLayouts[static_cast<int>(table)][static_cast<int>(charset)];
}

// A row is made straight into room known to hold it, not through a writer: each piece of markup
// is a copy of a size known here, each byte of the line a look-up and a store. A rest line (one
// starting "Gio") is kExcelColumns empty cells and its notice from the first "Ri" on; any other
// line has its first kExcelColumns spaces as cell breaks. Every file a table goes into has CR LF
// ends.
constexpr std::string_view kCrLf = "\r\n";

// The bytes from p to end with markup shown as text when the table escapes it. The pens go by
// value, so that where they write stays in a register.
template <const Layout& kL>
Pen put_text(const char* p, const char* end, Pen w) {
  if constexpr (!kL.cells.escape_markup)
    return w << std::string_view(p, static_cast<size_t>(end - p));
  for (; p != end; ++p) {
    if (kMarkup[static_cast<unsigned char>(*p)]) {
      w << entity(*p);
    } else {
      w << *p;
    }
  }
  return w;
}

// A line's cells, its first `breaks` spaces made cell breaks; ended tells whether the line had
// its line end, the only one a line holds.
template <const Layout& kL>
Pen make_cells(std::string_view line, int breaks, Pen w, bool& ended) {
  ended = !line.empty() && line.back() == '\n';
  const char* p = line.data();
  const char* const end = p + line.size() - (ended ? 1 : 0);
  for (; breaks > 0 && p != end; ++p) {
    if (*p == ' ') {
      w << kL.cells.cell_break;
      --breaks;
    } else {
      w = put_text<kL>(p, p + 1, w);
    }
  }
  w = put_text<kL>(p, end, w);
  return ended ? w << kCrLf : w;
}

// The row of line after its number: what closes the number, the cells, then the row's end.
template <const Layout& kL>
char* make_row(std::string_view line, char* at) {
  Pen w{at};
  w << kL.row_number_close;
  bool ended = false;
  if (is_rest_line(line)) {
    for (int tab = 0; tab < kExcelColumns; ++tab) w << kL.cells.cell_break;
    const size_t notice = line.find("Ri");
    if (notice != std::string_view::npos) w = make_cells<kL>(line.substr(notice), 0, w, ended);
  } else {
    w = make_cells<kL>(line, kExcelColumns, w, ended);
  }
  if (kL.row_ends_line && !ended) w << kCrLf;
  return (w << kL.row_close).at;
}

// The row of line for table into room of at least most_of_row(line) bytes; returns its end.
char* make_row(std::string_view line, Table table, char* room) {
  return table == Table::sheet ? make_row<kSheet>(line, room) : make_row<kPage>(line, room);
}

constexpr size_t kRowMarkup = 256;    // more than any table adds to a line's bytes
constexpr size_t kMostKept = 0xFFFF;  // what two bytes of size can tell

// The most bytes line's row can take: every byte of it markup shown as an entity, at most.
size_t most_of_row(std::string_view line) {
  return 5 * line.size() + kRowMarkup;
}

}  // namespace

// The page's character set changes only its head, so one page row serves both. Each table's index
// is made at its first row kept, and the rows' room is taken once, the whole budget, its bytes
// left as they are: never copied as it grows, its pages count only once rows are written in them.
// A run of one team keeps none.
std::string_view RowCache::make(Table table, const std::vector<std::string_view>& lines, size_t i) {
  std::vector<uint32_t>& starts = starts_[table == Table::page ? 1 : 0];
  if (budget_ == kBudgetOfList) budget_ = kept_bytes(lines);
  const size_t most = kSizeBytes + most_of_row(lines[i]);
  if (most > kMostKept || used_ + most > budget_) {
    made_.resize(most);
    made_.resize(static_cast<size_t>(make_row(lines[i], table, &made_[0]) - made_.data()));
    return made_;
  }
  if (starts.size() < lines.size()) starts.resize(lines.size());
  if (!room_) room_.reset(new char[budget_]);
  char* at = &room_[used_];
  const size_t size =
      static_cast<size_t>(make_row(lines[i], table, at + kSizeBytes) - at) - kSizeBytes;
  at[0] = static_cast<char>(size & 0xFF);
  at[1] = static_cast<char>(size >> 8);
  starts[i] = static_cast<uint32_t>(used_ + 1);
  used_ += kSizeBytes + size;
  return {at + kSizeBytes, size};
}

namespace {

// The number of a table's row as text, counted up from row to row.
class RowNumber {
 public:
  std::string_view next() {
    for (size_t i = kDigits; i-- > 0;) {
      if (i < start_) {  // a new first digit
        start_ = i;
        digits_[i] = '1';
        break;
      }
      if (digits_[i] != '9') {
        ++digits_[i];
        break;
      }
      digits_[i] = '0';
    }
    return {digits_ + start_, kDigits - start_};
  }

 private:
  static constexpr size_t kDigits = 20;  // any size_t
  char digits_[kDigits] = {};
  size_t start_ = kDigits;
};

// Each row with its opening and number in the writer's buffer in one piece: copied from the
// cache when it keeps rows, made in place when it keeps none.
template <const Layout& kL>
void write_rows(Table table, const std::vector<std::string_view>& lines,
                const std::vector<size_t>& rows, RowCache& cache, TextWriter& out) {
  const bool kept = cache.keeps_rows();
  RowNumber number;
  for (size_t i : rows) {
    const std::string_view row = kept ? cache.row(table, lines, i) : std::string_view();
    const std::string_view n = number.next();
    const size_t most = kL.row_open.size() + n.size() + (kept ? row.size() : most_of_row(lines[i]));
    if (most > TextWriter::kBuffer) {
      out.raw(kL.row_open);
      out.raw(n);
      out.raw(kept ? row : cache.row(table, lines, i));
      continue;
    }
    Pen w{out.room(most)};
    w << kL.row_open;
    for (char digit : n) w << digit;
    out.taken(kept ? (w << row).at : make_row<kL>(lines[i], w.at));
  }
}

}  // namespace

// Rows of either character set open alike: only the head tells it.
void write_table(Table table, const std::vector<std::string_view>& lines,
                 const std::vector<size_t>& rows, RowCache& cache, TextWriter& out,
                 PageCharset charset) {
  const Layout& layout = layout_of(table, charset);
  out.raw(layout.head);
  if (table == Table::sheet) {
    write_rows<kSheet>(table, lines, rows, cache, out);
  } else {
    write_rows<kPage>(table, lines, rows, cache, out);
  }
  out.raw(layout.tail);
}
