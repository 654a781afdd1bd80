#include "formats/ical_event.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "codec/charset.hpp"
#include "formats/contentline.hpp"
#include "io/hash.hpp"
#include "league/slug.hpp"

namespace {

constexpr std::string_view kStartInZone = "DTSTART;TZID=Europe/Rome";
constexpr std::string_view kEndInZone = "DTEND;TZID=Europe/Rome";
constexpr int kGameHours = 2;
constexpr int64_t kGameSeconds = int64_t{kGameHours} * 3600;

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

}  // namespace

Stamp basic_time(const DateTime& t, bool utc) {
  Stamp s = basic_date(t.date);
  s.text[8] = 'T';
  put_two(s.text + 9, t.hour);
  put_two(s.text + 11, t.minute);
  put_two(s.text + 13, t.second);
  s.size = 15;
  if (utc) s.text[s.size++] = 'Z';
  return s;
}

namespace {

constexpr size_t kNumberRoom = 11;  // an int's digits and sign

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

// DTSTART's value as a number: its digits, which tell two starts of one kind apart as the value
// does.
uint64_t start_number(const DateTime& t) {
  const uint64_t day = static_cast<uint64_t>(t.date.year) * 10000 +
                       static_cast<uint64_t>(t.date.month) * 100 +
                       static_cast<uint64_t>(t.date.day);
  return day * 10000 + static_cast<uint64_t>(t.hour) * 100 + static_cast<uint64_t>(t.minute);
}

}  // namespace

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

bool same_event(const Fixture& a, const Fixture& b) {
  if (a.round != b.round || a.kind != b.kind) return false;
  if (a.kind == Fixture::rest) return a.home == b.home;
  return std::min(a.home, a.away) == std::min(b.home, b.away) &&
         std::max(a.home, a.away) == std::max(b.home, b.away);
}

EventMaker::EventMaker(const IcalContext& run, const IcalCalendar& calendar, IcalCacheState& cache)
    : season_(run.season),
      league_(run.league),
      uid_league_(cache.uid_league ? std::string_view(*cache.uid_league) : run.league),
      grounds_(run.grounds),
      every_team_(calendar.every_team),
      cache_(cache),
      stem_(cache.stem),
      team_(calendar.team) {}

std::string written_text(std::string_view cp1252) {
  return utf8_of_cp1252(escaped_text(cp1252));
}

// A team's word, made once a run: a team is in many events.
const IcalWord& EventMaker::looked_up(std::string_view team) const {
  IcalCacheState& c = cache_;
  const IcalWord*& slot = c.word_slots.find(team);
  if (slot != nullptr) return *slot;
  const auto renamed = c.uid_names.find(team);
  const std::string_view uid = renamed != c.uid_names.end() ? renamed->second : team;
  c.words.push_back({team, uid, slug(uid), written_text(team), as_is_in_text(team),
                     first_names_hash(uid_league_, uid)});
  c.word_slots.fill(slot, &c.words.back());
  return c.words.back();
}

// The calendar's own team is in nearly every event it makes: its word is looked up once.
const IcalWord& EventMaker::word_of(std::string_view team) const {
  if (team != team_) return looked_up(team);
  if (own_ == nullptr) own_ = &looked_up(team);
  return *own_;
}

// The scratch buffer with room for an event's texts.
char* EventMaker::room(size_t bytes) const {
  if (scratch_.size() < bytes) scratch_.resize(bytes);
  return &scratch_[0];
}

Event EventMaker::make(size_t at, IcalEntry& entry) const {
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

Event EventMaker::match(const Fixture& f, size_t at, IcalEntry& entry) const {
  const std::optional<Date> date = season_.date(at);
  Event e;
  if (!date) {
    entry.state = IcalEntry::left_out;
    return e;
  }
  entry.state = IcalEntry::event;
  entry.wrong_weekday = weekday(*date) != f.weekday;
  const DateTime start{*date, f.hour, f.minute, 0};
  entry.odd_hour = game_times(start, e) != WallTime::once;
  // Ordered by the names of the UIDs, which a renamed team keeps.
  const IcalWord& home = word_of(f.home);
  const IcalWord& away = word_of(f.away);
  const bool home_first = home.uid_name <= away.uid_name;
  const IcalWord& one = home_first ? home : away;
  const IcalWord& other = home_first ? away : home;
  const uint32_t names = names_hash(one.names, other.uid_name);
  entry.key = event_key(f.round, false, names);
  entry.start = start_number(start);
  const std::string& a = one.slug;
  const std::string& b = other.slug;
  const std::string_view result = f.result.text;
  char* const begin =
      room(stem_.size() + a.size() + b.size() + f.home.size() + f.away.size() + one.text.size() +
           other.text.size() + 2 * result.size() + league_.size() + kNumberRoom + kRoundRoom + 42);
  Pen c{begin};
  (c << stem_ << f.round << '-' << a << '-' << b << '-').hex(names) << "@calendario";
  e.uid = std::string_view(begin, static_cast<size_t>(c.at - begin));
  char* const summary = c.at;
  // The names, and the result as the line writes it: ASCII, each byte as a TEXT value writes it.
  c << f.home << " - " << f.away;
  if (!result.empty()) c << ' ' << result;
  e.summary = std::string_view(summary, static_cast<size_t>(c.at - summary));
  if (one.as_is && other.as_is) {
    e.summary_text = e.summary;
  } else {
    char* const text = c.at;
    c << (home_first ? one : other).text << " - " << (home_first ? other : one).text;
    if (!result.empty()) c << ' ' << result;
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
WallTime EventMaker::game_times(const DateTime& start, Event& e) {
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
Event EventMaker::rest(const Fixture& f, IcalEntry& entry) const {
  const std::optional<DayRun> days = season_.round_days(f.round);
  Event e;
  if (!days) {
    entry.state = IcalEntry::left_out;
    return e;
  }
  entry.state = IcalEntry::event;
  const IcalWord& word = word_of(f.home);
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
void EventMaker::rest_title(Pen& c, std::string_view team, std::string_view text, Event& e) const {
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

size_t event_bound(const Event& e, std::string_view fresh) {
  return line_bound(3, e.uid.size()) + line_bound(7, e.summary.size()) +
         line_bound(11, e.description.size()) + line_bound(8, e.location.size()) + fresh.size() +
         160;
}

size_t compose(const Event& e, IcalEntry& entry, std::string_view fresh, char* const at) {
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
