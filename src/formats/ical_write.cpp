#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "formats/contentline.hpp"
#include "formats/ical.hpp"
#include "formats/ical_cache.hpp"
#include "formats/ical_event.hpp"
#include "formats/ical_revise.hpp"
#include "formats/icalread.hpp"
#include "sys/version.hpp"

namespace {

constexpr std::string_view kTail = "END:VCALENDAR\r\n";
constexpr std::string_view kEventEnd = "END:VEVENT\r\n";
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

using Entry = IcalEntry;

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

// Puts a calendar together: each line's event made once a run, the lines counted, the events
// written, revised against the earlier file when there is one.
class Writer {
 public:
  Writer(const IcalContext& run, const IcalCalendar& calendar, IcalCacheState& cache,
         CalendarReport& report, TextWriter& to);
  void write_events();
  void write_gone();
  std::string out;  // put together before it is handed on

 private:
  bool shared(size_t at) const;
  std::vector<Place> line_events();
  void make_room(size_t lines);
  const char* composed(const Event& e, Entry& entry);
  bool rounds_rise(const std::vector<Place>& places) const;
  void find_repeats(std::vector<Place>& places) const;
  bool count_line(size_t at, const Place& p);
  void count_left_out(size_t at);
  void write_new_events(const std::vector<Place>& places);
  const char* text_of(size_t at, const Place& p);
  std::string_view url_line(size_t at);
  void hand_on();

