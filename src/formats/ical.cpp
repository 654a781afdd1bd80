#include "formats/ical.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "codec/charset.hpp"
#include "formats/contentline.hpp"
#include "io/ascii.hpp"
#include "io/hash.hpp"
#include "io/pen.hpp"
#include "league/rometime.hpp"
#include "league/slug.hpp"
#include "sys/version.hpp"

namespace {

std::string product_id() {
  return "-//calendario//calendario " + std::string(program_version()) + "//IT";
}

constexpr std::string_view kZone = "Europe/Rome";
constexpr std::string_view kStartInZone = "DTSTART;TZID=Europe/Rome";
constexpr std::string_view kEndInZone = "DTEND;TZID=Europe/Rome";
constexpr std::string_view kTail = "END:VCALENDAR\r\n";
constexpr int kGameHours = 2;
constexpr int64_t kGameSeconds = int64_t{kGameHours} * 3600;
// Bytes, for one allocation of most files: its head, and an event as written.
constexpr size_t kTypicalHead = 640, kTypicalEvent = 336;

// The EU rules since 1996: summer time from the last Sunday of March at 02:00 to the last Sunday
// of October at 03:00. The DTSTARTs are those Sundays in 1970, a year before any season.
constexpr std::string_view kTimeZone[][2] = {
    {"BEGIN", "VTIMEZONE"},
    {"TZID", kZone},
    {"BEGIN", "DAYLIGHT"},
    {"TZOFFSETFROM", "+0100"},
    {"TZOFFSETTO", "+0200"},
    {"TZNAME", "CEST"},
    {"DTSTART", "19700329T020000"},
    {"RRULE", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"},
    {"END", "DAYLIGHT"},
    {"BEGIN", "STANDARD"},
    {"TZOFFSETFROM", "+0200"},
    {"TZOFFSETTO", "+0100"},
    {"TZNAME", "CET"},
    {"DTSTART", "19701025T030000"},
    {"RRULE", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"},
    {"END", "STANDARD"},
    {"END", "VTIMEZONE"},
};

// The value's last width digits, zeros in front: written in place, no string made for each.
void put_digits(char* at, int value, int width) {
  for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
}

// "00" to "99", so that a time's fields are copied, not divided digit by digit.
constexpr std::array<char, 200> kPairs = [] {
  std::array<char, 200> pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void put_two(char* at, int value) {
  std::memcpy(at, &kPairs[2 * static_cast<size_t>(value)], 2);
}

// A time as the file writes it, held in place: a day, a time, or a time in UTC with its Z.
struct Stamp {
  char text[16] = {};
  size_t size = 0;
  std::string_view view() const { return {text, size}; }
};

// A year's last four digits, by pairs as well.
void put_year(char* at, int year) {
  const unsigned last = static_cast<unsigned>(year) % 10000;
  put_two(at, static_cast<int>(last / 100));
  put_two(at + 2, static_cast<int>(last % 100));
}

Stamp basic_date(Date d) {
  Stamp s;
  put_year(s.text, d.year);
  put_two(s.text + 4, d.month);
  put_two(s.text + 6, d.day);
  s.size = 8;
  return s;
}

Stamp basic_time(const DateTime& t, bool utc = false) {
  Stamp s = basic_date(t.date);
  s.text[8] = 'T';
  put_two(s.text + 9, t.hour);
  put_two(s.text + 11, t.minute);
  put_two(s.text + 13, t.second);
  s.size = 15;
  if (utc) s.text[s.size++] = 'Z';
  return s;
}

constexpr size_t kNumberRoom = 11;  // an int's digits and sign

// The season and the league every UID of the calendar begins with, before its round's number:
// 2026-27-g, or 2026-27-serie-c-g for a league named.
std::string uid_stem(const Season& season, std::string_view league) {
  char years[8];
  put_digits(years, season.first_year(), 4);
  years[4] = '-';
  put_digits(years + 5, (season.first_year() + 1) % 100, 2);
  years[7] = '-';
  std::string stem(years, sizeof years);
  if (!league.empty()) stem += slug(league) + '-';
  return stem + 'g';
}

// FNV-1a over the exact names, so that names one slug stands for ("Roma", "ROMA") part their
// UIDs; the league's first when there is one. A line end cannot be in a name: it keeps "A" and
// "B C" apart from "A B" and "C". Here up to the first name, which its team's word keeps: a rest
// names no second.
uint32_t first_names_hash(std::string_view league, std::string_view first) {
  Fnv1a hash;
  if (!league.empty()) {
    hash.add(league);
    hash.add('\n');
  }
  hash.add(first);
  hash.add('\n');
  return hash.value();
}

// The names' hash of a game, on from its first name's.
uint32_t names_hash(uint32_t first, std::string_view second) {
  Fnv1a hash(first);
  hash.add(second);
  return hash.value();
}

// What makes two lines one event, hashed: the round, whether it is a rest, and the names' hash.
uint32_t event_key(int round, bool rest, uint32_t names) {
  Fnv1a h(names);
  h.mix(static_cast<uint32_t>(round));
  h.mix(rest ? 1u : 0u);
  return h.value();
}

// "Giornata 5", or "Serie C, giornata 5" for a league named.
void put_round(Pen& c, std::string_view league, int round) {
  if (league.empty()) {
    c << "Giornata ";
  } else {
    c << league << ", giornata ";
  }
  c << round;
}
constexpr size_t kRoundRoom = 12 + kNumberRoom;  // put_round's bytes but for the league's

// One event: its properties in the order they are written, its times already in their form; its
// texts in the writer's scratch buffer.
struct Event {
  std::string_view uid, summary, description, location;  // a game's ground; none for a rest
  Stamp start, end;
  bool all_day = false;
  bool start_in_utc = false, end_in_utc = false;  // in an hour the clock skips or repeats
  // The summary and the description as a TEXT value writes them, when known: empty otherwise.
  std::string_view summary_text, description_text;
};

// Whether two lines are one event: the same round, both rests of one team or games of one pair,
// a game's names in byte order, so that a home and away swapped is the same game.
bool same_event(const Fixture& a, const Fixture& b) {
  if (a.round != b.round || a.kind != b.kind) return false;
  if (a.kind == Fixture::rest) return a.home == b.home;
  return std::min(a.home, a.away) == std::min(b.home, b.away) &&
         std::max(a.home, a.away) == std::max(b.home, b.away);
}

// Where an event stands against the earlier file: its sequence and when it last changed.
struct Revision {
  int sequence = 0;
  std::string last_modified;
};

using Entry = IcalCache::Entry;

// What a calendar does with each of its lines: a pair's line after its first in the round is
// left out (repeat), and the first of those at another date or time is counted (clash); the
// others with an event write it.
struct Place {
  const Entry* entry = nullptr;
  const char* text = nullptr;  // its bytes
  bool repeat = false, clash = false;
  bool written = false;
  size_t first = 0;  // a repeat's first line
};

// DTSTART's value as a number: its digits, which tell two starts of one kind apart as the value
// does.
uint64_t start_number(const DateTime& t) {
  const uint64_t day = static_cast<uint64_t>(t.date.year) * 10000 +
                       static_cast<uint64_t>(t.date.month) * 100 +
                       static_cast<uint64_t>(t.date.day);
  return day * 10000 + static_cast<uint64_t>(t.hour) * 100 + static_cast<uint64_t>(t.minute);
}

// Writes the calendar's events, one per UID, and counts what it leaves out.
class Writer {
 public:
  Writer(std::string_view team, const Season& season, int64_t now, CalendarReport& report,
         const Publication& p, IcalCache& cache);
  void lines(const std::vector<size_t>& selected);
  void cancelled();
  std::string out;
  TextWriter* to = nullptr;  // where a calendar with no earlier file writes its events, if not out

 private:
  Event match(const Fixture& f, size_t at, Entry& entry) const;
  Event rest(const Fixture& f, Entry& entry) const;
  Event made(size_t at, Entry& entry) const;
  void rest_title(Pen& c, std::string_view team, std::string_view text, Event& e) const;
  bool shared(size_t at) const;
  char* room(size_t bytes) const;
  const IcalCache::Word& word_of(std::string_view team) const;
  const IcalCache::Word& looked_up(std::string_view team) const;
  static WallTime game_times(const DateTime& start, Event& e);
  std::vector<Place> places(const std::vector<size_t>& selected);
  void make_room(size_t lines);
  const char* composed(const Event& e, Entry& entry);
  bool rounds_rise(const std::vector<size_t>& selected, const std::vector<Place>& places) const;
  void find_repeats(const std::vector<size_t>& selected, std::vector<Place>& places) const;
  bool place(size_t at, const Place& p);
  void left_out(size_t at);
  void put_events(const std::vector<size_t>& selected, const std::vector<Place>& places,
                  size_t bytes);
  const char* text_of(size_t at, const Place& p);
  void handed_on();
  void event(size_t at, const Place& p);
  void revised(const Event& e, const IcalEvent* old);
  Revision revision(const Event& e, const IcalEvent* old);
  void cancel(const IcalEvent& old);
  void list_uids() const;
  bool listed(std::string_view uid) const;
  void carry(const IcalFile& earlier);
  size_t earlier_of(const Event& e) const;

  const Season& season_;
  const Stamp stamp_;
  CalendarReport& report_;
  const std::string_view league_;
  const std::string_view uid_league_;
  const IcalFile* const previous_;
  const Grounds* const grounds_;
  const bool every_team_;
  IcalCache& cache_;
  const std::string& stem_;      // every UID's beginning
  const std::string_view team_;  // the calendar's own, in most of the events it makes
  mutable const IcalCache::Word* own_ = nullptr;  // its word, once looked up
  std::vector<Entry> loose_;  // this calendar's events the cache had no room for, made again
                              // when written: a calendar's bytes are never held whole
  // By the earlier file's positions: the events written over, and those in the program's own
  // form; these in its order, and by where they stand in the season (round and pair, the
  // league's part of the UID and its hash left out), each made from the file only when needed.
  std::vector<bool> used_, is_carried_;
  // Each carried event's places: its position, and where in its UID the place lies.
  struct Spot {
    uint32_t position;
    uint16_t at, size;  // a carried UID is of kMostUid bytes at most
  };
  std::string_view spot(const Spot& s) const {
    return previous_->events.uid(s.position).substr(s.at, s.size);
  }
  std::vector<Spot> by_place_;
  mutable std::string scratch_;  // the texts of the event being made
};

Writer::Writer(std::string_view team, const Season& season, int64_t now, CalendarReport& report,
               const Publication& p, IcalCache& cache)
    : season_(season),
      stamp_(basic_time(utc_of_epoch(now), true)),
      report_(report),
      league_(p.league),
      uid_league_(cache.uid_league ? std::string_view(*cache.uid_league) : p.league),
      previous_(p.previous),
      grounds_(p.grounds),
      every_team_(p.every_team),
      cache_(cache),
      stem_(cache.stem),
      team_(team) {
  if (previous_ != nullptr) carry(*previous_);
}

// A name as a TEXT value writes it: escaped, then each byte's UTF-8.
std::string written_text(std::string_view cp1252) {
  std::string text;
  for (char c : escaped_text(cp1252)) {
    char utf8[3];
    text.append(utf8, static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(c), utf8)));
  }
  return text;
}

// A team's word, made once a run: a team is in many events.
const IcalCache::Word& Writer::looked_up(std::string_view team) const {
  IcalCache& c = cache_;
  const IcalCache::Word*& slot = c.word_slots.find(team);
  if (slot != nullptr) return *slot;
  const auto renamed = c.uid_names.find(team);
  const std::string_view uid = renamed != c.uid_names.end() ? renamed->second : team;
  c.words.push_back({team, uid, slug(uid), written_text(team), as_is_in_text(team),
                     first_names_hash(uid_league_, uid)});
  c.word_slots.fill(slot, &c.words.back());
  return c.words.back();
}

// The calendar's own team is in nearly every event it makes: its word is looked up once.
const IcalCache::Word& Writer::word_of(std::string_view team) const {
  if (team != team_) return looked_up(team);
  if (own_ == nullptr) own_ = &looked_up(team);
  return *own_;
}

// The scratch buffer with room for an event's texts.
char* Writer::room(size_t bytes) const {
  if (scratch_.size() < bytes) scratch_.resize(bytes);
  return &scratch_[0];
}

Event Writer::made(size_t at, Entry& entry) const {
  const Fixture f = season_.fixture(at);
  switch (f.kind) {
    case Fixture::match:
      return match(f, at, entry);
    case Fixture::rest:
      return rest(f, entry);
    case Fixture::other:
      break;  // told once for the whole run, not in every calendar
  }
  return {};
}

Event Writer::match(const Fixture& f, size_t at, Entry& entry) const {
  const std::optional<Date> date = season_.date(at);
  Event e;
  if (!date) {
    entry.state = Entry::left_out;
    return e;
  }
  entry.state = Entry::event;
  entry.wrong_weekday = weekday(*date) != f.weekday;
  const DateTime start{*date, f.hour, f.minute, 0};
  entry.odd_hour = game_times(start, e) != WallTime::once;
  // Ordered by the names of the UIDs, which a renamed team keeps.
  const IcalCache::Word& home = word_of(f.home);
  const IcalCache::Word& away = word_of(f.away);
  const bool home_first = home.uid_name <= away.uid_name;
  const IcalCache::Word& one = home_first ? home : away;
  const IcalCache::Word& other = home_first ? away : home;
  const uint32_t names = names_hash(one.names, other.uid_name);
  entry.key = event_key(f.round, false, names);
  entry.start = start_number(start);
  const std::string& a = one.slug;
  const std::string& b = other.slug;
  char* const begin =
      room(stem_.size() + a.size() + b.size() + f.home.size() + f.away.size() + one.text.size() +
           other.text.size() + league_.size() + kNumberRoom + kRoundRoom + 40);
  Pen c{begin};
  (c << stem_ << f.round << '-' << a << '-' << b << '-').hex(names) << "@calendario";
  e.uid = std::string_view(begin, static_cast<size_t>(c.at - begin));
  char* const summary = c.at;
  c << f.home << " - " << f.away;
  e.summary = std::string_view(summary, static_cast<size_t>(c.at - summary));
  if (one.as_is && other.as_is) {
    e.summary_text = e.summary;
  } else {
    char* const text = c.at;
    c << (home_first ? one : other).text << " - " << (home_first ? other : one).text;
    e.summary_text = std::string_view(text, static_cast<size_t>(c.at - text));
  }
  char* const description = c.at;
  put_round(c, league_, f.round);
  e.description = std::string_view(description, static_cast<size_t>(c.at - description));
  if (league_.empty()) e.description_text = e.description;  // a league's is followed by a comma
  if (grounds_ != nullptr) e.location = grounds_->ground(f.home);
  return e;
}

// The start, and the end two real hours after the instant the listed time is read as. A time in
// an hour the wall clock skips or shows twice is told in UTC, the one form every reader takes at
// its instant: for the start, the instant RFC 5545 (3.3.5) reads the local time as, a skipped
// hour with the offset before the gap and a repeated one at its first run.
WallTime Writer::game_times(const DateTime& start, Event& e) {
  // The clock changes only on the last Sunday of March and of October, the 25th at the earliest:
  // no change is within two hours of a start on another month or before the 25th.
  constexpr int kEarliestChange = 25;
  const int month = start.date.month;
  if ((month != 3 && month != 10) || start.date.day < kEarliestChange) {
    e.start = basic_time(start);
    e.end = basic_time(add_hours(start, kGameHours));
    return WallTime::once;
  }
  WallTime kind = WallTime::once;
  const int64_t begin = rome_instant(start, kind);
  e.start_in_utc = kind != WallTime::once;
  e.start = e.start_in_utc ? basic_time(utc_of_epoch(begin), true) : basic_time(start);
  const int64_t end = begin + kGameSeconds;
  bool second = false;
  const DateTime wall = rome_wall_time(end, second);
  WallTime end_kind = WallTime::once;
  rome_instant(wall, end_kind);
  e.end_in_utc = end_kind != WallTime::once;
  e.end = e.end_in_utc ? basic_time(utc_of_epoch(end), true) : basic_time(wall);
  return kind;
}

// A rest round is whole days: those most of its games are played on, free in a busy view.
Event Writer::rest(const Fixture& f, Entry& entry) const {
  const std::optional<DayRun> days = season_.round_days(f.round);
  Event e;
  if (!days) {
    entry.state = Entry::left_out;
    return e;
  }
  entry.state = Entry::event;
  const IcalCache::Word& word = word_of(f.home);
  const uint32_t names = word.names;
  entry.key = event_key(f.round, true, names);
  entry.start = start_number({days->first});
  e.all_day = true;
  const std::string& team = word.slug;
  char* const begin = room(stem_.size() + team.size() + 2 * (f.home.size() + word.text.size()) +
                           league_.size() + 2 * kRoundRoom + 96);
  Pen c{begin};
  (c << stem_ << f.round << "-riposo-" << team << '-').hex(names) << "@calendario";
  e.uid = std::string_view(begin, static_cast<size_t>(c.at - begin));
  char* const description = c.at;
  put_round(c, league_, f.round);
  c << ", riposa " << f.home;
  e.description = std::string_view(description, static_cast<size_t>(c.at - description));
  if (league_.empty()) {
    char* const text = c.at;
    put_round(c, league_, f.round);
    c << "\\, riposa " << word.text;
    e.description_text = std::string_view(text, static_cast<size_t>(c.at - text));
  }
  rest_title(c, f.home, word.text, e);
  e.start = basic_date(days->first);
  e.end = basic_date(civil_from_days(days_from_civil(days->first) + days->days));
  return e;
}

// "Riposo" in a team's calendar; in the league's, where every team rests, "Riposo: Roma".
void Writer::rest_title(Pen& c, std::string_view team, std::string_view text, Event& e) const {
  constexpr std::string_view kRest = "Riposo", kBefore = ": ";
  if (!every_team_) {
    e.summary = e.summary_text = kRest;
    return;
  }
  char* const summary = c.at;
  c << kRest << kBefore << team;
  e.summary = std::string_view(summary, static_cast<size_t>(c.at - summary));
  char* const written = c.at;
  c << kRest << kBefore << text;
  e.summary_text = std::string_view(written, static_cast<size_t>(c.at - written));
}

// Bytes compose writes at most.
size_t event_bound(const Event& e, std::string_view fresh) {
  return line_bound(3, e.uid.size()) + line_bound(7, e.summary.size()) +
         line_bound(11, e.description.size()) + line_bound(8, e.location.size()) + fresh.size() +
         160;
}

// The event's bytes with the DTSTAMP to STATUS of an event new to its calendar (fresh), which a
// calendar with an earlier file replaces: put together at `at`, with room for event_bound.
size_t compose(const Event& e, Entry& entry, std::string_view fresh, char* const at) {
  const std::string_view start = e.all_day        ? "DTSTART;VALUE=DATE"
                                 : e.start_in_utc ? "DTSTART"
                                                  : kStartInZone;
  const std::string_view end = e.all_day ? "DTEND;VALUE=DATE" : e.end_in_utc ? "DTEND" : kEndInZone;
  Pen c{at};
  c << "BEGIN:VEVENT\r\n";
  // A UID is ASCII: only a long one is folded.
  if (e.uid.size() + 4 <= kLineOctets) {
    c << "UID:" << e.uid << "\r\n";
  } else {
    c.at = put_line(c.at, "UID", e.uid);
  }
  entry.split = static_cast<size_t>(c.at - at);
  c << fresh;
  // The times' lines are short ASCII: nothing to fold or convert.
  c << start << ':' << e.start.view() << "\r\n" << end << ':' << e.end.view() << "\r\n";
  // A value's written form, when known, is the line as it is unless the line must be folded.
  const auto text_line = [&c](std::string_view name, std::string_view value,
                              std::string_view text) {
    if (!text.empty() && name.size() + 1 + text.size() <= kLineOctets) {
      c << name << ':' << text << "\r\n";
    } else {
      c.at = put_line(c.at, name, value, true);
    }
  };
  text_line("SUMMARY", e.summary, e.summary_text);
  text_line("DESCRIPTION", e.description, e.description_text);
  if (!e.location.empty()) c.at = put_line(c.at, "LOCATION", e.location, true);
  if (e.all_day) c << "TRANSP:TRANSPARENT\r\n";
  c << "END:VEVENT\r\n";
  return static_cast<size_t>(c.at - at);
}

// The event put together in the kept bytes' room, or in the scratch buffer when they have too
// little left.
const char* Writer::composed(const Event& e, Entry& entry) {
  IcalCache& c = cache_;
  const size_t bound = event_bound(e, c.fresh);
  char* at = c.texts.get() + c.texts_size;
  if (c.budget - c.texts_size < bound) {
    if (c.text.size() < bound) c.text.resize(bound);
    at = &c.text[0];
  }
  entry.size = compose(e, entry, c.fresh, at);
  return at;
}

// The cache's room, taken once: a slot for every line of the list, the kept bytes' whole budget
// (they are not moved once written) and entries for as many typical events as it holds.
void Writer::make_room(size_t lines) {
  IcalCache& c = cache_;
  if (c.slots.size() < lines) c.slots.resize(lines, 0);
  if (c.texts == nullptr) c.texts.reset(new char[c.budget]);  // its pages taken as written
  if (c.entries.capacity() == 0)
    c.entries.reserve(std::min(lines, c.budget / (sizeof(Entry) + kTypicalEvent)));
}

// Each selected line's event: the run's, made the first time a calendar needs it and kept while
// the cache has room, or this calendar's own.
std::vector<Place> Writer::places(const std::vector<size_t>& selected) {
  IcalCache& c = cache_;
  make_room(season_.packed().size());
  loose_.clear();
  for (size_t at : selected) {
    if (at >= c.slots.size()) c.slots.resize(at + 1, 0);
    if (shared(at) && c.slots[at] != 0) continue;
    Entry entry;
    const Event e = made(at, entry);
    // Put together where it is kept when there is room, else aside.
    const char* const text = entry.state == Entry::event ? composed(e, entry) : nullptr;
    const size_t bytes = sizeof entry + entry.size;
    const bool keep = shared(at) && text == c.texts.get() + c.texts_size &&
                      c.kept + bytes <= c.budget && c.entries.size() < UINT32_MAX - 1;
    entry.offset = keep ? c.texts_size : 0;
    if (keep) {
      c.texts_size += entry.size;
      c.kept += bytes;
      c.entries.push_back(entry);
      c.slots[at] = static_cast<uint32_t>(c.entries.size());
    } else {
      loose_.push_back(entry);
    }
  }
  std::vector<Place> places(selected.size());
  size_t next_loose = 0;
  for (size_t i = 0; i < selected.size(); ++i) {
    const uint32_t slot = shared(selected[i]) ? c.slots[selected[i]] : 0;
    const bool kept = slot != 0;
    places[i].entry = kept ? &c.entries[slot - 1] : &loose_[next_loose++];
    places[i].text = kept ? c.texts.get() + places[i].entry->offset : nullptr;
  }
  return places;
}

// Whether a line's event is the run's, kept for every calendar that holds it: a rest in the
// league's calendar is titled for that calendar alone.
bool Writer::shared(size_t at) const {
  return !every_team_ || season_.packed()[at].kind != Fixture::rest;
}

// A pair is met twice only within a round: a calendar whose events' rounds rise, as a list's
// do, repeats none.
bool Writer::rounds_rise(const std::vector<size_t>& selected,
                         const std::vector<Place>& places) const {
  const std::vector<PackedFixture>& packed = season_.packed();
  int last = -1;
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].entry->state != Entry::event) continue;
    const int round = packed[selected[i]].round;
    if (round <= last) return false;
    last = round;
  }
  return true;
}

