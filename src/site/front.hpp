// The site's front end: the league's website written into its folder as a whole, from what the
// command line settled.
#pragma once

#include <string>

#include "io/streams.hpp"
#include "io/text.hpp"
#include "run/site_request.hpp"

/// The site of the given request's list written into its folder, the request settled with the
/// earlier publication's record; the exit status.
int run_site(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err);
