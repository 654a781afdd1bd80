// The program's fixed limits and the table of the four output formats.
#pragma once

#include <string_view>

/// Lines read from the fixture list in one pass.
constexpr int NUM = 120;
/// Bytes held for one line, its line end included.
constexpr int ROW = 200;
/// Bytes read at most for the team's name, its line end included.
constexpr int NAME = 20;
/// Spaces turned into cell breaks per table row; also the empty cells before a rest notice.
constexpr int COLONNEEXCEL = 4;

constexpr const char* LIST_FILE = "originale.txt";
constexpr const char* STAGE_FILE = "temp.txt";

/// What is made out of the selected lines after the selection.
enum class Table { none, sheet, page };

/// One output format: its letter and everything the letter decides.
struct Format {
  char letter;
  const char* stage;     // where the selected lines go first
  bool empty_line;       // an empty line after each selected line
  Table table;           // the export that follows, if any
  const char* calendar;  // the file named in the success message
};

constexpr Format FORMATS[] = {
    {'t', "calendario.txt", true, Table::none, "calendario.txt"},
    {'w', "calendario.doc", true, Table::none, "calendario.doc"},
    {'x', STAGE_FILE, false, Table::sheet, "calendario.xls"},
    {'h', STAGE_FILE, false, Table::page, "calendario.html"},
};

/// The format of a letter in either case, or nullptr when no format has it.
constexpr const Format* find_format(int letter) {
  if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
  for (const Format& f : FORMATS)
    if (f.letter == letter) return &f;
  return nullptr;
}
