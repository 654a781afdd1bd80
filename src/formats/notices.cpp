#include "formats/notices.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <string_view>

#include "codec/charset.hpp"

namespace {

constexpr char kTab = '\t';
constexpr size_t kFields = 10;
// A corrected result's line adds the result before and after: a line of a game whose result is
// as it was stays as earlier versions write and read it.
constexpr size_t kResultFields = kFields + 2;
constexpr std::string_view kAdded = "aggiunta", kRemoved = "tolta";
// What a change was, as a changed game's kind field lists it, in this order.
constexpr std::string_view kMoved = "spostata", kSwapped = "invertita", kRelocated = "luogo",
                           kRescored = "risultato";
// A corrected result is told for a week from its publication, the game being played: the next
// week's results replace it.
constexpr int64_t kResultDays = 7;

int64_t day_number(Date d) {
  return days_from_civil(d);
}

// Windows-1252 text as UTF-8, with the bytes that would end its field or line escaped.
void put_text(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\\' || c == '\t' || c == '\r' || c == '\n') {
      out += '\\';
      out += c == '\\' ? '\\' : c == '\t' ? 't' : c == '\r' ? 'r' : 'n';
      continue;
    }
    char utf8[3];
    out.append(utf8, static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(c), utf8)));
  }
}

void put_number(std::string& out, int n, int width) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  const size_t size = static_cast<size_t>(end - digits);
  if (size < static_cast<size_t>(width)) out.append(static_cast<size_t>(width) - size, '0');
  out.append(digits, size);
}

// 2026-10-03
void put_date(std::string& out, Date d) {
  put_number(out, d.year, 4);
  out += '-';
  put_number(out, d.month, 2);
  out += '-';
  put_number(out, d.day, 2);
}

// 2026-10-03 15:00:00
void put_moment(std::string& out, const DateTime& t) {
  put_date(out, t.date);
  out += ' ';
  put_number(out, t.hour, 2);
  out += ':';
  put_number(out, t.minute, 2);
  out += ':';
  put_number(out, t.second, 2);
}

std::string kind_text(const GameChange& c) {
  if (c.kind == GameChange::added) return std::string(kAdded);
  if (c.kind == GameChange::removed) return std::string(kRemoved);
  std::string text;
  for (const auto& [on, word] :
       {std::pair{c.moved, kMoved}, std::pair{c.swapped, kSwapped},
        std::pair{c.relocated, kRelocated}, std::pair{result_corrected(c), kRescored}}) {
    if (!on) continue;
    if (!text.empty()) text += ',';
    text += word;
  }
  return text;
}

std::string line_of(const Notice& n) {
  const GameChange& c = n.change;
  std::string line;
  put_date(line, n.published);
  const std::string kind = kind_text(c);
  for (std::string_view text : {std::string_view(c.uid), std::string_view(kind)}) {
    line += kTab;
    put_text(line, text);
  }
  line += kTab;
  put_number(line, c.round, 1);
  for (std::string_view name : {std::string_view(c.home), std::string_view(c.away)}) {
    line += kTab;
    put_text(line, name);
  }
  line += kTab;
  if (c.kind != GameChange::added) put_moment(line, c.before);
  line += kTab;
  if (c.kind != GameChange::removed) put_moment(line, c.after);
  line += kTab;
  if (c.kind != GameChange::added) put_text(line, c.ground_before);
  line += kTab;
  if (c.kind != GameChange::removed) put_text(line, c.ground_after);
  if (!result_corrected(c)) return line;
  for (const std::string* result : {&c.result_before, &c.result_after}) {
    line += kTab;
    put_text(line, *result);
  }
  return line;
}

// A line's fields between its tabs.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = line.find(kTab, at);
    fields.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

// A field's text as put_text wrote it, back in Windows-1252; false for bytes it never writes.
bool read_text(std::string_view field, std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(field.data());
  for (size_t i = 0; i < field.size();) {
    if (field[i] == '\\') {
      const char e = i + 1 < field.size() ? field[i + 1] : '\0';
      const char c = e == '\\' ? '\\' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : '\0';
      if (c == '\0') return false;
      text += c;
      i += 2;
      continue;
    }
    char32_t c = 0;
    const int len = utf8_sequence(p + i, field.size() - i, c);
    const char b = len > 0 ? to_cp1252(c) : '?';
    if (len <= 0 || (b == '?' && c != U'?') || c == U'\t' || c == U'\r' || c == U'\n') return false;
    text += b;
    i += static_cast<size_t>(len);
  }
  return true;
}

// Exactly `width` digits at `at`, their number in n.
bool read_number(std::string_view s, size_t at, size_t width, int& n) {
  if (at + width > s.size()) return false;
  n = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  return true;
}

bool read_date(std::string_view s, Date& d) {
  return s.size() == 10 && s[4] == '-' && s[7] == '-' && read_number(s, 0, 4, d.year) &&
         read_number(s, 5, 2, d.month) && read_number(s, 8, 2, d.day) && d.month >= 1 &&
         d.month <= 12 && is_date(d.year, d.month, d.day);
}

