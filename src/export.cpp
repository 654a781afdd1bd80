#include "export.hpp"

#include "filter.hpp"

namespace {

// What a table writes around its rows and cells.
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

constexpr Layout kPage = {
    "<HTML>\n<HEAD>\n<META charset=windows-1252>\n</HEAD>\n<BODY>\n<TABLE border=1>\n",
    "<TR>\n\t<TD>",
    "</TD>\n\t<TD>",
    {"</TD>\n\t<TD>", true},
    "\t</TD>\n</TR>\n",
    false,
    "\n</TABLE>\n</BODY>\n</HTML>",
};

// The bytes that are markup in a page, as bits of one word: one test a byte.
constexpr unsigned long long kMarkup = 1ULL << '&' | 1ULL << '<' | 1ULL << '>';

bool is_markup(char c) {
  auto b = static_cast<unsigned char>(c);
  return b < 64 && ((kMarkup >> b) & 1) != 0;
}

// The line's own bytes; in a page, markup in them is shown as text, never run.
void put_text(std::string_view s, bool escape, TextWriter& out) {
  if (!escape) return out.write(s);
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!is_markup(s[i])) continue;
    out.write(s.substr(start, i - start));
    out.write(s[i] == '&' ? "&amp;" : s[i] == '<' ? "&lt;" : "&gt;");
    start = i + 1;
  }
  out.write(s.substr(start));
}

bool ends_line(std::string_view s) {
  return !s.empty() && s.back() == '\n';
}

bool write_rest_notice(std::string_view line, const CellStyle& style, TextWriter& out) {
  for (int tab = 0; tab < COLONNEEXCEL; ++tab) out.write(style.cell_break);
  size_t riposo = line.find("Ri");
  if (riposo == std::string_view::npos) return false;
  put_text(line.substr(riposo), style.escape_markup, out);
  return ends_line(line);
}

}  // namespace

bool split_row(std::string_view line, const CellStyle& style, TextWriter& out) {
  if (line.substr(0, 3) == "Gio") return write_rest_notice(line, style, out);
  size_t start = 0;
  for (int y = 0; y < COLONNEEXCEL; ++y) {
    size_t space = line.find(' ', start);
    if (space == std::string_view::npos) break;
    put_text(line.substr(start, space - start), style.escape_markup, out);
    out.write(style.cell_break);
    start = space + 1;
  }
  put_text(line.substr(start), style.escape_markup, out);
  return ends_line(line);
}

void write_table(Table table, TextReader& in, int righe, TextWriter& out) {
  const Layout& layout = table == Table::sheet ? kSheet : kPage;
  char riga[ROW];
  out.write(layout.head);
  for (int m = 0; m < righe; ++m) {
    int len = read_line(in, riga);
    if (len == 0) break;
    out.write(layout.row_open);
    out.number(m + 1);
    out.write(layout.row_number_close);
    bool ended = split_row(std::string_view(riga, static_cast<size_t>(len)), layout.cells, out);
    if (layout.row_ends_line && !ended) out.put('\n');
    out.write(layout.row_close);
  }
  out.write(layout.tail);
}

// Read under its temporary name: another run in the folder may have replaced temp.txt by now.
Fault export_table(const Format& format, const Replacement& stage, int righe,
                   Replacement& calendar) {
  InputFile selected;
  if (Fault f = selected.open(stage.temporary(), stage.target())) return f;
  if (Fault f = calendar.open(format.calendar)) return f;
  write_table(format.table, selected.in(), righe, calendar.out());
  if (Fault f = selected.close()) return f;
  return calendar.finish();
}

Fault make_calendar(std::string_view nome, const Format& format, int& righe) {
  Replacement stage;
  Replacement calendar;
  if (Fault f = extract(nome, format, stage, righe)) return f;
  if (format.table == Table::none) return put_in_place({&stage});
  if (Fault f = export_table(format, stage, righe, calendar)) return f;
  return put_in_place({&stage, &calendar});
}
