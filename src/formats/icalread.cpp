#include "formats/icalread.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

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

// Undoes the folds in place, a line that begins with a space or a tab going on the one before:
// each logical line written over the bytes it came from, ended by LF, the empty ones at the end
// dropped. A logical line never holds a LF, and never grows past the bytes it was read from.
void unfold_in_place(std::string& text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  size_t to = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    size_t size = end - at;
    if (size != 0 && text[end - 1] == '\r') --size;
    if (size != 0 && (text[at] == ' ' || text[at] == '\t') && to != 0) {
      --to;  // the LF of the line before
      ++at;
      --size;
    }
    if (to != at) std::memmove(&text[to], &text[at], size);
    to += size;
    text[to++] = '\n';
    at = end + 1;
  }
  while (to != 0 && (to == 1 || text[to - 2] == '\n')) --to;
  text.resize(to);
}

// Touches ASCII letters alone, so the bytes of a UTF-8 character pass unchanged whatever the
// locale.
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
    if (std::min(line.find(';'), i) == 0) return false;
    property = {line.substr(0, i), line.substr(i + 1)};
    return true;
  }
  return false;
}

// The property's name without its parameters.
std::string_view bare_name(std::string_view name) {
  return name.substr(0, name.find(';'));
}

// The name of a property read in the file's bytes put in upper case there, its parameters as
// they are.
void upper_name(std::string& text, const IcalProperty& p) {
  char* at = &text[static_cast<size_t>(p.first.data() - text.data())];
  for (const char* end = at + bare_name(p.first).size(); at != end; ++at)
    if (*at >= 'a' && *at <= 'z') *at = static_cast<char>(*at - 32);
}

