#include "site/committee.hpp"

#include <algorithm>
#include <deque>
#include <iterator>

#include "io/hash.hpp"
#include "io/path.hpp"
#include "league/gironi.hpp"
#include "run/league.hpp"
#include "run/messages.hpp"
#include "site/clubs.hpp"
#include "site/committee_run.hpp"
#include "site/prepare.hpp"
#include "site/publish.hpp"
#include "site/steps.hpp"
#include "site/tap.hpp"
#include "sys/fileops.hpp"

namespace {

// The hash of the girone's inputs: its files' bytes, its name and the settings its site takes.
uint64_t inputs_hash(const GironeRun& g) {
  uint64_t h = fnv1a64(g.girone.name);
  for (const std::string* path : {&g.girone.list, &g.girone.grounds, &g.girone.penalties}) {
    std::string bytes;
    if (!path->empty()) read_file_bytes(*path, bytes, 64L << 20);
    h = fnv1a64(std::to_string(file_hash(bytes)), fnv1a64("\t", h));
  }
  return fnv1a64(g.request.address + '\t' + std::to_string(g.request.season), h);
}

// The girone's request: its folder, files and name as its league's; the committee's address and
// season.
SiteRequest girone_request(const SiteRequest& committee, const Girone& g) {
  SiteRequest r;
  r.folder = {path_in(committee.folder.path, g.slug), {}};
  r.folder.shown = shown_typed(r.folder.path, committee.utf8);
  r.list = {g.list, shown_typed(g.list, committee.utf8)};
  if (!g.grounds.empty()) r.grounds = {g.grounds, shown_typed(g.grounds, committee.utf8)};
  if (!g.penalties.empty()) r.penalties = {g.penalties, shown_typed(g.penalties, committee.utf8)};
  r.criteria = committee.criteria;
  r.league = g.name;
  if (!committee.address.empty()) r.address = committee.address + g.slug + '/';
  r.season = committee.season;
  r.utf8 = committee.utf8;
  return r;
}

}  // namespace

namespace {

// The gironi file read and every file it names opened: false, told on err, when it is unfit.
bool read_committee(const SiteRequest& given, GironiFile& file, TextWriter& err) {
  if (Fault f = read_gironi_file(given.gironi.path.c_str(), given.utf8, file)) {
    f.file = given.gironi.shown.c_str();
    report(err, Voice::command, f);
    return false;
  }
  const GironiProblem& p = file.problem;
  if (p.fault != GironiFault::none) {
    tell(err, Voice::command,
         gironi_fault_text(given.gironi.shown, p.fault, shown_typed(p.name, given.utf8), p.other));
    return false;
  }
  MissingFile missing = first_missing_file(file.gironi);
  if (missing.fault) {
    report_shown(err, missing.fault, given.utf8);
    return false;
  }
  if (!file.extra_cells.empty())
    tell(err, Voice::command, extra_cells_note(given.gironi.shown, file.extra_cells));
  return true;
}

// Every girone's list read, before the committee's folder is held or made.
bool read_lists(std::deque<GironeRun>& runs, Source& in, TextWriter& err) {
  return std::all_of(runs.begin(), runs.end(), [&in, &err](const GironeRun& g) {
    const Fault f = read_league_list(league_request(g.request), in, *g.league);
    if (f) report(err, Voice::command, f);
    return !f;
  });
}

// The slug the girone's earlier record gives a team of this name; empty for none.
std::string kept_slug(const Record& record, std::string_view name) {
  const auto found = std::find_if(
      record.teams.begin(), record.teams.end(),
      [name](const RecordTeam& t) { return t.state == RecordTeam::present && t.name == name; });
  return found != record.teams.end() ? found->slug : std::string();
}

// The girone's entry in the committee's record: its slug and the hash of its inputs.
const RecordTeam* recorded_girone(const Record* committee, std::string_view slug) {
  if (committee == nullptr) return nullptr;
  const auto found = std::find_if(committee->teams.begin(), committee->teams.end(),
                                  [slug](const RecordTeam& t) { return t.slug == slug; });
  return found != committee->teams.end() ? &*found : nullptr;
}

}  // namespace

