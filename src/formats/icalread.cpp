#include "formats/icalread.hpp"

#include <algorithm>

#include "codec/charset.hpp"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kSequenceDigits = 9;  // kMostSequence's

bool is_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t at = 0, n = bytes.size(); at < n;) {
    char32_t c = 0;
    const int len = utf8_sequence(p + at, n - at, c);
    if (len <= 0) return false;
    at += static_cast<size_t>(len);
  }
  return true;
}

// The logical lines: a line that begins with a space or a tab goes on the one before.
std::vector<std::string> unfolded(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
      lines.back().append(line.substr(1));
    } else {
      lines.emplace_back(line);
    }
    at = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string upper(std::string_view s) {
  std::string u(s);
  std::transform(u.begin(), u.end(), u.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return u;
}

// Splits a content line at the colon that ends its name and parameters (a quoted parameter value
// may hold one); false when there is none or the name is empty.
bool split_line(std::string_view line, IcalProperty& property) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (quoted || line[i] != ':') continue;
    const size_t name_end = std::min(line.find(';'), i);
    if (name_end == 0) return false;
    property.first =
        upper(line.substr(0, name_end)) + std::string(line.substr(name_end, i - name_end));
    property.second = std::string(line.substr(i + 1));
    return true;
  }
  return false;
}

// The property's name without its parameters.
std::string_view bare_name(const std::string& name) {
  return std::string_view(name).substr(0, name.find(';'));
}