// A pair met twice in one round is one event, the first listed: a UID names one event in a
// calendar. Listed again at another date or time, the pair is counted once.
void Writer::find_repeats(const std::vector<size_t>& selected, std::vector<Place>& places) const {
  std::vector<std::pair<uint32_t, uint32_t>> keyed;  // key, place: those of one key in list order
  for (size_t i = 0; i < places.size(); ++i) {
    if (places[i].entry->state == Entry::event)
      keyed.emplace_back(places[i].entry->key, static_cast<uint32_t>(i));
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<bool> clashed(places.size(), false);
  for (size_t b = 0, e = 0; b < keyed.size(); b = e) {
    for (e = b + 1; e < keyed.size() && keyed[e].first == keyed[b].first;) ++e;
    for (size_t j = b + 1; j < e; ++j) {
      Place& later = places[keyed[j].second];
      for (size_t k = b; k < j && !later.repeat; ++k) {
        const uint32_t first = keyed[k].second;
        if (places[first].repeat || !same_event(season_.fixture(selected[first]),
                                                season_.fixture(selected[keyed[j].second])))
          continue;
        later.repeat = true;
        later.first = selected[first];
        later.clash = later.entry->start != places[first].entry->start && !clashed[first];
        if (later.clash) clashed[first] = true;
      }
    }
  }
}

// What each line comes to, counted in list order, then the events written.
void Writer::lines(const std::vector<size_t>& selected) {
  std::vector<Place> all = places(selected);
  if (!rounds_rise(selected, all)) find_repeats(selected, all);
  size_t bytes = 0;
  for (size_t i = 0; i < selected.size(); ++i) {
    all[i].written = place(selected[i], all[i]);
    if (all[i].written) bytes += all[i].entry->size;
  }
  if (previous_ == nullptr) return put_events(selected, all, bytes);
  for (size_t i = 0; i < selected.size(); ++i) {
    if (!all[i].written) continue;
    event(selected[i], all[i]);
    handed_on();
  }
}

// Bytes of a calendar put together before they are handed on to its file.
constexpr size_t kHandedOn = size_t{1} << 16;

// The calendar so far handed on to its file, when it is written to one, once it is long enough.
void Writer::handed_on() {
  if (to == nullptr || out.size() < kHandedOn) return;
  to->raw(out);
  out.clear();
}

// A written event's bytes: those kept, or the event made again where it is put together.
const char* Writer::text_of(size_t at, const Place& p) {
  if (p.text != nullptr) return p.text;
  Entry again;
  return composed(made(at, again), again);
}

// Counts what the line comes to; true when it writes its event.
bool Writer::place(size_t at, const Place& p) {
  const Entry& entry = *p.entry;
  if (entry.state == Entry::other) return false;
  if (entry.state == Entry::left_out) {
    left_out(at);
    return false;
  }
  if (entry.wrong_weekday && report_.wrong_weekday++ == 0) report_.first_wrong_weekday = at;
  if (p.repeat) {
    if (p.clash && report_.same_pair++ == 0) {
      report_.first_pair_line = p.first;
      report_.second_pair_line = at;
    }
    return false;
  }
  if (entry.odd_hour && report_.odd_hour++ == 0) report_.first_odd_hour = at;
  ++report_.events;
  return true;
}

void Writer::left_out(size_t at) {
  if (report_.left_out++ == 0) report_.first_left_out = at;
}

// Events new to a calendar with no earlier file: their bytes as they are kept, in room taken once
// for them and the calendar's end; appended, as a string resized to take them would be filled
// first.
void Writer::put_events(const std::vector<size_t>& selected, const std::vector<Place>& places,
                        size_t bytes) {
  if (to != nullptr) {
    to->raw(out);
    out.clear();
    for (size_t i = 0; i < places.size(); ++i)
      if (places[i].written) to->raw({text_of(selected[i], places[i]), places[i].entry->size});
    return;
  }
  out.reserve(out.size() + bytes + kTail.size());
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i].written) out.append(text_of(selected[i], places[i]), places[i].entry->size);
}

