#include "site/steps.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "io/path.hpp"
#include "run/messages.hpp"
#include "run/ranking.hpp"
#include "site/lineage.hpp"

// A fault of the site's files, told with the path as messages show it.
void report_shown(TextWriter& err, Fault f, bool utf8) {
  const std::string shown = shown_typed(f.file, utf8);
  f.file = shown.c_str();
  report(err, Voice::command, f);
}

// Every file written and every one removed, then on standard error the notes of the calendars
// and of the files kept as they were edited.
void tell_all(TextWriter& out, TextWriter& err, const std::vector<SiteFile>& files,
              const Stale& stale, std::vector<std::string> notes, bool utf8) {
  for (const SiteFile& file : files) tell_file(out, file.path, file.told, utf8);
  for (const std::string& path : stale.removed) tell_file(out, path, kRemovedText, utf8);
  std::vector<std::string> earlier;
  for (const SiteFile& file : files) {
    if (!file.note.empty()) earlier.push_back(file.note);
  }
  std::transform(
      stale.edited.begin(), stale.edited.end(), std::back_inserter(earlier),
      [utf8](const std::string& path) { return edited_kept_note(shown_typed(path, utf8)); });
  notes.insert(notes.begin(), earlier.begin(), earlier.end());
  tell_notes(out, err, notes);
}

// The folder's lock taken, held by lock until the run ends: a second run stops here, before it
// reads anything of the earlier publication; then a folder a run cut short in its moves left
// mixed is put back whole. With make, the folder is made first.
Held take_folder(const SiteRequest& request, FolderLock& lock, TextWriter& err, bool make) {
  const std::string& folder = request.folder.path;
  if (int code = make ? make_folder(folder.c_str()) : 0) {
    report_folder(err, Voice::command, {Fault::opening, request.folder.shown.c_str(), code});
    return Held::refused;
  }
  const std::string shown = shown_typed(path_in(folder, ""), request.utf8);
  if (int code = lock.take(folder.c_str())) {
    if (!make && (code == ENOENT || code == ENOTDIR)) return Held::absent;
    if (code == EAGAIN) {
      tell(err, Voice::command, site_busy_text(shown));
    } else {
      const std::string path = path_in(folder, kLockName);
      report_shown(err, {Fault::writing, path.c_str(), code, Fault::folder}, request.utf8);
    }
    return Held::refused;
  }
  const Result<Recovery> recovered = recover_moves(folder.c_str());
  if (!recovered.ok()) {
    const std::string path = path_in(folder, kJournalName);
    report_shown(err, {Fault::writing, path.c_str(), recovered.err}, request.utf8);
    return Held::refused;
  }
  if (recovered.value != Recovery::none)
    tell(err, Voice::command, site_recovered_text(shown, recovered.value == Recovery::old_back));
  return Held::held;
}

// The folder absent when the run began, made and held now: a publication that another run
// made there meanwhile is not written over unread.
bool take_new_folder(const SiteRequest& request, FolderLock& lock, TextWriter& err) {
  if (take_folder(request, lock, err, true) != Held::held) return false;
  const std::string& folder = request.folder.path;
  if (!present(path_in(folder, kRecordName))) return true;
  tell(err, Voice::command, site_busy_text(shown_typed(path_in(folder, ""), request.utf8)));
  return false;
}

// The teams carried on from the earlier publication of this season, the names and league of
// their UIDs given to the calendars, and its notices.
void carry_on(Site& site, Continuity& c) {
  const Record* same_season = c.new_season ? nullptr : c.earlier;
  c.teams = lineage(site.teams, team_games(site), same_season, site.renames);
  for (const RecordTeam& t : c.teams) {
    if (t.state == RecordTeam::present && t.uid_name != t.name)
      site.events.make_uids_from_name(t.name, t.uid_name);
  }
  if (c.earlier != nullptr) site.events.make_uids_from_league(c.earlier->uid_league);
  if (same_season != nullptr) site.earlier_notices = same_season->notices;
}

// The league the settled request asks for: every game is in the site, dated.
LeagueRequest league_request(const SiteRequest& request) {
  LeagueRequest league;
  league.list = request.list;
  league.grounds = request.grounds;
  league.penalties = request.penalties;
  league.season = request.season;
  return league;
}

// The classifica of the site's teams, in their order, its notes told: the results are counted
// against the publication's day.
void rank_site(Site& site, const League& league, const SiteRequest& request,
               const LeagueRequest& asked, const std::vector<uint32_t>& named, TextWriter& err) {
  site.names.reserve(site.teams.size());
  site.slugs.reserve(site.teams.size());
  for (const SiteTeam& t : site.teams) {
    site.names.push_back(t.name);
    site.slugs.push_back(t.slug);
  }
  const std::vector<Criterion> criteria =
      request.criteria.empty() ? italian_criteria() : parse_criteria(request.criteria).criteria;
  Ranking ranking = rank_league(league, asked, {site.names, named, criteria, site.published});
  for (const std::string& note : ranking.told) tell(err, Voice::command, note);
  site.table = std::move(ranking.table);
  site.table_notes = std::move(ranking.notes);
}
