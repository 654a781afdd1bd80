// A team's calendar as an iCalendar file: one event per game and per rest round, in the time of
// Italy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.hpp"
#include "formats/icalread.hpp"
#include "io/text.hpp"
#include "league/grounds.hpp"
#include "league/season.hpp"

/// What the caller tells the user about a calendar it wrote: the lines left out, those whose
/// weekday is not their date's and the games at an hour the clock skips or repeats, each with how
/// many and the index of the first.
struct CalendarReport {
  size_t events = 0;
  size_t left_out = 0;
  size_t first_left_out = 0;
  size_t wrong_weekday = 0;
  size_t first_wrong_weekday = 0;
  size_t odd_hour = 0;
  size_t first_odd_hour = 0;
  size_t changed = 0;    ///< events of the earlier file changed or cancelled, not the new ones
  size_t same_pair = 0;  ///< pairs listed again in their round with another date or time
  size_t first_pair_line = 0, second_pair_line = 0;  ///< the first such pair's two lines
};

/// Events a calendar holds at most: one a list line, and as many cancelled ones carried from its
/// earlier file.
constexpr size_t most_events(size_t lines) {
  return 2 * lines;
}

/// Bytes of a TEXT value (SUMMARY, DESCRIPTION, LOCATION) of an earlier file that an event
/// carried from it may hold: more than a list line and a league's name can make.
constexpr size_t kMostCarriedText = 2048;

/// Bytes a calendar of a list of so many lines takes at most, with these grounds (if any) and
/// events' URLs of up to `url` bytes, its cancelled events included: so much of an earlier file is
/// read back.
size_t most_ical_bytes(size_t lines, const Grounds* grounds, size_t url = 0);

/// A team's page on the web, by the team's name: an event's URL; empty for none.
using IcalPages = std::function<std::string(std::string_view team)>;

/// How often a subscribed calendar is to be fetched again, as RFC 7986's REFRESH-INTERVAL and
/// the older X-PUBLISHED-TTL give it: a league publishes a few times a week.
constexpr std::string_view kRefreshInterval = "PT6H";

struct IcalCacheState;
struct IcalContext;
struct IcalCalendar;

/// What the calendars of one run share, each line's event made once, as a game is in two teams'
/// calendars: its bytes as a calendar with no earlier file writes it, and what a calendar counts
/// of it. Events are kept up to a budget of bytes, the others made again when needed; what it
/// holds is the writer's alone, made again whenever the run's time changes.
class IcalCache {
 public:
  IcalCache();  ///< keeps kSmallKept bytes
  explicit IcalCache(size_t budget);
  ~IcalCache();
  IcalCache(IcalCache&&) noexcept;
  IcalCache& operator=(IcalCache&&) noexcept;
  /// Makes every UID from this league rather than the run's: the one of a site's first
  /// publication.
  void make_uids_from_league(std::string_view league);
  /// Makes the UIDs of team's events from uid_name: a team renamed since its first publication.
  void make_uids_from_name(std::string_view team, std::string_view uid_name);
  /// Bytes of events kept now, within the budget.
  size_t kept() const;

 private:
  friend CalendarReport write_ical(TextWriter& to, IcalContext& run, const IcalCalendar& calendar);
  std::unique_ptr<IcalCacheState> state_;
};

/// What every calendar of a run shares: the season, the time (seconds since 1970 in UTC), the
/// league's name, the grounds and the events made once.
struct IcalContext {
  const Season& season;
  int64_t now;
  std::string_view league;           ///< Windows-1252; empty when none was given
  const Grounds* grounds = nullptr;  ///< the games' LOCATION, when a grounds file was given
  IcalCache& cache;
  /// A site's with an address: the pages each event's URL leads to (in a team's calendar its own
  /// team's, in the league's the home team's), and the head's kRefreshInterval; none: neither.
  const IcalPages* pages = nullptr;
};

/// Told each event a calendar holds on (every one but the cancelled), as reading its file back
/// gives it: UID, times, texts and revision, no properties.
using IcalEventSeen = std::function<void(const IcalEvent&)>;

/// One calendar of a run: the team it is named after, its lines (indices in list order), the
/// earlier file it replaces when that is the program's, and whether it is the league's.
struct IcalCalendar {
  std::string_view team;
  const std::vector<size_t>& lines;
  const IcalFile* previous = nullptr;
  bool every_team = false;  ///< the league's calendar: a rest's title names its team
  const IcalEventSeen* seen = nullptr;
};

/// The calendar named after the team (and the league), written to `to` as the bytes of its file;
/// each event revised against the earlier file, if any, and the events that file held and the
/// list no longer does kept as cancelled.
CalendarReport write_ical(TextWriter& to, IcalContext& run, const IcalCalendar& calendar);
