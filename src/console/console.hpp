// The console around a run, as the platform gives it: set up once for the run, then put back.
#pragma once

#include "io/streams.hpp"

/// Standard input, output and error as the dialogue reads and writes them, in Windows-1252.
struct ConsoleStreams {
  Source& in;
  Sink& out;
  Sink& err;
};

/// Who talks on the console.
enum class ConsoleUse : char { dialogue, command_line };

/// Sets the console up for the run and hands out its streams; once a run. On POSIX systems, when
/// the first of LC_ALL, LC_CTYPE and LANG that is set and not empty names UTF-8, a stream that is
/// a terminal is turned from or into UTF-8, and so are the command line's standard output and
/// error whatever they are; a closed console or a file-size limit is a failed write rather than a
/// silent death. On both, an interrupted run (SIGINT, SIGTERM and
/// SIGHUP; Ctrl+C, Ctrl+Break and closing the console window) first removes its unfinished files.
/// On Windows standard input is read in binary mode (the dialogue's own CR
/// LF rule, no end at a 0x1A byte) and, when standard input or output is a console, the
/// console's input and output code pages are 1252 until close_console, Ctrl+C, Ctrl+Break or
/// closing the console window.
ConsoleStreams open_console(ConsoleUse use);

/// Puts the console back as open_console found it.
void close_console();