// The value of one parameter (TZID, VALUE), quotes taken off; empty when it is not there.
std::string parameter(const std::string& name, std::string_view wanted) {
  for (size_t at = name.find(';'); at != std::string::npos; at = name.find(';', at + 1)) {
    const size_t eq = name.find('=', at);
    if (eq == std::string::npos) break;
    if (upper(std::string_view(name).substr(at + 1, eq - at - 1)) != wanted) continue;
    size_t end = name.find(';', eq);
    std::string value = name.substr(eq + 1, end == std::string::npos ? end : end - eq - 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

IcalMoment moment_of(const IcalProperty& p) {
  return {p.second, parameter(p.first, "TZID"), upper(parameter(p.first, "VALUE")) == "DATE"};
}

bool whole_number(std::string_view s, int& n) {
  if (s.empty() || s.size() > kSequenceDigits) return false;
  n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

// Puts a property of an event where the caller finds it; false for a SEQUENCE that is no number.
bool take_event_property(const IcalProperty& p, IcalEvent& e) {
  const std::string_view name = bare_name(p.first);
  e.properties.push_back(p);
  if (name == "UID") e.uid = p.second;
  if (name == "DTSTART") e.start = moment_of(p);
  if (name == "DTEND") e.end = moment_of(p);
  if (name == "SUMMARY") e.summary = unescaped_text(p.second);
  if (name == "DESCRIPTION") e.description = unescaped_text(p.second);
  if (name == "LOCATION") e.location = unescaped_text(p.second);
  if (name == "STATUS") e.status = upper(p.second);
  if (name == "DTSTAMP") e.stamp = p.second;
  if (name == "LAST-MODIFIED") e.last_modified = p.second;
  if (name == "SEQUENCE") return whole_number(p.second, e.sequence);
  return true;
}

void take_calendar_property(const IcalProperty& p, IcalFile& file) {
  const std::string_view name = bare_name(p.first);
  file.properties.push_back(p);
  if (name == "PRODID") file.product = p.second;
  if (name == "X-WR-CALNAME") file.name = unescaped_text(p.second);
}

// Reads the components' lines one at a time: the calendar's and its events' properties kept,
// those of any other component (a time zone, an alarm) only checked for their BEGIN and END.
class Reader {
 public:
  explicit Reader(IcalFile& file) : file_(file) {}
  IcalReadError line(const IcalProperty& p);
  bool done() const { return closed_; }

 private:
  IcalReadError begin(const std::string& component);
  IcalReadError end(const std::string& component);

  IcalFile& file_;
  std::vector<std::string> open_;
  IcalEvent event_;
  bool closed_ = false;
};

IcalReadError Reader::line(const IcalProperty& p) {
  if (closed_) return IcalReadError::no_calendar;
  const std::string_view name = bare_name(p.first);
  if (name == "BEGIN") return begin(upper(p.second));
  if (open_.empty()) return IcalReadError::no_calendar;
  if (name == "END") return end(upper(p.second));
  if (open_.size() == 1) take_calendar_property(p, file_);
  if (open_.size() == 2 && open_[1] == "VEVENT" && !take_event_property(p, event_))
    return IcalReadError::bad_sequence;
  return IcalReadError::none;
}

IcalReadError Reader::begin(const std::string& component) {
  if (open_.empty() && component != "VCALENDAR") return IcalReadError::no_calendar;
  if (!open_.empty() && component == "VCALENDAR") return IcalReadError::unbalanced;
  if (open_.size() == 1 && component == "VEVENT") {
    event_ = IcalEvent{};
    event_.position = file_.events.size();
  }
  open_.push_back(component);
  return IcalReadError::none;
}

IcalReadError Reader::end(const std::string& component) {
  if (open_.back() != component) return IcalReadError::unbalanced;
  open_.pop_back();
  closed_ = open_.empty();
  if (open_.size() != 1 || component != "VEVENT") return IcalReadError::none;
  if (event_.uid.empty()) return IcalReadError::no_uid;
  std::string uid = event_.uid;
  if (!file_.events.emplace(std::move(uid), std::move(event_)).second)
    return IcalReadError::same_uid;
  return IcalReadError::none;
}

}  // namespace

std::vector<const IcalEvent*> IcalFile::in_order() const {
  std::vector<const IcalEvent*> order(events.size());
  for (const auto& [uid, e] : events) order[e.position] = &e;
  return order;
}

IcalReadResult read_ical(std::string_view bytes, IcalFile& file) {
  file = IcalFile{};
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bytes.remove_prefix(kByteOrderMark.size());
  const std::vector<std::string> lines = unfolded(bytes);
  Reader reader(file);
  IcalProperty p;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Checked once unfolded: a fold may fall inside a character.
    if (!is_utf8(lines[i])) return {IcalReadError::not_utf8, i + 1};
    if (!split_line(lines[i], p)) return {IcalReadError::bad_line, i + 1};
    if (IcalReadError e = reader.line(p); e != IcalReadError::none) return {e, i + 1};
  }
  if (!reader.done()) {
    const IcalReadError e = lines.empty() ? IcalReadError::no_calendar : IcalReadError::unbalanced;
    return {e, lines.size()};
  }
  return {};
}

std::string unescaped_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    out += next == 'n' || next == 'N' ? '\n' : next;
  }
  return out;
}

bool written_by_calendario(const IcalFile& file) {
  const std::string_view p = file.product;
  return p.size() > kProductPrefix.size() + kProductSuffix.size() &&
         p.substr(0, kProductPrefix.size()) == kProductPrefix &&
         p.substr(p.size() - kProductSuffix.size()) == kProductSuffix;
}

namespace {

// "A - B" and "B - A": the same two sides the other way round.
bool sides_swapped(std::string_view a, std::string_view b) {
  constexpr std::string_view kBetween = " - ";
  const size_t at = a.find(kBetween);
  if (at == std::string_view::npos || a.size() != b.size()) return false;
  const std::string swapped = std::string(a.substr(at + kBetween.size())) + std::string(kBetween) +
                              std::string(a.substr(0, at));
  return swapped == b && a != b;
}

}  // namespace

IcalChanges changes_between(const IcalEvent& before, const IcalEvent& after) {
  IcalChanges c;
  c.start = !(before.start == after.start);
  c.end = !(before.end == after.end);
  c.summary = before.summary != after.summary;
  c.swapped = sides_swapped(before.summary, after.summary);
  c.description = before.description != after.description;
  c.location = before.location != after.location;
  c.status = before.status != after.status;
  return c;
}