namespace {

// The girone's league prepared and its season settled, its notes told; false, told on err, when
// it cannot be published.
bool prepare_girone(GironeRun& g, std::vector<SiteTeam>& teams, std::vector<uint32_t>& named,
                    TextWriter& err) {
  if (Fault f = prepare_league(league_request(g.request), *g.league)) {
    report(err, Voice::command, f);
    return false;
  }
  teams = site_teams(g.league->list.lines, g.league->packed(), named);
  if (teams.empty()) {
    tell(err, Voice::command, no_teams_text(NoTeams::site));
    return false;
  }
  if (g.league->doubt != SeasonDoubt::none) {
    tell(err, Voice::command, league_doubt_text(*g.league));
    return false;
  }
  tell_league_notes(err, league_notes(*g.league, league_request(g.request), {}));
  return true;
}

// The girone's site written into its folder's temporaries; the notices in force and every team's
// calendar path given to the committee.
bool write_girone(CommitteeRun& run, size_t at, std::vector<SiteTeam> teams,
                  const std::vector<uint32_t>& named, TextWriter& err) {
  GironeRun& g = run.gironi[at];
  const std::string& folder = g.request.folder.path;
  if (int code = make_folder(folder.c_str())) {
    report_folder(err, Voice::command, {Fault::opening, g.request.folder.shown.c_str(), code});
    return false;
  }
  const int first_year = g.league->run.first_year;
  g.c.new_season = g.c.earlier != nullptr && g.c.earlier->first_year != first_year;
  give_slugs(teams, g.c.earlier, g.c.new_season);
  Site site = make_site(*g.league, g.request, std::move(teams), named);
  rank_site(site, *g.league, g.request, league_request(g.request), named, err);
  carry_on(site, g.c);
  g.w = planned_writing(site, folder, g.c);
  CalendarReport league_report;
  if (!write_site(site, g.request, g.league->run, g.c, g.w, league_report, err)) {
    if (g.w.fault) report_shown(err, g.w.fault, g.request.utf8);
    return false;
  }
  g.notes = ical_notes(shown_typed(path_in(folder, "campionato.ics"), g.request.utf8),
                       league_report, site.lines, first_year);
  for (const Notice& n : site.notices) run.committee.notices.push_back({at, n});
  std::vector<std::string> slugs, calendars;
  for (size_t i = 0; i < site.teams.size(); ++i) {
    slugs.push_back(site.teams[i].slug);
    calendars.emplace_back(g.w.written[2 * i + 1]->temporary());
  }
  add_to_clubs(run, site.season, site.teams, slugs, calendars, at);
  return true;
}

// A girone whose inputs did not change: its files kept as they are, its clubs' games and its
// notices taken from its list and its record.
void keep_girone(CommitteeRun& run, size_t at, const std::vector<SiteTeam>& teams) {
  GironeRun& g = run.gironi[at];
  std::vector<std::string> slugs, calendars;
  for (const SiteTeam& t : teams) {
    slugs.push_back(kept_slug(g.record, t.name));
    calendars.push_back(path_in(g.request.folder.path, slugs.back(), ".ics"));
  }
  std::vector<Notice> notices;
  if (read_notice_lines(g.record.notices, notices))
    for (Notice& n : notices) run.committee.notices.push_back({at, std::move(n)});
  add_to_clubs(run, *g.league->season, teams, slugs, calendars, at);
}

// Whether the girone is kept as its last publication made it: its inputs and settings the same,
// its record read and every team of the list in it.
bool unchanged(const CommitteeRun& run, const GironeRun& g, const std::vector<SiteTeam>& teams) {
  const RecordTeam* before = recorded_girone(run.root.earlier, g.girone.slug);
  if (before == nullptr || before->games != g.inputs || g.c.earlier == nullptr) return false;
  if (g.c.earlier->first_year != g.league->run.first_year) return false;
  return std::all_of(teams.begin(), teams.end(),
                     [&g](const SiteTeam& t) { return !kept_slug(g.record, t.name).empty(); });
}

// The committee's folder held, or made and held: false, told on err, when another run has it.
bool hold_committee(CommitteeRun& run, TextWriter& err) {
  if (run.held) return true;
  if (!take_new_folder(run.request, run.lock, err)) return false;
  run.held = true;
  return true;
}

// One girone prepared: its record read, its league and teams ready, whether it is kept.
bool prepare_one(const CommitteeRun& run, GironeRun& g, TextWriter& err) {
  if (run.held && load_record(g.request.folder.path, g.record) == RecordState::read)
    g.c.earlier = &g.record;
  g.c.held = true;
  if (!prepare_girone(g, g.teams, g.named, err)) return false;
  g.inputs = inputs_hash(g);
  g.kept = unchanged(run, g, g.teams);
  return true;
}

// Every girone prepared before any folder is made, the committee's too, then each written or
// kept: a fault found in any list leaves nothing behind.
bool publish_gironi(CommitteeRun& run, TextWriter& err) {
  for (GironeRun& g : run.gironi)
    if (!prepare_one(run, g, err)) return false;
  if (!hold_committee(run, err)) return false;
  run.first_year = run.gironi.front().league->run.first_year;
  run.committee.published = run.gironi.front().league->run.today;
  for (size_t i = 0; i < run.gironi.size(); ++i) {
    GironeRun& g = run.gironi[i];
    if (g.kept) {
      keep_girone(run, i, g.teams);
    } else if (!write_girone(run, i, std::move(g.teams), g.named, err)) {
      return false;
    }
    g.teams = {};
    g.named = {};
    g.league.reset();  // the clubs keep what they need of it
  }
  return true;
}

}  // namespace