// What an earlier file may carry into the new one: only values in the form the program itself
// writes, so that no byte it would not write (a bare CR, a quoted TZID, a UID in UTF-8 encoded
// again at every publication) passes from one file to the next. An event in any other form is
// not taken: its game counts as new.

constexpr std::string_view kUidEnd = "@calendario";
constexpr size_t kHashDigits = 8, kMostUid = 1024;
constexpr size_t kSeasonPrefix = 8;  // 2026-27-

std::string_view bare(std::string_view name) {
  return name.substr(0, name.find(';'));
}

// The event's one property of that name (without parameters), or none.
const IcalProperty* property_of(const IcalEvent& e, std::string_view name) {
  const auto found = std::find_if(e.properties.begin(), e.properties.end(),
                                  [name](const IcalProperty& p) { return bare(p.first) == name; });
  return found != e.properties.end() ? &*found : nullptr;
}

// Each property one the program writes, each as often as it does, none with parameters but the
// times'.
bool our_properties(const IcalEvent& e) {
  constexpr std::string_view kOnce[] = {"UID",   "DTSTAMP", "DTSTART",
                                        "DTEND", "SUMMARY", "DESCRIPTION"};
  constexpr std::string_view kAtMostOnce[] = {"SEQUENCE", "LAST-MODIFIED", "STATUS", "LOCATION",
                                              "TRANSP"};
  std::map<std::string_view, int> seen;
  for (const IcalProperty& p : e.properties) {
    const std::string_view name = bare(p.first);
    if (name != p.first && name != "DTSTART" && name != "DTEND") return false;
    ++seen[name];
  }
  size_t known = 0;
  for (std::string_view name : kOnce) {
    if (seen[name] != 1) return false;
    ++known;
  }
  for (std::string_view name : kAtMostOnce) {
    if (seen[name] > 1) return false;
    known += static_cast<size_t>(seen[name]);
  }
  return known == e.properties.size();
}

bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool uid_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Where a UID of the program stands in its season: "g3-bari-cantu" of
// 2026-27-serie-c-g3-bari-cantu-3ef2fc8b@calendario, the league's part and the names' hash left
// out. A league's slug may itself hold "-g3-": each place the UID could mean is given.
std::vector<std::string_view> uid_places(std::string_view uid) {
  std::vector<std::string_view> places;
  const size_t end = uid.size() - kUidEnd.size() - kHashDigits - 1;
  for (size_t at = kSeasonPrefix; at < end; ++at) {
    if (uid[at] != 'g' || uid[at - 1] != '-') continue;
    size_t digit = at + 1;
    while (digit < end && uid[digit] >= '0' && uid[digit] <= '9') ++digit;
    if (digit > at + 1 && digit < end && uid[digit] == '-')
      places.push_back(uid.substr(at, end - at));
  }
  return places;
}

// A UID as the program writes them, of the season its UIDs begin with (2026-27-).
bool our_uid(std::string_view uid, std::string_view season) {
  if (uid.size() > kMostUid || uid.size() < kSeasonPrefix + kHashDigits + 1 + kUidEnd.size() ||
      uid.substr(0, kSeasonPrefix) != season.substr(0, kSeasonPrefix) ||
      uid.substr(uid.size() - kUidEnd.size()) != kUidEnd)
    return false;
  const std::string_view body = uid.substr(0, uid.size() - kUidEnd.size());
  const std::string_view hash = body.substr(body.size() - kHashDigits);
  return body[body.size() - kHashDigits - 1] == '-' &&
         std::all_of(body.begin(), body.end(), uid_char) &&
         std::all_of(hash.begin(), hash.end(), hex_digit) && !uid_places(uid).empty();
}

