/*
 * Prepares a league in two steps that must keep their order: the list is read, then, for a dated
 * run, the grounds and penalties files, the parsed lines, the time and the season made from them.
 * A failed read comes back as a fault and stops the preparation, while a season in doubt stays in
 * the league for a later call to put into words. The notes are then made from the prepared league
 * without changing it.
 */
#include "run/league.hpp"

#include <numeric>
#include <utility>

#include "formats/formats.hpp"

Fault read_league_list(const LeagueRequest& request, Source& in, League& league) {
  if (request.list.path != "-") {
    Fault f = read_list_file(request.list.path.c_str(), league.list);
    if (f) f.file = request.list.shown.c_str();
    return f;
  }
  Fault f = read_list(in, kStandardInput, league.list);
  f.subject = Fault::standard_input;
  return f;
}

namespace {

Fault read_grounds(const NamedFile& grounds, League& league) {
  if (grounds.path.empty()) return {};
  Fault f = read_grounds_file(grounds.path.c_str(), league.grounds_read);
  if (f) {
    f.file = grounds.shown.c_str();
    f.subject = Fault::grounds;
    return f;
  }
  // Points into the same League, so one copied or moved after this would still refer to the
  // grounds of the old object. The penalties below follow the same rule.
  league.grounds = &league.grounds_read;
  return {};
}

Fault read_penalties(const NamedFile& penalties, League& league) {
  if (penalties.path.empty()) return {};
  Fault f = read_penalties_file(penalties.path.c_str(), league.penalties_read);
  if (f) {
    f.file = penalties.shown.c_str();
    f.subject = Fault::penalties;
    return f;
  }
  league.penalties = &league.penalties_read;
  return {};
}

}  // namespace

Fault prepare_league(const LeagueRequest& request, League& league) {
  if (!request.dated) return {};
  if (Fault f = read_grounds(request.grounds, league)) return f;
  if (Fault f = read_penalties(request.penalties, league)) return f;
  const std::vector<std::string_view>& lines = league.list.lines;
  league.fixtures = parse_fixtures(lines);  // read once for every use
  league.doubt = settle_ical_run(league.fixtures, request.season, league.run);
  // A doubt is no fault: the caller must look at league.doubt after an empty return before it uses
  // the season.
  if (league.doubt != SeasonDoubt::none) return {};
  // The parsed lines are moved into the season, so league.fixtures must not be read after this;
  // packed() gives the right ones before and after.
  league.season.emplace(lines, std::move(league.fixtures), league.run.first_year);
  league.event_budget = kept_bytes(lines);
  return {};
}

LeagueNotes league_notes(const League& league, const LeagueRequest& request,
                         const NoteScope& scope) {
  LeagueNotes notes;
  const std::vector<std::string_view>& lines = league.list.lines;
  if (scope.teams || scope.events) {
    const OtherLines& others = scope.others != nullptr ? *scope.others : league.season->others();
    if (others.count > 0) notes.others = other_lines_note(others, lines, scope.teams, scope.events);
    // The teams as an .ics tells them apart, by their lines, under -s too.
    const std::vector<PackedFixture>* parsed = league.season ? &league.season->packed() : nullptr;
    notes.folded = folded_team_names(league.list, parsed);
  }
  // The grounds are compared with the season's games, so a run without either has no such note.
  if (league.grounds == nullptr || !league.season) return notes;
  std::vector<size_t> all;
  // Indices are made up only when no written lines were given: a list of three lines gives 0, 1,
  // 2.
  if (scope.written == nullptr) {
    all.resize(lines.size());
    std::iota(all.begin(), all.end(), size_t{0});
  }
  notes.grounds = grounds_notes(request.grounds.shown, *league.grounds, *league.season,
                                lines.size(), scope.written != nullptr ? *scope.written : all);
  return notes;
}

std::string league_doubt_text(const League& league) {
  const IcalRun& run = league.run;
  return ical_doubt_text(league.doubt, {run.this_year, current_season(run.now), run.misfit},
                         league.list.lines);
}

// The states that have no errno or no line pass 0 in its place.
std::string earlier_note(std::string_view path, const EarlierIcs& earlier) {
  switch (earlier.state) {
    case EarlierIcs::foreign:
      return earlier_ics_note(path, Unread::foreign, 0, 0);
    case EarlierIcs::unreadable:
      return earlier_ics_note(path, Unread::unreadable, earlier.code, 0);
    case EarlierIcs::unparsable:
      return earlier_ics_note(path, Unread::unparsable, 0, earlier.line);
    case EarlierIcs::absent:
    case EarlierIcs::ours:
      break;
  }
  return {};
}
