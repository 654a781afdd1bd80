#include "site/record.hpp"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "codec/charset.hpp"

namespace {

constexpr std::string_view kHead = kRecordHead;
constexpr std::string_view kGiven = "data con --stagione";
constexpr std::string_view kFound = "trovata dai giorni della settimana";
constexpr std::string_view kEnd = "fine";
constexpr std::string_view kStates[] = {"squadra", "uscita", "segue"};

// Windows-1252 as UTF-8 after out's bytes; a line break, which the record's lines cannot hold, as
// a space.
void append_utf8(std::string& out, std::string_view cp1252) {
  // Plain ASCII, the usual name, is the same bytes in UTF-8.
  if (std::all_of(cp1252.begin(), cp1252.end(), [](char c) { return c >= ' ' && c <= '~'; })) {
    out.append(cp1252);
    return;
  }
  for (char c : cp1252) {
    char utf8[3];
    const char b = c == '\r' || c == '\n' ? ' ' : c;
    out.append(utf8, static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(b), utf8)));
  }
}

// Sixteen lower-case hex digits after out's bytes: a record lists a hash for every file, too many
// for snprintf.
void append_hex64(std::string& out, uint64_t v) {
  constexpr char kDigits[] = "0123456789abcdef";
  char text[16];
  for (size_t i = 16; i-- > 0; v >>= 4) text[i] = kDigits[v & 0xF];
  out.append(text, sizeof text);
}

void line(std::string& out, std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) out += '\t';
    out += f;
    first = false;
  }
  out += "\r\n";
}

// A key's line of one Windows-1252 value, as UTF-8.
void utf8_line(std::string& out, std::string_view key, std::string_view cp1252) {
  out.append(key).append("\t");
  append_utf8(out, cp1252);
  out += "\r\n";
}

void team_line(std::string& out, const RecordTeam& t) {
  out.append(kStates[t.state]).append("\t").append(t.slug).append("\t");
  append_hex64(out, t.games);
  out += '\t';
  append_utf8(out, t.name);
  out += '\t';
  append_utf8(out, t.uid_name);
  out += "\r\n";
}

void file_line(std::string& out, const RecordFile& f) {
  out.append("file\t");
  append_hex64(out, f.hash);
  out.append("\t").append(f.name).append("\r\n");
}

// A generous guess at the text's size, so that it is made in one allocation: a line's keys,
// tabs, hex digits and end, and each Windows-1252 byte as up to two of UTF-8.
size_t record_size(const Record& r) {
  constexpr size_t kFixed = 256;  // the head, the settings' keys and the date
  constexpr size_t kLine = 32;
  const size_t teams =
      std::accumulate(r.teams.begin(), r.teams.end(), size_t{0}, [](size_t n, const RecordTeam& t) {
        return n + kLine + t.slug.size() + 2 * (t.name.size() + t.uid_name.size());
      });
  const size_t files =
      std::accumulate(r.files.begin(), r.files.end(), size_t{0},
                      [](size_t n, const RecordFile& f) { return n + kLine + f.name.size(); });
  const size_t notices = std::accumulate(
      r.notices.begin(), r.notices.end(), size_t{0},
      [](size_t n, const std::string& notice) { return n + kLine + notice.size(); });
  return kFixed + 2 * (r.league.size() + r.uid_league.size()) + r.address.size() +
         r.grounds.size() + 2 * kLine + r.penalties.size() + r.criteria.size() + teams + files +
         notices;
}

std::string date_text(const Date& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

}  // namespace

std::string record_text(const Record& r) {
  std::string out;
  out.reserve(record_size(r));
  line(out, {kHead});
  utf8_line(out, "campionato", r.league);
  utf8_line(out, "codici", r.uid_league);
  line(out, {"indirizzo", r.address});
  line(out, {"campi", r.grounds});
  line(out, {"stagione", std::to_string(r.first_year), r.season_given ? kGiven : kFound});
  line(out, {"pubblicazione", date_text(r.published)});
  // Lines of their own after the settings, only when given: a record from before them reads.
  if (!r.penalties.empty()) line(out, {"penalita", r.penalties});
  if (!r.criteria.empty()) line(out, {"criteri", r.criteria});
  for (const RecordTeam& t : r.teams) team_line(out, t);
  for (const RecordFile& f : r.files) file_line(out, f);
  for (const std::string& notice : r.notices) line(out, {"variazione", notice});
  line(out, {kEnd});
  return out;
}

