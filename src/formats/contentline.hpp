// iCalendar's content lines: TEXT values escaped, Windows-1252 turned into UTF-8, long lines
// folded, each ended by CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// Octets a content line holds at most, its CR LF aside; a folded line's leading space counts.
constexpr size_t kLineOctets = 75;

/// A TEXT value: backslash, semicolon and comma escaped, a line end as \n, every other control
/// character but the tab left out.
std::string escaped_text(std::string_view value);

/// Whether a TEXT value is written as it is: ASCII with nothing to escape.
bool as_is_in_text(std::string_view value);

/// Bytes a line of a name and a value of these sizes takes at most, folds and CR LF counted.
constexpr size_t line_bound(size_t name, size_t value) {
  return 2 * (name + 1 + 3 * value) + 2;
}

/// Writes the line append_line (text: append_text_line) appends at `at`, with room for
/// line_bound of its sizes; returns where it ends.
char* put_line(char* at, std::string_view name, std::string_view value, bool text = false);

/// Appends `name:value` (name with its parameters, both Windows-1252) as UTF-8, folded before any
/// character that would take a line past kLineOctets, and CR LF.
void append_line(std::string& out, std::string_view name, std::string_view value);

/// Appends `name:value` as append_line does, value a TEXT value escaped as escaped_text does.
void append_text_line(std::string& out, std::string_view name, std::string_view value);
