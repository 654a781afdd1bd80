// Reading the fixture list into its lines, and selecting the lines that hold the team's name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "limits.hpp"
#include "streams.hpp"
#include "text.hpp"

/// Reads one line: up to ROW bytes, through its line end; empty at the end of the file. A last
/// line cut short by the end of the file gets a line end, the line then copied into riga.
std::string_view read_line(TextReader& in, char (&riga)[ROW]);

/// The most bytes a fixture list may hold: 64 MiB.
constexpr size_t kMaxList = size_t{64} << 20;

/// What read_list_bytes returns for a list of more than kMaxList bytes.
constexpr int kListTooLarge = -1;

/// Appends the whole of raw to bytes: 0, the errno of a failed read, or kListTooLarge.
int read_list_bytes(Source& raw, std::string& bytes);

/// The lines of a whole list, bytes as it was saved, which become its Windows-1252 text: CR LF
/// is one line end; in a line, a run of blanks that holds a tab (a sheet's cells) is one space,
/// and none at the line's start or end; then a line of ROW bytes or more is cut in pieces of
/// ROW, and a last line without a line end gets one. Each line views bytes, which stay as they
/// are from then on.
void list_lines(std::string& bytes, std::vector<std::string_view>& lines);

/// Whether the line announces a rest: it begins with "Gio".
inline bool is_rest_line(std::string_view line) {
  return line.substr(0, 3) == "Gio";
}

/// The name without the spaces and tabs at either end.
std::string_view trim_name(std::string_view nome);

/// Whether nome occurs in the line before its line end, byte for byte except that the five
/// apostrophes ' ` \x91 \x92 \xB4 match one another; an empty name never does.
bool holds_name(std::string_view line, std::string_view nome);

/// Copies the lines that hold nome, each followed by an empty line when asked; returns how many.
int select_lines(const std::vector<std::string_view>& lines, std::string_view nome, bool empty_line,
                 TextWriter& out);
