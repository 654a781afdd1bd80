// Faults in the user's language: the one place both front ends turn a fault into its Italian line.
#pragma once

#include "replace.hpp"
#include "text.hpp"

/// Why a file step or the console failed, in Italian; the C library's text for an error a user
/// is not expected to meet.
const char* reason(int code);

/// Writes the fault's line, "Impossibile <step> il file <file>: <reason>", and flushes it.
void report(TextWriter& err, const Fault& fault);

/// Writes the line of a folder that cannot take the calendars, the fault naming it, and flushes it.
void report_folder(TextWriter& err, const Fault& fault);

/// Writes the line of a console that took no more output, and flushes it.
void report_console(TextWriter& err, int code);
