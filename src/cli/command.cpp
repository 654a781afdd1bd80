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

#include "league/teams.hpp"
#include "options/options.hpp"
#include "options/usage.hpp"
#include "run/calendar.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"
#include "site/site.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kNoTeams =
    "L'elenco non nomina nessuna squadra: nessun calendario scritto.\n";
constexpr const char* kStandardInput = "standard input";

// Each team of the run with its lines and the stem of its files.
struct Planned {
  std::string_view name;
  std::vector<size_t> lines;
  std::string stem;
};

// As system commands say it: the program's name, what is wrong, and where to look.
int usage_error(TextWriter& err, const std::string& sentence) {
  err.write("calendario: ");
  err.write(sentence);
  err.put('\n');
  err.write(kTryHelp);
  err.put('\n');
  err.flush();
  return 2;
}

const char* list_name(const Options& options) {
  return options.list == "-" ? kStandardInput : options.list.c_str();
}

Fault load(const Options& options, Source& in, FixtureList& list) {
  if (options.list != "-") {
    Fault f = read_list_file(options.list.c_str(), list);
    if (f) f.file = options.list_shown.c_str();
    return f;
  }
  return read_list(in, kStandardInput, list);
}

// stem.EXT, made in one allocation: a run may name hundreds of files.
std::string file_name(const std::string& stem, const FileFormat& format) {
  const size_t extension = std::strlen(format.extension);
  std::string name(stem.size() + 1 + extension, '.');
  stem.copy(name.data(), stem.size());
  std::memcpy(name.data() + stem.size() + 1, format.extension, extension);
  return name;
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

// The file's path and its rows, the path written in its pieces: no string made for every file;
// for an .ics, the events that changed since the file it replaced.
void tell_written(TextWriter& out, const std::string& folder, const std::string& name, size_t righe,
                  size_t changed = 0) {
  out.raw(folder);
  out.raw(separator(folder));
  out.raw(name);
  out.raw(": ");
  out.number(static_cast<int>(righe));
  out.write(righe == 1 ? " riga" : " righe");
  if (changed > 0) {
    out.write(", ");
    out.number(static_cast<int>(changed));
    out.write(changed == 1 ? " evento cambiato" : " eventi cambiati");
  }
  out.put('\n');
}

// The file a calendar replaces, read so that its events' changes can be told apart; in the
// folder as the files are written there.
EarlierIcs read_earlier(const Options& options, const std::string& name) {
  return read_earlier_ics(options.folder.empty() ? name : shown_path(options.folder, name));
}

// Why the earlier file was not taken into account, what the iCalendar file left out, and the
// lines off their weekday: told, not failed; after the file's own line, on a terminal too.
void tell_ical_notes(TextWriter& out, TextWriter& err, const std::string& path,
                     const IcalContext& ical, const EarlierIcs& earlier, const FixtureList& list) {
  std::vector<std::string> notes =
      ical_notes(path, ical.report, list.lines, ical.season.first_year());
  std::string why = earlier_ics_note(path, earlier);
  if (!why.empty()) notes.insert(notes.begin(), std::move(why));
  if (notes.empty()) return;
  out.flush();
  for (const std::string& note : notes) {
    err.write(note);
    err.put('\n');
  }
  err.flush();
}

// A team no line names: false, the team's pass failed.
bool tell_no_lines(TextWriter& out, TextWriter& err, std::string_view team) {
  out.flush();  // on a terminal, the files written so far show before the complaint
  err.write("Nessuna riga dell'elenco contiene ");
  err.write(shown_typed(team, false));  // a name given, already in Windows-1252
  err.write(": nessun calendario scritto.\n");
  err.flush();
  return false;
}

// Every file of one team; false when one of them failed or the team has no line. last: the name
// of the last file moved into place. ical: the run's, when it writes iCalendar files.
bool write_team(const Options& options, const FixtureList& list, const Planned& team,
                IcalContext* ical, std::string& last, TextWriter& out, TextWriter& err) {
  if (team.lines.empty()) return tell_no_lines(out, err, team.name);
  const bool utf8 = options.encoding == OutputEncoding::utf8;
  const char* folder = options.folder.empty() ? "." : options.folder.c_str();
  TeamCalendar calendar{team.name, list, team.lines,
                        utf8 ? PageCharset::utf8 : PageCharset::windows1252, ical};
  bool ok = true;
  for (char letter : options.formats) {
    const FileFormat& format = *find_file_format(letter);
    std::string name = file_name(team.stem, format);
    const bool ics = letter == 'i' && ical != nullptr;
    EarlierIcs earlier;
    if (ics) {
      earlier = read_earlier(options, name);
      ical->publication.previous = earlier.state == EarlierIcs::ours ? &earlier.file : nullptr;
    }
    const Fault f = write_calendar_file(calendar, format, folder, name.c_str(), utf8);
    if (ics) ical->publication.previous = nullptr;  // earlier goes with this turn
    if (f) {
      out.flush();
      report(err, f);
      ok = false;
      continue;
    }
    tell_written(out, options.folder_shown, name, team.lines.size(),
                 ics ? ical->report.changed : 0);
    if (ics)
      tell_ical_notes(out, err, shown_path(options.folder_shown, name), *ical, earlier, list);
    last = std::move(name);
  }
  return ok;
}

// The list's lines that name no team under -t and give no event in an .ics: one line for the
// run, before its files.
void tell_other_lines(TextWriter& err, const OtherLines& others, const FixtureList& list,
                      bool teams, bool events) {
  if (others.count == 0) return;
  err.write(other_lines_note(others, list.lines, teams, events));
  err.put('\n');
  err.flush();
}

// Where the grounds file and the list disagree: told once for the run, before its files.
void tell_grounds(TextWriter& err, const Options& options, const FixtureList& list,
                  const IcalContext& ical, const std::vector<Planned>& teams) {
  std::vector<size_t> written;
  for (const Planned& t : teams) written.insert(written.end(), t.lines.begin(), t.lines.end());
  const std::vector<std::string> notes = grounds_notes(
      options.grounds_shown, *ical.publication.grounds, ical.season, list.lines.size(), written);
  for (const std::string& note : notes) {
    err.write(note);
    err.put('\n');
  }
  err.flush();
}

// The calendars of every team, the folder flushed once at the end; the exit status.
int write_calendars(const Options& options, const FixtureList& list, IcalContext* ical,
                    TextWriter& out, TextWriter& err) {
  OtherLines others;
  std::vector<Planned> teams = plan(options, list, ical, others);
  if (teams.size() == 1) list.rows.keep_no_rows();  // no row is made twice
  if (ical != nullptr) others = ical->season.others();
  if (options.all_teams || ical != nullptr)
    tell_other_lines(err, others, list, options.all_teams, ical != nullptr);
  if (ical != nullptr && ical->publication.grounds != nullptr)
    tell_grounds(err, options, list, *ical, teams);
  if (teams.empty()) {
    err.write(kNoTeams);
    err.flush();
    return 1;
  }
  bool ok = true;
  std::string last;
  for (const Planned& team : teams)
    ok = write_team(options, list, team, ical, last, out, err) && ok;
  const char* folder = options.folder.empty() ? "." : options.folder.c_str();
  if (!last.empty()) {
    if (Fault f = flush_moves(folder, last.c_str())) {
      report(err, f);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}

// The iCalendar files' time and season, settled before any file of the run is written: when they
// cannot be, the run writes nothing.
int write_with_season(const Options& options, const FixtureList& list, const Grounds* grounds,
                      TextWriter& out, TextWriter& err) {
  IcalRun run;
  std::vector<PackedFixture> fixtures = parse_fixtures(list.lines);  // read once for both
  const SeasonDoubt doubt = settle_ical_run(fixtures, options.season, run);
  if (doubt != SeasonDoubt::none) {
    err.write(ical_doubt_text(doubt, run, list.lines));
    err.put('\n');
    err.flush();
    return 1;
  }
  const Season season(list.lines, std::move(fixtures), run.first_year);
  IcalContext ical{season, run.now, {}, {options.league, nullptr, grounds}};
  // The events kept for the teams' calendars take at most a quarter of the list's text, as the
  // rows kept for the tables do.
  const size_t text =
      std::accumulate(list.lines.begin(), list.lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  ical.cache.budget = std::max(ical.cache.budget, text / 4);
  return write_calendars(options, list, &ical, out, err);
}

int calendars(const Options& options, Source& in, TextWriter& out, TextWriter& err) {
  if (!options.folder.empty()) {
    if (Fault f = check_output_folder(options.folder.c_str())) {
      f.file = options.folder_shown.c_str();
      report_folder(err, f);
      return 1;
    }
  }
  FixtureList list;
  if (Fault f = load(options, in, list)) {
    report(err, f);
    return 1;
  }
  if (options.formats.find('i') == std::string::npos)
    return write_calendars(options, list, nullptr, out, err);  // no format but .ics has a ground
  Grounds grounds;
  if (!options.grounds.empty()) {
    if (Fault f = read_grounds_file(options.grounds.c_str(), grounds)) {
      f.file = options.grounds_shown.c_str();
      report(err, f);
      return 1;
    }
  }
  return write_with_season(options, list, options.grounds.empty() ? nullptr : &grounds, out, err);
}

// Memory that runs out outside a file's writing (a file's own is that file's fault) stops the run
// as a list that cannot be read: what was written so far stays, no temporary is left.
int calendars_within_memory(const Options& options, Source& in, TextWriter& out, TextWriter& err) {
  try {
    return calendars(options, in, out, err);
  } catch (const std::bad_alloc&) {
    out.flush();
    report(err, {Fault::read, list_name(options), ENOMEM});
    return 1;
  }
}

}  // namespace

int run_command(const Arguments& arguments, Source& in, TextWriter& out, TextWriter& err) {
  Options options;
  std::string wrong = parse_options(arguments.args, arguments.utf8_names, options);
  if (!wrong.empty()) return usage_error(err, wrong);
  int status = 0;
  if (options.help) {
    out.write(help_text());
  } else if (options.version) {
    out.write(version_line());
  } else if (!options.site.empty()) {
    status = run_site(options, in, out, err);
  } else {
    status = calendars_within_memory(options, in, out, err);
  }
  if (!out.flush()) {
    report_console(err, ConsoleStep::write, out.error());
    return 1;
  }
  return status;
}
