// Reading back an iCalendar file the way its readers do (unfolded, as name and value pairs), and
// the head and the events every calendar of the program writes, as the tests expect them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The content lines of an iCalendar text, folds undone, without their CR LF.
inline std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line[0] == ' ' && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.emplace_back(line);
    at = end + 2;
  }
  return lines;
}

/// The physical lines, folds kept, without their CR LF.
inline std::vector<std::string> physical_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

/// Every value of the property (name with its parameters, as written) in order.
inline std::vector<std::string> values_of(std::string_view text, std::string_view name) {
  std::vector<std::string> values;
  for (const std::string& line : unfolded_lines(text))
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':')
      values.push_back(line.substr(name.size() + 1));
  return values;
}

/// The calendar's lines up to the end of its time zone, for a calendar named team (UTF-8).
inline std::string expected_ical_head(std::string_view team) {
  return "BEGIN:VCALENDAR\n"
         "VERSION:2.0\n"
         "PRODID:-//calendario//calendario " CALENDARIO_VERSION
         "//IT\n"
         "CALSCALE:GREGORIAN\n"
         "X-WR-CALNAME:" +
         std::string(team) +
         "\n"
         "BEGIN:VTIMEZONE\n"
         "TZID:Europe/Rome\n"
         "BEGIN:DAYLIGHT\n"
         "TZOFFSETFROM:+0100\n"
         "TZOFFSETTO:+0200\n"
         "TZNAME:CEST\n"
         "DTSTART:19700329T020000\n"
         "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\n"
         "END:DAYLIGHT\n"
         "BEGIN:STANDARD\n"
         "TZOFFSETFROM:+0200\n"
         "TZOFFSETTO:+0100\n"
         "TZNAME:CET\n"
         "DTSTART:19701025T030000\n"
         "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
         "END:STANDARD\n"
         "END:VTIMEZONE\n";
}

/// An event as the program writes it, its lines ended by LF: a game at its times in Italy (or in
/// UTC, ending in Z), or a rest's whole days (a date alone), free in a busy view.
struct ExpectedEvent {
  std::string_view uid, start, end, summary, description;
  std::string_view stamp = "20261218T000000Z";  ///< DTSTAMP and LAST-MODIFIED
  int sequence = 0;
  std::string_view status = "CONFIRMED";
};

/// The event's lines, BEGIN to END.
inline std::string expected_event(const ExpectedEvent& e) {
  const bool day = e.start.size() == 8;
  const auto moment = [day](std::string_view name, std::string_view value) {
    const char* form = day ? ";VALUE=DATE:" : value.back() == 'Z' ? ":" : ";TZID=Europe/Rome:";
    return std::string(name) + form + std::string(value) + "\n";
  };
  return "BEGIN:VEVENT\nUID:" + std::string(e.uid) + "\nDTSTAMP:" + std::string(e.stamp) +
         "\nSEQUENCE:" + std::to_string(e.sequence) + "\nLAST-MODIFIED:" + std::string(e.stamp) +
         "\nSTATUS:" + std::string(e.status) + "\n" + moment("DTSTART", e.start) +
         moment("DTEND", e.end) + "SUMMARY:" + std::string(e.summary) +
         "\nDESCRIPTION:" + std::string(e.description) + "\n" +
         (day ? "TRANSP:TRANSPARENT\n" : "") + "END:VEVENT\n";
}

/// The first game of the leagues the tests share, Cantù against Varese, as both teams'
/// calendars first hold it.
inline const ExpectedEvent kCantuVarese = {"2026-27-g1-cantu-varese-072888ec@calendario",
                                           "20261003T150000", "20261003T170000",
                                           "Cant\xC3\xB9 - Varese", "Giornata 1"};