// The digits of s from at, n of them, as a number; false when they are not all digits.
bool digits_at(std::string_view s, size_t at, size_t n, int& value) {
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// 20261003 or 20261003T150000 (with_time), a day of the calendar and a time of the clock.
bool basic_value(std::string_view v, bool with_time, DateTime& t) {
  if (v.size() != (with_time ? 15u : 8u)) return false;
  if (!digits_at(v, 0, 4, t.date.year) || !digits_at(v, 4, 2, t.date.month) ||
      !digits_at(v, 6, 2, t.date.day) || !is_date(t.date.year, t.date.month, t.date.day))
    return false;
  if (!with_time) return true;
  return v[8] == 'T' && digits_at(v, 9, 2, t.hour) && digits_at(v, 11, 2, t.minute) &&
         digits_at(v, 13, 2, t.second) && t.hour < 24 && t.minute < 60 && t.second < 60;
}

int64_t epoch_of(const DateTime& t) {
  return days_from_civil(t.date) * 86400 + int64_t{t.hour} * 3600 + int64_t{t.minute} * 60 +
         t.second;
}

// A time in UTC as the program stamps it: 20261218T000000Z.
bool utc_value(std::string_view v, int64_t& instant) {
  DateTime t;
  if (v.size() != 16 || v.back() != 'Z' || !basic_value(v.substr(0, 15), true, t)) return false;
  instant = epoch_of(t);
  return true;
}

// A DTSTART or DTEND in one of the program's three forms (a day, Italy's time, UTC), and its
// instant, a day's at its midnight in UTC.
bool our_moment(const IcalProperty& p, std::string_view name, bool& day, int64_t& instant) {
  const std::string zoned = std::string(name) + ";TZID=" + std::string(kZone);
  DateTime t;
  day = p.first == std::string(name) + ";VALUE=DATE";
  if (day) {
    if (!basic_value(p.second, false, t)) return false;
    instant = epoch_of(t);
    return true;
  }
  if (p.first == zoned) {
    if (!basic_value(p.second, true, t)) return false;
    WallTime kind = WallTime::once;
    instant = rome_instant(t, kind);
    return true;
  }
  return p.first == name && utc_value(p.second, instant);
}

// A TEXT value as the program writes one: its characters Windows-1252 has, escaped as it
// escapes them, within what a list's line and a league's name make.
bool our_text(const IcalProperty* p) {
  if (p == nullptr) return true;
  const std::string_view v = p->second;
  return v.size() <= kMostCarriedText && written_text(cp1252_of_utf8(unescaped_text(v))) == v;
}

// The times of an event as the program writes them: both days or both times, the end after the
// start; a whole day free in a busy view, a game not.
bool our_times(const IcalEvent& e) {
  bool start_day = false, end_day = false;
  int64_t start = 0, end = 0;
  if (!our_moment(*property_of(e, "DTSTART"), "DTSTART", start_day, start) ||
      !our_moment(*property_of(e, "DTEND"), "DTEND", end_day, end))
    return false;
  const IcalProperty* transp = property_of(e, "TRANSP");
  return start_day == end_day && end > start && (start_day || transp == nullptr) &&
         (transp == nullptr || transp->second == "TRANSPARENT");
}

// A revision as the program writes one: its stamps in UTC, its sequence a number as written,
// its status one of the two it writes.
bool our_revision(const IcalEvent& e) {
  int64_t instant = 0;
  const IcalProperty* sequence = property_of(e, "SEQUENCE");
  const IcalProperty* status = property_of(e, "STATUS");
  const IcalProperty* modified = property_of(e, "LAST-MODIFIED");
  return utc_value(e.stamp, instant) &&
         (modified == nullptr || utc_value(e.last_modified, instant)) &&
         (sequence == nullptr || sequence->second == std::to_string(e.sequence)) &&
         (status == nullptr || status->second == "CONFIRMED" || status->second == "CANCELLED");
}

// Whether an event of the earlier file is one the program could have written in this season.
bool carried_form(const IcalEvent& e, std::string_view season) {
  return our_properties(e) && our_uid(e.uid, season) && our_times(e) && our_revision(e) &&
         !property_of(e, "SUMMARY")->second.empty() && our_text(property_of(e, "SUMMARY")) &&
         our_text(property_of(e, "DESCRIPTION")) && our_text(property_of(e, "LOCATION"));
}

// An event revised against the earlier file: its lines of a new event replaced, and its UID the
// earlier one's when that named it otherwise (a league renamed, or named where it was not).
void Writer::event(size_t at, const Place& p) {
  const Entry& entry = *p.entry;
  const char* const text = text_of(at, p);
  const size_t after = entry.split + cache_.fresh.size();  // DTSTART on
  if (!by_place_.empty()) list_uids();  // made before the event, which it would overwrite
  Entry scratch;
  const Event e = made(at, scratch);
  const size_t found = earlier_of(e);
  std::optional<IcalEvent> old;
  if (found != IcalEvents::npos) {
    old = previous_->events.event(found);
    used_[found] = true;
  }
  if (old && old->uid != e.uid) {
    append_line(out, "BEGIN", "VEVENT");
    append_line(out, "UID", old->uid);
  } else {
    out.append(text, entry.split);
  }
  revised(e, old ? &*old : nullptr);
  out.append(text + after, entry.size - after);
}

// DTSTAMP to STATUS of an event as the earlier file had it; DTSTAMP is its last revision, so a
// publication that changes nothing writes the same bytes at any time.
void Writer::revised(const Event& e, const IcalEvent* old) {
  const Revision r = revision(e, old);
  append_line(out, "DTSTAMP", r.last_modified);
  append_line(out, "SEQUENCE", std::to_string(r.sequence));
  append_line(out, "LAST-MODIFIED", r.last_modified);
  append_line(out, "STATUS", "CONFIRMED");
}

// A sequence raised by a revision, held within what the reader takes back (kMostSequence).
int raised(int sequence) {
  return sequence < kMostSequence ? sequence + 1 : sequence;
}

// When an event of the earlier file last changed: a file of a version that wrote no
// LAST-MODIFIED tells it by its DTSTAMP.
std::string_view last_change(const IcalEvent& old) {
  return old.last_modified.empty() ? old.stamp : old.last_modified;
}

// The earlier file's sequence and time of change, kept for an event that is as it was, raised for
// one that changed (a cancelled one come back among them); a new event starts at 0.
Revision Writer::revision(const Event& e, const IcalEvent* old) {
  if (old == nullptr) return {0, std::string(stamp_.view())};
  const std::string zone(e.all_day ? "" : kZone);
  const std::string start_zone(e.start_in_utc ? "" : zone), end_zone(e.end_in_utc ? "" : zone);
  // Compared as the file holds them: escaping drops control characters.
  const bool same = old->status != "CANCELLED" &&
                    old->start == IcalMoment{std::string(e.start.view()), start_zone, e.all_day} &&
                    old->end == IcalMoment{std::string(e.end.view()), end_zone, e.all_day} &&
                    escaped_text(cp1252_of_utf8(old->summary)) == escaped_text(e.summary) &&
                    escaped_text(cp1252_of_utf8(old->description)) == escaped_text(e.description) &&
                    escaped_text(cp1252_of_utf8(old->location)) == escaped_text(e.location);
  if (same) return {old->sequence, std::string(last_change(*old))};
  ++report_.changed;
  return {raised(old->sequence), std::string(stamp_.view())};
}

// A DTSTART or DTEND of the earlier file as it was written.
void append_moment(std::string& out, std::string_view name, const IcalMoment& m) {
  if (m.value.empty()) return;
  std::string written(name);
  if (m.date) written += ";VALUE=DATE";
  if (!m.date && !m.zone.empty()) written += ";TZID=" + m.zone;
  append_line(out, written, m.value);
}

// An event of the earlier file the list no longer holds: cancelled, so that a calendar importing
// the file drops it, its sequence raised the first time only.
void Writer::cancel(const IcalEvent& old) {
  const bool already = old.status == "CANCELLED";
  if (!already) ++report_.changed;
  const std::string_view last = already ? last_change(old) : stamp_.view();
  append_line(out, "BEGIN", "VEVENT");
  append_line(out, "UID", old.uid);
  append_line(out, "DTSTAMP", last);
  append_line(out, "SEQUENCE", std::to_string(already ? old.sequence : raised(old.sequence)));
  append_line(out, "LAST-MODIFIED", last);
  append_line(out, "STATUS", "CANCELLED");
  append_moment(out, "DTSTART", old.start);
  append_moment(out, "DTEND", old.end);
  append_line(out, "SUMMARY", escaped_text(cp1252_of_utf8(old.summary)));
  append_line(out, "DESCRIPTION", escaped_text(cp1252_of_utf8(old.description)));
  if (!old.location.empty())
    append_line(out, "LOCATION", escaped_text(cp1252_of_utf8(old.location)));
  // A rest stays free in a busy view.
  if (property_of(old, "TRANSP") != nullptr) append_line(out, "TRANSP", "TRANSPARENT");
  append_line(out, "END", "VEVENT");
}

// The earlier file's events the program could have written, in its order, as many as a calendar
// of the list holds at most, so that a forged file cannot grow the calendar.
void Writer::carry(const IcalFile& earlier) {
  const size_t most = most_events(season_.packed().size());
  const IcalEvents& events = earlier.events;
  used_.assign(events.size(), false);
  is_carried_.assign(events.size(), false);
  for (size_t at = 0, carried = 0; at < events.size() && carried < most; ++at) {
    if (!carried_form(events.event(at), stem_)) continue;
    is_carried_[at] = true;
    ++carried;
    const std::string_view uid = events.uid(at);
    const std::vector<std::string_view> spots = uid_places(uid);
    std::transform(
        spots.begin(), spots.end(), std::back_inserter(by_place_), [at, uid](std::string_view s) {
          return Spot{static_cast<uint32_t>(at), static_cast<uint16_t>(s.data() - uid.data()),
                      static_cast<uint16_t>(s.size())};
        });
  }
  // By place, and in the file's order within one.
  std::sort(by_place_.begin(), by_place_.end(), [this](const Spot& a, const Spot& b) {
    return spot(a) != spot(b) ? spot(a) < spot(b) : a.position < b.position;
  });
}

// The earlier file's version of an event: by its UID, or else by its round and pair, an earlier
// event no other of the list's events names, the one of the same title first; npos for none.
size_t Writer::earlier_of(const Event& e) const {
  if (previous_ == nullptr) return IcalEvents::npos;
  const IcalEvents& events = previous_->events;
  const size_t same = events.find(e.uid);
  if (same != IcalEvents::npos && is_carried_[same]) return same;
  const size_t from = stem_.size() - 1;  // the stem ends with the round's "g"
  const std::string_view wanted =
      e.uid.substr(from, e.uid.size() - from - kHashDigits - 1 - kUidEnd.size());
  size_t chosen = IcalEvents::npos;
  const auto first =
      std::lower_bound(by_place_.begin(), by_place_.end(), wanted,
                       [this](const Spot& s, std::string_view p) { return spot(s) < p; });
  for (auto it = first; it != by_place_.end() && spot(*it) == wanted; ++it) {
    const size_t old = it->position;
    if (used_[old] || listed(events.uid(old))) continue;
    if (chosen == IcalEvents::npos || cp1252_of_utf8(events.event(old).summary) == e.summary)
      chosen = old;
  }
  return chosen;
}

// Every event's UID the whole list gives, made once a run, the first time an earlier file holds
// an event its calendar no longer has: kept as their hashes, sorted, eight bytes a line.
void Writer::list_uids() const {
  if (cache_.list_uids_made) return;
  Entry scratch;
  std::vector<uint64_t>& uids = cache_.list_uids;
  uids.reserve(season_.packed().size());
  for (size_t at = 0; at < season_.packed().size(); ++at) {
    const Event e = made(at, scratch);
    if (!e.uid.empty()) uids.push_back(fnv1a64(e.uid));
  }
  std::sort(uids.begin(), uids.end());
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  cache_.list_uids_made = true;
}

// Whether an event of the list has that UID (or one of the same 64-bit hash).
bool Writer::listed(std::string_view uid) const {
  list_uids();
  return std::binary_search(cache_.list_uids.begin(), cache_.list_uids.end(), fnv1a64(uid));
}

// An earlier event the list still holds is another team's game, as in a file written for another
// -s: still on, so left out rather than cancelled.
void Writer::cancelled() {
  if (previous_ == nullptr) return;
  size_t left = season_.packed().size();  // cancelled ones at most: see most_events
  for (size_t old = 0; old < is_carried_.size() && left != 0; ++old) {
    if (!is_carried_[old] || used_[old] || listed(previous_->events.uid(old))) continue;
    cancel(previous_->events.event(old));
    handed_on();
    --left;
  }
}

// The team's name, or with a league "Cant\xF9 \xB7 Serie C 2026/27", also as RFC 7986's NAME.
void append_calendar_name(std::string& out, std::string_view team, std::string_view league,
                          int first_year) {
  if (league.empty()) return append_line(out, "X-WR-CALNAME", escaped_text(team));
  const std::string name =
      std::string(team) + " \xB7 " + std::string(league) + ' ' + season_name(first_year);
  append_line(out, "X-WR-CALNAME", escaped_text(name));
  append_line(out, "NAME", escaped_text(name));
}

// What every calendar sharing the cache writes alike, made by the first: the lines before its
// name, the time zone, the UIDs' stem, and the lines of an event new to its calendar at now.
void settle_cache(IcalCache& c, const Season& season, const Publication& p, int64_t now) {
  if (c.head.empty()) {
    append_line(c.head, "BEGIN", "VCALENDAR");
    append_line(c.head, "VERSION", "2.0");
    append_line(c.head, "PRODID", product_id());
    append_line(c.head, "CALSCALE", "GREGORIAN");
    for (const auto& property : kTimeZone) append_line(c.zone, property[0], property[1]);
    c.stem = uid_stem(season, c.uid_league ? std::string_view(*c.uid_league) : p.league);
  }
  if (c.fresh.empty() || c.fresh_at != now) {
    const Stamp stamp = basic_time(utc_of_epoch(now), true);
    c.fresh.clear();
    append_line(c.fresh, "DTSTAMP", stamp.view());
    append_line(c.fresh, "SEQUENCE", "0");
    append_line(c.fresh, "LAST-MODIFIED", stamp.view());
    append_line(c.fresh, "STATUS", "CONFIRMED");
    c.fresh_at = now;
    // The kept events hold the lines of the time before.
    std::fill(c.slots.begin(), c.slots.end(), 0);
    c.entries.clear();
    c.texts_size = 0;
    c.kept = 0;
  }
}

// The calendar's lines: those before its events, the events, its end.
void put_calendar(Writer& w, std::string_view team, const Season& season,
                  const std::vector<size_t>& selected, const Publication& publication,
                  const IcalCache& shared) {
  w.out += shared.head;
  append_calendar_name(w.out, team, publication.league, season.first_year());
  w.out += shared.zone;
  w.lines(selected);
  w.cancelled();
  w.out += kTail;
}

}  // namespace

