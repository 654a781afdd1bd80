// The steps of a publication that one league's site and a committee's share: the folder's lock
// taken, the files told, the teams carried on from the earlier record.
#pragma once

#include <string>
#include <vector>

#include "io/fault.hpp"
#include "io/folder.hpp"
#include "io/text.hpp"
#include "run/league.hpp"
#include "run/site_request.hpp"
#include "site/files.hpp"
#include "site/publish.hpp"
#include "site/site.hpp"
#include "site/write.hpp"

/// A fault of the site's files, told with the path as messages show it.
void report_shown(TextWriter& err, Fault f, bool utf8);

/// Every file written and every one removed, then on standard error the notes of the calendars
/// and of the files kept as they were edited.
void tell_all(TextWriter& out, TextWriter& err, const std::vector<SiteFile>& files,
              const Stale& stale, std::vector<std::string> notes, bool utf8);

/// Whether the site's folder is held, or not there yet: a folder that does not exist holds no
/// earlier publication, and is made only when the site is ready to be written.
enum class Held : char { held, absent, refused };

/// The folder's lock taken, held by lock until the run ends: a second run stops here, before it
/// reads anything of the earlier publication; then a folder a run cut short in its moves left
/// mixed is put back whole. With make, the folder is made first.
Held take_folder(const SiteRequest& request, FolderLock& lock, TextWriter& err, bool make);

/// The folder absent when the run began, made and held now: a publication that another run
/// made there meanwhile is not written over unread.
bool take_new_folder(const SiteRequest& request, FolderLock& lock, TextWriter& err);

/// The league the settled request asks for: every game is in the site, dated.
LeagueRequest league_request(const SiteRequest& request);

/// The classifica of the site's teams, in their order, its notes told: the results are counted
/// against the publication's day.
void rank_site(Site& site, const League& league, const SiteRequest& request,
               const LeagueRequest& asked, const std::vector<uint32_t>& named, TextWriter& err);

/// The teams carried on from the earlier publication of this season, the names and league of
/// their UIDs given to the calendars, and its notices.
void carry_on(Site& site, Continuity& c);
