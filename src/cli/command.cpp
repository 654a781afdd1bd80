#include "cli/command.hpp"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/settle.hpp"
#include "formats/standings_text.hpp"
#include "io/path.hpp"
#include "league/select.hpp"
#include "league/slug.hpp"
#include "league/standings.hpp"
#include "league/teams.hpp"
#include "options/options.hpp"
#include "options/usage.hpp"
#include "run/calendar.hpp"
#include "run/icalrun.hpp"
#include "run/league.hpp"
#include "run/messages.hpp"
#include "run/ranking.hpp"

namespace {

// Each team of the run with its lines and the stem of its files.
struct Planned {
  std::string_view name;
  std::vector<size_t> lines;
  std::string stem;
};

// stem.EXT.
void file_name(const std::string& stem, const FileFormat& format, std::string& name) {
  name.assign(stem).append(1, '.').append(format.extension);
}

// The teams and their lines, found in one pass over the list: by team under -t, by the text of
// each name under -s.
std::vector<Planned> plan(const CalendarsRequest& request, const FixtureList& list,
                          const IcalContext* ical, OtherLines& others) {
  std::vector<Planned> teams;
  if (request.all_teams) {
    const std::vector<PackedFixture>* parsed = ical != nullptr ? &ical->season.packed() : nullptr;
    std::vector<Team> found = find_teams(list.lines, &others, parsed);
    teams.reserve(found.size());
    std::transform(found.begin(), found.end(), std::back_inserter(teams), [](Team& t) {
      return Planned{t.name, std::move(t.lines), {}};
    });
  } else {
    std::vector<std::vector<size_t>> held = lines_holding(list.lines, request.teams);
    for (size_t i = 0; i < held.size(); ++i)
      teams.push_back({request.teams[i], std::move(held[i]), {}});
  }
  std::vector<std::string_view> names(teams.size());
  std::transform(teams.begin(), teams.end(), names.begin(),
                 [](const Planned& t) { return t.name; });
  std::vector<std::string> slugs = unique_slugs(names);
  const bool alone = !request.all_teams && teams.size() == 1;
  for (size_t i = 0; i < teams.size(); ++i)
    teams[i].stem = alone ? "calendario" : "calendario-" + slugs[i];
  return teams;
}

// Why the earlier file was not taken into account, what the iCalendar file left out, and the
// lines off their weekday: told, not failed; after the file's own line, on a terminal too.
void tell_ical_notes(TextWriter& out, TextWriter& err, const std::string& path,
                     const CalendarReport& report, const EarlierIcs& earlier,
                     const FixtureList& list, int first_year) {
  std::vector<std::string> notes = ical_notes(path, report, list.lines, first_year);
  std::string why = earlier_note(path, earlier);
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
    earlier = read_earlier_ics(path_in(w.run.folder, name),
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
  const std::string& folder = w.run.folder_shown;
  tell_written(w.out, folder, path_separator(folder), name, calendar.lines.size(),
               written.report.changed);
  if (ics) {
    tell_ical_notes(w.out, w.err, path_in(folder, name), written.report, earlier, w.list,
                    w.shared.ical->season.first_year());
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

// A run of the command line: what it was asked, settled once, and where it tells what it did.
struct Command {
  const CalendarsRequest& request;
  TextWriter& out;
  TextWriter& err;
};

// Every line a run writes: what the grounds notes are of.
std::vector<size_t> written_lines(const std::vector<Planned>& teams) {
  std::vector<size_t> written;
  for (const Planned& t : teams) written.insert(written.end(), t.lines.begin(), t.lines.end());
  return written;
}

// The calendars of every team, the folder flushed once at the end; the exit status.
int write_calendars(const Command& c, const League& league, IcalContext* ical) {
  const FixtureList& list = league.list;
  OtherLines others;
  std::vector<Planned> teams = plan(c.request, list, ical, others);
  // The lines that name no team under -t and give no event in an .ics, and the teams as an .ics
  // tells them apart, by their lines, under -s too; where the grounds file and the list disagree.
  const std::vector<size_t> written =
      ical != nullptr && ical->grounds != nullptr ? written_lines(teams) : std::vector<size_t>{};
  const NoteScope scope{c.request.all_teams, ical != nullptr, ical != nullptr ? nullptr : &others,
                        &written};
  tell_league_notes(c.err, league_notes(league, c.request.league, scope));
  if (teams.empty()) {
    tell(c.err, Voice::command, no_teams_text(NoTeams::calendars));
    return 1;
  }
  RunShared shared{RowCache(), ical};
  if (teams.size() == 1) shared.rows.keep_no_rows();  // no row is made twice
  Writing w{c.request.run, list, shared, c.out, c.err};
  bool ok = true;
  for (const Planned& team : teams) ok = write_team(w, team) && ok;
  if (w.last_format != nullptr) {
    std::string last;
    file_name(*w.last_stem, *w.last_format, last);
    if (Fault f = flush_moves(c.request.run.folder.c_str(), last.c_str())) {
      report(c.err, Voice::command, f);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

// The iCalendar files' time and season, settled before any file of the run is written: when they
// cannot be, the run writes nothing.
int write_with_season(const Command& c, const League& league) {
  if (league.doubt != SeasonDoubt::none) {
    tell(c.err, Voice::command, league_doubt_text(league));
    return 1;
  }
  IcalCache cache(league.event_budget);
  IcalContext ical{*league.season, league.run.now, c.request.run.league, league.grounds, cache};
  return write_calendars(c, league, &ical);
}

int calendars(const CalendarsRequest& request, Source& in, TextWriter& out, TextWriter& err) {
  const Run& run = request.run;
  if (request.folder_given) {
    if (Fault f = check_output_folder(run.folder.c_str())) {
      f.file = run.folder_shown.c_str();
      report_folder(err, Voice::command, f);
      return 1;
    }
  }
  League league;
  Fault f = read_league_list(request.league, in, league);
  if (!f) f = prepare_league(request.league, league);  // undated, it reads no grounds file
  if (f) {
    report(err, Voice::command, f);
    return 1;
  }
  const Command c{request, out, err};
  return request.league.dated ? write_with_season(c, league) : write_calendars(c, league, nullptr);
}

// The classifica of every team -t finds, as text on standard output after the league's notes;
// the exit status.
int write_standings(const StandingsRequest& request, const League& league, TextWriter& out,
                    TextWriter& err) {
  std::vector<uint32_t> numbers;
  const std::vector<Team> teams =
      find_teams(league.list.lines, nullptr, &league.season->packed(), &numbers);
  tell_league_notes(err, league_notes(league, request.league, {true, false, nullptr, nullptr}));
  if (teams.empty()) {
    tell(err, Voice::command, no_teams_text(NoTeams::standings));
    return 1;
  }
  std::vector<std::string_view> names(teams.size());
  std::transform(teams.begin(), teams.end(), names.begin(), [](const Team& t) { return t.name; });
  const Ranking ranking =
      rank_league(league, request.league, {names, numbers, request.criteria, league.run.today});
  for (const std::string& note : ranking.told) tell(err, Voice::command, note);
  write_standings_text(out, ranking.table, names, ranking.notes);
  return 0;
}

// The classifica alone: the list, the penalties file and the season read first.
int standings_run(const StandingsRequest& request, Source& in, TextWriter& out, TextWriter& err) {
  League league;
  Fault f = read_league_list(request.league, in, league);
  if (!f) f = prepare_league(request.league, league);
  if (f) {
    report(err, Voice::command, f);
    return 1;
  }
  if (league.doubt != SeasonDoubt::none) {
    tell(err, Voice::command, league_doubt_text(league));
    return 1;
  }
  return write_standings(request, league, out, err);
}

// Memory that runs out outside a file's writing (a file's own is that file's fault) stops the run
// as a list that cannot be read: what was written so far stays, no temporary is left.
template <typename Asked>
int within_memory(int (*run)(const Asked&, Source&, TextWriter&, TextWriter&), const Asked& asked,
                  const NamedFile& list, Source& in, TextWriter& out, TextWriter& err) {
  try {
    return run(asked, in, out, err);
  } catch (const std::bad_alloc&) {
    out.flush();
    Fault f{Fault::reading, list.shown.c_str(), ENOMEM};
    if (list.path == "-") f.subject = Fault::standard_input;
    report(err, Voice::command, f);
    return 1;
  }
}

// The run the request asks for, the site's or the calendars'.
int run_request(const Request& request, SiteFrontEnd run_site, Source& in, TextWriter& out,
                TextWriter& err) {
  if (const SiteRequest* site = std::get_if<SiteRequest>(&request))
    return within_memory(run_site, *site, site->list, in, out, err);
  if (const StandingsRequest* table = std::get_if<StandingsRequest>(&request))
    return within_memory(standings_run, *table, table->league.list, in, out, err);
  const CalendarsRequest& asked = std::get<CalendarsRequest>(request);
  return within_memory(calendars, asked, asked.league.list, in, out, err);
}

}  // namespace

int run_command(const Arguments& arguments, SiteFrontEnd site, Source& in, TextWriter& out,
                TextWriter& err) {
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
  } else {
    status = run_request(settle_request(options), site, in, out, err);
  }
  if (!out.flush()) {
    report_console(err, Voice::command, ConsoleStep::write, out.error());
    return 1;
  }
  return status;
}
