// An iCalendar file read back (RFC 5545): the calendar's own properties and its events by UID, as
// a later publication needs them to tell what changed since this one.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A DTSTART or DTEND as written: its value and the parameters that say how to read it.
struct IcalMoment {
  std::string value;  ///< 20261003T150000, 20261003T130000Z or, for a whole day, 20261003
  std::string zone;   ///< the TZID parameter; empty for a floating or UTC time and for a day
  bool date = false;  ///< VALUE=DATE: a whole day
  /// The same moment, written the same way.
  friend bool operator==(const IcalMoment& a, const IcalMoment& b) {
    return a.value == b.value && a.zone == b.zone && a.date == b.date;
  }
};

/// One property of a component as written: its name in upper case with its parameters, and
/// its value, unfolded and still escaped.
using IcalProperty = std::pair<std::string, std::string>;

/// One VEVENT of the file.
struct IcalEvent {
  std::string uid;                       ///< UID, as written
  size_t position = 0;                   ///< 0 for the file's first event, then 1, 2, ...
  IcalMoment start, end;                 ///< DTSTART and DTEND; empty values when absent
  std::string summary, description;      ///< SUMMARY and DESCRIPTION, unescaped, UTF-8
  std::string location;                  ///< LOCATION, unescaped, UTF-8; empty when absent
  int sequence = 0;                      ///< SEQUENCE; 0 when absent, as RFC 5545 reads it
  std::string status;                    ///< STATUS in upper case (CANCELLED), empty when absent
  std::string stamp;                     ///< DTSTAMP as written (20261218T000000Z)
  std::string last_modified;             ///< LAST-MODIFIED as written, empty when absent
  std::vector<IcalProperty> properties;  ///< every property of the event, in order
};

/// A calendar file read back.
struct IcalFile {
  std::string product;                   ///< PRODID, as written
  std::string name;                      ///< X-WR-CALNAME, unescaped, UTF-8; empty when absent
  std::vector<IcalProperty> properties;  ///< the calendar's own properties, in order
  std::map<std::string, IcalEvent, std::less<>> events;  ///< every VEVENT, by its UID
  /// The events in the order the file holds them.
  std::vector<const IcalEvent*> in_order() const;
};

/// Why a file could not be read as a calendar.
enum class IcalReadError : char {
  none,
  not_utf8,      ///< a line that is no UTF-8
  no_calendar,   ///< no BEGIN:VCALENDAR first, or nothing after its END
  bad_line,      ///< a line that is no `NAME[;PARAM=VALUE...]:VALUE`
  unbalanced,    ///< an END that closes no BEGIN of its name, or a component left open
  no_uid,        ///< an event without UID
  same_uid,      ///< two events with one UID
  bad_sequence,  ///< a SEQUENCE that is no whole number
};

/// What reading a file gave: the error, and the line (counting from 1, folds undone) it is on.
struct IcalReadResult {
  IcalReadError error = IcalReadError::none;  ///< none when the file was read
  size_t line = 0;                            ///< 0 when the error is on no one line
  /// Whether the file was read.
  explicit operator bool() const { return error == IcalReadError::none; }
};

/// What differs between two versions of one event.
struct IcalChanges {
  bool start = false, end = false;  ///< DTSTART, DTEND: the game moved
  bool summary = false;             ///< SUMMARY: other teams, or the same ones swapped
  bool swapped = false;             ///< the SUMMARY's two sides around " - " exchanged
  bool description = false;         ///< DESCRIPTION
  bool status = false;              ///< STATUS: cancelled, or back from it
  bool location = false;            ///< LOCATION: another ground
  /// Whether anything a calendar shows differs.
  bool any() const { return start || end || summary || description || status || location; }
};

/// What changed from before to after, two versions of one event (by UID).
IcalChanges changes_between(const IcalEvent& before, const IcalEvent& after);

/// Reads bytes (CR LF or LF line ends, a byte-order mark allowed) into file.
IcalReadResult read_ical(std::string_view bytes, IcalFile& file);

/// A TEXT value's characters: \\, \;, \, and \n (or \N) undone.
std::string unescaped_text(std::string_view value);

/// Whether the calendar's PRODID is one this program writes, of whatever version.
bool written_by_calendario(const IcalFile& file);

/// The highest SEQUENCE read back: one of more digits is refused, so the writer raises none past
/// it.
constexpr int kMostSequence = 999'999'999;

/// The PRODID this program writes: the version is its third field.
constexpr std::string_view kProductPrefix = "-//calendario//calendario ";
/// How that PRODID ends.
constexpr std::string_view kProductSuffix = "//IT";
