#include "site/write.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "io/hash.hpp"
#include "io/input.hpp"
#include "io/path.hpp"
#include "run/league.hpp"
#include "run/messages.hpp"
#include "site/publish.hpp"
#include "site/tap.hpp"

namespace {

constexpr std::string_view kAllTeams = "Tutte le squadre";

// The rounds the rounds page shows: each that holds a game or a rest, dated or not.
size_t shown_rounds(const Season& season) {
  std::set<int> rounds;
  for (const PackedFixture& f : season.packed())
    if (f.kind != Fixture::other) rounds.insert(f.round);
  return rounds.size();
}

// The longest URL of a team's page the site's calendars hold, now or in the earlier publication,
// whose address may have been longer.
size_t longest_page_url(const Site& site, const Continuity& c) {
  size_t address = site.address.size(), slug = 0;
  if (c.earlier != nullptr) address = std::max(address, c.earlier->address.size());
  if (address == 0) return 0;
  for (const SiteTeam& t : site.teams) slug = std::max(slug, t.slug.size());
  for (const RecordTeam& t : c.teams) slug = std::max(slug, t.slug.size());
  return address + slug + std::string_view(".html").size();
}

// Bytes of an earlier calendar of the site read back: as many as the program writes for its list.
size_t most_ical_bytes(const Site& site, const Continuity& c) {
  return most_ical_bytes(site.season.packed().size(), site.grounds, longest_page_url(site, c));
}

// An earlier calendar, read unless it is of another season.
EarlierIcs earlier_ics(const Site& site, const Continuity& c, const std::string& path) {
  return c.new_season ? EarlierIcs{} : read_earlier_ics(path, most_ical_bytes(site, c));
}

// A team's page at the site's address, each of its events' URL in the calendars; none for a name
// that is no team's of the site.
std::string team_page_url(const Site& site, std::string_view team) {
  const auto found = std::find_if(site.teams.begin(), site.teams.end(),
                                  [team](const SiteTeam& t) { return t.name == team; });
  return found != site.teams.end() ? site.address + found->slug + ".html" : std::string();
}

// A team's earlier calendar at path: its own, or for a team just renamed, whose slug is new,
// the one of the slug that follows it now, so that both calendars give its events the same
// revisions.
EarlierIcs earlier_team_ics(const Site& site, const Continuity& c, const std::string& path,
                            const SiteTeam& team) {
  EarlierIcs own = earlier_ics(site, c, path);
  if (own.state != EarlierIcs::absent) return own;
  const auto follower = std::find_if(c.teams.begin(), c.teams.end(), [&team](const RecordTeam& t) {
    return t.state == RecordTeam::follows && t.name == team.name;
  });
  if (follower == c.teams.end()) return own;
  const std::string folder = path.substr(0, path.find_last_of("/\\") + 1);
  EarlierIcs followed = earlier_ics(site, c, folder + follower->slug + ".ics");
  return followed.state == EarlierIcs::ours ? followed : own;
}

// The lines of every team, in list order: what the league's calendar holds, every game and rest.
std::vector<size_t> league_lines(const Season& season) {
  std::vector<size_t> lines;
  const std::vector<PackedFixture>& packed = season.packed();
  for (size_t i = 0; i < packed.size(); ++i)
    if (packed[i].kind != Fixture::other) lines.push_back(i);
  return lines;
}

// The notices the earlier publication recorded; none when a line is not one the program writes.
std::vector<Notice> earlier_notices(const Site& site) {
  std::vector<Notice> notices;
  if (!read_notice_lines(site.earlier_notices, notices)) notices.clear();
  return notices;
}

// The notices' games marked for their rows, found by UID among the games of the league's
// calendar now; a removed game the list does not hold again gets a row of its own.
void mark_notices(Site& site, const std::map<std::string, ChangeKey, std::less<>>& now) {
  for (const Notice& n : site.notices) {
    const auto found = now.find(n.change.uid);
    if (found != now.end()) {
      if (n.change.kind != GameChange::removed) site.marks[found->second].push_back(&n);
    } else if (n.change.kind == GameChange::removed) {
      site.removed.push_back(&n);
    }
  }
  std::stable_sort(site.removed.begin(), site.removed.end(), [](const Notice* a, const Notice* b) {
    return a->change.round < b->change.round;
  });
}

// The places of the files after the teams', counted from the first of them.
enum AfterTeams : size_t {
  kRoundsAt,
  kStandingsAt,
  kLeagueAt,
  kChangesAt,
  kIndexAt,
  kRecordAt,
  kAfterTeams
};

// The files of the site in the order they are told: each team's page and calendar and those of
// the slugs kept, then the rounds, the classifica, the league's calendar, the changes, the index
// and the record.
// Their names are known before any of their bytes.
std::vector<SiteFile> planned_files(const Site& site, const std::string& folder,
                                    const Continuity& c) {
  std::vector<SiteFile> files;
  files.reserve(2 * std::max(site.teams.size(), c.teams.size()) + kAfterTeams);
  const auto add = [&](std::string_view slug, std::string_view extension) {
    files.emplace_back().path = path_in(folder, slug, extension);
  };
  const auto both = [&add](std::string_view slug) {
    add(slug, ".html");
    add(slug, ".ics");
  };
  for (const SiteTeam& t : site.teams) both(t.slug);
  for (size_t i = site.teams.size(); i < c.teams.size(); ++i) both(c.teams[i].slug);
  for (std::string_view name :
       {std::string_view("giornate.html"), kStandingsFile, std::string_view("campionato.ics"),
        std::string_view("variazioni.html"), std::string_view("index.html")})
    add(name, "");
  add(kRecordName, "");
  return files;
}

// One file of the site made into its temporary and flushed, hashed as its bytes go by: make
// writes them, through compare when it is given. False once a file failed.
template <typename Make>
bool write_file(SiteWriting& w, size_t at, Make make, DatedComparison* compare = nullptr) {
  if (w.fault) return false;
  // Default-initialised: make_unique would first clear its buffers, kilobytes a file.
  std::unique_ptr<Replacement> r(new Replacement);
  if ((w.fault = r->open(".", w.files[at].path.c_str()))) return false;
  HashSink hash(r->descriptor());
  if (compare != nullptr) compare->pass_to(hash);
  r->route(compare != nullptr ? static_cast<Sink&>(*compare) : hash);
  make(r->out());
  w.fault = r->finish();
  r->route(r->descriptor());  // the hash ends here
  if (w.fault) return false;
  w.files[at].hash = hash.value();
  w.written[at] = std::move(r);
  return true;
}

// Whether a file the record lists is a page.
bool is_page(std::string_view name) {
  constexpr std::string_view kPage = ".html";
  return name.size() > kPage.size() && name.substr(name.size() - kPage.size()) == kPage;
}

// A file's bytes copied into out a block at a time; false when it could not all be read.
bool copy_file(const std::string& path, TextWriter& out) {
  InputFile file;
  if (file.open(path.c_str())) return false;
  char buf[4096];
  for (;;) {
    const Result<long> n = file.source().fill(buf, static_cast<long>(sizeof buf));
    if (!n.ok()) return false;
    if (n.value <= 0) return true;
    out.raw({buf, static_cast<size_t>(n.value)});
  }
}

// A page of the site written as make makes it now, or, when the earlier publication's page is
// the same but for its day and still the one it recorded (a page edited since is not the
// program's to date), with that file's bytes: a page nothing changed keeps its day.
template <typename Make>
bool dated_file(SiteWriting& w, size_t at, Make make) {
  const auto earlier = w.earlier_pages.find(w.files[at].path);
  if (earlier == w.earlier_pages.end()) return write_file(w, at, make);
  DatedComparison compare(w.dated, earlier->first);
  if (!write_file(w, at, make, &compare)) return false;
  if (!compare.same() || compare.day() == std::string_view(w.dated).substr(kDatedWords.size()))
    return true;
  bool copied = false;
  if (!write_file(w, at, [&](TextWriter& out) { copied = copy_file(earlier->first, out); }))
    return false;
  return copied && w.files[at].hash == earlier->second ? true : write_file(w, at, make);
}

// A page of the site, its bytes made whole and written, dated as the last publication that
// changed it.
template <typename Make>
bool page_file(SiteWriting& w, size_t at, std::string told, Make make) {
  w.files[at].told = std::move(told);
  return dated_file(w, at, [&make](TextWriter& out) { out.raw(make()); });
}

// Which calendar a file of the site is: its name, its lines, and whether it is the league's.
struct CalendarOf {
  std::string_view name;
  const std::vector<size_t>& lines;
  bool every_team = false;
};

// A calendar of the site written, revised against the one it replaces; its line on standard
// output and, when that earlier file could not be taken into account, why.
bool calendar_file(Site& site, SiteWriting& w, size_t at, const CalendarOf& of, const IcalRun& run,
                   const EarlierIcs& earlier, CalendarReport& report,
                   const IcalEventSeen* seen = nullptr) {
  const IcalPages pages = [&site](std::string_view team) { return team_page_url(site, team); };
  IcalContext ical{site.season,  run.now,     site.league_given,
                   site.grounds, site.events, site.address.empty() ? nullptr : &pages};
  const IcalCalendar calendar{of.name, of.lines, earlier.own_file(), of.every_team, seen};
  const bool written =
      write_file(w, at, [&](TextWriter& out) { report = write_ical(out, ical, calendar); });
  w.files[at].told = written_text(of.lines.size(), report.changed);
  w.files[at].note = earlier_note(shown_typed(w.files[at].path, site.utf8), earlier);
  return written;
}

// What the league's calendar tells as its events are written one by one: its games compared with
// the earlier publication's, and by UID those of the notices, the kept ones and the new.
struct LeagueGames {
  std::optional<PublicationComparison> comparison;
  std::set<std::string, std::less<>> wanted;  // the kept notices' UIDs
  std::map<std::string, ChangeKey, std::less<>> games;
  void take(const IcalEvent& e) {
    const bool changed = comparison && comparison->add(e);
    PublishedGame g;
    if ((changed || wanted.count(e.uid) != 0) && published_game(e, g))
      games.emplace(e.uid, ChangeKey{g.round, std::move(g.home), std::move(g.away)});
  }
};

// The league's calendar, and the notices in force with this publication's changes, marked for
// the pages; the calendar's events are seen as they are written only when there is something to
// compare.
bool league_file(Site& site, SiteWriting& w, size_t at, const IcalRun& run, const Continuity& c,
                 CalendarReport& report) {
  const EarlierIcs earlier = earlier_ics(site, c, w.files[at].path);
  const std::vector<Notice> kept = earlier_notices(site);
  LeagueGames now;
  if (earlier.state == EarlierIcs::ours) now.comparison.emplace(earlier.file);
  for (const Notice& n : kept) now.wanted.insert(n.change.uid);
  const IcalEventSeen take = [&now](const IcalEvent& e) { now.take(e); };
  const bool read_back = now.comparison || !kept.empty();
  const std::vector<size_t> lines = league_lines(site.season);
  const std::string_view name = site.league_given.empty() ? kDefaultLeague : kAllTeams;
  if (!calendar_file(site, w, at, {name, lines, true}, run, earlier, report,
                     read_back ? &take : nullptr))
    return false;
  const std::vector<GameChange> changes =
      now.comparison ? now.comparison->finish() : std::vector<GameChange>{};
  site.notices = notices_in_force(kept, changes, site.published);
  site.notice_lines = notice_lines(site.notices);
  mark_notices(site, now.games);
  return true;
}

// A team's page at `at` and its calendar after it.
bool team_files(Site& site, SiteWriting& w, size_t at, const SiteTeam& t, const IcalRun& run,
                const Continuity& c, CalendarReport& report) {
  if (!page_file(w, at, written_text(t.lines.size(), 0), [&] { return team_page(site, t); }))
    return false;
  const EarlierIcs earlier = earlier_team_ics(site, c, w.files[at + 1].path, t);
  return calendar_file(site, w, at + 1, {t.name, t.lines}, run, earlier, report);
}

// A slug of the record's that is no team's of the list: one that follows a renamed team, with
// its page and events, or a team's gone from the list, its events cancelled.
bool kept_slug(Site& site, SiteWriting& w, size_t at, const IcalRun& run, const Continuity& c,
               const RecordTeam& kept) {
  CalendarReport kept_report;  // its events are those of the league's calendar, or none
  const auto team = std::find_if(site.teams.begin(), site.teams.end(),
                                 [&kept](const SiteTeam& t) { return t.name == kept.name; });
  if (kept.state == RecordTeam::follows && team != site.teams.end())
    return team_files(site, w, at, *team, run, c, kept_report);
  if (!page_file(w, at, written_text(0, 0), [&] { return departed_page(site, kept.name); }))
    return false;
  const EarlierIcs earlier = earlier_ics(site, c, w.files[at + 1].path);
  return calendar_file(site, w, at + 1, {kept.name, {}}, run, earlier, kept_report);
}

// Every page and calendar of the site after the league's calendar, each written as it is made:
// each team's page and calendar and those of the slugs kept, then the rounds, the classifica,
// the changes when there are any, and the index.
bool site_pages(Site& site, SiteWriting& w, const IcalRun& run, const Continuity& c) {
  CalendarReport team_report;             // what the league's calendar tells covers the teams' too
  site.team_text = team_page_text(site);  // its links, once the changes are known
  size_t at = 0;
  for (const SiteTeam& t : site.teams) {
    if (!team_files(site, w, at, t, run, c, team_report)) return false;
    at += 2;
  }
  for (size_t i = site.teams.size(); i < c.teams.size(); ++i, at += 2)
    if (!kept_slug(site, w, at, run, c, c.teams[i])) return false;
  w.files[at + kRoundsAt].told = site_page_told(SitePage::rounds, shown_rounds(site.season));
  if (!dated_file(w, at + kRoundsAt, [&site](TextWriter& out) { write_rounds_page(out, site); }))
    return false;
  if (!page_file(w, at + kStandingsAt, site_page_told(SitePage::standings, site.teams.size()),
                 [&] { return standings_page(standings_of(site)); }))
    return false;
  const size_t end = w.files.size();
  if (end - at == kAfterTeams &&
      !page_file(w, at + kChangesAt,
                 site_page_told(SitePage::changes, site.notices.size() + site.renames.size()),
                 [&] { return changes_page(site); }))
    return false;
  return page_file(w, end - 2, site_page_told(SitePage::index, site.teams.size()),
                   [&] { return index_page(site); });
}

// The record of this publication, with the settings it was made with and the hash of each of
// its files: the last file of the site.
bool record_file(const Site& site, const SiteRequest& request, const IcalRun& run,
                 const Continuity& c, SiteWriting& w) {
  Record r;
  r.league = request.league;
  r.uid_league = c.earlier != nullptr ? c.earlier->uid_league : request.league;
  r.address = request.address;
  r.grounds = request.grounds.path;
  r.penalties = request.penalties.path;
  r.criteria = request.criteria;
  r.season_given = request.season != 0;
  r.first_year = run.first_year;
  r.published = site.published;
  r.teams = c.teams;
  const size_t prefix = path_in(request.folder.path, "").size();
  r.files.reserve(w.files.size());
  for (size_t i = 0; i + 1 < w.files.size(); ++i)
    r.files.push_back({w.files[i].path.substr(prefix), w.files[i].hash});
  r.notices = site.notice_lines;
  w.files.back().told = record_told(r.files.size());
  return write_file(w, w.files.size() - 1, [&r](TextWriter& out) { out.raw(record_text(r)); });
}

// The first file of the site whose name a file of someone else's holds, with the changes page
// and without it: a club's own index.html is never replaced. It needs only the names, so it is
// known before any file is written; whether the changes page is one of them is known once the
// league's calendar is.
struct Foreign {
  const SiteFile* with = nullptr;
  const SiteFile* without = nullptr;
};

Foreign foreign_in_place(const std::vector<SiteFile>& files, size_t changes) {
  Foreign found;
  for (size_t i = 0; i < files.size() && found.without == nullptr; ++i) {
    if (!present(files[i].path) || marked_ours(files[i].path)) continue;
    if (found.with == nullptr) found.with = &files[i];
    if (i != changes) found.without = &files[i];
  }
  return found;
}

}  // namespace

