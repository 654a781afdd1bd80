// A sheet a league office keeps beside the fixture list, saved as text (the grounds, the
// penalties): one row a line, its cells between tabs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "io/fault.hpp"
#include "io/streams.hpp"

/// What is done with each row: its line without the line end.
using SheetRow = std::function<void(std::string_view line)>;

/// Reads the sheet from raw, in any of the fixture list's encodings, CR LF, LF or CR, and hands
/// each row to row, blank lines and `#` comments skipped; the errno of a failed read (EFBIG for
/// one over the list's most), or 0.
int read_sheet(Source& raw, const SheetRow& row);

/// The same of the file name; a fault names it as given.
Fault read_sheet_file(const char* name, const SheetRow& row);

/// A cell's text: trimmed, and unquoted when a sheet quoted it whole (`"Via Roma 1, Cantu"`,
/// `"Stadio ""Italia"""`).
std::string cell_text(std::string_view cell);

/// A name with each of its apostrophes as ', the way the sheets' teams are found by name.
std::string same_apostrophes(std::string_view name);