namespace {

// The lines of the bytes, each without its CR LF or LF; false when the last has no line end.
bool split_lines(std::string_view bytes, std::vector<std::string_view>& lines) {
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view l = bytes.substr(0, end);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.find('\r') != std::string_view::npos) return false;
    lines.push_back(l);
    bytes.remove_prefix(end + 1);
  }
  return true;
}

// The value of a line `key<TAB>value`.
bool value_of(std::string_view l, std::string_view key, std::string_view& value) {
  if (l.size() <= key.size() || l.substr(0, key.size()) != key || l[key.size()] != '\t')
    return false;
  value = l.substr(key.size() + 1);
  return true;
}

// The fields of a value, cut at its tabs.
std::vector<std::string_view> fields_of(std::string_view value) {
  std::vector<std::string_view> fields;
  for (size_t at = 0;;) {
    const size_t tab = value.find('\t', at);
    fields.push_back(value.substr(at, tab == std::string_view::npos ? tab : tab - at));
    if (tab == std::string_view::npos) return fields;
    at = tab + 1;
  }
}

bool number(std::string_view text, size_t digits, int& value) {
  if (text.size() != digits) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool hex_of(std::string_view text, uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (char c : text) {
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    value = value << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

bool date_of(std::string_view text, Date& d) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' &&
         number(text.substr(0, 4), 4, d.year) && number(text.substr(5, 2), 2, d.month) &&
         number(text.substr(8, 2), 2, d.day) && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
         d.day <= 31;
}

// A file's name in the folder, no more: never a path that leads out of it.
bool plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(), [](char c) {
           return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
         });
}

// A year as the program writes one: four digits, the first not 0.
bool season_of(std::string_view value, Record& r) {
  const std::vector<std::string_view> f = fields_of(value);
  if (f.size() != 2 || !number(f[0], 4, r.first_year) || r.first_year < 1000) return false;
  r.season_given = f[1] == kGiven;
  return f[1] == kGiven || f[1] == kFound;
}

// The settings' lines, each once and in their order.
bool settings_of(const std::vector<std::string_view>& lines, Record& r) {
  std::string_view v[6];
  constexpr std::string_view kKeys[] = {"campionato", "codici",   "indirizzo",
                                        "campi",      "stagione", "pubblicazione"};
  for (size_t i = 0; i < 6; ++i)
    if (!value_of(lines[i + 1], kKeys[i], v[i])) return false;
  r.league = cp1252_of_utf8(v[0]);
  r.uid_league = cp1252_of_utf8(v[1]);
  r.address = std::string(v[2]);
  r.grounds = std::string(v[3]);
  return season_of(v[4], r) && date_of(v[5], r.published);
}

bool team_of(std::string_view l, Record& r) {
  for (size_t s = 0; s < std::size(kStates); ++s) {
    std::string_view value;
    if (!value_of(l, kStates[s], value)) continue;
    const std::vector<std::string_view> f = fields_of(value);
    RecordTeam t;
    t.state = static_cast<RecordTeam::State>(s);
    if (f.size() != 4 || !plain_name(f[0]) || !hex_of(f[1], t.games) || f[2].empty() ||
        f[3].empty())
      return false;
    t.slug = std::string(f[0]);
    t.name = cp1252_of_utf8(f[2]);
    t.uid_name = cp1252_of_utf8(f[3]);
    r.teams.push_back(std::move(t));
    return true;
  }
  return false;
}

// A line after the settings: the penalties file, the criteria, a team, a file or a notice.
bool entry_of(std::string_view l, Record& r) {
  std::string_view value;
  if (value_of(l, "penalita", value)) {
    r.penalties = std::string(value);
    return true;
  }
  if (value_of(l, "criteri", value)) {
    r.criteria = std::string(value);
    return true;
  }
  if (value_of(l, "variazione", value)) {
    r.notices.emplace_back(value);
    return true;
  }
  if (value_of(l, "file", value)) {
    const size_t tab = value.find('\t');
    RecordFile f;
    if (tab == std::string_view::npos || !hex_of(value.substr(0, tab), f.hash) ||
        !plain_name(value.substr(tab + 1)))
      return false;
    f.name = std::string(value.substr(tab + 1));
    r.files.push_back(std::move(f));
    return true;
  }
  return team_of(l, r);
}

}  // namespace

bool read_record(std::string_view bytes, Record& record) {
  std::vector<std::string_view> lines;
  if (!split_lines(bytes, lines) || lines.size() < 8 || lines[0] != kHead || lines.back() != kEnd)
    return false;
  Record r;
  if (!settings_of(lines, r)) return false;
  for (size_t i = 7; i + 1 < lines.size(); ++i)
    if (!entry_of(lines[i], r)) return false;
  record = std::move(r);
  return true;
}
