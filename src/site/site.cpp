#include "site/site.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <set>

#include "io/ascii.hpp"
#include "io/folder.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"
#include "site/html.hpp"
#include "site/lineage.hpp"
#include "site/publish.hpp"
#include "site/tap.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kDefaultLeague = "Campionato";
constexpr std::string_view kAllTeams = "Tutte le squadre";

// A file of the site once written, its bytes let go: its path as the user gave the folder, what
// standard output says of it, and the hash of its bytes for the record.
struct SiteFile {
  std::string path;
  std::string told;
  std::string note;  // why the file it replaces was not taken into account; empty when it was
  uint64_t hash = 0;
};

std::string counted(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

// The teams in alphabetical order, accents and case aside (the slug), Roma before ROMA by their
// bytes; named's numbers made their places in it.
std::vector<SiteTeam> sorted_teams(std::vector<SiteTeam> teams, std::vector<uint32_t>& named) {
  std::vector<std::pair<std::string, size_t>> order;
  for (size_t i = 0; i < teams.size(); ++i) order.emplace_back(slug(teams[i].name), i);
  std::sort(order.begin(), order.end(), [&teams](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : teams[a.second].name < teams[b.second].name;
  });
  std::vector<SiteTeam> sorted;
  sorted.reserve(teams.size());
  std::vector<uint32_t> place(teams.size());
  for (const auto& o : order) {
    place[o.second] = static_cast<uint32_t>(sorted.size());
    sorted.push_back(std::move(teams[o.second]));
  }
  std::transform(named.begin(), named.end(), named.begin(),
                 [&place](uint32_t n) { return n == kNoLineTeam ? n : place[n]; });
  return sorted;
}

// The teams as -t finds them, in alphabetical order; named gets the places of each line's two
// teams among them.
std::vector<SiteTeam> site_teams(const std::vector<std::string_view>& lines,
                                 const std::vector<PackedFixture>& parsed,
                                 std::vector<uint32_t>& named) {
  std::vector<Team> found = find_teams(lines, nullptr, &parsed, &named);
  std::vector<SiteTeam> teams(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    teams[i].name = found[i].name;
    teams[i].lines = std::move(found[i].lines);
  }
  return sorted_teams(std::move(teams), named);
}

// A team the earlier record knows keeps its slug; the others get slugs none of the record's
// takes, nor a name of the site's own. At a new season only the teams the record had in its list
// keep theirs: the slugs of departed and renamed teams go with their season.
void give_slugs(std::vector<SiteTeam>& teams, const Record* earlier, bool new_season) {
  std::vector<std::string> taken(std::begin(kSiteNames), std::end(kSiteNames));
  if (earlier != nullptr) {
    for (const RecordTeam& t : earlier->teams)
      if (!new_season || t.state == RecordTeam::present) taken.push_back(t.slug);
  }
  std::vector<std::string_view> fresh;
  for (SiteTeam& t : teams) {
    t.slug = recorded_slug(earlier, t.name, new_season);
    if (t.slug.empty()) fresh.push_back(t.name);
  }
  std::vector<std::string> slugs = unique_slugs(fresh, taken);
  size_t next = 0;
  for (SiteTeam& t : teams)
    if (t.slug.empty()) t.slug = std::move(slugs[next++]);
}

// The end of a team page's row of a game at t's, after the names: whether at home, and where.
void row_end(std::string& end, const SiteTeam& t, bool grounds, std::string_view where) {
  append_pieces(end, {grounds ? "</td><td class=\"campo\">" : "</td><td>", where, t.ground,
                      "</td></tr>\r\n"});
}

// What the pages write of each team, made once: its name, escaped, linked and in bold, its
// ground, and the ends of the rows of its home games.
void team_texts(std::vector<SiteTeam>& teams, const Grounds* grounds) {
  for (SiteTeam& t : teams) {
    append_escaped(t.escaped, t.name);
    append_pieces(t.linked, {"<a href=\"", t.slug, ".html\">", t.escaped, "</a>"});
    append_pieces(t.strong, {"<strong>", t.escaped, "</strong>"});
    const std::string_view ground = grounds != nullptr ? grounds->ground(t.name) : "";
    if (!ground.empty()) {
      t.ground = " <a class=\"luogo\" href=\"" + map_link(ground) + "\">";
      append_escaped(t.ground, ground);
      t.ground += "</a>";
    }
    if (t.ground.empty()) continue;  // the rows' ends of every team without one are alike
    row_end(t.home_end, t, grounds != nullptr, "casa");
    row_end(t.away_end, t, grounds != nullptr, "trasferta");
  }
}

// Of each round, the run of consecutive days that holds most of its games, as its rest covers,
// written as the pages show it.
std::map<int, std::string> round_days(const Season& season) {
  std::map<int, std::string> spans;
  int last = -1;  // lines of a round come together, as a rule
  for (const PackedFixture& f : season.packed()) {
    if (f.kind != Fixture::match || f.round == last) continue;
    last = f.round;
    if (spans.count(f.round) != 0) continue;
    if (const std::optional<DayRun> run = season.round_days(f.round)) {
      const Date end = civil_from_days(days_from_civil(run->first) + run->days - 1);
      spans.emplace(f.round, days_text(run->first, end));
    }
  }
  return spans;
}

// The rounds the rounds page shows: each that holds a game or a rest, dated or not.
size_t shown_rounds(const Season& season) {
  std::set<int> rounds;
  for (const PackedFixture& f : season.packed())
    if (f.kind != Fixture::other) rounds.insert(f.round);
  return rounds.size();
}

// Room for a lead: its markup, a round's number, a day or a time.
constexpr size_t kLeadRoom = 128;

// The day cell last written, by the packed day it tells: a round's games are mostly on one or
// two days, and a line's date follows from its day, month and year alone.
struct LastDay {
  uint8_t day = 0, month = 0;  // none yet: no line has day 0
  bool next_year = false;
  char text[kDayBytes] = {};
  size_t size = 0;
};

// A game's day cell: its date with its weekday, or the list's dd/mm when its year has no such day.
std::string_view day_cell(const Site& site, size_t line, LastDay& last) {
  const PackedFixture& f = site.season.packed()[line];
  if (f.day == last.day && f.month == last.month && f.next_year == last.next_year)
    return {last.text, last.size};
  last.day = f.day;
  last.month = f.month;
  last.next_year = f.next_year;
  if (const std::optional<Date> date = site.season.date(line)) {
    put_day(last.text, *date);
    last.size = kDayBytes;
  } else {
    put_time(last.text, f.day, f.month);
    last.text[2] = '/';
    last.size = 5;
  }
  return {last.text, last.size};
}

// A game's lead, its day made once for the lines of one date.
void put_game_lead(Pen& pen, const Site& site, size_t line, LineText& text, const char* base,
                   LastDay& last) {
  const PackedFixture& f = site.season.packed()[line];
  pen << "<tr><td class=\"giornata\">" << f.round << "</td>";
  text.cells = static_cast<uint32_t>(pen.at - base);
  pen << "<td>" << day_cell(site, line, last) << "</td><td>";
  put_time(pen.at, f.hour, f.minute);
  pen.at += 5;
  pen << "</td><td class=\"partita\">";
}

// A rest's whole row on its team's page, with the days of its round.
void put_rest_row(Pen& pen, int round, std::string_view days) {
  pen << "<tr><td class=\"giornata\">" << round << "</td><td>" << days
      << "</td><td></td><td class=\"partita\">Riposo</td><td></td></tr>\r\n";
}

// The run of days of a rest's round, as written; none when its round has no dated game.
std::string_view rest_days(const Site& site, int round) {
  const auto days = site.days.find(round);
  return days != site.days.end() ? std::string_view(days->second) : std::string_view();
}

// Each game's and rest's lead and teams, made once: a game is in two teams' pages and in its
// round's.
void line_texts(Site& site, const std::vector<uint32_t>& named) {
  site.texts.assign(site.lines.size(), {});
  site.text.reserve(kLeadRoom * site.lines.size());  // grown, it would be copied each time
  StringRoom room(site.text);
  LastDay last;
  for (size_t i = 0; i < site.lines.size(); ++i) {
    const PackedFixture& f = site.season.packed()[i];
    if (f.kind == Fixture::other) continue;
    LineText& t = site.texts[i];
    t.home = named[2 * i];
    if (f.kind == Fixture::match)
      t.away = named[2 * i + 1] != kNoLineTeam ? named[2 * i + 1] : t.home;
    const std::string_view days = f.kind == Fixture::rest ? rest_days(site, f.round) : "";
    Pen pen = room.room(kLeadRoom + days.size());
    const char* const base = site.text.data();
    t.at = static_cast<uint32_t>(pen.at - base);
    if (f.kind == Fixture::match) put_game_lead(pen, site, i, t, base, last);
    if (f.kind == Fixture::rest) put_rest_row(pen, f.round, days);
    t.end = static_cast<uint32_t>(pen.at - base);
    room.wrote(pen);
  }
}

}  // namespace

