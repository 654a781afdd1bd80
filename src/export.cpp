#include "export.hpp"

#include <array>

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

// Writes a line's own bytes with its first `breaks` spaces as cell breaks and, in a page, markup
// shown as text, never run; returns whether the line had its line end.
bool write_cells(std::string_view line, int breaks, const CellStyle& style, TextWriter& out) {
  const bool ended = !line.empty() && line.back() == '\n';
  if (ended) line.remove_suffix(1);  // the only line end a line holds
  unsigned stops = (breaks > 0 ? kSpace : 0) | (style.escape_markup ? kMarkup : 0);
  size_t start = 0;
  // Once nothing is left to stop at, as in a sheet after its breaks, the rest goes as it is.
  for (size_t i = 0; stops != 0 && i < line.size(); ++i) {
    unsigned char what = kClasses[static_cast<unsigned char>(line[i])] & stops;
    if (what == kPlain) continue;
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
  if (line.substr(0, 3) == "Gio") return write_rest_notice(line, style, out);
  return write_cells(line, COLONNEEXCEL, style, out);
}

void write_table(Table table, LineFeed& lines, int righe, TextWriter& out, PageCharset charset) {
  const Layout& layout = *kLayouts[static_cast<int>(table)][static_cast<int>(charset)];
  out.raw(layout.head);
  for (int m = 0; m < righe; ++m) {
    std::string_view line = lines.next();
    if (line.empty()) break;
    out.raw(layout.row_open);
    out.number(m + 1);
    out.raw(layout.row_number_close);
    bool ended = split_row(line, layout.cells, out);
    if (layout.row_ends_line && !ended) out.put('\n');
    out.raw(layout.row_close);
  }
  out.raw(layout.tail);
}

namespace {

class ReaderFeed final : public LineFeed {
 public:
  explicit ReaderFeed(TextReader& in) : in_(in) {}
  std::string_view next() override { return read_line(in_, riga_); }

 private:
  TextReader& in_;
  char riga_[ROW] = {};
};

}  // namespace

void write_table(Table table, TextReader& in, int righe, TextWriter& out, PageCharset charset) {
  ReaderFeed lines(in);
  write_table(table, lines, righe, out, charset);
}
