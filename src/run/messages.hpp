// Faults in the user's language: the one place both front ends turn a fault into its Italian line.
#pragma once

#include <string>
#include <string_view>

#include "io/fault.hpp"
#include "io/text.hpp"
#include "league/grounds.hpp"

/// Why a file step or the console failed, in Italian; the C library's text for an error a user
/// is not expected to meet.
const char* reason(int code);

/// Writes the fault's line, "Impossibile <step> il file <file>: <reason>", the cause first where
/// the errno alone would blame the file, and flushes it.
void report(TextWriter& err, const Fault& fault);

/// Writes the line of a folder that cannot take the calendars, the fault naming it, and flushes it.
void report_folder(TextWriter& err, const Fault& fault);

/// What the console failed at.
enum class ConsoleStep : char { read, write };

/// Writes the line of a console that could not be read or took no more output, and flushes it.
void report_console(TextWriter& err, ConsoleStep step, int code);

/// The notes on a grounds file, each one line, Windows-1252, without its line end, and empty when
/// its count is 0: the teams given on more than one line, the teams the list never names, and the
/// teams whose home games have no ground; file is the grounds file as given.
std::string repeated_grounds_note(std::string_view file, const NameCount& teams);
std::string unknown_grounds_note(std::string_view file, const NameCount& teams);
std::string missing_grounds_note(std::string_view file, const NameCount& teams);