namespace {

// Bytes of an earlier calendar of the site read back: as many as the program writes for its list.
size_t most_ical_bytes(const Site& site) {
  return most_ical_bytes(site.season.packed().size(), site.grounds);
}

// What the publication carries on from the one it replaces.
struct Continuity {
  const Record* earlier = nullptr;  // the earlier record, of another season too
  bool new_season = false;          // its season is another: none of its events are kept
  std::vector<RecordTeam> teams;    // this publication's, for its record
  bool held = false;                // the folder was there and held from the start
};

// An earlier calendar, read unless it is of another season.
EarlierIcs earlier_ics(const Site& site, const Continuity& c, const std::string& path) {
  return c.new_season ? EarlierIcs{} : read_earlier_ics(path, most_ical_bytes(site));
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

using Replacements = std::vector<std::unique_ptr<Replacement>>;

// The site's files being written, each into its temporary as it is made, its bytes let go:
// their paths planned first, in the order they are told, moved and recorded.
struct SiteWriting {
  std::vector<SiteFile> files;
  Replacements written;  // by place in files
  Fault fault;           // the first that failed; no file is written after it
};

// The places of the files after the teams', counted from the first of them.
enum AfterTeams : size_t { kRoundsAt, kLeagueAt, kChangesAt, kIndexAt, kRecordAt, kAfterTeams };

// The files of the site in the order they are told: each team's page and calendar and those of
// the slugs kept, then the rounds, the league's calendar, the changes, the index and the record.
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
  for (std::string_view name : {"giornate.html", "campionato.ics", "variazioni.html", "index.html"})
    add(name, "");
  add(kRecordName, "");
  return files;
}

// One file of the site made into its temporary and flushed, hashed as its bytes go by: make
// writes them. False once a file failed.
template <typename Make>
bool write_file(SiteWriting& w, size_t at, Make make) {
  if (w.fault) return false;
  // Default-initialised: make_unique would first clear its buffers, kilobytes a file.
  std::unique_ptr<Replacement> r(new Replacement);
  if ((w.fault = r->open(".", w.files[at].path.c_str()))) return false;
  HashSink hash(r->descriptor());
  r->route(hash);
  make(r->out());
  w.fault = r->finish();
  r->route(r->descriptor());  // the hash ends here
  if (w.fault) return false;
  w.files[at].hash = hash.value();
  w.written[at] = std::move(r);
  return true;
}

// A page of the site, its bytes made whole and written.
template <typename Make>
bool page_file(SiteWriting& w, size_t at, std::string told, Make make) {
  w.files[at].told = std::move(told);
  return write_file(w, at, [&make](TextWriter& out) { out.raw(make()); });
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
  IcalContext ical{site.season, run.now, site.league_given, site.grounds, site.events};
  const IcalCalendar calendar{of.name, of.lines, earlier.own_file(), of.every_team, seen};
  const bool written =
      write_file(w, at, [&](TextWriter& out) { report = write_ical(out, ical, calendar); });
  w.files[at].told = written_text(of.lines.size(), report.changed);
  w.files[at].note = earlier_ics_note(shown_typed(w.files[at].path, site.utf8), earlier);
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
// each team's page and calendar and those of the slugs kept, then the rounds, the changes when
// there are any, and the index.
bool site_pages(Site& site, SiteWriting& w, const IcalRun& run, const Continuity& c) {
  CalendarReport team_report;  // what the league's calendar tells covers the teams' too
  size_t at = 0;
  for (const SiteTeam& t : site.teams) {
    if (!team_files(site, w, at, t, run, c, team_report)) return false;
    at += 2;
  }
  for (size_t i = site.teams.size(); i < c.teams.size(); ++i, at += 2)
    if (!kept_slug(site, w, at, run, c, c.teams[i])) return false;
  w.files[at + kRoundsAt].told = counted(shown_rounds(site.season), "giornata", "giornate");
  if (!write_file(w, at + kRoundsAt, [&site](TextWriter& out) { write_rounds_page(out, site); }))
    return false;
  const size_t end = w.files.size();
  if (end - at == kAfterTeams &&
      !page_file(w, at + kChangesAt,
                 counted(site.notices.size() + site.renames.size(), "variazione", "variazioni"),
                 [&] { return changes_page(site); }))
    return false;
  return page_file(w, end - 2, counted(site.teams.size(), "squadra", "squadre"),
                   [&] { return index_page(site); });
}

// Every file moved only once all are whole and every target takes its file, as a whole: when a
// move fails the files moved before it get their old bytes back, and a run cut short leaves a
// journal that the next one puts the folder back from (io/folder).
WholeMove move_all(const std::string& folder, const Replacements& files) {
  std::vector<Replacement*> all(files.size());
  std::transform(files.begin(), files.end(), all.begin(), [](const auto& f) { return f.get(); });
  return move_as_whole(folder.c_str(), all);
}

// The record of this publication, with the settings it was made with and the hash of each of
// its files: the last file of the site.
bool record_file(const Site& site, const Options& options, const IcalRun& run, const Continuity& c,
                 SiteWriting& w) {
  Record r;
  r.league = options.league;
  r.uid_league = c.earlier != nullptr ? c.earlier->uid_league : options.league;
  r.address = options.address;
  r.grounds = options.grounds;
  r.season_given = options.season != 0;
  r.first_year = run.first_year;
  r.published = site.published;
  r.teams = c.teams;
  const size_t prefix = path_in(options.site, "").size();
  r.files.reserve(w.files.size());
  for (size_t i = 0; i + 1 < w.files.size(); ++i)
    r.files.push_back({w.files[i].path.substr(prefix), w.files[i].hash});
  r.notices = site.notice_lines;
  return page_file(w, w.files.size() - 1, record_told(r.files.size()),
                   [&r] { return record_text(r); });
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

namespace {

// A fault of the site's files, told with the path as messages show it.
void report_shown(TextWriter& err, Fault f, bool utf8) {
  const std::string shown = shown_typed(f.file, utf8);
  f.file = shown.c_str();
  report(err, Voice::command, f);
}

// A path as every message shows one: the locale's characters, a control byte as '?', so no line
// end; the path itself when it is all printable ASCII, as shown_typed would copy it.
void tell(TextWriter& out, const std::string& path, std::string_view what, bool utf8) {
  const bool plain =
      std::all_of(path.begin(), path.end(), [](char c) { return c >= ' ' && c <= '~'; });
  out.raw(plain ? std::string_view(path) : std::string_view(shown_typed(path, utf8)));
  out.raw(": ");
  out.write(what);
  out.put('\n');
}

// Every file written and every one removed, then on standard error the notes of the calendars
// and of the files kept as they were edited.
void tell_all(TextWriter& out, TextWriter& err, const std::vector<SiteFile>& files,
              const Stale& stale, std::vector<std::string> notes, bool utf8) {
  for (const SiteFile& file : files) tell(out, file.path, file.told, utf8);
  for (const std::string& path : stale.removed) tell(out, path, kRemovedText, utf8);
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
Held take_folder(const Options& options, FolderLock& lock, TextWriter& err, bool make) {
  if (int code = make ? make_folder(options.site.c_str()) : 0) {
    report_folder(err, Voice::command, {Fault::open, options.site_shown.c_str(), code});
    return Held::refused;
  }
  const std::string shown = shown_typed(path_in(options.site, ""), options.utf8);
  if (int code = lock.take(options.site.c_str())) {
    if (!make && (code == ENOENT || code == ENOTDIR)) return Held::absent;
    if (code == EAGAIN) {
      tell(err, Voice::command, site_busy_text(shown));
    } else {
      const std::string path = path_in(options.site, kLockName);
      report_shown(err, {Fault::write, path.c_str(), code, Fault::folder}, options.utf8);
    }
    return Held::refused;
  }
  const Result<Recovery> recovered = recover_moves(options.site.c_str());
  if (!recovered.ok()) {
    const std::string path = path_in(options.site, kJournalName);
    report_shown(err, {Fault::write, path.c_str(), recovered.err}, options.utf8);
    return Held::refused;
  }
  if (recovered.value != Recovery::none)
    tell(err, Voice::command, site_recovered_text(shown, recovered.value == Recovery::old_back));
  return Held::held;
}

// The folder absent when the run began, made and held now: a publication that another run
// made there meanwhile is not written over unread.
bool take_new_folder(const Options& options, FolderLock& lock, TextWriter& err) {
  if (take_folder(options, lock, err, true) != Held::held) return false;
  if (!present(path_in(options.site, kRecordName))) return true;
  tell(err, Voice::command, site_busy_text(shown_typed(path_in(options.site, ""), options.utf8)));
  return false;
}

// The names of the publication's files in its folder.
std::vector<std::string> names_in_folder(const std::string& folder,
                                         const std::vector<SiteFile>& files) {
  const size_t prefix = path_in(folder, "").size();
  std::vector<std::string> names(files.size());
  std::transform(files.begin(), files.end(), names.begin(),
                 [prefix](const SiteFile& file) { return file.path.substr(prefix); });
  return names;
}

// The files moved as a whole, then the stale ones removed and the folder flushed, the signals
// that end a run held throughout: one that comes meanwhile ends it with the new site whole.
WholeMove put_site_in_place(const std::string& folder, const Record* earlier,
                            const std::vector<SiteFile>& files, const Replacements& written,
                            Stale& stale) {
  // Made before the moves: what memory they take cannot run out once the new site is in place.
  const std::vector<std::string> names =
      earlier != nullptr ? names_in_folder(folder, files) : std::vector<std::string>{};
  const EndingsHeld held;
  WholeMove moved = move_all(folder, written);
  if (!moved.in_place) return moved;
  if (earlier != nullptr) stale = remove_stale(folder, *earlier, names);
  if (!moved.fault) moved.fault = flush_moves(folder.c_str(), files.back().path.c_str());
  return moved;
}

// The site's files written, the league's calendar first: the notices it tells are on the pages.
// A file of someone else's at a name of the site stops the run before any file is written; one
// at the changes page's, once the league's calendar says that page is written.
bool write_site(Site& site, const Options& options, const IcalRun& run, const Continuity& c,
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
  return site_pages(site, w, run, c) && record_file(site, options, run, c, w);
}

// The site written, put in place as a whole and the folder flushed; the exit status. Once the
// files are in place they are told, a failed flush of the folder after them.
int publish(Site& site, const Options& options, const IcalRun& run, const Continuity& c,
            FolderLock& lock, TextWriter& out, TextWriter& err) {
  if (!c.held && !take_new_folder(options, lock, err)) return 1;
  SiteWriting w{planned_files(site, options.site, c), {}, {}};
  w.written.resize(w.files.size());
  CalendarReport league_report;
  if (!write_site(site, options, run, c, w, league_report, err) && !w.fault) return 1;
  Stale stale;
  WholeMove moved{w.fault};
  if (!moved.fault) moved = put_site_in_place(options.site, c.earlier, w.files, w.written, stale);
  if (moved.in_place) {
    tell_all(out, err, w.files, stale,
             ical_notes(shown_typed(path_in(options.site, "campionato.ics"), options.utf8),
                        league_report, site.lines, site.season.first_year()),
             options.utf8);
  }
  if (moved.fault) report_shown(err, moved.fault, options.utf8);
  return moved.fault ? 1 : 0;
}

// The earlier record, if one can be read, and the options settled with it, told on standard
// error.
const Record* earlier_record(const Options& given, Record& record, Settled& settled,
                             TextWriter& err) {
  const RecordState state = load_record(given.site, record);
  if (state == RecordState::damaged) {
    tell(err, Voice::command,
         damaged_record_note(shown_typed(path_in(given.site, kRecordName), given.utf8)));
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

// The grounds notes, told once for the run before its files: every game is in the site.
void tell_grounds(TextWriter& err, const Options& options, const Grounds& grounds,
                  const Season& season, size_t lines) {
  std::vector<size_t> all(lines);
  std::iota(all.begin(), all.end(), size_t{0});
  for (const std::string& note : grounds_notes(options.grounds_shown, grounds, season, lines, all))
    tell(err, Voice::command, note);
}

}  // namespace

std::string_view lead(const Site& site, const LineText& text) {
  return std::string_view(site.text).substr(text.at, text.end - text.at);
}

std::string_view cells(const Site& site, const LineText& text) {
  return std::string_view(site.text).substr(text.cells, text.end - text.cells);
}

std::vector<size_t> by_round(const Season& season, std::vector<size_t> lines) {
  // By the packed rounds: telling each line's whole fixture again for every comparison costs more.
  const std::vector<PackedFixture>& packed = season.packed();
  const auto earlier = [&packed](size_t a, size_t b) { return packed[a].round < packed[b].round; };
  if (!std::is_sorted(lines.begin(), lines.end(), earlier))
    std::stable_sort(lines.begin(), lines.end(), earlier);
  return lines;
}

namespace {

// What a site run reads before its league: the list, the folder held, the earlier record with
// the settings it gives, and the grounds file.
struct SiteInputs {
  FixtureList list;
  FolderLock lock;
  Record record;
  Settled settled;
  Continuity c;
  Grounds grounds;
};

// Whether the run may go on, its inputs read.
bool read_site_inputs(const Options& given, Source& in, SiteInputs& s, TextWriter& err) {
  if (Fault f = read_options_list(given, in, s.list)) {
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
  if (Fault f = read_options_grounds(s.settled.options, s.grounds)) {
    report(err, Voice::command, f);
    return false;
  }
  return true;
}

// The notes of the run, told once before its files: every game is in the site.
void tell_site_notes(TextWriter& err, const SiteInputs& s, const Season& season) {
  const std::vector<std::string_view>& lines = s.list.lines;
  if (season.others().count > 0)
    tell(err, Voice::command, other_lines_note(season.others(), lines, true, true));
  tell_folded_names(err, folded_team_names(s.list, &season.packed()));
  const Options& options = s.settled.options;
  if (!options.grounds.empty()) tell_grounds(err, options, s.grounds, season, lines.size());
}

// The site of the season's league, with what its pages share made once.
Site make_site(const SiteInputs& s, const Season& season, std::vector<SiteTeam> teams,
               const IcalRun& run, const std::vector<uint32_t>& named) {
  const Options& options = s.settled.options;
  const Grounds* grounds = options.grounds.empty() ? nullptr : &s.grounds;
  team_texts(teams, grounds);
  Site site{s.list.lines,
            season,
            options.league,
            options.league.empty() ? std::string(kDefaultLeague) : options.league,
            std::move(teams),
            run.today,
            options.address,
            round_days(season),
            {},
            {},
            {},
            {},
            {},
            {},
            grounds,
            {},
            {},
            {},
            {}};
  site.team_text = team_page_text(site);
  site.utf8 = options.utf8;
  // The events kept take at most a quarter of the list's text, as in the command line's runs.
  const size_t text =
      std::accumulate(s.list.lines.begin(), s.list.lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  site.events = IcalCache(std::max(IcalCache::kLeastBudget, text / 4));
  line_texts(site, named);
  return site;
}

}  // namespace

int run_site(const Options& given, Source& in, TextWriter& out, TextWriter& err) {
  SiteInputs s;
  if (!read_site_inputs(given, in, s, err)) return 1;
  const Options& options = s.settled.options;
  std::vector<PackedFixture> fixtures = parse_fixtures(s.list.lines);  // read once for all
  std::vector<uint32_t> named;
  std::vector<SiteTeam> teams = site_teams(s.list.lines, fixtures, named);
  if (teams.empty()) {
    tell(err, Voice::command, no_teams_text(NoTeams::site));
    return 1;
  }
  IcalRun run;
  if (const SeasonDoubt doubt = settle_ical_run(fixtures, options.season, run);
      doubt != SeasonDoubt::none) {
    tell(err, Voice::command, ical_doubt_text(doubt, run, s.list.lines));
    return 1;
  }
  s.c.new_season = s.c.earlier != nullptr && s.c.earlier->first_year != run.first_year;
  if (s.c.new_season) tell(err, Voice::command, new_season_text(run.first_year));
  give_slugs(teams, s.c.earlier, s.c.new_season);
  const Season season(s.list.lines, std::move(fixtures), run.first_year);
  tell_site_notes(err, s, season);
  Site site = make_site(s, season, std::move(teams), run, named);
  carry_on(site, s.c);
  return publish(site, options, run, s.c, s.lock, out, err);
}
