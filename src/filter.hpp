// Selecting the fixture lines that hold the team's name.
#pragma once

#include <string_view>

#include "limits.hpp"
#include "text.hpp"

/// Reads one line: up to ROW bytes, through its line end; empty at the end of the file. A last
/// line cut short by the end of the file gets a line end, the line then copied into riga.
std::string_view read_line(TextReader& in, char (&riga)[ROW]);

/// Whether nome occurs, byte for byte, in the line before its line end; an empty name never does.
bool holds_name(std::string_view line, std::string_view nome);

/// Copies the lines among the first NUM of in that hold nome, each followed by an empty line when
/// asked; returns how many were copied.
int select_lines(TextReader& in, std::string_view nome, bool empty_line, TextWriter& out);
