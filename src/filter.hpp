// Selecting the fixture lines that hold the team's name.
#pragma once

#include <string_view>

#include "limits.hpp"
#include "text.hpp"

/// Reads one line: up to ROW bytes, through its line end; empty at the end of the file. A last
/// line cut short by the end of the file gets a line end, the line then copied into riga.
std::string_view read_line(TextReader& in, char (&riga)[ROW]);

/// Whether the line announces a rest: it begins with "Gio".
inline bool is_rest_line(std::string_view line) {
  return line.substr(0, 3) == "Gio";
}

/// The name without the spaces and tabs at either end.
std::string_view trim_name(std::string_view nome);

/// Whether nome occurs in the line before its line end, byte for byte except that the five
/// apostrophes ' ` \x91 \x92 \xB4 match one another; an empty name never does.
bool holds_name(std::string_view line, std::string_view nome);

/// No limit on the lines a selection reads.
constexpr long kAllLines = -1;

/// What a selection copied, and whether the list goes on after the lines it read.
struct Selection {
  int righe;
  bool more;
};

/// Copies the lines among the first limit of in (all of them for kAllLines) that hold nome, each
/// followed by an empty line when asked.
Selection select_lines(TextReader& in, std::string_view nome, bool empty_line, long limit,
                       TextWriter& out);
