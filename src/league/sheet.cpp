#include "league/sheet.hpp"

#include <cerrno>

#include "io/ascii.hpp"
#include "league/list.hpp"
#include "league/select.hpp"

std::string same_apostrophes(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (has_apostrophe(std::string_view(&c, 1))) c = '\'';
  return key;
}

namespace {

// A sheet saved as text quotes a cell that holds a quote or, in Excel's case, a comma:
// `"Via Roma 1, Cantu"`, `"Stadio ""Italia"""`. Only a cell quoted whole, every quote inside it
// doubled, is such a cell; any other is taken as typed.
bool quoted(std::string_view cell) {
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return false;
  const std::string_view inner = cell.substr(1, cell.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i)
    if (inner[i] == '"' && (++i == inner.size() || inner[i] != '"')) return false;
  return true;
}

// A sheet's row may be of any length, and its tabs are its cells: the whole file decoded, then
// cut at its line ends only.
void read_rows(ListBytes& bytes, const SheetRow& row) {
  const size_t n = bytes.size() == 0 ? 0 : decode_list(bytes.data(), bytes.size());
  std::string_view text(bytes.data(), n);
  while (!text.empty()) {
    // CR LF, LF or a CR alone: the empty line between CR and LF is skipped as any empty one
    const size_t end = text.find_first_of("\r\n");
    const size_t size = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view line = without_line_ends(text.substr(0, size));
    const std::string_view shown = trim_name(line);
    if (!shown.empty() && shown.front() != '#') row(line);
    text.remove_prefix(size);
  }
}

}  // namespace

std::string cell_text(std::string_view cell) {
  cell = trim_name(cell);
  if (!quoted(cell)) return std::string(cell);
  std::string text;
  for (size_t i = 1; i + 1 < cell.size(); ++i) {
    text += cell[i];
    if (cell[i] == '"') ++i;
  }
  return std::string(trim_name(text));
}

int read_sheet(Source& raw, const SheetRow& row) {
  ListBytes bytes;
  if (const int err = bytes.read(raw)) return err;
  if (bytes.too_large()) return EFBIG;
  read_rows(bytes, row);
  return 0;
}

Fault read_sheet_file(const char* name, const SheetRow& row) {
  ListBytes bytes;
  if (Fault f = read_list_bytes(name, bytes)) return f;
  read_rows(bytes, row);
  return {};
}