SiteWriting planned_writing(const Site& site, const std::string& folder, const Continuity& c) {
  SiteWriting w{planned_files(site, folder, c), {}, {}, {}, std::string(kDatedWords)};
  w.written.resize(w.files.size());
  append_day(w.dated, site.published);
  if (c.earlier == nullptr) return w;
  for (const RecordFile& f : c.earlier->files)
    if (is_page(f.name)) w.earlier_pages.emplace(path_in(folder, f.name), f.hash);
  return w;
}

bool write_site(Site& site, const SiteRequest& request, const IcalRun& run, const Continuity& c,
                SiteWriting& w, CalendarReport& league_report, TextWriter& err) {
  const size_t after = w.files.size() - kAfterTeams;
  const Foreign foreign = foreign_in_place(w.files, after + kChangesAt);
  const SiteFile* stop = foreign.with == foreign.without ? foreign.with : nullptr;
  if (stop == nullptr && league_file(site, w, after + kLeagueAt, run, c, league_report)) {
    const bool changes = !site.notices.empty() || !site.renames.empty();
    stop = changes ? foreign.with : foreign.without;
    if (!changes) {
      w.files.erase(w.files.begin() + static_cast<std::ptrdiff_t>(after + kChangesAt));
      w.written.erase(w.written.begin() + static_cast<std::ptrdiff_t>(after + kChangesAt));
    }
  }
  if (stop != nullptr) {
    tell(err, Voice::command, foreign_site_text(shown_typed(stop->path, site.utf8)));
    return false;
  }
  return site_pages(site, w, run, c) && record_file(site, request, run, c, w);
}
