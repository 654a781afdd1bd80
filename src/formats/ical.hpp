// A team's calendar as an iCalendar file: one event per game and per rest round, in the time of
// Italy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "formats/icalread.hpp"
#include "io/hash.hpp"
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

/// What a publication knows besides the list: the league's name, the file it replaces and where
/// each team plays at home.
struct Publication {
  std::string_view league;             ///< Windows-1252; empty when none was given
  const IcalFile* previous = nullptr;  ///< the earlier file of this calendar, when it is ours
  const Grounds* grounds = nullptr;    ///< the games' LOCATION, when a grounds file was given
  bool every_team = false;             ///< the league's calendar: a rest's title names its team
};

/// Events a calendar holds at most: one a list line, and as many cancelled ones carried from its
/// earlier file.
constexpr size_t most_events(size_t lines) {
  return 2 * lines;
}

/// Bytes of a TEXT value (SUMMARY, DESCRIPTION, LOCATION) of an earlier file that an event
/// carried from it may hold: more than a list line and a league's name can make.
constexpr size_t kMostCarriedText = 2048;

/// Bytes a calendar of a list of so many lines takes at most, with these grounds (if any), its
/// cancelled events included: so much of an earlier file is read back.
size_t most_ical_bytes(size_t lines, const Grounds* grounds);

/// What the calendars of one run share, each line's event made once, as a game is in two teams'
/// calendars: its bytes as a calendar with no earlier file writes it, and what a calendar counts
/// of it. Events are kept up to `budget` bytes, the others made again when needed.
struct IcalCache {
  /// A line's event, or why the line gives none.
  struct Entry {
    enum State : char { other, left_out, event };
    State state = other;
    bool wrong_weekday = false;   ///< a match line off its date's weekday
    bool odd_hour = false;        ///< a game at an hour the clock skips or repeats
    uint32_t key = 0;             ///< a hash of what makes two lines one event
    uint64_t start = 0;           ///< DTSTART's value as the number its digits make
    size_t split = 0;             ///< where the UID's line ends in its bytes
    size_t offset = 0, size = 0;  ///< its bytes in `texts`: BEGIN and UID, `fresh`, DTSTART to END
  };
  /// The league the UIDs are made from, when not the publication's: the one of the first
  /// publication of a site.
  std::optional<std::string> uid_league;
  /// The names the UIDs are made from, by the teams' names now, for the teams renamed since
  /// their first publication.
  std::map<std::string, std::string, std::less<>> uid_names;
  size_t budget = size_t{1} << 20;  ///< bytes of events kept at most
  size_t kept = 0;                  ///< bytes of events kept
  std::vector<uint32_t> slots;      ///< per line: 0 not made yet, else its entry's place + 1
  std::vector<Entry> entries;
  std::string head;   ///< a calendar's lines before its name
  std::string zone;   ///< the VTIMEZONE's lines
  std::string stem;   ///< every UID's beginning: the season and the league
  std::string fresh;  ///< DTSTAMP to STATUS of an event new to its calendar, stamped at `fresh_at`
  int64_t fresh_at = 0;
  std::string text;               ///< room to put an event together when the kept bytes have none
  std::unique_ptr<char[]> texts;  ///< the kept events' bytes, one after another, `budget` of room
  size_t texts_size = 0;          ///< bytes of `texts` taken
  /// A team's name, its slug as UIDs have it, the name as a TEXT value writes it (UTF-8,
  /// escaped), whether that is the name as it is, and the hash of the names of its events up to
  /// its own, when it comes first.
  struct Word {
    std::string_view name;
    std::string_view uid_name;  ///< the name its UIDs are made from
    std::string slug, text;
    bool as_is = false;
    uint32_t names = 0;
  };
  /// The name a word's slot stands for.
  struct WordName {
    std::string_view operator()(const Word* word) const { return word->name; }
  };
  static constexpr size_t kWordSlots = 64;  ///< twice a league's teams, to begin with
  std::deque<Word> words;  ///< each team's, in the order met; they stay where they are
  NameSlots<const Word*, WordName> word_slots{WordName{}, kWordSlots};  ///< the words by name
  /// The hashes (fnv1a64) of every event's UID the list gives, sorted, once needed.
  std::vector<uint64_t> list_uids;
  bool list_uids_made = false;
};

/// The calendar named after the team (and the league), of the selected lines of the season's list
/// (indices in list order), stamped at `now` (seconds since 1970 in UTC), as the bytes of its
/// file; each event revised against the publication's earlier file, if any, and the events that
/// file held and the list no longer does kept as cancelled.
std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                          const Publication& publication = {}, IcalCache* cache = nullptr);

/// The same calendar written to `to`, its events new to it straight from the cache's bytes.
void write_ical(TextWriter& to, std::string_view team, const Season& season,
                const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                const Publication& publication, IcalCache& cache);
