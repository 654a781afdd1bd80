#include "export.hpp"

#include <array>
#include <numeric>

#include "filter.hpp"

namespace {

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

// What a byte of a line may be besides its own text, as bits: one table look-up a byte.
enum : unsigned char { kPlain = 0, kSpace = 1, kMarkup = 2 };

constexpr std::array<unsigned char, 256> kClasses = [] {
  std::array<unsigned char, 256> of{};
  of[' '] = kSpace;
  of['&'] = of['<'] = of['>'] = kMarkup;
  return of;
}();

std::string_view entity(char c) {
  return c == '&' ? "&amp;" : c == '<' ? "&lt;" : "&gt;";
}

// Where the next byte of the kinds in stops is, from from on: the line's size when there is none.
// A loop of its own, short enough to keep everything in registers; cells are too short for memchr.
size_t next_stop(std::string_view line, size_t from, unsigned stops) {
  if (stops == kPlain) return line.size();
  while (from < line.size() && (kClasses[static_cast<unsigned char>(line[from])] & stops) == 0)
    ++from;
  return from;
}

// Writes a line's own bytes with its first `breaks` spaces as cell breaks and, in a page, markup
// shown as text, never run; returns whether the line had its line end.
bool write_cells(std::string_view line, int breaks, const CellStyle& style, TextWriter& out) {
  const bool ended = !line.empty() && line.back() == '\n';
  if (ended) line.remove_suffix(1);  // the only line end a line holds
  unsigned stops = (breaks > 0 ? kSpace : 0) | (style.escape_markup ? kMarkup : 0);
  size_t start = 0;
  // Once nothing is left to stop at, as in a sheet after its breaks, the rest goes as it is.
  for (size_t i = next_stop(line, 0, stops); i < line.size(); i = next_stop(line, start, stops)) {
    unsigned char what = kClasses[static_cast<unsigned char>(line[i])] & stops;
    out.raw(line.substr(start, i - start));
    out.raw(what == kSpace ? style.cell_break : entity(line[i]));
    if (what == kSpace && --breaks == 0) stops &= ~unsigned{kSpace};
    start = i + 1;
  }
  out.raw(line.substr(start));
  if (ended) out.put('\n');
  return ended;
}

bool write_rest_notice(std::string_view line, const CellStyle& style, TextWriter& out) {
  for (int tab = 0; tab < COLONNEEXCEL; ++tab) out.raw(style.cell_break);
  size_t notice = line.find("Ri");
  if (notice == std::string_view::npos) return false;
  return write_cells(line.substr(notice), 0, style, out);
}

}  // namespace

bool split_row(std::string_view line, const CellStyle& style, TextWriter& out) {
  if (is_rest_line(line)) return write_rest_notice(line, style, out);
  return write_cells(line, COLONNEEXCEL, style, out);
}

namespace {

const Layout& layout_of(Table table, PageCharset charset) {
  return *kLayouts[static_cast<int>(table)][static_cast<int>(charset)];
}

void open_row(const Layout& layout, size_t m, TextWriter& out) {
  out.raw(layout.row_open);
  out.number(static_cast<int>(m + 1));
}

// A row after its number: what closes the number, the line's cells, then the row's end.
void finish_row(std::string_view line, const Layout& layout, TextWriter& out) {
  out.raw(layout.row_number_close);
  bool ended = split_row(line, layout.cells, out);
  if (layout.row_ends_line && !ended) out.put('\n');
  out.raw(layout.row_close);
}

// Appends what it is given to a string.
class StringSink final : public Sink {
 public:
  explicit StringSink(std::string& bytes) : bytes_(bytes) {}
  int write(const char* p, long n) override {
    bytes_.append(p, static_cast<size_t>(n));
    return 0;
  }

 private:
  std::string& bytes_;
};

// Room for the rows of both tables of lines that hold no markup: the rows' bytes then never move
// as they are made.
size_t room_for_rows(const std::vector<std::string_view>& lines) {
  const size_t text =
      std::accumulate(lines.begin(), lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  size_t markup = 0;
  for (const Layout* layout : {&kSheet, &kPage}) {
    markup += layout->row_number_close.size() + layout->row_close.size() + 1;  // 1: a CR
    markup += COLONNEEXCEL * layout->cells.cell_break.size();
  }
  return 2 * text + lines.size() * markup;
}

}  // namespace

// Made with CR LF line ends, as every file's writer stores them; the page's character set changes
// only its head, so one page row serves both.
std::string_view RowCache::row(Table table, const std::vector<std::string_view>& lines, size_t i) {
  if (bytes_.empty()) bytes_.reserve(room_for_rows(lines));
  std::vector<Span>& spans = spans_[table == Table::page ? 1 : 0];
  if (spans.size() < lines.size()) spans.resize(lines.size());
  Span& span = spans[i];
  if (span.size == 0) {
    span.start = bytes_.size();
    StringSink sink(bytes_);
    TextWriter out(sink, LineEnds::crlf);
    finish_row(lines[i], layout_of(table, PageCharset::windows1252), out);
    out.flush();
    span.size = bytes_.size() - span.start;
  }
  return {bytes_.data() + span.start, span.size};
}

void write_table(Table table, TextReader& in, int righe, TextWriter& out, PageCharset charset) {
  const Layout& layout = layout_of(table, charset);
  char riga[ROW];
  out.raw(layout.head);
  for (int m = 0; m < righe; ++m) {
    std::string_view line = read_line(in, riga);
    if (line.empty()) break;
    open_row(layout, static_cast<size_t>(m), out);
    finish_row(line, layout, out);
  }
  out.raw(layout.tail);
}

void write_table(Table table, const std::vector<std::string_view>& lines,
                 const std::vector<size_t>& rows, RowCache& cache, TextWriter& out,
                 PageCharset charset) {
  const Layout& layout = layout_of(table, charset);
  out.raw(layout.head);
  for (size_t m = 0; m < rows.size(); ++m) {
    open_row(layout, m, out);
    out.raw(cache.row(table, lines, rows[m]));
  }
  out.raw(layout.tail);
}
