#include "site/front.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "io/folder.hpp"
#include "io/path.hpp"
#include "run/league.hpp"
#include "run/messages.hpp"
#include "run/ranking.hpp"
#include "site/lineage.hpp"
#include "site/prepare.hpp"
#include "site/publish.hpp"
#include "site/write.hpp"

namespace {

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

// Whether the site's folder is held, or not there yet: a folder that does not exist holds no
// earlier publication, and is made only when the site is ready to be written.
enum class Held : char { held, absent, refused };

// The folder's lock taken, held by lock until the run ends: a second run stops here, before it
// reads anything of the earlier publication; then a folder a run cut short in its moves left
// mixed is put back whole. With make, the folder is made first.
Held take_folder(const SiteRequest& request, FolderLock& lock, TextWriter& err, bool make) {
  const std::string& folder = request.folder.path;
  if (int code = make ? make_folder(folder.c_str()) : 0) {
    report_folder(err, Voice::command, {Fault::open, request.folder.shown.c_str(), code});
    return Held::refused;
  }
  const std::string shown = shown_typed(path_in(folder, ""), request.utf8);
  if (int code = lock.take(folder.c_str())) {
    if (!make && (code == ENOENT || code == ENOTDIR)) return Held::absent;
    if (code == EAGAIN) {
      tell(err, Voice::command, site_busy_text(shown));
    } else {
      const std::string path = path_in(folder, kLockName);
      report_shown(err, {Fault::write, path.c_str(), code, Fault::folder}, request.utf8);
    }
    return Held::refused;
  }
  const Result<Recovery> recovered = recover_moves(folder.c_str());
  if (!recovered.ok()) {
    const std::string path = path_in(folder, kJournalName);
    report_shown(err, {Fault::write, path.c_str(), recovered.err}, request.utf8);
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

// The site written, put in place as a whole and the folder flushed; the exit status. Once the
// files are in place they are told, a failed flush of the folder after them.
int publish(Site& site, const SiteRequest& request, const IcalRun& run, const Continuity& c,
            FolderLock& lock, TextWriter& out, TextWriter& err) {
  if (!c.held && !take_new_folder(request, lock, err)) return 1;
  const std::string& folder = request.folder.path;
  SiteWriting w = planned_writing(site, folder, c);
  CalendarReport league_report;
  if (!write_site(site, request, run, c, w, league_report, err) && !w.fault) return 1;
  Stale stale;
  WholeMove moved{w.fault};
  if (!moved.fault) moved = put_site_in_place(folder, c.earlier, w.files, w.written, stale);
  if (moved.in_place) {
    tell_all(out, err, w.files, stale,
             ical_notes(shown_typed(path_in(folder, "campionato.ics"), request.utf8), league_report,
                        site.lines, site.season.first_year()),
             request.utf8);
  }
  if (moved.fault) report_shown(err, moved.fault, request.utf8);
  return moved.fault ? 1 : 0;
}

// The earlier record, if one can be read, and the request settled with it, told on standard
// error.
const Record* earlier_record(const SiteRequest& given, Record& record, Settled& settled,
                             TextWriter& err) {
  const RecordState state = load_record(given.folder.path, record);
  if (state == RecordState::damaged) {
    tell(err, Voice::command,
         damaged_record_note(shown_typed(path_in(given.folder.path, kRecordName), given.utf8)));
  }
  const Record* earlier = state == RecordState::read ? &record : nullptr;
  settled = settle_settings(given, earlier);
  if (!settled.taken.empty()) tell(err, Voice::command, remembered_text(settled.taken));
  if (!settled.replaced.empty()) tell(err, Voice::command, replaced_text(settled.replaced));
  return earlier;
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

// What a site run reads before its league's files: the league, the folder held, the earlier
// record with the settings it gives.
struct SiteInputs {
  League league;
  FolderLock lock;
  Record record;
  Settled settled;
  LeagueRequest asked;  // of the settled request
  Continuity c;
};

// The league the settled request asks for: every game is in the site, dated.
LeagueRequest league_request(const SiteRequest& request) {
  LeagueRequest league;
  league.list = request.list;
  league.grounds = request.grounds;
  league.penalties = request.penalties;
  league.season = request.season;
  return league;
}

// Whether the run may go on, its inputs read: the list before the folder is held, the grounds
// file the record may name after it.
bool read_site_inputs(const SiteRequest& given, Source& in, SiteInputs& s, TextWriter& err) {
  if (Fault f = read_league_list(league_request(given), in, s.league)) {
    report(err, Voice::command, f);
    return false;
  }
  const Held held = take_folder(given, s.lock, err, false);
  if (held == Held::refused) return false;
  s.c.held = held == Held::held;
  if (s.c.held) {
    s.c.earlier = earlier_record(given, s.record, s.settled, err);
  } else {
    s.settled = settle_settings(given, nullptr);
  }
  s.asked = league_request(s.settled.request);
  if (Fault f = prepare_league(s.asked, s.league)) {
    report(err, Voice::command, f);
    return false;
  }
  return true;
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

}  // namespace

int run_site(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err) {
  SiteInputs s;
  if (!read_site_inputs(given, in, s, err)) return 1;
  const League& league = s.league;
  std::vector<uint32_t> named;
  std::vector<SiteTeam> teams = site_teams(league.list.lines, league.packed(), named);
  if (teams.empty()) {
    tell(err, Voice::command, no_teams_text(NoTeams::site));
    return 1;
  }
  if (league.doubt != SeasonDoubt::none) {
    tell(err, Voice::command, league_doubt_text(league));
    return 1;
  }
  const int first_year = league.run.first_year;
  s.c.new_season = s.c.earlier != nullptr && s.c.earlier->first_year != first_year;
  if (s.c.new_season) tell(err, Voice::command, new_season_text(first_year));
  give_slugs(teams, s.c.earlier, s.c.new_season);
  tell_league_notes(err, league_notes(league, s.asked, {}));
  Site site = make_site(league, s.settled.request, std::move(teams), named);
  rank_site(site, league, s.settled.request, s.asked, named, err);
  carry_on(site, s.c);
  return publish(site, s.settled.request, league.run, s.c, s.lock, out, err);
}
