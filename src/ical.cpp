#include "ical.hpp"

#include <set>
#include <tuple>

#include "contentline.hpp"
#include "rometime.hpp"
#include "slug.hpp"

namespace {

constexpr std::string_view kProductId = "-//calendario//calendario " CALENDARIO_VERSION "//IT";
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

// The season and round every UID of the calendar begins with: 2026-27-g3.
std::string uid_stem(const Season& season, int round) {
  char years[7];
  put_digits(years, season.first_year(), 4);
  years[4] = '-';
  put_digits(years + 5, (season.first_year() + 1) % 100, 2);
  return std::string(years, sizeof years) + "-g" + std::to_string(round);
}

// FNV-1a over the exact names, so that names one slug stands for ("Roma", "ROMA") part their
// UIDs. A line end cannot be in a name: it keeps "A" and "B C" apart from "A B" and "C".
std::string names_hash(std::string_view first, std::string_view second = {}) {
  constexpr uint32_t kBasis = 2166136261u, kPrime = 16777619u;
  uint32_t h = kBasis;
  const auto mix = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * kPrime; };
  for (char c : first) mix(c);
  mix('\n');
  for (char c : second) mix(c);
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex(8, '0');
  for (int i = 7; i >= 0; --i, h >>= 4) hex[i] = kHex[h & 0xF];
  return hex;
}

// One event: its properties in the order they are written, its times already in their form.
struct Event {
  std::string uid, start, end, summary, description;
  bool all_day = false;
  bool end_in_utc = false;  // an end in the hour the clock repeats, its second time
};

// What makes two lines one event: the round, the exact names, and whether it is a rest.
using EventKey = std::tuple<int, bool, std::string_view, std::string_view>;

// Writes the calendar's events, one per UID, and counts what it leaves out.
class Writer {
 public:
  Writer(const Season& season, int64_t now, CalendarReport& report)
      : season_(season), stamp_(basic_time(utc_of_epoch(now)) + 'Z'), report_(report) {}
  void line(size_t at);
  std::string out;

 private:
  void match(size_t at);
  void rest(size_t at);
  static WallTime game_end(const DateTime& start, Event& e);
  void left_out(size_t at);
  bool event(const EventKey& key, const Event& e);

  const Season& season_;
  const std::string stamp_;
  CalendarReport& report_;
  std::set<EventKey> written_;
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
  Event e;
  const WallTime kind = game_end(start, e);
  e.uid = uid_stem(season_, f.round) + '-' + slug(f.home) + '-' + slug(f.away) + '-' +
          names_hash(f.home, f.away) + "@calendario";
  e.start = basic_time(start);
  e.summary = std::string(f.home) + " - " + std::string(f.away);
  e.description = "Giornata " + std::to_string(f.round);
  if (event({f.round, false, f.home, f.away}, e) && kind != WallTime::once &&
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
  e.uid = uid_stem(season_, f.round) + "-riposo-" + slug(f.home) + '-' + names_hash(f.home) +
          "@calendario";
  e.start = basic_date(days->first);
  e.end = basic_date(civil_from_days(days_from_civil(days->first) + days->days));
  e.summary = "Riposo";
  e.description = "Giornata " + std::to_string(f.round) + ", riposa " + std::string(f.home);
  event({f.round, true, f.home, {}}, e);
}

void Writer::left_out(size_t at) {
  if (report_.left_out++ == 0) report_.first_left_out = at;
}

// The same game listed twice is one event: a UID names one event in a calendar.
bool Writer::event(const EventKey& key, const Event& e) {
  if (!written_.insert(key).second) return false;
  ++report_.events;
  append_line(out, "BEGIN", "VEVENT");
  append_line(out, "UID", e.uid);
  append_line(out, "DTSTAMP", stamp_);
  append_line(out, e.all_day ? "DTSTART;VALUE=DATE" : kStartInZone, e.start);
  append_line(out, e.all_day ? "DTEND;VALUE=DATE" : e.end_in_utc ? "DTEND" : kEndInZone, e.end);
  append_line(out, "SUMMARY", escaped_text(e.summary));
  append_line(out, "DESCRIPTION", escaped_text(e.description));
  if (e.all_day) append_line(out, "TRANSP", "TRANSPARENT");
  append_line(out, "END", "VEVENT");
  return true;
}

}  // namespace

std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now,
                          CalendarReport& report) {
  report = {};
  Writer w(season, now, report);
  w.out.reserve(kTypicalHead + kTypicalEvent * selected.size());
  append_line(w.out, "BEGIN", "VCALENDAR");
  append_line(w.out, "VERSION", "2.0");
  append_line(w.out, "PRODID", kProductId);
  append_line(w.out, "CALSCALE", "GREGORIAN");
  append_line(w.out, "X-WR-CALNAME", escaped_text(team));
  for (const auto& property : kTimeZone) append_line(w.out, property[0], property[1]);
  for (size_t at : selected) w.line(at);
  append_line(w.out, "END", "VCALENDAR");
  return std::move(w.out);
}
