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

/// Appends `name:value` (name with its parameters, both Windows-1252) as UTF-8, folded before any
/// character that would take a line past kLineOctets, and CR LF.
void append_line(std::string& out, std::string_view name, std::string_view value);

/// Appends `name:value` as append_line does, value a TEXT value escaped as escaped_text does.
void append_text_line(std::string& out, std::string_view name, std::string_view value);
