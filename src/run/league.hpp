// The league a run works on, prepared once for the command line and for the site: the list read,
// the grounds file, the season and the time settled, the room its events are kept in, and the
// notes a run tells before its files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "io/fault.hpp"
#include "io/streams.hpp"
#include "league/grounds.hpp"
#include "league/penalties.hpp"
#include "league/season.hpp"
#include "run/calendar.hpp"
#include "run/icalrun.hpp"
#include "run/messages.hpp"

/// A file the user named: as the system takes it, and as the messages show it.
struct NamedFile {
  std::string path;   ///< empty: none given
  std::string shown;  ///< as shown_typed shows what was typed
};

/// What a run asks of its league.
struct LeagueRequest {
  NamedFile list{kListFile, kListFile};  ///< "-": standard input
  NamedFile grounds;                     ///< empty: no grounds file
  NamedFile penalties;                   ///< empty: no penalties file
  int season = 0;                        ///< the season's first year given; 0: none
  bool dated = true;  ///< the run writes iCalendar files: grounds, season and time wanted
};

/// The league of a run, prepared in place: its season views the list's lines.
struct League {
  FixtureList list;
  Grounds grounds_read;
  const Grounds* grounds = nullptr;  ///< grounds_read, when a grounds file was given
  Penalties penalties_read;
  const Penalties* penalties = nullptr;  ///< penalties_read, when a penalties file was given
  std::vector<PackedFixture> fixtures;   ///< the list's lines parsed, until the season takes them
  IcalRun run;                           ///< the time and the season's first year
  SeasonDoubt doubt = SeasonDoubt::none;
  std::optional<Season> season;  ///< made once the season is settled
  size_t event_budget = 0;       ///< bytes of events a run keeps at most

  /// The lines parsed, the season's once it is made.
  const std::vector<PackedFixture>& packed() const { return season ? season->packed() : fixtures; }
};

/// Reads the list the request names, standard input for "-"; a fault names it as it was given.
Fault read_league_list(const LeagueRequest& request, Source& in, League& league);

/// The rest of the league, its list read: for a dated run the grounds and penalties files read,
/// the lines parsed once, the time and the season settled and the season made (a doubt is left
/// in league.doubt, no season made); a fault names the grounds or penalties file as it was given.
Fault prepare_league(const LeagueRequest& request, League& league);

/// What the notes before a run's files are of: whether its teams are found by their lines
/// (teams), whether it writes events, the lines that are neither a game nor a rest (when none are
/// given, the season's: the league's is made) and the lines it writes, for the grounds notes
/// (every line when none are given).
struct NoteScope {
  bool teams = true;
  bool events = true;
  const OtherLines* others = nullptr;
  const std::vector<size_t>* written = nullptr;
};

/// The notes a run tells once, before its files.
LeagueNotes league_notes(const League& league, const LeagueRequest& request,
                         const NoteScope& scope);

/// The line that says why the league's season could not be settled (league.doubt).
std::string league_doubt_text(const League& league);

/// The line that says why the earlier calendar at path was not taken into account; empty when
/// it was, or was not there.
std::string earlier_note(std::string_view path, const EarlierIcs& earlier);