  const Season& season_;
  const IcalCalendar& calendar_;
  const std::vector<size_t>& selected_;
  const Stamp stamp_;
  CalendarReport& report_;
  IcalCacheState& cache_;
  TextWriter& to_;
  EventMaker maker_;
  std::optional<Reviser> reviser_;  // when the calendar has an earlier file
  std::vector<Entry> loose_;        // this calendar's events the cache had no room for, made again
                                    // when written: a calendar's bytes are never held whole
  const IcalPages* pages_;          // a site's: each event's URL
  std::string own_url_;             // a team's calendar's one URL line
  std::map<std::string, std::string, std::less<>> urls_;  // the league's, by home team
};

Writer::Writer(const IcalContext& run, const IcalCalendar& calendar, IcalCacheState& cache,
               CalendarReport& report, TextWriter& to)
    : season_(run.season),
      calendar_(calendar),
      selected_(calendar.lines),
      stamp_(basic_time(utc_of_epoch(run.now), true)),
      report_(report),
      cache_(cache),
      to_(to),
      maker_(run, calendar, cache),
      pages_(run.pages) {
  if (pages_ != nullptr && !calendar.every_team) {
    const std::string url = (*pages_)(calendar.team);
    if (!url.empty()) append_line(own_url_, "URL", url);
  }
  if (calendar.previous != nullptr)
    reviser_.emplace(season_, *calendar.previous, maker_, cache_, stamp_, report_);
}

// The event put together in the kept bytes' room, or in the scratch buffer when they have too
// little left.
const char* Writer::composed(const Event& e, Entry& entry) {
  IcalCacheState& c = cache_;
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
  IcalCacheState& c = cache_;
  if (c.slots.size() < lines) c.slots.resize(lines, 0);
  if (c.texts == nullptr) c.texts.reset(new char[c.budget]);  // its pages taken as written
  if (c.entries.capacity() == 0)
    c.entries.reserve(std::min(lines, c.budget / (sizeof(Entry) + kTypicalEvent)));
}

// Each selected line's event: the run's, made the first time a calendar needs it and kept while
// the cache has room, or this calendar's own.
std::vector<Place> Writer::line_events() {
  const std::vector<size_t>& selected = selected_;
  IcalCacheState& c = cache_;
  make_room(season_.packed().size());
  loose_.clear();
  for (size_t at : selected) {
    if (at >= c.slots.size()) c.slots.resize(at + 1, 0);
    if (shared(at) && c.slots[at] != 0) continue;
    Entry entry;
    const Event e = maker_.make(at, entry);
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
  return !calendar_.every_team || season_.packed()[at].kind != Fixture::rest;
}

// A pair is met twice only within a round: a calendar whose events' rounds rise, as a list's
// do, repeats none.
bool Writer::rounds_rise(const std::vector<Place>& places) const {
  const std::vector<size_t>& selected = selected_;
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
void Writer::find_repeats(std::vector<Place>& places) const {
  const std::vector<size_t>& selected = selected_;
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
void Writer::write_events() {
  std::vector<Place> all = line_events();
  if (!rounds_rise(all)) find_repeats(all);
  for (size_t i = 0; i < selected_.size(); ++i) all[i].written = count_line(selected_[i], all[i]);
  if (!reviser_) return write_new_events(all);
  for (size_t i = 0; i < selected_.size(); ++i) {
    if (!all[i].written) continue;
    reviser_->write_revised(out, selected_[i], *all[i].entry, text_of(selected_[i], all[i]),
                            calendar_.seen);
    out.insert(out.size() - kEventEnd.size(), url_line(selected_[i]));
    hand_on();
  }
}

// The URL line of a line's event: its team's page, in the league's calendar its home team's (a
// rest's, its resting team's), made once a team; empty for none. The events' bytes are shared by
// the calendars of a run, so it is not among them but written before their END line.
std::string_view Writer::url_line(size_t at) {
  if (pages_ == nullptr || !calendar_.every_team) return own_url_;
  const std::string_view home = season_.fixture(at).home;
  auto found = urls_.find(home);
  if (found == urls_.end()) {
    std::string line;
    const std::string url = (*pages_)(home);
    if (!url.empty()) append_line(line, "URL", url);
    found = urls_.emplace(std::string(home), std::move(line)).first;
  }
  return found->second;
}

// Bytes of a calendar put together before they are handed on to its file.
constexpr size_t kHandedOn = size_t{1} << 16;

// The calendar so far handed on to its file, when it is written to one, once it is long enough.
void Writer::hand_on() {
  if (out.size() < kHandedOn) return;
  to_.raw(out);
  out.clear();
}

// A written event's bytes: those kept, or the event made again where it is put together.
const char* Writer::text_of(size_t at, const Place& p) {
  if (p.text != nullptr) return p.text;
  Entry again;
  return composed(maker_.make(at, again), again);
}

// Counts what the line comes to; true when it writes its event.
bool Writer::count_line(size_t at, const Place& p) {
  const Entry& entry = *p.entry;
  if (entry.state == Entry::other) return false;
  if (entry.state == Entry::left_out) {
    count_left_out(at);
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

void Writer::count_left_out(size_t at) {
  if (report_.left_out++ == 0) report_.first_left_out = at;
}

// Events new to a calendar with no earlier file: their bytes as they are kept, handed on one
// after another; whoever sees the events is told each as it goes.
void Writer::write_new_events(const std::vector<Place>& places) {
  to_.raw(out);
  out.clear();
  const Revision fresh{0, std::string(stamp_.view())};
  for (size_t i = 0; i < places.size(); ++i) {
    if (!places[i].written) continue;
    const std::string_view event(text_of(selected_[i], places[i]), places[i].entry->size);
    to_.raw(event.substr(0, event.size() - kEventEnd.size()));
    to_.raw(url_line(selected_[i]));
    to_.raw(kEventEnd);
    if (calendar_.seen == nullptr) continue;
    Entry again;
    const Event e = maker_.make(selected_[i], again);
    (*calendar_.seen)(read_back(e, e.uid, fresh));
  }
}

// An earlier event the list no longer holds, cancelled: a calendar importing the file drops it.
void Writer::write_gone() {
  if (!reviser_) return;
  for (size_t old : reviser_->gone()) {
    reviser_->write_cancelled(out, old);
    hand_on();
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
void settle_cache(IcalCacheState& c, const IcalContext& run) {
  if (c.head.empty()) {
    const std::string product =
        std::string(kProductPrefix) + std::string(program_version()) + std::string(kProductSuffix);
    append_line(c.head, "BEGIN", "VCALENDAR");
    append_line(c.head, "VERSION", "2.0");
    append_line(c.head, "PRODID", product);
    append_line(c.head, "CALSCALE", "GREGORIAN");
    for (const auto& property : kTimeZone) append_line(c.zone, property[0], property[1]);
    c.stem = uid_stem(run.season, c.uid_league ? std::string_view(*c.uid_league) : run.league);
  }
  if (c.fresh.empty() || c.fresh_at != run.now) {
    const Stamp stamp = basic_time(utc_of_epoch(run.now), true);
    c.fresh.clear();
    append_line(c.fresh, "DTSTAMP", stamp.view());
    append_line(c.fresh, "SEQUENCE", "0");
    append_line(c.fresh, "LAST-MODIFIED", stamp.view());
    append_line(c.fresh, "STATUS", "CONFIRMED");
    c.fresh_at = run.now;
    // The kept events hold the lines of the time before.
    std::fill(c.slots.begin(), c.slots.end(), 0);
    c.entries.clear();
    c.texts_size = 0;
    c.kept = 0;
  }
}

}  // namespace

size_t most_ical_bytes(size_t lines, const Grounds* grounds, size_t url) {
  // An event's lines but its LOCATION, and a calendar's lines before its events: a UID, a title
  // and a description of names from a line shorter than kLineBuffer and a league's name, each
  // character three bytes at most, folded.
  constexpr size_t kMostEventBut = 4096, kMostHead = 4096;
  size_t ground = 0;
  if (grounds != nullptr)
    for (const Ground& g : grounds->teams()) ground = std::max(ground, g.place.size());
  const size_t location = std::max(line_bound(8, ground), line_bound(8, kMostCarriedText));
  return kMostHead + most_events(lines) * (kMostEventBut + location + line_bound(3, url));
}

IcalCache::IcalCache() : IcalCache(kSmallKept) {}
IcalCache::IcalCache(size_t budget) : state_(std::make_unique<IcalCacheState>(budget)) {}
IcalCache::~IcalCache() = default;
IcalCache::IcalCache(IcalCache&&) noexcept = default;
IcalCache& IcalCache::operator=(IcalCache&&) noexcept = default;

void IcalCache::make_uids_from_league(std::string_view league) {
  state_->uid_league = std::string(league);
}

void IcalCache::make_uids_from_name(std::string_view team, std::string_view uid_name) {
  state_->uid_names.emplace(team, uid_name);
}

size_t IcalCache::kept() const {
  return state_->kept;
}

CalendarReport write_ical(TextWriter& to, IcalContext& run, const IcalCalendar& calendar) {
  CalendarReport report;
  IcalCacheState& cache = *run.cache.state_;
  settle_cache(cache, run);
  Writer w(run, calendar, cache, report, to);
  w.out.reserve(kTypicalHead);
  w.out += cache.head;
  if (run.pages != nullptr) {
    append_line(w.out, "REFRESH-INTERVAL;VALUE=DURATION", kRefreshInterval);
    append_line(w.out, "X-PUBLISHED-TTL", kRefreshInterval);
  }
  append_calendar_name(w.out, calendar.team, run.league, run.season.first_year());
  w.out += cache.zone;
  w.write_events();
  w.write_gone();
  w.out += kTail;
  to.raw(w.out);
  return report;
}
