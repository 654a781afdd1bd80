// The table of the dialogue's output formats: which files a format's letter makes, and how.
#pragma once

#include "io/ascii.hpp"

/// Where the selection goes first when a table is made out of it.
constexpr const char* kStageFile = "temp.txt";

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

constexpr Format kFormats[] = {
    {'t', "calendario.txt", true, Table::none, "calendario.txt"},
    {'w', "calendario.doc", true, Table::none, "calendario.doc"},
    {'x', kStageFile, false, Table::sheet, "calendario.xls"},
    {'h', kStageFile, false, Table::page, "calendario.html"},
};

/// The format of a letter in either case, or nullptr when no format has it.
constexpr const Format* find_format(int letter) {
  if (letter < 0 || letter > 0xFF) return nullptr;
  const char lower = ascii_lower(static_cast<char>(letter));
  for (const Format& f : kFormats)
    if (f.letter == lower) return &f;
  return nullptr;
}
