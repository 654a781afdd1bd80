#include "formats/ical_revise.hpp"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

#include "codec/charset.hpp"
#include "formats/contentline.hpp"
#include "io/hash.hpp"
#include "league/fixture.hpp"
#include "league/rometime.hpp"

namespace {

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
// times'. A site's URL is taken but never carried: the new file's is its own address's.
bool our_properties(const IcalEvent& e) {
  constexpr std::string_view kOnce[] = {"UID",   "DTSTAMP", "DTSTART",
                                        "DTEND", "SUMMARY", "DESCRIPTION"};
  constexpr std::string_view kAtMostOnce[] = {"SEQUENCE", "LAST-MODIFIED", "STATUS",
                                              "LOCATION", "TRANSP",        "URL"};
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

// A sequence raised by a revision, held within what the reader takes back (kMostSequence).
int raised(int sequence) {
  return sequence < kMostSequence ? sequence + 1 : sequence;
}

// When an event of the earlier file last changed: a file of a version that wrote no
// LAST-MODIFIED tells it by its DTSTAMP.
std::string_view last_change(const IcalEvent& old) {
  return old.last_modified.empty() ? old.stamp : old.last_modified;
}

// A DTSTART or DTEND of the earlier file as it was written.
void append_moment(std::string& out, std::string_view name, const IcalMoment& m) {
  if (m.value.empty()) return;
  std::string written(name);
  if (m.date) written += ";VALUE=DATE";
  if (!m.date && !m.zone.empty()) written += ";TZID=" + m.zone;
  append_line(out, written, m.value);
}

// A game's title without its result, if any: what stays of it while the result comes and changes.
std::string_view pair_title(std::string_view title) {
  const size_t dash = title.find(" - ");
  if (dash == std::string_view::npos) return title;
  std::string_view away = title.substr(dash + 3);
  GameResult result;
  if (!take_result(away, result) || result.kind == GameResult::none) return title;
  return title.substr(0, static_cast<size_t>(away.data() + away.size() - title.data()));
}

}  // namespace

IcalEvent read_back(const Event& e, std::string_view uid, const Revision& r) {
  IcalEvent back;
  back.uid = uid;
  const std::string zone(e.all_day ? "" : kZone);
  back.start = {std::string(e.start.view()), e.start_in_utc ? "" : zone, e.all_day};
  back.end = {std::string(e.end.view()), e.end_in_utc ? "" : zone, e.all_day};
  // As a reader unescapes what was written: control characters are not there.
  back.summary = unescaped_text(written_text(e.summary));
  back.description = unescaped_text(written_text(e.description));
  back.location = unescaped_text(written_text(e.location));
  back.sequence = r.sequence;
  back.status = "CONFIRMED";
  back.stamp = back.last_modified = r.last_modified;
  return back;
}

Reviser::Reviser(const Season& season, const IcalFile& earlier, const EventMaker& maker,
                 IcalCacheState& cache, const Stamp& stamp, CalendarReport& report)
    : season_(season),
      previous_(earlier),
      maker_(maker),
      cache_(cache),
      stamp_(stamp),
      report_(report) {
  carry(earlier);
}

void Reviser::write_revised(std::string& out, size_t at, const IcalEntry& entry, const char* text,
                            const IcalEventSeen* seen) {
  const size_t after = entry.split + cache_.fresh.size();  // DTSTART on
  if (!by_place_.empty()) list_uids();  // made before the event, which it would overwrite
  IcalEntry scratch;
  const Event e = maker_.make(at, scratch);
  const size_t found = earlier_of(e);
  std::optional<IcalEvent> old;
  if (found != IcalEvents::npos) {
    old = previous_.events.event(found);
    used_[found] = true;
  }
  const bool renamed = old && old->uid != e.uid;
  if (renamed) {
    append_line(out, "BEGIN", "VEVENT");
    append_line(out, "UID", old->uid);
  } else {
    out.append(text, entry.split);
  }
  // DTSTAMP is the last revision, so a publication that changes nothing writes the same bytes at
  // any time.
  const Revision r = revision(e, old ? &*old : nullptr);
  append_line(out, "DTSTAMP", r.last_modified);
  append_line(out, "SEQUENCE", std::to_string(r.sequence));
  append_line(out, "LAST-MODIFIED", r.last_modified);
  append_line(out, "STATUS", "CONFIRMED");
  out.append(text + after, entry.size - after);
  if (seen != nullptr) (*seen)(read_back(e, renamed ? std::string_view(old->uid) : e.uid, r));
}

// The earlier file's sequence and time of change, kept for an event that is as it was, raised for
// one that changed (a cancelled one come back among them); a new event starts at 0.
Revision Reviser::revision(const Event& e, const IcalEvent* old) {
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

// An event of the earlier file the list no longer holds: cancelled, so that a calendar importing
// the file drops it, its sequence raised the first time only.
void Reviser::write_cancelled(std::string& out, size_t position) {
  const IcalEvent old = previous_.events.event(position);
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
void Reviser::carry(const IcalFile& earlier) {
  const size_t most = most_events(season_.packed().size());
  const IcalEvents& events = earlier.events;
  used_.assign(events.size(), false);
  is_carried_.assign(events.size(), false);
  for (size_t at = 0, carried = 0; at < events.size() && carried < most; ++at) {
    if (!carried_form(events.event(at), cache_.stem)) continue;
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
// event no other of the list's events names, the one of the same pair in its title first (its
// result aside); npos for none.
size_t Reviser::earlier_of(const Event& e) const {
  const IcalEvents& events = previous_.events;
  const size_t same = events.find(e.uid);
  if (same != IcalEvents::npos && is_carried_[same]) return same;
  const size_t from = cache_.stem.size() - 1;  // the stem ends with the round's "g"
  const std::string_view wanted =
      e.uid.substr(from, e.uid.size() - from - kHashDigits - 1 - kUidEnd.size());
  size_t chosen = IcalEvents::npos;
  const auto first =
      std::lower_bound(by_place_.begin(), by_place_.end(), wanted,
                       [this](const Spot& s, std::string_view p) { return spot(s) < p; });
  for (auto it = first; it != by_place_.end() && spot(*it) == wanted; ++it) {
    const size_t old = it->position;
    if (used_[old] || listed(events.uid(old))) continue;
    if (chosen == IcalEvents::npos ||
        pair_title(cp1252_of_utf8(events.event(old).summary)) == pair_title(e.summary))
      chosen = old;
  }
  return chosen;
}

// Every event's UID the whole list gives, made once a run, the first time an earlier file holds
// an event its calendar no longer has: kept as their hashes, sorted, eight bytes a line.
void Reviser::list_uids() const {
  if (cache_.list_uids_made) return;
  IcalEntry scratch;
  std::vector<uint64_t>& uids = cache_.list_uids;
  uids.reserve(season_.packed().size());
  for (size_t at = 0; at < season_.packed().size(); ++at) {
    const Event e = maker_.make(at, scratch);
    if (!e.uid.empty()) uids.push_back(fnv1a64(e.uid));
  }
  std::sort(uids.begin(), uids.end());
  uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
  cache_.list_uids_made = true;
}

// Whether an event of the list has that UID (or one of the same 64-bit hash).
bool Reviser::listed(std::string_view uid) const {
  list_uids();
  return std::binary_search(cache_.list_uids.begin(), cache_.list_uids.end(), fnv1a64(uid));
}

// An earlier event the list still holds is another team's game, as in a file written for another
// -s: still on, so left out rather than cancelled.
std::vector<size_t> Reviser::gone() const {
  std::vector<size_t> positions;
  size_t left = season_.packed().size();  // cancelled ones at most: see most_events
  for (size_t old = 0; old < is_carried_.size() && left != 0; ++old) {
    if (!is_carried_[old] || used_[old] || listed(previous_.events.uid(old))) continue;
    positions.push_back(old);
    --left;
  }
  return positions;
}
