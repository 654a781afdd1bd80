#include "site/site.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <set>

#include "formats/html.hpp"
#include "io/ascii.hpp"
#include "io/folder.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"
#include "site/lineage.hpp"
#include "site/publish.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kDefaultLeague = "Campionato";
constexpr std::string_view kAllTeams = "Tutte le squadre";

// A file of the site: its path as the user gave the folder, its bytes, and what standard
// output says of it.
struct SiteFile {
  std::string path;
  std::string bytes;
  std::string told;
  std::string note;  // why the file it replaces was not taken into account; empty when it was
  bool unreadable = false;  // the file it replaces could not be read: not the program's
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

// A team the earlier record knows keeps its slug; the others get slugs no slug of the record's
// takes.
std::vector<SiteTeam> site_teams(const std::vector<std::string_view>& lines,
                                 const std::vector<PackedFixture>& parsed,
                                 std::vector<uint32_t>& named, const Record* earlier) {
  std::vector<Team> found = find_teams(lines, nullptr, &parsed, &named);
  std::vector<std::string> taken(std::begin(kSiteNames), std::end(kSiteNames));
  if (earlier != nullptr)
    for (const RecordTeam& t : earlier->teams) taken.push_back(t.slug);
  std::vector<SiteTeam> teams(found.size());
  std::vector<std::string_view> fresh;
  for (size_t i = 0; i < found.size(); ++i) {
    teams[i].name = found[i].name;
    teams[i].lines = std::move(found[i].lines);
    teams[i].slug = recorded_slug(earlier, teams[i].name);
    if (teams[i].slug.empty()) fresh.push_back(teams[i].name);
  }
  std::vector<std::string> slugs = unique_slugs(fresh, taken);
  for (size_t i = 0, next = 0; i < teams.size(); ++i)
    if (teams[i].slug.empty()) teams[i].slug = std::move(slugs[next++]);
  return sorted_teams(std::move(teams), named);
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

// A calendar of the site, revised against the one it replaces: the calendar file and, when
// that earlier file could not be taken into account, why.
SiteFile calendar_file(Site& site, const std::string& path, std::string_view name,
                       const std::vector<size_t>& lines, const IcalRun& run,
                       const EarlierIcs& earlier, CalendarReport& report, bool every_team = false) {
  Publication publication{
      site.league_given, earlier.state == EarlierIcs::ours ? &earlier.file : nullptr, site.grounds};
  publication.every_team = every_team;
  SiteFile file{path,
                ical_calendar(name, site.season, lines, run.now, report, publication, &site.events),
                written_text(lines.size(), report.changed),
                earlier_ics_note(shown_typed(path, site.utf8), earlier)};
  file.unreadable = earlier.state == EarlierIcs::unreadable;
  return file;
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

// A team's earlier calendar: its own, or for a team just renamed, whose slug is new, the one of
// the slug that follows it now, so that both calendars give its events the same revisions.
EarlierIcs earlier_team_ics(const Site& site, const Continuity& c, const std::string& folder,
                            const SiteTeam& team) {
  EarlierIcs own = earlier_ics(site, c, path_in(folder, team.slug + ".ics"));
  if (own.state != EarlierIcs::absent) return own;
  const auto follower = std::find_if(c.teams.begin(), c.teams.end(), [&team](const RecordTeam& t) {
    return t.state == RecordTeam::follows && t.name == team.name;
  });
  if (follower == c.teams.end()) return own;
  EarlierIcs followed = earlier_ics(site, c, path_in(folder, follower->slug + ".ics"));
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
void mark_notices(Site& site, const IcalFile& now) {
  for (const Notice& n : site.notices) {
    const auto found = now.events.find(n.change.uid);
    PublishedGame g;
    if (found != now.events.end() && published_game(found->second, g)) {
      if (n.change.kind != GameChange::removed)
        site.marks[ChangeKey{g.round, g.home, g.away}].push_back(&n);
    } else if (n.change.kind == GameChange::removed) {
      site.removed.push_back(&n);
    }
  }
  std::stable_sort(site.removed.begin(), site.removed.end(), [](const Notice* a, const Notice* b) {
    return a->change.round < b->change.round;
  });
}

// The league's calendar, and the notices in force with this publication's changes, marked for
// the pages.
SiteFile league_file(Site& site, const std::string& folder, const IcalRun& run, const Continuity& c,
                     CalendarReport& report) {
  const std::string path = path_in(folder, "campionato.ics");
  const EarlierIcs earlier = earlier_ics(site, c, path);
  const std::string_view name = site.league_given.empty() ? kDefaultLeague : kAllTeams;
  SiteFile file =
      calendar_file(site, path, name, league_lines(site.season), run, earlier, report, true);
  const std::vector<Notice> kept = earlier_notices(site);
  IcalFile now;
  std::vector<GameChange> changes;
  const bool earlier_ours = earlier.state == EarlierIcs::ours;
  if ((earlier_ours || !kept.empty()) && read_ical(file.bytes, now) && earlier_ours)
    changes = compare_publications(earlier.file, now);
  site.notices = notices_in_force(kept, changes, site.published);
  site.notice_lines = notice_lines(site.notices);
  mark_notices(site, now);
  return file;
}

// A slug of the record's that is no team's of the list: one that follows a renamed team, with
// its page and events, or a team's gone from the list, its events cancelled.
void kept_slug(Site& site, const std::string& folder, const IcalRun& run, const Continuity& c,
               const RecordTeam& kept, std::vector<SiteFile>& files) {
  const std::string html = path_in(folder, kept.slug + ".html"),
                    ics = path_in(folder, kept.slug + ".ics");
  CalendarReport report;  // its events are those of the league's calendar, or none
  const auto team = std::find_if(site.teams.begin(), site.teams.end(),
                                 [&kept](const SiteTeam& t) { return t.name == kept.name; });
  if (kept.state == RecordTeam::follows && team != site.teams.end()) {
    files.push_back({html, team_page(site, *team), written_text(team->lines.size(), 0), {}});
    files.push_back(
        calendar_file(site, ics, team->name, team->lines, run, earlier_ics(site, c, ics), report));
    return;
  }
  files.push_back({html, departed_page(site, kept.name), written_text(0, 0), {}});
  files.push_back(calendar_file(site, ics, kept.name, {}, run, earlier_ics(site, c, ics), report));
}

// Every file of the site, made in memory: each team's page and calendar and those of the slugs
// kept, then the rounds, the league's calendar, the changes when there are any, and the index.
std::vector<SiteFile> site_files(Site& site, const std::string& folder, const IcalRun& run,
                                 const Continuity& c, CalendarReport& league_report) {
  SiteFile league = league_file(site, folder, run, c, league_report);
  std::vector<SiteFile> files;
  files.reserve(2 * c.teams.size() + 5);
  CalendarReport team_report;  // what the league's calendar tells covers the teams' too
  for (const SiteTeam& t : site.teams) {
    const std::string html = path_in(folder, t.slug + ".html"),
                      ics = path_in(folder, t.slug + ".ics");
    files.push_back({html, team_page(site, t), written_text(t.lines.size(), 0), {}});
    files.push_back(calendar_file(site, ics, t.name, t.lines, run,
                                  earlier_team_ics(site, c, folder, t), team_report));
  }
  for (size_t i = site.teams.size(); i < c.teams.size(); ++i)
    kept_slug(site, folder, run, c, c.teams[i], files);
  files.push_back({path_in(folder, "giornate.html"),
                   rounds_page(site),
                   counted(shown_rounds(site.season), "giornata", "giornate"),
                   {}});
  files.push_back(std::move(league));
  if (!site.notices.empty() || !site.renames.empty()) {
    files.push_back({path_in(folder, "variazioni.html"),
                     changes_page(site),
                     counted(site.notices.size() + site.renames.size(), "variazione", "variazioni"),
                     {}});
  }
  files.push_back({path_in(folder, "index.html"),
                   index_page(site),
                   counted(site.teams.size(), "squadra", "squadre"),
                   {}});
  return files;
}

using Replacements = std::vector<std::unique_ptr<Replacement>>;

// Each file under its temporary name, flushed to the disk.
Fault write_temporaries(const std::vector<SiteFile>& files, Replacements& written) {
  for (const SiteFile& file : files) {
    // Default-initialised: make_unique would first clear its buffers, kilobytes a file.
    std::unique_ptr<Replacement> r(new Replacement);
    if (Fault f = r->open(".", file.path.c_str())) return f;
    r->out().raw(file.bytes);
    if (Fault f = r->finish()) return f;
    written.push_back(std::move(r));
  }
  return {};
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
// its files: one more file of the site.
SiteFile record_file(const Site& site, const Options& options, const IcalRun& run,
                     const Continuity& c, const std::vector<SiteFile>& files) {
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
  for (const SiteFile& f : files) r.files.push_back({f.path.substr(prefix), fnv1a64(f.bytes)});
  r.notices = site.notice_lines;
  return {path_in(options.site, kRecordName), record_text(r), record_told(r.files.size()), {}};
}

// The first file of the site whose name a file of someone else's holds: a club's own
// index.html is never replaced, nor a file this user may not read.
const SiteFile* foreign_in_place(const std::vector<SiteFile>& files) {
  const auto found = std::find_if(files.begin(), files.end(), [](const SiteFile& f) {
    return f.unreadable || (present(f.path) && !marked_ours(f.path));
  });
  return found != files.end() ? &*found : nullptr;
}

}  // namespace

namespace {

// A fault of the site's files, told with the path as messages show it.
void report_shown(TextWriter& err, Fault f, bool utf8) {
  const std::string shown = shown_typed(f.file, utf8);
  f.file = shown.c_str();
  report(err, Voice::command, f);
}

// A path as every message shows one: the locale's characters, a control byte as '?'.
void tell(TextWriter& out, const std::string& path, std::string_view what, bool utf8) {
  out.write(shown_typed(path, utf8));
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
  for (const std::string& path : stale.edited)
    earlier.push_back(edited_kept_note(shown_typed(path, utf8)));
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
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const SiteFile& file : files) names.push_back(file.path.substr(prefix));
  return names;
}

// The files moved as a whole, then the stale ones removed and the folder flushed, the signals
// that end a run held throughout: one that comes meanwhile ends it with the new site whole.
WholeMove put_site_in_place(const std::string& folder, const Record* earlier,
                            const std::vector<SiteFile>& files, const Replacements& written,
                            Stale& stale) {
  const EndingsHeld held;
  WholeMove moved = move_all(folder, written);
  if (!moved.in_place) return moved;
  if (earlier != nullptr) stale = remove_stale(folder, *earlier, names_in_folder(folder, files));
  if (!moved.fault) moved.fault = flush_moves(folder.c_str(), files.back().path.c_str());
  return moved;
}

// The site written, put in place as a whole and the folder flushed; the exit status. Once the
// files are in place they are told, a failed flush of the folder after them.
int publish(Site& site, const Options& options, const IcalRun& run, const Continuity& c,
            FolderLock& lock, TextWriter& out, TextWriter& err) {
  if (!c.held && !take_new_folder(options, lock, err)) return 1;
  CalendarReport league_report;
  std::vector<SiteFile> files = site_files(site, options.site, run, c, league_report);
  files.push_back(record_file(site, options, run, c, files));
  if (const SiteFile* foreign = foreign_in_place(files)) {
    tell(err, Voice::command, foreign_site_text(shown_typed(foreign->path, site.utf8)));
    return 1;
  }
  Replacements written;
  Stale stale;
  WholeMove moved{write_temporaries(files, written)};
  if (!moved.fault) moved = put_site_in_place(options.site, c.earlier, files, written, stale);
  if (moved.in_place) {
    tell_all(out, err, files, stale,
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
  if (state == RecordState::damaged)
    tell(err, Voice::command,
         damaged_record_note(shown_typed(path_in(given.site, kRecordName), given.utf8)));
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
  for (const RecordTeam& t : c.teams)
    if (t.state == RecordTeam::present && t.uid_name != t.name)
      site.events.uid_names.emplace(t.name, t.uid_name);
  if (c.earlier != nullptr) site.events.uid_league = c.earlier->uid_league;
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

int run_site(const Options& given, Source& in, TextWriter& out, TextWriter& err) {
  FixtureList list;
  if (Fault f = read_options_list(given, in, list)) {
    report(err, Voice::command, f);
    return 1;
  }
  FolderLock lock;
  const Held held = take_folder(given, lock, err, false);
  if (held == Held::refused) return 1;
  Record record;
  Settled settled;
  Continuity c;
  c.held = held == Held::held;
  c.earlier = c.held ? earlier_record(given, record, settled, err) : nullptr;
  if (!c.held) settled = settle_settings(given, nullptr);
  const Options& options = settled.options;
  Grounds grounds;
  if (Fault f = read_options_grounds(options, grounds)) {
    report(err, Voice::command, f);
    return 1;
  }
  std::vector<PackedFixture> fixtures = parse_fixtures(list.lines);  // read once for all
  std::vector<uint32_t> named;
  std::vector<SiteTeam> teams = site_teams(list.lines, fixtures, named, c.earlier);
  if (teams.empty()) {
    tell(err, Voice::command, no_teams_text(NoTeams::site));
    return 1;
  }
  IcalRun run;
  if (const SeasonDoubt doubt = settle_ical_run(fixtures, options.season, run);
      doubt != SeasonDoubt::none) {
    tell(err, Voice::command, ical_doubt_text(doubt, run, list.lines));
    return 1;
  }
  c.new_season = c.earlier != nullptr && c.earlier->first_year != run.first_year;
  if (c.new_season) tell(err, Voice::command, new_season_text(run.first_year));
  const Season season(list.lines, std::move(fixtures), run.first_year);
  if (season.others().count > 0) {  // one line for the run, before its files
    tell(err, Voice::command, other_lines_note(season.others(), list.lines, true, true));
  }
  tell_folded_names(err, folded_team_names(list, &season.packed()));
  if (!options.grounds.empty()) tell_grounds(err, options, grounds, season, list.lines.size());
  team_texts(teams, options.grounds.empty() ? nullptr : &grounds);
  Site site{list.lines,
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
            options.grounds.empty() ? nullptr : &grounds,
            {},
            {},
            {},
            {}};
  site.team_text = team_page_text(site);
  site.utf8 = options.utf8;
  // The events kept take at most a quarter of the list's text, as in the command line's runs.
  const size_t text =
      std::accumulate(list.lines.begin(), list.lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  site.events.budget = std::max(site.events.budget, text / 4);
  line_texts(site, named);
  carry_on(site, c);
  return publish(site, options, run, c, lock, out, err);
}
