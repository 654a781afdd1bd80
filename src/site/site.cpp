#include "site/site.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <numeric>
#include <set>

#include "formats/html.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kDefaultLeague = "Campionato";
constexpr std::string_view kAllTeams = "Tutte le squadre";
constexpr std::string_view kPageMark = "<meta name=\"generator\" content=\"calendario ";
constexpr long kMarkWindow = 4096;  // the marks are in a file's head

// A file of the site: its path as the user gave the folder, its bytes, and what standard
// output says of it.
struct SiteFile {
  std::string path;
  std::string bytes;
  std::string told;
  std::string note;  // why the file it replaces was not taken into account; empty when it was
};

std::string counted(size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + ' ' + std::string(n == 1 ? one : many);
}

// The folder as the user gave it and a name, joined as the command line shows its files.
std::string path_in(const std::string& folder, std::string_view name) {
  const bool ended = folder.back() == '/' || folder.back() == '\\';
  return folder + std::string(ended ? "" : kFolderSeparator) + std::string(name);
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

// The teams as -t finds them and names their files, none taking a name of the site's own, in
// alphabetical order; named gets the places of each line's two teams among them.
std::vector<SiteTeam> site_teams(const std::vector<std::string_view>& lines,
                                 const std::vector<PackedFixture>& parsed,
                                 std::vector<uint32_t>& named) {
  std::vector<Team> found = find_teams(lines, nullptr, &parsed, &named);
  std::vector<std::string_view> names(std::begin(kSiteNames), std::end(kSiteNames));
  std::transform(found.begin(), found.end(), std::back_inserter(names),
                 [](const Team& t) { return t.name; });
  std::vector<std::string> slugs = unique_slugs(names);
  std::vector<SiteTeam> teams;
  teams.reserve(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    SiteTeam& t = teams.emplace_back();
    t.name = found[i].name;
    t.lines = std::move(found[i].lines);
    t.slug = std::move(slugs[i + std::size(kSiteNames)]);
  }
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

// The bytes of a file of the folder, up to cap of them; empty when there is none to read.
std::string head_of(const std::string& path, long cap) {
  std::string bytes;
  const Result<int> opened = open_to_read(path.c_str()).fd;
  if (!opened.ok()) return bytes;
  char buf[4096];
  while (static_cast<long>(bytes.size()) < cap) {
    const Result<long> n = read_some(opened.value, buf, static_cast<long>(sizeof buf));
    if (!n.ok() || n.value <= 0) break;
    bytes.append(buf, static_cast<size_t>(n.value));
  }
  close_descriptor(opened.value);
  return bytes;
}

}  // namespace

namespace {

// A calendar of the site, revised against the one it replaces: the calendar file and, when
// that earlier file could not be taken into account, why.
SiteFile calendar_file(Site& site, const std::string& path, std::string_view name,
                       const std::vector<size_t>& lines, const IcalRun& run,
                       const EarlierIcs& earlier, CalendarReport& report) {
  const Publication publication{
      site.league_given, earlier.state == EarlierIcs::ours ? &earlier.file : nullptr, site.grounds};
  SiteFile file{path,
                ical_calendar(name, site.season, lines, run.now, report, publication, &site.events),
                written_text(lines.size(), report.changed),
                earlier_ics_note(shown_typed(path, site.paths_utf8), earlier)};
  return file;
}

// The lines of every team, in list order: what the league's calendar holds, every game and rest.
std::vector<size_t> league_lines(const Season& season) {
  std::vector<size_t> lines;
  const std::vector<PackedFixture>& packed = season.packed();
  for (size_t i = 0; i < packed.size(); ++i)
    if (packed[i].kind != Fixture::other) lines.push_back(i);
  return lines;
}

// The league's calendar, and the changes since the one it replaces marked for the pages.
SiteFile league_file(Site& site, const std::string& folder, const IcalRun& run,
                     CalendarReport& report) {
  const std::string path = path_in(folder, "campionato.ics");
  const EarlierIcs earlier = read_earlier_ics(path);
  const std::string_view name = site.league_given.empty() ? kDefaultLeague : kAllTeams;
  SiteFile file = calendar_file(site, path, name, league_lines(site.season), run, earlier, report);
  IcalFile now;
  if (earlier.state == EarlierIcs::ours && read_ical(file.bytes, now))
    site.changes = compare_publications(earlier.file, now);
  for (const GameChange& c : site.changes)
    if (c.kind == GameChange::changed) site.marks.emplace(ChangeKey{c.round, c.home, c.away}, &c);
  return file;
}

// Every file of the site, made in memory: each team's page and calendar, then the rounds, the
// league's calendar, the changes when there are any, and the index.
std::vector<SiteFile> site_files(Site& site, const std::string& folder, const IcalRun& run,
                                 CalendarReport& league_report) {
  SiteFile league = league_file(site, folder, run, league_report);
  std::vector<SiteFile> files;
  files.reserve(2 * site.teams.size() + 4);
  CalendarReport team_report;  // what the league's calendar tells covers the teams' too
  for (const SiteTeam& t : site.teams) {
    const std::string html = path_in(folder, t.slug + ".html"),
                      ics = path_in(folder, t.slug + ".ics");
    files.push_back({html, team_page(site, t), written_text(t.lines.size(), 0), {}});
    files.push_back(
        calendar_file(site, ics, t.name, t.lines, run, read_earlier_ics(ics), team_report));
  }
  files.push_back({path_in(folder, "giornate.html"),
                   rounds_page(site),
                   counted(shown_rounds(site.season), "giornata", "giornate"),
                   {}});
  files.push_back(std::move(league));
  if (!site.changes.empty()) {
    files.push_back({path_in(folder, "variazioni.html"),
                     changes_page(site),
                     counted(site.changes.size(), "variazione", "variazioni"),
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

// Every file moved only once all are whole and every target takes its file; when a move fails,
// the files moved before it get their old bytes back.
Fault move_all(Replacements& files) {
  int err = 0;
  const auto refused = std::find_if(files.begin(), files.end(), [&err](const auto& file) {
    return (err = check_target(file->target())) != 0;
  });
  if (refused != files.end()) return {Fault::write, (*refused)->name(), err};
  for (size_t i = 0; i < files.size(); ++i) {
    files[i]->keep_old();
    if (Fault f = files[i]->move()) {
      for (size_t moved = 0; moved < i; ++moved) files[moved]->restore();
      return f;
    }
  }
  for (const auto& file : files) file->drop_old();
  return {};
}

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Whether a page or calendar was written by this program: by its mark.
bool ours(const std::string& path) {
  if (ends_with(path, ".ics")) {
    return head_of(path, kMarkWindow).find("\nPRODID:" + std::string(kProductPrefix)) !=
           std::string::npos;
  }
  if (ends_with(path, ".html"))
    return head_of(path, kMarkWindow).find(kPageMark) != std::string::npos;
  return false;
}

bool present(const std::string& path) {
  const Result<int> opened = open_to_read(path.c_str()).fd;
  if (opened.ok()) close_descriptor(opened.value);
  return opened.ok();
}

// The first file of the site whose name a file of someone else's holds: a club's own
// index.html is never replaced.
const SiteFile* foreign_in_place(const std::vector<SiteFile>& files) {
  const auto found = std::find_if(files.begin(), files.end(), [](const SiteFile& f) {
    return present(f.path) && !ours(f.path);
  });
  return found != files.end() ? &*found : nullptr;
}

// The names of the folder's files that are not this publication's, in order.
std::vector<std::string> others_in(const std::string& folder, const std::vector<SiteFile>& files) {
  std::vector<std::string> names;
  each_file(
      folder.c_str(),
      [](const char* name, void* to) {
        static_cast<std::vector<std::string>*>(to)->push_back(name);
      },
      &names);
  const size_t prefix = path_in(folder, "").size();
  std::vector<std::string_view> kept(files.size());
  std::transform(files.begin(), files.end(), kept.begin(),
                 [prefix](const SiteFile& f) { return std::string_view(f.path).substr(prefix); });
  std::sort(kept.begin(), kept.end());
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&kept](const std::string& name) {
                               return std::binary_search(kept.begin(), kept.end(), name);
                             }),
              names.end());
  std::sort(names.begin(), names.end());
  return names;
}

// The files of the folder that were ours and are not this publication's, removed; their paths.
std::vector<std::string> remove_stale(const std::string& folder,
                                      const std::vector<SiteFile>& files) {
  std::vector<std::string> removed;
  for (const std::string& name : others_in(folder, files)) {
    std::string path = path_in(folder, name);
    if (!ours(path)) continue;
    remove_file(path.c_str());
    if (present(path)) continue;  // what could not be removed stays, and is not told
    removed.push_back(std::move(path));
  }
  return removed;
}

}  // namespace

namespace {

// A fault of the site's files, told with the path as messages show it.
void report_shown(TextWriter& err, Fault f, bool utf8) {
  const std::string shown = shown_typed(f.file, utf8);
  f.file = shown.c_str();
  report(err, Voice::command, f);
}

void tell(TextWriter& out, const std::string& path, std::string_view what, bool utf8) {
  out.raw(shown_typed(path, utf8));
  out.raw(": ");
  out.write(what);
  out.put('\n');
}

// Every file written and every one removed, then on standard error the notes of the calendars.
void tell_all(TextWriter& out, TextWriter& err, const std::vector<SiteFile>& files,
              const std::vector<std::string>& removed, std::vector<std::string> notes, bool utf8) {
  for (const SiteFile& file : files) tell(out, file.path, file.told, utf8);
  for (const std::string& path : removed) tell(out, path, kRemovedText, utf8);
  std::vector<std::string> earlier;
  for (const SiteFile& file : files) {
    if (!file.note.empty()) earlier.push_back(file.note);
  }
  notes.insert(notes.begin(), earlier.begin(), earlier.end());
  tell_notes(out, err, notes);
}

// The site written, put in place as a whole and the folder flushed; the exit status.
int publish(Site& site, const Options& options, const IcalRun& run, TextWriter& out,
            TextWriter& err) {
  if (int code = make_folder(options.site.c_str())) {
    const std::string shown = shown_typed(options.site, site.paths_utf8);
    report_folder(err, Voice::command, {Fault::open, shown.c_str(), code});
    return 1;
  }
  CalendarReport league_report;
  const std::vector<SiteFile> files = site_files(site, options.site, run, league_report);
  if (const SiteFile* foreign = foreign_in_place(files)) {
    tell(err, Voice::command, foreign_site_text(shown_typed(foreign->path, site.paths_utf8)));
    return 1;
  }
  Replacements written;
  Fault f = write_temporaries(files, written);
  if (!f) f = move_all(written);
  if (f) {
    report_shown(err, f, site.paths_utf8);
    return 1;
  }
  const std::vector<std::string> removed = remove_stale(options.site, files);
  if ((f = flush_moves(options.site.c_str(), files.back().path.c_str()))) {
    report_shown(err, f, site.paths_utf8);
    return 1;
  }
  const std::string league_shown =
      shown_typed(path_in(options.site, "campionato.ics"), site.paths_utf8);
  tell_all(out, err, files, removed,
           ical_notes(league_shown, league_report, site.lines, site.season.first_year()),
           site.paths_utf8);
  return 0;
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

int run_site(const Options& options, Source& in, TextWriter& out, TextWriter& err) {
  FixtureList list;
  if (Fault f = read_options_list(options, in, list)) {
    report(err, Voice::command, f);
    return 1;
  }
  Grounds grounds;
  if (Fault f = read_options_grounds(options, grounds)) {
    report(err, Voice::command, f);
    return 1;
  }
  std::vector<PackedFixture> fixtures = parse_fixtures(list.lines);  // read once for all
  std::vector<uint32_t> named;
  std::vector<SiteTeam> teams = site_teams(list.lines, fixtures, named);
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
  const Season season(list.lines, std::move(fixtures), run.first_year);
  if (season.others().count > 0) {  // one line for the run, before its files
    tell(err, Voice::command, other_lines_note(season.others(), list.lines, true, true));
  }
  if (!options.grounds.empty()) tell_grounds(err, options, grounds, season, list.lines.size());
  team_texts(teams, options.grounds.empty() ? nullptr : &grounds);
  Site site{list.lines,
            season,
            options.league,
            options.league.empty() ? std::string(kDefaultLeague) : options.league,
            std::move(teams),
            utc_of_epoch(run.now).date,
            options.address,
            round_days(season),
            {},
            {},
            {},
            {},
            {},
            options.grounds.empty() ? nullptr : &grounds,
            {}};
  site.team_text = team_page_text(site);
  site.paths_utf8 = options.paths_utf8;
  // The events kept take at most a quarter of the list's text, as in the command line's runs.
  const size_t text =
      std::accumulate(list.lines.begin(), list.lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  site.events.budget = std::max(site.events.budget, text / 4);
  line_texts(site, named);
  return publish(site, options, run, out, err);
}
