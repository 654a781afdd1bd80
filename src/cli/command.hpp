// The command line: the calendars asked for by the arguments, with no question asked.
#pragma once

#include "console/args.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"

/// Runs the arguments: a usage error, the help, the version or the calendars; standard input is
/// read only for the list "-". Returns the exit status: 0 all done, 1 a fault, 2 a usage error.
int run_command(const Arguments& arguments, Source& in, TextWriter& out, TextWriter& err);
