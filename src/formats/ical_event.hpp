// The making of a calendar's events out of the list's lines: each line's UID, times and texts,
// and its bytes as a calendar with no earlier file writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/ical.hpp"
#include "formats/ical_cache.hpp"
#include "io/pen.hpp"
#include "league/rometime.hpp"

/// The zone every time of a game is given in.
constexpr std::string_view kZone = "Europe/Rome";

/// A time as the file writes it, held in place: a day, a time, or a time in UTC with its Z.
struct Stamp {
  char text[16] = {};
  size_t size = 0;
  std::string_view view() const { return {text, size}; }
};

/// 20261003T150000, or in UTC 20261003T130000Z.
Stamp basic_time(const DateTime& t, bool utc = false);

/// One event: its properties in the order they are written, its times already in their form; its
/// texts in its maker's scratch buffer.
struct Event {
  std::string_view uid, summary, description, location;  ///< a game's ground; none for a rest
  Stamp start, end;
  bool all_day = false;
  bool start_in_utc = false, end_in_utc = false;  ///< in an hour the clock skips or repeats
  /// The summary and the description as a TEXT value writes them, when known: empty otherwise.
  std::string_view summary_text, description_text;
};

/// The season and the league every UID of the calendar begins with, before its round's number:
/// 2026-27-g, or 2026-27-serie-c-g for a league named.
std::string uid_stem(const Season& season, std::string_view league);

/// A name as a TEXT value writes it: escaped, then each byte's UTF-8.
std::string written_text(std::string_view cp1252);

/// Whether two lines are one event: the same round, both rests of one team or games of one pair,
/// a game's names in byte order, so that a home and away swapped is the same game.
bool same_event(const Fixture& a, const Fixture& b);

/// Bytes compose writes at most.
size_t event_bound(const Event& e, std::string_view fresh);

/// The event's bytes with the DTSTAMP to STATUS of an event new to its calendar (fresh), which a
/// calendar with an earlier file replaces: put together at `at`, with room for event_bound; the
/// entry learns where its UID's line ends and its size.
size_t compose(const Event& e, IcalEntry& entry, std::string_view fresh, char* at);

/// Makes the events of one calendar, the teams' words kept in the run's cache.
class EventMaker {
 public:
  EventMaker(const IcalContext& run, const IcalCalendar& calendar, IcalCacheState& cache);
  /// The line's event, its texts held until the next is made; the entry says what the line comes
  /// to, and what the calendar counts of it.
  Event make(size_t at, IcalEntry& entry) const;

 private:
  Event match(const Fixture& f, size_t at, IcalEntry& entry) const;
  Event rest(const Fixture& f, IcalEntry& entry) const;
  void rest_title(Pen& c, std::string_view team, std::string_view text, Event& e) const;
  char* room(size_t bytes) const;
  const IcalWord& word_of(std::string_view team) const;
  const IcalWord& looked_up(std::string_view team) const;
  static WallTime game_times(const DateTime& start, Event& e);

  const Season& season_;
  const std::string_view league_;
  const std::string_view uid_league_;
  const Grounds* const grounds_;
  const bool every_team_;
  IcalCacheState& cache_;
  const std::string& stem_;                // every UID's beginning
  const std::string_view team_;            // the calendar's own, in most of the events it makes
  mutable const IcalWord* own_ = nullptr;  // its word, once looked up
  mutable std::string scratch_;            // the texts of the event being made
};
