// What the calendars of one run share inside the iCalendar writer, behind IcalCache: each line's
// event made once, the teams' words, and the lines every calendar writes alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "io/hash.hpp"

/// A line's event, or why the line gives none.
struct IcalEntry {
  enum State : char { other, left_out, event };
  State state = other;
  bool wrong_weekday = false;   ///< a match line off its date's weekday
  bool odd_hour = false;        ///< a game at an hour the clock skips or repeats
  uint32_t key = 0;             ///< a hash of what makes two lines one event
  uint64_t start = 0;           ///< DTSTART's value as the number its digits make
  size_t split = 0;             ///< where the UID's line ends in its bytes
  size_t offset = 0, size = 0;  ///< its bytes in `texts`: BEGIN and UID, `fresh`, DTSTART to END
};

/// A team's name, its slug as UIDs have it, the name as a TEXT value writes it (UTF-8, escaped),
/// whether that is the name as it is, and the hash of the names of its events up to its own, when
/// it comes first.
struct IcalWord {
  std::string_view name;
  std::string_view uid_name;  ///< the name its UIDs are made from
  std::string slug, text;
  bool as_is = false;
  uint32_t names = 0;
};

struct IcalCacheState {
  /// The name a word's slot stands for.
  struct WordName {
    std::string_view operator()(const IcalWord* word) const { return word->name; }
  };
  static constexpr size_t kWordSlots = 64;  ///< twice a league's teams, to begin with

  explicit IcalCacheState(size_t most) : budget(most) {}
  /// The league the UIDs are made from, when not the run's: the one of the first publication of
  /// a site.
  std::optional<std::string> uid_league;
  /// The names the UIDs are made from, by the teams' names now, for the teams renamed since
  /// their first publication.
  std::map<std::string, std::string, std::less<>> uid_names;
  size_t budget;                ///< bytes of events kept at most
  size_t kept = 0;              ///< bytes of events kept
  std::vector<uint32_t> slots;  ///< per line: 0 not made yet, else its entry's place + 1
  std::vector<IcalEntry> entries;
  std::string head;   ///< a calendar's lines before its name
  std::string zone;   ///< the VTIMEZONE's lines
  std::string stem;   ///< every UID's beginning: the season and the league
  std::string fresh;  ///< DTSTAMP to STATUS of an event new to its calendar, stamped at `fresh_at`
  int64_t fresh_at = 0;
  std::string text;               ///< room to put an event together when the kept bytes have none
  std::unique_ptr<char[]> texts;  ///< the kept events' bytes, one after another, `budget` of room
  size_t texts_size = 0;          ///< bytes of `texts` taken
  std::deque<IcalWord> words;     ///< each team's, in the order met; they stay where they are
  NameSlots<const IcalWord*, WordName> word_slots{WordName{}, kWordSlots};  ///< words by name
  /// The hashes (fnv1a64) of every event's UID the list gives, sorted, once needed.
  std::vector<uint64_t> list_uids;
  bool list_uids_made = false;
};
