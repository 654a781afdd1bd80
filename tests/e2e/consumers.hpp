// Opening a calendar where its users open it (LibreOffice Calc and Writer, Chromium), headless,
// and reading back what they would see there.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

/// The first of the names found on PATH, or an empty path.
std::filesystem::path on_path(std::initializer_list<const char*> names);

/// Runs argv under a time limit, standard input empty, standard output and error into files, in
/// env when given (the test's own environment otherwise); returns the exit status, -1 for a
/// signal.
int run_tool(std::vector<std::string> argv, const std::filesystem::path& out,
             const std::filesystem::path& err, const std::vector<std::string>* env = nullptr);

/// An application that a club secretary opens a calendar with.
enum class Consumer { calc, writer, chromium };

/// The Debian package that brings the consumer when it is not on this machine; empty when it is.
std::string missing_package(Consumer consumer);

/// Rows of cells, each cell as UTF-8 text.
using Rows = std::vector<std::vector<std::string>>;

/// The sheet as Calc shows it: `xls` (the file's bytes) imported tab-separated from
/// Windows-1252 with every column as text, saved back cell by cell.
Rows open_sheet_in_calc(std::string_view xls);

/// The text as Writer shows it: `doc` (the file's bytes) imported as Windows-1252 text, saved
/// back as UTF-8 with LF line ends (Writer puts a byte-order mark first).
std::string open_text_in_writer(std::string_view doc);

/// A web page as the browser built it.
struct Page {
  std::string charset;  ///< document.characterSet
  int elements = 0;     ///< elements in the document, the ones the parser adds included
  Rows rows;            ///< every table row, its cells by their rendered text
};

/// The page as headless Chromium renders `html` (the file's bytes), opened from a file.
Page open_page_in_chromium(std::string_view html);