// The value of one parameter (TZID, VALUE), quotes taken off; empty when it is not there.
std::string parameter(std::string_view name, std::string_view wanted) {
  for (size_t at = name.find(';'); at != std::string::npos; at = name.find(';', at + 1)) {
    const size_t eq = name.find('=', at);
    if (eq == std::string::npos) break;
    if (upper(name.substr(at + 1, eq - at - 1)) != wanted) continue;
    size_t end = name.find(';', eq);
    std::string_view value = name.substr(eq + 1, end == std::string::npos ? end : end - eq - 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return {};
}

IcalMoment moment_of(const IcalProperty& p) {
  return {std::string(p.second), parameter(p.first, "TZID"),
          upper(parameter(p.first, "VALUE")) == "DATE"};
}

bool whole_number(std::string_view s, int& n) {
  // Nine digits reach 999999999 at most, which fits a 32-bit int, so the sum below cannot
  // overflow. A sign is refused as no digit.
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
  if (name == "UID") e.uid = p.second;  // the last one, as the span's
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

// The logical lines of a source, read a block at a time: each with where its bytes lie in the
// source, its folds undone and its line end taken off; a byte-order mark first is skipped.
class IcalLines {
 public:
  explicit IcalLines(const IcalSource& source) : source_(source) {
    if (have(kByteOrderMark.size() - 1) &&
        std::string_view(buf_).substr(0, kByteOrderMark.size()) == kByteOrderMark)
      at_ = kByteOrderMark.size();
  }
  bool failed() const { return failed_; }
  bool next(std::string& logical, size_t& begin, size_t& end) {
    size_t size = 0, whole = 0;
    if (!physical(size, whole)) return false;
    begin = base_ + at_;
    logical.assign(buf_, at_, size);
    at_ += whole;
    while (physical(size, whole) && size != 0 && (buf_[at_] == ' ' || buf_[at_] == '\t')) {
      logical.append(buf_, at_ + 1, size - 1);
      at_ += whole;
    }
    end = base_ + at_;
    return true;
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  const IcalSource& source_;
  std::string buf_;
  size_t base_ = 0, at_ = 0;  // where buf_ begins in the source, and where the next line does
  bool end_ = false, failed_ = false;

  void more() {
    buf_.erase(0, at_);
    base_ += at_;
    at_ = 0;
    std::string block;
    failed_ = !source_.read(base_ + buf_.size(), kBlock, block);
    end_ = failed_ || block.size() < kBlock;
    buf_ += block;
  }
  bool have(size_t i) {
    while (at_ + i >= buf_.size() && !end_) more();
    return at_ + i < buf_.size();
  }
  // The physical line at at_: its size without CR LF or LF, and with it.
  bool physical(size_t& size, size_t& whole) {
    size_t lf = 0;
    while ((lf = buf_.find('\n', at_)) == std::string::npos && !end_) more();
    if (at_ >= buf_.size()) return false;
    const size_t stop = lf == std::string::npos ? buf_.size() : lf;
    size = stop - at_;
    whole = (lf == std::string::npos ? stop : stop + 1) - at_;
    if (size != 0 && buf_[stop - 1] == '\r') --size;
    return true;
  }
};

}  // namespace

// Reads the components' lines one at a time: the calendar's properties kept, each event's checked
// and its place in the file kept, those of any other component (a time zone, an alarm) only
// checked for their BEGIN and END.
struct IcalEventsBuilder {
  IcalFile& file;
  std::vector<std::string> open;
  IcalEvent event;  // the one being read, made again for each
  IcalEvents::Span span;
  std::vector<size_t> end_lines;  // by position, the line of each event's END
  bool closed = false;

  IcalReadError line(std::string& logical, size_t begin, size_t end, size_t number);
  IcalReadError begin_component(const std::string& component, size_t at);
  IcalReadError end_component(const std::string& component, size_t at, size_t number);
  IcalReadError read(IcalLines& lines, size_t& count);
  size_t same_uid() const;
  void keep(std::shared_ptr<const IcalSource> source) const {
    file.events.source_ = std::move(source);
  }
};

IcalReadError IcalEventsBuilder::line(std::string& logical, size_t begin, size_t end,
                                      size_t number) {
  IcalProperty p;
  // Checked once unfolded: a fold may fall inside a character.
  if (!is_utf8(logical)) return IcalReadError::not_utf8;
  if (!split_line(logical, p)) return IcalReadError::bad_line;
  upper_name(logical, p);
  if (closed) return IcalReadError::no_calendar;
  const std::string_view name = bare_name(p.first);
  if (name == "BEGIN") return begin_component(upper(p.second), begin);
  if (open.empty()) return IcalReadError::no_calendar;
  if (name == "END") return end_component(upper(p.second), end, number);
  if (open.size() == 1) {
    file.lines->push_back(std::move(logical));
    split_line(file.lines->back(), p);
    take_calendar_property(p, file);
  }
  if (open.size() == 2 && open[1] == "VEVENT") {
    if (!take_event_property(p, event)) return IcalReadError::bad_sequence;
    if (name == "UID") {
      span.uid_at = file.events.uids_->size();
      span.uid_size = p.second.size();
      file.events.uids_->append(p.second);
    }
  }
  return IcalReadError::none;
}

IcalReadError IcalEventsBuilder::begin_component(const std::string& component, size_t at) {
  if (open.empty() && component != "VCALENDAR") return IcalReadError::no_calendar;
  if (!open.empty() && component == "VCALENDAR") return IcalReadError::unbalanced;
  if (open.size() == 1 && component == "VEVENT") {
    event = IcalEvent{};
    span = IcalEvents::Span{};
    span.begin = at;
  }
  open.push_back(component);
  return IcalReadError::none;
}

IcalReadError IcalEventsBuilder::end_component(const std::string& component, size_t at,
                                               size_t number) {
  if (open.back() != component) return IcalReadError::unbalanced;
  open.pop_back();
  closed = open.empty();
  if (open.size() != 1 || component != "VEVENT") return IcalReadError::none;
  if (event.uid.empty()) return IcalReadError::no_uid;
  event.properties.clear();  // they viewed lines gone
  span.end = at;
  end_lines.push_back(number);
  file.events.spans_.push_back(span);
  return IcalReadError::none;
}

// Every logical line of the source read, an empty one only checked when a line follows it (the
// empty ones at the end are dropped); count tells how many were read.
IcalReadError IcalEventsBuilder::read(IcalLines& lines, size_t& count) {
  std::string logical;
  size_t begin = 0, end = 0, empty = 0;
  while (lines.next(logical, begin, end)) {
    if (logical.empty()) {
      ++empty;
      continue;
    }
    if (empty != 0) {
      count += 1;
      return IcalReadError::bad_line;
    }
    ++count;
    if (IcalReadError e = line(logical, begin, end, count); e != IcalReadError::none) return e;
  }
  return IcalReadError::none;
}

// The events sorted by UID; the line of the first event whose UID an earlier one has, or 0.
size_t IcalEventsBuilder::same_uid() const {
  IcalEvents& events = file.events;
  std::vector<uint32_t>& order = events.by_uid_;
  order.resize(events.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order.begin(), order.end(), [&events](uint32_t a, uint32_t b) {
    return events.uid(a) != events.uid(b) ? events.uid(a) < events.uid(b) : a < b;
  });
  size_t first = 0;
  for (size_t i = 1; i < order.size(); ++i) {
    const size_t later = end_lines[order[i]];
    if (events.uid(order[i]) == events.uid(order[i - 1]) && (first == 0 || later < first))
      first = later;
  }
  return first;
}

IcalEvent IcalEvents::event(size_t position) const {
  IcalEvent e;
  e.position = position;
  const Span& span = spans_[position];
  auto text = std::make_shared<std::string>();
  // A file that can no longer be read gives an event of no property, in no form the program
  // writes: it is carried nowhere, its game counted as new, and the run goes on.
  if (!source_->read(span.begin, span.end - span.begin, *text) ||
      text->size() != span.end - span.begin)
    return e;
  unfold_in_place(*text);
  int depth = 0;
  IcalProperty p;
  for (size_t line = 0; line < text->size(); line = text->find('\n', line) + 1) {
    // Read again, the lines split as they did: a file changed since gives only what still does.
    if (!split_line(std::string_view(*text).substr(line, text->find('\n', line) - line), p))
      continue;
    upper_name(*text, p);
    const std::string_view name = bare_name(p.first);
    if (name == "BEGIN") ++depth;
    if (name == "END") --depth;
    if (depth == 1 && name != "BEGIN" && name != "END") take_event_property(p, e);
  }
  e.lines = std::move(text);
  return e;
}

size_t IcalEvents::find(std::string_view uid) const {
  const auto found =
      std::lower_bound(by_uid_.begin(), by_uid_.end(), uid,
                       [this](uint32_t at, std::string_view u) { return this->uid(at) < u; });
  return found != by_uid_.end() && this->uid(*found) == uid ? *found : npos;
}

const IcalEvent& IcalEvents::kept(size_t position) const {
  auto found = made_.find(position);
  if (found == made_.end()) found = made_.emplace(position, event(position)).first;
  return found->second;
}

const IcalEvent& IcalEvents::at(std::string_view uid) const {
  const size_t position = find(uid);
  if (position == npos) throw std::out_of_range("no event of that UID");
  return kept(position);
}

std::vector<const IcalEvent*> IcalFile::in_order() const {
  std::vector<const IcalEvent*> order;
  order.reserve(events.size());
  for (size_t at = 0; at < events.size(); ++at) order.push_back(&events.kept(at));
  return order;
}

IcalReadResult read_ical(const std::shared_ptr<const IcalSource>& source, IcalFile& file,
                         bool& unreadable) {
  file = IcalFile{};
  file.lines = std::make_shared<std::deque<std::string>>();
  IcalLines lines(*source);
  IcalEventsBuilder builder{file, {}, {}, {}, {}, false};
  builder.keep(source);
  size_t count = 0;
  const IcalReadError e = builder.read(lines, count);
  unreadable = lines.failed();
  if (unreadable) return {IcalReadError::no_calendar, 0};
  if (const size_t same = builder.same_uid(); same != 0) return {IcalReadError::same_uid, same};
  if (e != IcalReadError::none) return {e, count};
  if (!builder.closed)
    return {count == 0 ? IcalReadError::no_calendar : IcalReadError::unbalanced, count};
  return {};
}

std::string unescaped_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the very end escapes nothing and is kept.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    // Pairs are taken from left to right, so two backslashes and an n give a backslash and an n,
    // not a line break.
    out += next == 'n' || next == 'N' ? '\n' : next;
  }
  return out;
}

bool written_by_calendario(const IcalFile& file) {
  const std::string_view p = file.product;
  // The length is tested first: it leaves at least one character for the version and keeps the
  // subtraction below from wrapping.
  return p.size() > kProductPrefix.size() + kProductSuffix.size() &&
         p.substr(0, kProductPrefix.size()) == kProductPrefix &&
         p.substr(p.size() - kProductSuffix.size()) == kProductSuffix;
}

namespace {

// "A - B" and "B - A": the same two sides the other way round.
bool sides_swapped(std::string_view a, std::string_view b) {
  constexpr std::string_view kBetween = " - ";
  const size_t at = a.find(kBetween);
  // With "Roma - Lazio" `at` is 4, and the parts rejoin as "Lazio - Roma". Swapping keeps the
  // length, so unequal sizes settle it early.
  if (at == std::string_view::npos || a.size() != b.size()) return false;
  const std::string swapped = std::string(a.substr(at + kBetween.size())) + std::string(kBetween) +
                              std::string(a.substr(0, at));
  // A team paired with itself reads the same both ways and does not count as swapped.
  return swapped == b && a != b;
}

}  // namespace

// SEQUENCE, DTSTAMP and LAST-MODIFIED are not compared, so a new stamp alone is no change.
// `swapped` implies `summary`, which is why any() can do without it.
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
