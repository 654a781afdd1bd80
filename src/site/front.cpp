#include "site/front.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "io/folder.hpp"
#include "io/path.hpp"
#include "run/league.hpp"
#include "run/messages.hpp"
#include "run/ranking.hpp"
#include "site/committee.hpp"
#include "site/lineage.hpp"
#include "site/prepare.hpp"
#include "site/publish.hpp"
#include "site/steps.hpp"
#include "site/write.hpp"

namespace {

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

}  // namespace

int run_site(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err) {
  if (!given.gironi.path.empty()) return run_committee(given, in, out, err);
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
