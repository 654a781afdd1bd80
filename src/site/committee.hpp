// A committee's site: every girone of its gironi file published as one league's site in a folder
// of its own, under one index, and each club's games across its teams, as one publication.
#pragma once

#include "io/streams.hpp"
#include "io/text.hpp"
#include "run/site_request.hpp"

/// The committee's site of the request's gironi file written into its folder as one
/// publication; the exit status.
int run_committee(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err);