namespace {

// The committee's index, its changes page when any girone has changes, and its record, whose
// teams are the gironi with the hashes of their inputs.
bool write_root(CommitteeRun& run) {
  OwnFolder& f = run.root;
  Committee& c = run.committee;
  const std::string& folder = f.path;
  f.w.files.reserve(3);  // a temporary holds its target's name
  f.record.teams.clear();
  f.record.teams.reserve(run.gironi.size());
  for (const GironeRun& g : run.gironi) {
    f.record.teams.push_back(
        {RecordTeam::present, g.girone.slug, g.inputs, g.girone.name, g.girone.name});
  }
  if (!c.notices.empty() &&
      !own_file(f.w, path_in(folder, "variazioni.html"),
                site_page_told(SitePage::changes, c.notices.size()), committee_changes_page(c)))
    return false;
  return own_file(f.w, path_in(folder, "index.html"),
                  site_page_told(SitePage::gironi, c.gironi.size()), committee_index_page(c)) &&
         own_record(f, run);
}

// The folder's moves of an interrupted run put back, for each folder of the committee.
bool recover_all(const CommitteeRun& run, TextWriter& err) {
  std::vector<std::string> folders{run.clubs_folder.path};
  std::transform(run.gironi.begin(), run.gironi.end(), std::back_inserter(folders),
                 [](const GironeRun& g) { return g.request.folder.path; });
  for (const std::string& folder : folders) {
    const Result<Recovery> r = recover_moves(folder.c_str());
    if (!r.ok()) {
      report_shown(err, {Fault::writing, path_in(folder, kJournalName).c_str(), r.err},
                   run.request.utf8);
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// The folders of the gironi the earlier publication had and this one drops, with their records:
// their files the earlier publication wrote are removed as stale ones.
void find_dropped(CommitteeRun& run) {
  if (run.root.earlier == nullptr) return;
  for (const RecordTeam& t : run.root.earlier->teams) {
    const bool kept = std::any_of(run.gironi.begin(), run.gironi.end(),
                                  [&t](const GironeRun& g) { return g.girone.slug == t.slug; });
    if (kept || t.slug == kKeptFolder) continue;
    OwnFolder& f = run.dropped.emplace_back();
    f.path = path_in(run.root.path, t.slug);
    load_own(f, run.held);
    if (f.earlier == nullptr) run.dropped.pop_back();
  }
}

// Every folder's part of the publication: the gironi written, the dropped, the clubs', the root.
std::vector<FolderPart> parts_of(CommitteeRun& run) {
  std::vector<FolderPart> parts;
  parts.reserve(run.gironi.size() + run.dropped.size() + 2);
  for (const GironeRun& g : run.gironi) {
    if (!g.kept)
      parts.push_back({g.request.folder.path, g.c.earlier, &g.w.files, &g.w.written, {}});
  }
  std::transform(run.dropped.begin(), run.dropped.end(), std::back_inserter(parts),
                 [](const OwnFolder& f) {
                   return FolderPart{f.path, f.earlier, nullptr, nullptr, {}};
                 });
  const auto own = [](OwnFolder& f) {
    return FolderPart{
        f.path, f.earlier != nullptr ? &f.stale : nullptr, &f.w.files, &f.w.written, {}};
  };
  parts.push_back(own(run.clubs_folder));
  parts.push_back(own(run.root));
  return parts;
}

// A dropped girone's record removed last of its files, and told with them.
void drop_record(FolderPart& part) {
  std::string path = path_in(part.folder, kRecordName);
  remove_file(path.c_str());
  if (!present(path)) part.stale.removed.push_back(std::move(path));
}

// Every folder's files in place as one whole, then told folder by folder.
int move_all(CommitteeRun& run, TextWriter& out, TextWriter& err) {
  const bool utf8 = run.request.utf8;
  std::vector<FolderPart> parts = parts_of(run);
  const WholeMove moved = put_folders_in_place(run.root.path, parts);
  if (moved.in_place) {
    size_t at = 0;
    for (const GironeRun& g : run.gironi)
      if (!g.kept) tell_all(out, err, g.w.files, parts[at++].stale, g.notes, utf8);
    for (size_t i = 0; i < run.dropped.size(); ++i, ++at) {
      drop_record(parts[at]);
      tell_all(out, err, {}, parts[at].stale, {}, utf8);
    }
    tell_all(out, err, run.clubs_folder.w.files, parts[at].stale, {}, utf8);
    tell_all(out, err, run.root.w.files, parts[at + 1].stale, {}, utf8);
  }
  if (moved.fault) report_shown(err, moved.fault, utf8);
  return moved.fault ? 1 : 0;
}

// The committee's request settled with its record, its gironi's runs made.
bool start_committee(CommitteeRun& run, const SiteRequest& given, TextWriter& err) {
  run.root.path = given.folder.path;
  run.clubs_folder.path = path_in(given.folder.path, kKeptFolder);
  const Held held = take_folder(given, run.lock, err, false);
  if (held == Held::refused) return false;
  run.held = held == Held::held;
  load_own(run.root, run.held);
  load_own(run.clubs_folder, run.held);
  const Settled settled = settle_settings(given, run.root.earlier);
  if (!settled.taken.empty()) tell(err, Voice::command, remembered_text(settled.taken));
  if (!settled.replaced.empty()) tell(err, Voice::command, replaced_text(settled.replaced));
  run.request = settled.request;
  return true;
}

}  // namespace

int run_committee(const SiteRequest& given, Source& in, TextWriter& out, TextWriter& err) {
  GironiFile file;
  if (!read_committee(given, file, err)) return 1;
  CommitteeRun run;
  if (!start_committee(run, given, err)) return 1;
  for (const Girone& g : file.gironi) {
    GironeRun& r = run.gironi.emplace_back();
    r.girone = g;
    r.request = girone_request(run.request, g);
    run.committee.gironi.push_back({g.name, g.slug});
  }
  if (!read_lists(run.gironi, in, err)) return 1;
  if (run.held && !recover_all(run, err)) return 1;
  if (!publish_gironi(run, err)) return 1;
  run.committee.title = "Gironi " + season_name(run.first_year);
  settle_clubs(run);
  if (int code = make_folder(run.clubs_folder.path.c_str())) {
    report_folder(err, Voice::command, {Fault::opening, run.clubs_folder.path.c_str(), code});
    return 1;
  }
  if (!write_clubs(run) || !own_record(run.clubs_folder, run) || !write_root(run)) {
    const Fault f = run.clubs_folder.w.fault ? run.clubs_folder.w.fault : run.root.w.fault;
    if (f) report_shown(err, f, run.request.utf8);
    return 1;
  }
  find_dropped(run);
  return move_all(run, out, err);
}