bool read_moment(std::string_view s, DateTime& t) {
  return s.size() == 19 && s[10] == ' ' && s[13] == ':' && s[16] == ':' &&
         read_date(s.substr(0, 10), t.date) && read_number(s, 11, 2, t.hour) &&
         read_number(s, 14, 2, t.minute) && read_number(s, 17, 2, t.second) && t.hour < 24 &&
         t.minute < 60 && t.second < 60;
}

// A round as put_number writes it: digits, no leading zero, not 0.
bool read_round(std::string_view s, int& round) {
  return !s.empty() && s.size() <= 6 && s[0] != '0' && read_number(s, 0, s.size(), round);
}

// The kind field, each word of a changed game's at most once and in its order.
bool read_kind(std::string_view s, GameChange& c) {
  if (s == kAdded || s == kRemoved) {
    c.kind = s == kAdded ? GameChange::added : GameChange::removed;
    return true;
  }
  c.kind = GameChange::changed;
  size_t at = 0;
  for (const auto& [flag, word] :
       {std::pair{&c.moved, kMoved}, std::pair{&c.swapped, kSwapped},
        std::pair{&c.relocated, kRelocated}, std::pair{&c.rescored, kRescored}}) {
    if (s.substr(at, word.size()) != word) continue;
    const size_t end = at + word.size();
    if (end != s.size() && s[end] != ',') continue;  // another word beginning alike
    *flag = true;
    at = end == s.size() ? end : end + 1;
  }
  return at == s.size() && !s.empty() && s.back() != ',';
}

// A game's moments and grounds: empty just where the line's kind has none.
bool read_places(const std::vector<std::string_view>& f, GameChange& c) {
  const bool before = c.kind != GameChange::added, after = c.kind != GameChange::removed;
  if (before ? !read_moment(f[6], c.before) : !f[6].empty()) return false;
  if (after ? !read_moment(f[7], c.after) : !f[7].empty()) return false;
  if (!before && !f[8].empty()) return false;
  if (!after && !f[9].empty()) return false;
  return read_text(f[8], c.ground_before) && read_text(f[9], c.ground_after);
}

// A corrected result's two fields, there just when its kind says so: a score before, then
// another result or none.
bool read_results(const std::vector<std::string_view>& f, GameChange& c) {
  if (!c.rescored) return f.size() == kFields;
  return f.size() == kResultFields && read_text(f[10], c.result_before) &&
         read_text(f[11], c.result_after) && c.result_before != c.result_after &&
         result_corrected(c);
}

bool read_line(std::string_view line, Notice& n) {
  const std::vector<std::string_view> f = fields_of(line);
  if ((f.size() != kFields && f.size() != kResultFields) || !read_date(f[0], n.published))
    return false;
  GameChange& c = n.change;
  return read_text(f[1], c.uid) && !c.uid.empty() && read_kind(f[2], c) &&
         read_round(f[3], c.round) && read_text(f[4], c.home) && read_text(f[5], c.away) &&
         read_places(f, c) && read_results(f, c);
}

// A change as its notice keeps it: a result added is not told, only one corrected or taken away.
GameChange as_notice(GameChange c) {
  if (result_corrected(c)) return c;
  c.rescored = false;
  c.result_before.clear();
  c.result_after.clear();
  return c;
}

// Whether the change is one to tell: a result added alone is not.
bool told(const GameChange& c) {
  return c.kind != GameChange::changed || c.moved || c.swapped || c.relocated ||
         result_corrected(c);
}

// Whether a notice published on that day is still in force on first: its game not yet played,
// or its result corrected within the week.
bool in_force(const Notice& n, int64_t game, int64_t first) {
  return game >= first ||
         (result_corrected(n.change) && day_number(n.published) + kResultDays > first);
}

}  // namespace

Date game_day(const GameChange& change) {
  return change.kind == GameChange::removed ? change.before.date : change.after.date;
}

std::vector<Notice> notices_in_force(const std::vector<Notice>& earlier,
                                     const std::vector<GameChange>& changes, Date today) {
  // Each game's day now: this publication's change of it, else its newest notice's.
  std::map<std::string_view, int64_t> days;
  for (const GameChange& c : changes) days[c.uid] = day_number(game_day(c));
  for (const Notice& n : earlier) days.emplace(n.change.uid, day_number(game_day(n.change)));
  const int64_t first = day_number(today);
  std::vector<Notice> kept;
  for (const GameChange& c : changes) {
    if (!told(c)) continue;
    Notice n{today, as_notice(c)};
    if (in_force(n, days[c.uid], first)) kept.push_back(std::move(n));
  }
  std::copy_if(earlier.begin(), earlier.end(), std::back_inserter(kept),
               [&days, first](const Notice& n) { return in_force(n, days[n.change.uid], first); });
  return kept;
}

std::vector<std::string> notice_lines(const std::vector<Notice>& notices) {
  std::vector<std::string> lines(notices.size());
  std::transform(notices.begin(), notices.end(), lines.begin(), line_of);
  return lines;
}

bool read_notice_lines(const std::vector<std::string>& lines, std::vector<Notice>& notices) {
  std::vector<Notice> read(lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    if (!read_line(lines[i], read[i])) return false;
  notices.insert(notices.end(), read.begin(), read.end());
  return true;
}
