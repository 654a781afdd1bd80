#include "league/fixture.hpp"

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

Fixture match_line(std::string_view s) {
  Fixture f;
  if (!round_number(s, f.round) || !taken(s, ' ') || !weekday_of(s, f.weekday) || !taken(s, ' ') ||
      !date_and_time(s, f))
    return {};
  const size_t dash = s.find(" - ");
  if (dash == std::string_view::npos) return {};
  f.home = trim_name(s.substr(0, dash));
  f.away = trim_name(s.substr(dash + 3));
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
