#include "league/fixture.hpp"

#include <algorithm>

#include "io/ascii.hpp"
#include "league/dates.hpp"
#include "league/select.hpp"

namespace {

constexpr std::string_view kWeekdays[7] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
constexpr size_t kRoundDigits = 4;  // no league has 10,000 rounds; keeps the number an int
constexpr std::string_view kRestWord = "Giornata ";
constexpr std::string_view kRests = " Riposa ";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Two digits at the front of s, taken off it.
bool two_digits(std::string_view& s, int& value) {
  if (s.size() < 2 || !is_digit(s[0]) || !is_digit(s[1])) return false;
  value = (s[0] - '0') * 10 + (s[1] - '0');
  s.remove_prefix(2);
  return true;
}

// A round number and the text after it, taken off s.
bool round_number(std::string_view& s, int& round) {
  size_t n = 0;
  round = 0;
  while (n < s.size() && n <= kRoundDigits && is_digit(s[n])) round = round * 10 + (s[n++] - '0');
  if (n == 0 || n > kRoundDigits) return false;
  s.remove_prefix(n);
  return true;
}

// Byte by byte: the prefixes are a few bytes long, shorter than a call to compare them.
bool taken(std::string_view& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (s[i] != prefix[i]) return false;
  s.remove_prefix(prefix.size());
  return true;
}

bool taken(std::string_view& s, char c) {
  if (s.empty() || s[0] != c) return false;
  s.remove_prefix(1);
  return true;
}

// The day told by its first letters, then checked whole: every list line has one.
bool weekday_of(std::string_view& s, int& day) {
  if (s.size() < 3) return false;
  switch (s[0]) {
    case 'L':
      day = 0;
      break;
    case 'M':
      day = s[1] == 'a' ? 1 : 2;
      break;
    case 'G':
      day = 3;
      break;
    case 'V':
      day = 4;
      break;
    case 'S':
      day = 5;
      break;
    case 'D':
      day = 6;
      break;
    default:
      return false;
  }
  const std::string_view name = kWeekdays[day];
  if (s[1] != name[1] || s[2] != name[2]) return false;
  s.remove_prefix(3);
  return true;
}

// `dd/mm hh:mm ` with a day that some year has and a time on the clock.
bool date_and_time(std::string_view& s, Fixture& f) {
  if (!two_digits(s, f.day) || !taken(s, '/') || !two_digits(s, f.month) || !taken(s, ' ') ||
      !two_digits(s, f.hour) || !taken(s, ':') || !two_digits(s, f.minute) || !taken(s, ' '))
    return false;
  return is_date(2000, f.month, f.day) && f.hour < 24 && f.minute < 60;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

void trim_back(std::string_view& s) {
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
}

// The word at the end of s, alone or after a blank, taken off (the blank stays).
bool last_word(std::string_view& s, std::string_view word) {
  if (s.size() < word.size()) return false;
  const size_t at = s.size() - word.size();
  if ((at > 0 && !is_blank(s[at - 1])) || s.compare(at, word.size(), word) != 0) return false;
  s.remove_suffix(word.size());
  return true;
}

// One or two digits at the end of s, taken off.
bool last_goals(std::string_view& s, uint8_t& goals) {
  size_t n = 0;
  while (n < 3 && n < s.size() && is_digit(s[s.size() - 1 - n])) ++n;
  if (n == 0 || n > 2) return false;
  const std::string_view d = s.substr(s.size() - n);
  goals = static_cast<uint8_t>(n == 1 ? d[0] - '0' : (d[0] - '0') * 10 + (d[1] - '0'));
  s.remove_suffix(n);
  return true;
}

// `H-A`, `H - A` (blanks on either side of the dash or none) at the end of s after a blank,
// taken off (the blank stays).
bool last_score(std::string_view& s, GameResult& r) {
  std::string_view t = s;
  uint8_t home = 0, away = 0;
  trim_back(t);
  if (!last_goals(t, away)) return false;
  trim_back(t);
  if (t.empty() || t.back() != '-') return false;
  t.remove_suffix(1);
  trim_back(t);
  if (!last_goals(t, home) || t.empty() || !is_blank(t.back())) return false;
  s = t;
  r.home = home;
  r.away = away;
  return true;
}

// Whether a name holds what can only be a result gone wrong: a dash or a colon after a digit
// (`2-`, `2-1-0`, `2-1x`, `2 - 1 x`, `2:1`), or a word's dash before one (`-1`). A dash after
// a letter (`U-21`, `B - C`) is a name's.
// Whether the byte at `at` comes after a digit, blanks between or none.
bool after_digit(std::string_view name, size_t at) {
  while (at > 0 && is_blank(name[at - 1])) --at;
  return at > 0 && is_digit(name[at - 1]);
}

bool holds_score(std::string_view name) {
  if (std::none_of(name.begin(), name.end(), is_digit)) return false;  // most names
  for (size_t at = name.find('-'); at != std::string_view::npos; at = name.find('-', at + 1)) {
    if (after_digit(name, at)) return true;
    if (at > 0 && !is_blank(name[at - 1])) continue;
    size_t after = at + 1;
    while (after < name.size() && is_blank(name[after])) ++after;
    if (after < name.size() && is_digit(name[after])) return true;
  }
  for (size_t at = name.find(':'); at != std::string_view::npos; at = name.find(':', at + 1))
    if (after_digit(name, at)) return true;
  return false;
}

}  // namespace

// Names hold digits and dashes (`Pro Sesto 1913`, `Italia U-21`), so the last pieces are a score
// only when they are 1-2 digits, a dash, 1-2 digits (blanks around the dash or none), after a
// blank, then `tav.`, `a tavolino` or nothing; `rinv.` and `sosp.` stand alone. Most names end
// with a letter and skip the words.
bool take_result(std::string_view& away, GameResult& r) {
  if (away.empty()) return true;
  std::string_view s = away;
  const char last = s.back();
  if (last == '.' && last_word(s, "rinv.")) {
    r.kind = GameResult::postponed;
  } else if (last == '.' && last_word(s, "sosp.")) {
    r.kind = GameResult::suspended;
  } else if (last == '.' || last == 'o' || is_digit(last)) {
    const bool forfeit = !is_digit(last) && (last_word(s, "tav.") || last_word(s, "a tavolino"));
    if (last_score(s, r)) {
      r.kind = forfeit ? GameResult::forfeit : GameResult::score;
    } else if (forfeit) {
      return false;
    }
  }
  if (holds_score(s)) return false;
  if (r.kind != GameResult::none) r.text = away.substr(s.size());
  away = trim_name(s);
  return true;
}

namespace {

Fixture match_line(std::string_view s) {
  Fixture f;
  if (!round_number(s, f.round) || !taken(s, ' ') || !weekday_of(s, f.weekday) || !taken(s, ' ') ||
      !date_and_time(s, f))
    return {};
  const size_t dash = s.find(" - ");
  if (dash == std::string_view::npos) return {};
  f.home = trim_name(s.substr(0, dash));
  f.away = trim_name(s.substr(dash + 3));
  if (f.away.empty() || !take_result(f.away, f.result)) return {};
  if (f.home.empty() || f.away.empty()) return {};
  f.kind = Fixture::match;
  return f;
}

Fixture rest_line(std::string_view s) {
  Fixture f;
  if (!taken(s, kRestWord) || !round_number(s, f.round) || !taken(s, kRests)) return {};
  f.home = trim_name(s);
  if (f.home.empty()) return {};
  f.kind = Fixture::rest;
  return f;
}

}  // namespace

Fixture parse_fixture(std::string_view line) {
  line = without_line_end(line);
  Fixture f = match_line(line);
  return f.kind == Fixture::match ? f : rest_line(line);
}

bool blank_line(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}
