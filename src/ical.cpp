#include "ical.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "ascii.hpp"
#include "charset.hpp"
#include "contentline.hpp"
#include "hash.hpp"
#include "rometime.hpp"
#include "slug.hpp"
#include "version.hpp"

namespace {

std::string product_id() {
  return "-//calendario//calendario " + std::string(program_version()) + "//IT";
}

constexpr std::string_view kZone = "Europe/Rome";
constexpr std::string_view kStartInZone = "DTSTART;TZID=Europe/Rome";
constexpr std::string_view kEndInZone = "DTEND;TZID=Europe/Rome";
constexpr int kGameHours = 2;
constexpr int64_t kGameSeconds = int64_t{kGameHours} * 3600;
constexpr size_t kTypicalHead = 640, kTypicalEvent = 288;  // bytes: one allocation for most files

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

std::string basic_date(Date d) {
  char text[8];
  put_digits(text, d.year, 4);
  put_digits(text + 4, d.month, 2);
  put_digits(text + 6, d.day, 2);
  return std::string(text, sizeof text);
}

std::string basic_time(const DateTime& t) {
  char text[15];
  put_digits(text, t.date.year, 4);
  put_digits(text + 4, t.date.month, 2);
  put_digits(text + 6, t.date.day, 2);
  text[8] = 'T';
  put_digits(text + 9, t.hour, 2);
  put_digits(text + 11, t.minute, 2);
  put_digits(text + 13, t.second, 2);
  return std::string(text, sizeof text);
}

// The season, the league and the round every UID of the calendar begins with: 2026-27-g3, or
// 2026-27-serie-c-g3 for a league named.
std::string uid_stem(const Season& season, std::string_view league, int round) {
  char years[8];
  put_digits(years, season.first_year(), 4);
  years[4] = '-';
  put_digits(years + 5, (season.first_year() + 1) % 100, 2);
  years[7] = '-';
  std::string stem(years, sizeof years);
  if (!league.empty()) stem += slug(league) + '-';
  return stem + 'g' + std::to_string(round);
}

// FNV-1a over the exact names, so that names one slug stands for ("Roma", "ROMA") part their
// UIDs; the league's first when there is one. A line end cannot be in a name: it keeps "A" and
// "B C" apart from "A B" and "C".
std::string names_hash(std::string_view league, std::string_view first,
                       std::string_view second = {}) {
  Fnv1a hash;
  if (!league.empty()) {
    hash.add(league);
    hash.add('\n');
  }
  hash.add(first);
  hash.add('\n');
  hash.add(second);
  uint32_t h = hash.value();
  std::string hex(8, '0');
  for (int i = 7; i >= 0; --i, h >>= 4) hex[i] = kHexDigits[h & 0xF];
  return hex;
}

// "Giornata 5", or "Serie C, giornata 5" for a league named.
std::string round_text(std::string_view league, int round) {
  const std::string number = std::to_string(round);
  return league.empty() ? "Giornata " + number : std::string(league) + ", giornata " + number;
}

// One event: its properties in the order they are written, its times already in their form.
struct Event {
  std::string uid, start, end, summary, description;
  bool all_day = false;
  bool end_in_utc = false;  // an end in the hour the clock repeats, its second time
};

// What makes two lines one event: the round, whether it is a rest, and the exact names, a game's
// in byte order, so that a home and away swapped is the same game.
using EventKey = std::tuple<int, bool, std::string_view, std::string_view>;

// The first line of an event, its start, and whether another line of its pair has been seen at
// another date or time.
struct Listed {
  size_t at;
  std::string start;
  bool clashed = false;
};

// Where an event stands against the earlier file: its sequence and when it last changed.
struct Revision {
  int sequence = 0;
  std::string last_modified;
};

// Writes the calendar's events, one per UID, and counts what it leaves out.
class Writer {
 public:
  Writer(const Season& season, int64_t now, CalendarReport& report, const Publication& p)
      : season_(season),
        stamp_(basic_time(utc_of_epoch(now)) + 'Z'),
        report_(report),
        league_(p.league),
        previous_(p.previous) {}
  void line(size_t at);
  void cancelled();
  std::string out;