std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                          const Publication& publication, IcalCache* cache) {
  report = {};
  IcalCache own{};
  IcalCache& shared = cache != nullptr ? *cache : own;
  settle_cache(shared, season, publication, now);
  Writer w(team, season, now, report, publication, shared);
  w.out.reserve(kTypicalHead + kTypicalEvent * selected.size());
  put_calendar(w, team, season, selected, publication, shared);
  return std::move(w.out);
}

size_t most_ical_bytes(size_t lines, const Grounds* grounds) {
  // An event's lines but its LOCATION, and a calendar's lines before its events: a UID, a title
  // and a description of names from a line shorter than kLineBuffer and a league's name, each
  // character three bytes at most, folded.
  constexpr size_t kMostEventBut = 4096, kMostHead = 4096;
  size_t ground = 0;
  if (grounds != nullptr)
    for (const Ground& g : grounds->teams()) ground = std::max(ground, g.place.size());
  const size_t location = std::max(line_bound(8, ground), line_bound(8, kMostCarriedText));
  return kMostHead + most_events(lines) * (kMostEventBut + location);
}

void write_ical(TextWriter& to, std::string_view team, const Season& season,
                const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                const Publication& publication, IcalCache& cache) {
  report = {};
  settle_cache(cache, season, publication, now);
  Writer w(team, season, now, report, publication, cache);
  w.to = &to;
  w.out.reserve(kTypicalHead);
  put_calendar(w, team, season, selected, publication, cache);
  to.raw(w.out);
}
