// The site's files written, each into its temporary as it is made, in the order they are told:
// the league's calendar first, then each team's page and calendar, the rounds, the changes, the
// index and the record.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "io/fault.hpp"
#include "io/replace.hpp"
#include "run/icalrun.hpp"
#include "run/site_request.hpp"
#include "site/files.hpp"
#include "site/record.hpp"
#include "site/site.hpp"

/// What the publication carries on from the one it replaces.
struct Continuity {
  const Record* earlier = nullptr;  ///< the earlier record, of another season too
  bool new_season = false;          ///< its season is another: none of its events are kept
  std::vector<RecordTeam> teams;    ///< this publication's, for its record
  bool held = false;                ///< the folder was there and held from the start
};

/// The site's files being written, each into its temporary as it is made, its bytes let go:
/// their paths planned first, in the order they are told, moved and recorded.
struct SiteWriting {
  std::vector<SiteFile> files;
  Replacements written;  ///< by place in files
  Fault fault;           ///< the first that failed; no file is written after it
  /// The earlier publication's pages by path, each with the hash it recorded: one made again the
  /// same but for its day keeps that file's bytes, and so the day it last changed.
  std::map<std::string, uint64_t, std::less<>> earlier_pages;
  std::string dated;  ///< how a page is dated today: "Pubblicato il " and the day
};

/// The site's files planned, none written yet: their names are known before any of their bytes.
SiteWriting planned_writing(const Site& site, const std::string& folder, const Continuity& c);

/// The site's files written, the league's calendar first: the notices it tells are on the pages.
/// A file of someone else's at a name of the site stops the run before any file is written (told
/// on err); one at the changes page's, once the league's calendar says that page is written.
/// False when the run stops; a fault of a file's is left in w.fault.
bool write_site(Site& site, const SiteRequest& request, const IcalRun& run, const Continuity& c,
                SiteWriting& w, CalendarReport& league_report, TextWriter& err);
