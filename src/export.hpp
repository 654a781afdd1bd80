// Turning the selected lines into the numbered rows of the sheet or the web page.
#pragma once

#include <string_view>

#include "formats.hpp"
#include "limits.hpp"
#include "text.hpp"

/// How a table writes the cells of a row.
struct CellStyle {
  std::string_view cell_break;  ///< written between two cells as it is, in the writer's line ends
  bool escape_markup;           ///< &, < and > of the line written as entities
};

/// Writes the cells of one line: a rest line (one starting "Gio") as COLONNEEXCEL empty cells and
/// its notice from the first "Ri" on, any other line with its first COLONNEEXCEL spaces as cell
/// breaks. Returns whether what it wrote ends with the line's own line end.
bool split_row(std::string_view line, const CellStyle& style, TextWriter& out);

/// The character set a page declares in its head.
enum class PageCharset : char { windows1252, utf8 };

/// Where a table's lines come from: a file being read, or lines held in memory.
class LineFeed {
 public:
  /// The next line as read_line gives it, valid until the next call; empty at the end.
  virtual std::string_view next() = 0;

 protected:
  ~LineFeed() = default;
};

/// Writes the sheet or the page of the first righe lines of the feed; a page with CR LF line
/// ends.
void write_table(Table table, LineFeed& lines, int righe, TextWriter& out, PageCharset charset);

/// Writes the sheet or the page of the first righe lines of in.
void write_table(Table table, TextReader& in, int righe, TextWriter& out,
                 PageCharset charset = PageCharset::windows1252);
