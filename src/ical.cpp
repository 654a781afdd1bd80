#include "ical.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "charset.hpp"
#include "contentline.hpp"
#include "slug.hpp"

namespace {

constexpr std::string_view kProductId = "-//calendario//calendario " CALENDARIO_VERSION "//IT";
constexpr std::string_view kZone = "Europe/Rome";
constexpr std::string_view kInZone = ";TZID=Europe/Rome";
constexpr int kGameHours = 2;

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

std::string padded(int value, int width) {
  std::string s = std::to_string(value);
  return std::string(s.size() < static_cast<size_t>(width) ? width - s.size() : 0, '0') + s;
}

std::string basic_date(Date d) {
  return padded(d.year, 4) + padded(d.month, 2) + padded(d.day, 2);
}

std::string basic_time(const DateTime& t) {
  return basic_date(t.date) + 'T' + padded(t.hour, 2) + padded(t.minute, 2) + padded(t.second, 2);
}

// The season, the league and the round every UID of the calendar begins with: 2026-27-g3, or
// 2026-27-serie-c-g3 for a league named.
std::string uid_stem(const Season& season, std::string_view league, int round) {
  std::string stem =
      padded(season.first_year(), 4) + '-' + padded((season.first_year() + 1) % 100, 2) + '-';
  if (!league.empty()) stem += slug(league) + '-';
  return stem + 'g' + std::to_string(round);
}

// FNV-1a over the exact names, so that names one slug stands for ("Roma", "ROMA") part their
// UIDs; the league's first when there is one. A line end cannot be in a name: it keeps "A" and
// "B C" apart from "A B" and "C".
std::string names_hash(std::string_view league, std::string_view first,
                       std::string_view second = {}) {
  constexpr uint32_t kBasis = 2166136261u, kPrime = 16777619u;
  uint32_t h = kBasis;
  const auto mix = [&h](char c) { h = (h ^ static_cast<unsigned char>(c)) * kPrime; };
  if (!league.empty()) {
    for (char c : league) mix(c);
    mix('\n');
  }
  for (char c : first) mix(c);
  mix('\n');
  for (char c : second) mix(c);
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex(8, '0');
  for (int i = 7; i >= 0; --i, h >>= 4) hex[i] = kHex[h & 0xF];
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
  void left_out(size_t at);
  void event(const EventKey& key, size_t at, const Event& e);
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
      return left_out(at);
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
  e.uid = uid_stem(season_, league_, f.round) + '-' + slug(first) + '-' + slug(second) + '-' +
          names_hash(league_, first, second) + "@calendario";
  e.start = basic_time(start);
  e.end = basic_time(add_hours(start, kGameHours));
  e.summary = std::string(f.home) + " - " + std::string(f.away);
  e.description = round_text(league_, f.round);
  event({f.round, false, first, second}, at, e);
}

// A rest round is a whole day: the day its first game is played.
void Writer::rest(size_t at) {
  const Fixture& f = season_.fixture(at);
  const std::optional<Date> day = season_.round_start(f.round);
  if (!day) return left_out(at);
  Event e;
  e.all_day = true;
  e.uid = uid_stem(season_, league_, f.round) + "-riposo-" + slug(f.home) + '-' +
          names_hash(league_, f.home) + "@calendario";
  e.start = basic_date(*day);
  e.end = basic_date(civil_from_days(days_from_civil(*day) + 1));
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
  // Compared as the file holds them: escaping drops control characters.
  const bool same = old.status != "CANCELLED" &&
                    old.start == IcalMoment{e.start, zone, e.all_day} &&
                    old.end == IcalMoment{e.end, zone, e.all_day} &&
                    escaped_text(cp1252_of_utf8(old.summary)) == escaped_text(e.summary) &&
                    escaped_text(cp1252_of_utf8(old.description)) == escaped_text(e.description);
  if (same) return {old.sequence, old.last_modified.empty() ? old.stamp : old.last_modified};
  ++report_.changed;
  return {old.sequence + 1, stamp_};
}

void Writer::event(const EventKey& key, size_t at, const Event& e) {
  if (listed_before(key, at, e)) return;
  ++report_.events;
  uids_.insert(e.uid);
  const Revision r = revision(e);
  const std::string_view form = e.all_day ? ";VALUE=DATE" : kInZone;
  append_line(out, "BEGIN", "VEVENT");
  append_line(out, "UID", e.uid);
  append_line(out, "DTSTAMP", stamp_);
  append_line(out, "SEQUENCE", std::to_string(r.sequence));
  append_line(out, "LAST-MODIFIED", r.last_modified);
  append_line(out, "STATUS", "CONFIRMED");
  append_line(out, "DTSTART" + std::string(form), e.start);
  append_line(out, "DTEND" + std::string(form), e.end);
  append_line(out, "SUMMARY", escaped_text(e.summary));
  append_line(out, "DESCRIPTION", escaped_text(e.description));
  append_line(out, "END", "VEVENT");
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
  const std::string name = std::string(team) + " \xB7 " + std::string(league) + ' ' +
                           std::to_string(first_year) + '/' + padded((first_year + 1) % 100, 2);
  append_line(out, "X-WR-CALNAME", escaped_text(name));
  append_line(out, "NAME", escaped_text(name));
}

}  // namespace

std::string ical_calendar(std::string_view team, const Season& season,
                          const std::vector<size_t>& selected, int64_t now, CalendarReport& report,
                          const Publication& publication) {
  report = {};
  Writer w(season, now, report, publication);
  append_line(w.out, "BEGIN", "VCALENDAR");
  append_line(w.out, "VERSION", "2.0");
  append_line(w.out, "PRODID", kProductId);
  append_line(w.out, "CALSCALE", "GREGORIAN");
  append_calendar_name(w.out, team, publication.league, season.first_year());
  for (const auto& property : kTimeZone) append_line(w.out, property[0], property[1]);
  for (size_t at : selected) w.line(at);
  w.cancelled();
  append_line(w.out, "END", "VCALENDAR");
  return std::move(w.out);
}