 private:
  void match(size_t at);
  void rest(size_t at);
  static WallTime game_end(const DateTime& start, Event& e);
  void left_out(size_t at);
  bool event(const EventKey& key, size_t at, const Event& e);
  bool listed_before(const EventKey& key, size_t at, const Event& e);
  Revision revision(const Event& e);
  void cancel(const IcalEvent& old);

  const Season& season_;
  const std::string stamp_;
  CalendarReport& report_;
  const std::string_view league_;
  const IcalFile* const previous_;
  std::map<EventKey, Listed> written_;
  std::set<std::string> uids_;
};

void Writer::line(size_t at) {
  switch (season_.fixture(at).kind) {
    case Fixture::match:
      return match(at);
    case Fixture::rest:
      return rest(at);
    case Fixture::other:
      return;  // told once for the whole run, not in every calendar
  }
}

void Writer::match(size_t at) {
  const Fixture& f = season_.fixture(at);
  const std::optional<Date> date = season_.date(at);
  if (!date) return left_out(at);
  if (!season_.weekday_fits(at) && report_.wrong_weekday++ == 0) report_.first_wrong_weekday = at;
  const DateTime start{*date, f.hour, f.minute, 0};
  const std::string_view first = std::min(f.home, f.away), second = std::max(f.home, f.away);
  Event e;
  const WallTime kind = game_end(start, e);
  e.uid = uid_stem(season_, league_, f.round) + '-' + slug(first) + '-' + slug(second) + '-' +
          names_hash(league_, first, second) + "@calendario";
  e.start = basic_time(start);
  e.summary = std::string(f.home) + " - " + std::string(f.away);
  e.description = round_text(league_, f.round);
  if (event({f.round, false, first, second}, at, e) && kind != WallTime::once &&
      report_.odd_hour++ == 0)
    report_.first_odd_hour = at;
}

// Two real hours after the instant the listed time is read as; an end the wall clock shows twice
// is told in UTC, the one form that names its instant.
WallTime Writer::game_end(const DateTime& start, Event& e) {
  // Away from March and October no change of the clock is within two hours of the start.
  if (start.date.month != 3 && start.date.month != 10) {
    e.end = basic_time(add_hours(start, kGameHours));
    return WallTime::once;
  }
  WallTime kind = WallTime::once;
  const int64_t end = rome_instant(start, kind) + kGameSeconds;
  bool second = false;
  const DateTime wall = rome_wall_time(end, second);
  e.end_in_utc = second;
  e.end = second ? basic_time(utc_of_epoch(end)) + 'Z' : basic_time(wall);
  return kind;
}

// A rest round is whole days: those most of its games are played on, free in a busy view.
void Writer::rest(size_t at) {
  const Fixture& f = season_.fixture(at);
  const std::optional<DayRun> days = season_.round_days(f.round);
  if (!days) return left_out(at);
  Event e;
  e.all_day = true;
  e.uid = uid_stem(season_, league_, f.round) + "-riposo-" + slug(f.home) + '-' +
          names_hash(league_, f.home) + "@calendario";
  e.start = basic_date(days->first);
  e.end = basic_date(civil_from_days(days_from_civil(days->first) + days->days));
  e.summary = "Riposo";
  e.description = round_text(league_, f.round) + ", riposa " + std::string(f.home);
  event({f.round, true, f.home, {}}, at, e);
}

void Writer::left_out(size_t at) {
  if (report_.left_out++ == 0) report_.first_left_out = at;
}

// A pair met twice in one round is one event, the first listed: a UID names one event in a
// calendar. Listed again at another date or time, the pair is counted.
bool Writer::listed_before(const EventKey& key, size_t at, const Event& e) {
  const auto [it, fresh] = written_.emplace(key, Listed{at, e.start});
  if (fresh) return false;
  Listed& first = it->second;
  if (first.start != e.start && !first.clashed) {
    first.clashed = true;
    if (report_.same_pair++ == 0) {
      report_.first_pair_line = first.at;
      report_.second_pair_line = at;
    }
  }
  return true;
}

// The earlier file's sequence and time of change, kept for an event that is as it was, raised for
// one that changed (a cancelled one come back among them); a new event starts at 0.
Revision Writer::revision(const Event& e) {
  if (previous_ == nullptr) return {0, stamp_};
  const auto found = previous_->events.find(e.uid);
  if (found == previous_->events.end()) return {0, stamp_};
  const IcalEvent& old = found->second;
  const std::string zone(e.all_day ? "" : kZone);
  const std::string end_zone(e.end_in_utc ? "" : zone);
  // Compared as the file holds them: escaping drops control characters.
  const bool same = old.status != "CANCELLED" &&
                    old.start == IcalMoment{e.start, zone, e.all_day} &&
                    old.end == IcalMoment{e.end, end_zone, e.all_day} &&
                    escaped_text(cp1252_of_utf8(old.summary)) == escaped_text(e.summary) &&
                    escaped_text(cp1252_of_utf8(old.description)) == escaped_text(e.description);
  if (same) return {old.sequence, old.last_modified.empty() ? old.stamp : old.last_modified};
  ++report_.changed;
  return {old.sequence + 1, stamp_};
}

// Writes the event unless its pair was listed before in its round; tells whether it did.
bool Writer::event(const EventKey& key, size_t at, const Event& e) {
  if (listed_before(key, at, e)) return false;
  ++report_.events;
  uids_.insert(e.uid);
  const Revision r = revision(e);
  append_line(out, "BEGIN", "VEVENT");
  append_line(out, "UID", e.uid);
  append_line(out, "DTSTAMP", stamp_);
  append_line(out, "SEQUENCE", std::to_string(r.sequence));
  append_line(out, "LAST-MODIFIED", r.last_modified);
  append_line(out, "STATUS", "CONFIRMED");
  append_line(out, e.all_day ? "DTSTART;VALUE=DATE" : kStartInZone, e.start);
  append_line(out, e.all_day ? "DTEND;VALUE=DATE" : e.end_in_utc ? "DTEND" : kEndInZone, e.end);
  append_line(out, "SUMMARY", escaped_text(e.summary));
  append_line(out, "DESCRIPTION", escaped_text(e.description));
  if (e.all_day) append_line(out, "TRANSP", "TRANSPARENT");
  append_line(out, "END", "VEVENT");
  return true;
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
  const std::string last = old.last_modified.empty() ? old.stamp : old.last_modified;
  append_line(out, "BEGIN", "VEVENT");
  append_line(out, "UID", old.uid);
  append_line(out, "DTSTAMP", stamp_);
  append_line(out, "SEQUENCE", std::to_string(already ? old.sequence : old.sequence + 1));
  append_line(out, "LAST-MODIFIED", already ? last : stamp_);
  append_line(out, "STATUS", "CANCELLED");
  append_moment(out, "DTSTART", old.start);
  append_moment(out, "DTEND", old.end);
  append_line(out, "SUMMARY", escaped_text(cp1252_of_utf8(old.summary)));
  append_line(out, "DESCRIPTION", escaped_text(cp1252_of_utf8(old.description)));
  // A rest stays free in a busy view.
  const auto transp = std::find_if(old.properties.begin(), old.properties.end(),
                                   [](const IcalProperty& p) { return p.first == "TRANSP"; });
  if (transp != old.properties.end()) append_line(out, "TRANSP", transp->second);
  append_line(out, "END", "VEVENT");
}

void Writer::cancelled() {
  if (previous_ == nullptr) return;
  for (const IcalEvent* old : previous_->in_order())
    if (uids_.count(old->uid) == 0) cancel(*old);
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

}  // namespace

std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                          const Publication& publication) {
  report = {};
  Writer w(season, now, report, publication);
  w.out.reserve(kTypicalHead + kTypicalEvent * selected.size());
  append_line(w.out, "BEGIN", "VCALENDAR");
  append_line(w.out, "VERSION", "2.0");
  append_line(w.out, "PRODID", product_id());
  append_line(w.out, "CALSCALE", "GREGORIAN");
  append_calendar_name(w.out, team, publication.league, season.first_year());
  for (const auto& property : kTimeZone) append_line(w.out, property[0], property[1]);
  for (size_t at : selected) w.line(at);
  w.cancelled();
  append_line(w.out, "END", "VCALENDAR");
  return std::move(w.out);
}
