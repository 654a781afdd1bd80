// The fixture-line reader, the iCalendar content lines and the pinned time. A line read as a match
// or a rest must say what its bytes say; a calendar made of any lines must be well-formed UTF-8 in
// content lines of at most 75 octets, each folded only between characters, that unfold to the
// escaped text; a SOURCE_DATE_EPOCH value is taken exactly when it is digits up to the year 9999.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/encoding.hpp"
#include "formats/contentline.hpp"
#include "formats/ical.hpp"
#include "ical_calendar.hpp"
#include "ical_support.hpp"
#include "league/limits.hpp"
#include "sys/clock.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool trimmed(std::string_view s) {
  return !s.empty() && s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t';
}

std::string two(int n) {
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

// A match line begins with what was read from it, and holds both names; a rest line its team.
void check_fixture(std::string_view line) {
  constexpr std::string_view kDays[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
  const Fixture f = parse_fixture(line);
  if (f.kind == Fixture::other) return;
  check(trimmed(f.home) && line.find(f.home) != std::string_view::npos);
  if (f.kind == Fixture::rest) {
    check(line.substr(0, 9) == "Giornata " && f.away.empty());
    return;
  }
  const size_t digits = line.find(' ');
  check(digits >= 1 && digits <= 4 && std::stoi(std::string(line.substr(0, digits))) == f.round);
  const std::string head = ' ' + std::string(kDays[f.weekday]) + ' ' + two(f.day) + '/' +
                           two(f.month) + ' ' + two(f.hour) + ':' + two(f.minute) + ' ';
  check(line.compare(digits, head.size(), head) == 0);
  check(f.hour < 24 && f.minute < 60 && f.month >= 1 && f.month <= 12 && f.day >= 1);
  check(trimmed(f.away) && line.find(" - ") != std::string_view::npos);
}

// Well-formed UTF-8 (so no fold inside a character), lines of at most kLineOctets ended by CR LF.
void check_lines(const std::string& text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    char32_t c;
    const int n = utf8_sequence(p + i, text.size() - i, c);
    check(n > 0);
    i += static_cast<size_t>(n);
  }
  check(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
  for (const std::string& l : physical_lines(text))
    check(l.size() <= kLineOctets && l.find_first_of("\r\n") == std::string::npos);
}

std::string utf8(std::string_view cp1252) {
  return utf8_of_cp1252(cp1252);
}

// Escaping keeps every character but the controls, and unfolding gives the escaped text back.
void check_content_line(std::string_view value) {
  const std::string escaped = escaped_text(value);
  std::string kept, unescaped;
  for (char c : value)
    if (c == '\t' || c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)) kept += c;
  for (size_t i = 0; i < escaped.size(); ++i) {
    check(escaped[i] == '\t' || static_cast<unsigned char>(escaped[i]) >= 0x20);
    if (escaped[i] != '\\') {
      check(escaped[i] != ';' && escaped[i] != ',');
      unescaped += escaped[i];
    } else {
      check(i + 1 < escaped.size());
      const char e = escaped[++i];
      check(e == '\\' || e == ';' || e == ',' || e == 'n');
      unescaped += e == 'n' ? '\n' : e;
    }
  }
  check(unescaped == kept);
  std::string out;
  append_line(out, "DESCRIPTION", escaped);
  check_lines(out);
  check(unfolded_lines(out) == std::vector<std::string>{"DESCRIPTION:" + utf8(escaped)});
}

// Taken when digits alone, whose number (leading zeros aside) is at most 9996's last second, and
// then read as that number.
void check_epoch(std::string_view text) {
  constexpr std::string_view kLast = "253307692799";
  const std::optional<int64_t> seconds = epoch_of(text);
  const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  const size_t lead = std::min(text.find_first_not_of('0'), text.size());
  const std::string_view number = digits ? text.substr(lead) : std::string_view();
  const bool in_range =
      number.size() < kLast.size() || (number.size() == kLast.size() && number <= kLast);
  check(seconds.has_value() == (digits && in_range));
  if (!seconds) return;
  check(number.empty() ? *seconds == 0 : std::to_string(*seconds) == number);
  check(utc_of_epoch(*seconds).date.year <= 9996);
}

// The input's lines as the line reader gives them, each with its line end.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size() - 1);
    lines.push_back(text.substr(0, std::min<size_t>(end + 1, kLineBuffer)));
    text.remove_prefix(lines.back().size());
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = split_lines(text);
  std::vector<size_t> every;
  for (size_t i = 0; i < lines.size(); ++i) {
    check_fixture(lines[i]);
    every.push_back(i);
  }
  check_content_line(text.substr(0, 4 * kLineBuffer));
  check_epoch(text.substr(0, text.find('\n')));
  const std::vector<int> years = fitting_years(lines, 2026);
  CalendarReport report;
  const std::string ics = ical_calendar(lines.empty() ? "" : lines[0], Season(lines, 2026), every,
                                        static_cast<int64_t>(size) * 86399, report);
  check_lines(ics);
  check(report.events + report.left_out <= lines.size());
  check(years.size() <= 5);
  return 0;
}
