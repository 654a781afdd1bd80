#include "cli/command.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "league/select.hpp"
#include "league/slug.hpp"
#include "league/teams.hpp"
#include "options/options.hpp"
#include "options/usage.hpp"
#include "run/calendar.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"
#include "site/site.hpp"
#include "sys/fileops.hpp"

namespace {

// Each team of the run with its lines and the stem of its files.
struct Planned {
  std::string_view name;
  std::vector<size_t> lines;
  std::string stem;
};

const char* list_name(const Options& options) {
  return options.list == "-" ? kStandardInput : options.list_shown.c_str();
}

// stem.EXT.
void file_name(const std::string& stem, const FileFormat& format, std::string& name) {
  name.assign(stem).append(1, '.').append(format.extension);
}

// The teams and their lines, found in one pass over the list: by team under -t, by the text of
// each name under -s.
std::vector<Planned> plan(const Options& options, const FixtureList& list, const IcalContext* ical,
                          OtherLines& others) {
  std::vector<Planned> teams;
  if (options.all_teams) {
    const std::vector<PackedFixture>* parsed = ical != nullptr ? &ical->season.packed() : nullptr;
    std::vector<Team> found = find_teams(list.lines, &others, parsed);
    teams.reserve(found.size());
    std::transform(found.begin(), found.end(), std::back_inserter(teams), [](Team& t) {
      return Planned{t.name, std::move(t.lines), {}};
    });
  } else {
    std::vector<std::vector<size_t>> held = lines_holding(list.lines, options.teams);
    for (size_t i = 0; i < held.size(); ++i)
      teams.push_back({options.teams[i], std::move(held[i]), {}});
  }
  std::vector<std::string_view> names(teams.size());
  std::transform(teams.begin(), teams.end(), names.begin(),
                 [](const Planned& t) { return t.name; });
  std::vector<std::string> slugs = unique_slugs(names);
  const bool alone = !options.all_teams && teams.size() == 1;
  for (size_t i = 0; i < teams.size(); ++i)
    teams[i].stem = alone ? "calendario" : "calendario-" + slugs[i];
  return teams;
}

// What goes between the folder the user gave and a file's name: the platform's own separator.
std::string_view separator(const std::string& folder) {
  const bool ended = folder.empty() || folder.back() == '/' || folder.back() == '\\';
  return ended ? "" : kFolderSeparator;
}

// The file's path as the user gave its folder.
std::string shown_path(const std::string& folder, const std::string& name) {
  std::string path = folder;
  path.append(separator(folder)).append(name);
  return path;
}

// The file's path and what it holds, the path written in its pieces.
void tell_written(TextWriter& out, const std::string& folder, const std::string& name, size_t righe,
                  size_t changed = 0) {
  out.raw(folder);
  out.raw(separator(folder));
  out.raw(name);
  out.raw(": ");
  write_written_text(out, righe, changed);
  out.put('\n');
}

// Why the earlier file was not taken into account, what the iCalendar file left out, and the
// lines off their weekday: told, not failed; after the file's own line, on a terminal too.
void tell_ical_notes(TextWriter& out, TextWriter& err, const std::string& path,
                     const CalendarReport& report, const EarlierIcs& earlier,
                     const FixtureList& list, int first_year) {
  std::vector<std::string> notes = ical_notes(path, report, list.lines, first_year);
  std::string why = earlier_ics_note(path, earlier);
  if (!why.empty()) notes.insert(notes.begin(), std::move(why));
  tell_notes(out, err, notes);
}

// A team no line names: false, the team's pass failed.
bool tell_no_lines(TextWriter& out, TextWriter& err, std::string_view team) {
  out.flush();  // on a terminal, the files written so far show before the complaint
  tell(err, Voice::command, no_lines_text(team));  // a name given, already in Windows-1252
  return false;
}

// The teams' files being written: the run, the list, what the files share, where they are told;
// last, the stem and format of the last file moved into place.
struct Writing {
  const Run& run;
  const FixtureList& list;
  RunShared& shared;
  TextWriter& out;
  TextWriter& err;
  const std::string* last_stem = nullptr;
  const FileFormat* last_format = nullptr;
  std::string name = {};  // the file being written, its room kept from file to file
  size_t stem = 0;        // how much of name is the team's stem and its dot
};

// One file of a team; false when it failed. An .ics is revised against the file it replaces.
bool write_format(Writing& w, TeamCalendar& calendar, const FileFormat& format,
                  const std::string& stem) {
  std::string& name = w.name;
  name.resize(w.stem);
  name.append(format.extension);
  const bool ics = format.letter == 'i' && w.shared.ical != nullptr;
  EarlierIcs earlier;
  if (ics) {
    earlier = read_earlier_ics(shown_path(w.run.folder, name),
                               most_ical_bytes(w.list.lines.size(), w.shared.ical->grounds));
    calendar.previous = earlier.own_file();
  }
  const Written written = write_calendar_file(calendar, w.shared, format, w.run.folder.c_str(),
                                              name.c_str(), w.run.utf8);
  calendar.previous = nullptr;  // earlier goes with this turn
  if (written.fault) {
    w.out.flush();
    report(w.err, Voice::command, written.fault);
    return false;
  }
  tell_written(w.out, w.run.folder_shown, name, calendar.lines.size(), written.report.changed);
  if (ics) {
    tell_ical_notes(w.out, w.err, shown_path(w.run.folder_shown, name), written.report, earlier,
                    w.list, w.shared.ical->season.first_year());
  }
  w.last_stem = &stem;
  w.last_format = &format;
  return true;
}

// Every file of one team; false when one of them failed or the team has no line.
bool write_team(Writing& w, const Planned& team) {
  if (team.lines.empty()) return tell_no_lines(w.out, w.err, team.name);
  TeamCalendar calendar{team.name, w.list, team.lines,
                        w.run.utf8 ? PageCharset::utf8 : PageCharset::windows1252};
  w.shared.spaced.clear();  // the text of the team before
  w.name.assign(team.stem).append(1, '.');
  w.stem = w.name.size();
  bool ok = true;
  for (const FileFormat* format : w.run.formats)
    ok = write_format(w, calendar, *format, team.stem) && ok;
  return ok;
}

// The list's lines that name no team under -t and give no event in an .ics: one line for the
// run, before its files.
void tell_other_lines(TextWriter& err, const OtherLines& others, const FixtureList& list,
                      bool teams, bool events) {
  if (others.count == 0) return;
  tell(err, Voice::command, other_lines_note(others, list.lines, teams, events));
}

// A run of the command line: the options for the list and the teams, the rest settled once, and
// where it tells what it did.
struct Command {
  const Options& options;
  Run run;
  TextWriter& out;
  TextWriter& err;
};

// What the options ask of the files, worked out once before any is written.
Run settle_run(const Options& options) {
  Run run;
  if (!options.folder.empty()) run.folder = options.folder;
  run.folder_shown = options.folder_shown;
  run.formats = file_formats(options.formats);
  run.utf8 = options.encoding == OutputEncoding::utf8;
  run.season = options.season;
  run.league = options.league;
  return run;
}

// Where the grounds file and the list disagree: told once for the run, before its files.
void tell_grounds(TextWriter& err, const Options& options, const FixtureList& list,
                  const IcalContext& ical, const std::vector<Planned>& teams) {
  std::vector<size_t> written;
  for (const Planned& t : teams) written.insert(written.end(), t.lines.begin(), t.lines.end());
  for (const std::string& note :
       grounds_notes(options.grounds_shown, *ical.grounds, ical.season, list.lines.size(), written))
    tell(err, Voice::command, note);
}

// The calendars of every team, the folder flushed once at the end; the exit status.
int write_calendars(const Command& c, const FixtureList& list, IcalContext* ical) {
  OtherLines others;
  std::vector<Planned> teams = plan(c.options, list, ical, others);
  if (ical != nullptr) others = ical->season.others();
  if (c.options.all_teams || ical != nullptr) {
    tell_other_lines(c.err, others, list, c.options.all_teams, ical != nullptr);
    // The teams as an .ics tells them apart, by their lines, under -s too.
    tell_folded_names(c.err,
                      folded_team_names(list, ical != nullptr ? &ical->season.packed() : nullptr));
  }
  if (ical != nullptr && ical->grounds != nullptr)
    tell_grounds(c.err, c.options, list, *ical, teams);
  if (teams.empty()) {
    tell(c.err, Voice::command, no_teams_text(NoTeams::calendars));
    return 1;
  }
  RunShared shared{RowCache(), ical};
  if (teams.size() == 1) shared.rows.keep_no_rows();  // no row is made twice
  Writing w{c.run, list, shared, c.out, c.err};
  bool ok = true;
  for (const Planned& team : teams) ok = write_team(w, team) && ok;
  if (w.last_format != nullptr) {
    std::string last;
    file_name(*w.last_stem, *w.last_format, last);
    if (Fault f = flush_moves(c.run.folder.c_str(), last.c_str())) {
      report(c.err, Voice::command, f);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

// The iCalendar files' time and season, settled before any file of the run is written: when they
// cannot be, the run writes nothing.
int write_with_season(const Command& c, const FixtureList& list, const Grounds* grounds) {
  IcalRun run;
  std::vector<PackedFixture> fixtures = parse_fixtures(list.lines);  // read once for both
  const SeasonDoubt doubt = settle_ical_run(fixtures, c.run.season, run);
  if (doubt != SeasonDoubt::none) {
    tell(c.err, Voice::command, ical_doubt_text(doubt, run, list.lines));
    return 1;
  }
  const Season season(list.lines, std::move(fixtures), run.first_year);
  // The events kept for the teams' calendars take at most a quarter of the list's text, as the
  // rows kept for the tables do.
  const size_t text =
      std::accumulate(list.lines.begin(), list.lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  IcalCache cache(std::max(IcalCache::kLeastBudget, text / 4));
  IcalContext ical{season, run.now, c.run.league, grounds, cache};
  return write_calendars(c, list, &ical);
}

int calendars(const Options& options, Source& in, TextWriter& out, TextWriter& err) {
  if (!options.folder.empty()) {
    if (Fault f = check_output_folder(options.folder.c_str())) {
      f.file = options.folder_shown.c_str();
      report_folder(err, Voice::command, f);
      return 1;
    }
  }
  FixtureList list;
  if (Fault f = read_options_list(options, in, list)) {
    report(err, Voice::command, f);
    return 1;
  }
  const Command c{options, settle_run(options), out, err};
  const bool ics = std::any_of(c.run.formats.begin(), c.run.formats.end(),
                               [](const FileFormat* f) { return f->letter == 'i'; });
  if (!ics) return write_calendars(c, list, nullptr);  // no format but .ics has a ground
  Grounds grounds;
  if (Fault f = read_options_grounds(options, grounds)) {
    report(err, Voice::command, f);
    return 1;
  }
  return write_with_season(c, list, options.grounds.empty() ? nullptr : &grounds);
}

using FrontEnd = int (*)(const Options&, Source&, TextWriter&, TextWriter&);

// Memory that runs out outside a file's writing (a file's own is that file's fault) stops the run
// as a list that cannot be read: what was written so far stays, no temporary is left.
int within_memory(FrontEnd run, const Options& options, Source& in, TextWriter& out,
                  TextWriter& err) {
  try {
    return run(options, in, out, err);
  } catch (const std::bad_alloc&) {
    out.flush();
    report(err, Voice::command, {Fault::read, list_name(options), ENOMEM});
    return 1;
  }
}

}  // namespace

int run_command(const Arguments& arguments, Source& in, TextWriter& out, TextWriter& err) {
  Options options;
  std::string wrong = parse_options(arguments.args, arguments.utf8_names, options);
  if (!wrong.empty()) {
    tell_usage_error(err, wrong);
    return 2;
  }
  int status = 0;
  if (options.help) {
    out.write(help_text());
  } else if (options.version) {
    out.write(version_line());
  } else if (!options.site.empty()) {
    status = within_memory(run_site, options, in, out, err);
  } else {
    status = within_memory(calendars, options, in, out, err);
  }
  if (!out.flush()) {
    report_console(err, Voice::command, ConsoleStep::write, out.error());
    return 1;
  }
  return status;
}
