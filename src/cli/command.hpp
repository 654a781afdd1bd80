// The command line: the calendars asked for by the arguments, with no question asked.
#pragma once

#include "console/args.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"
#include "run/site_request.hpp"

/// The front end a site's publication is handed to: its exit status.
using SiteFrontEnd = int (*)(const SiteRequest&, Source&, TextWriter&, TextWriter&);

/// Runs the arguments: a usage error, the help, the version, the calendars, or the site, handed to
/// site; standard input is read only for the list "-". Returns the exit status: 0 all done, 1 a
/// fault, 2 a usage error.
int run_command(const Arguments& arguments, SiteFrontEnd site, Source& in, TextWriter& out,
                TextWriter& err);
