// An iCalendar file read back (RFC 5545): the calendar's own properties and its events by UID, as
// a later publication needs them to tell what changed since this one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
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
/// its value, unfolded and still escaped; views into the bytes of the file read.
using IcalProperty = std::pair<std::string_view, std::string_view>;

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
  std::shared_ptr<const std::string> lines;  ///< the event's lines, unfolded: what properties view
};

/// Where a file's bytes are read, again and again: a calendar keeps only where each event lies
/// and reads it back when it is asked for.
class IcalSource {
 public:
  virtual ~IcalSource() = default;
  /// Up to size bytes from at, fewer only at the end; false when they cannot be read.
  virtual bool read(size_t at, size_t size, std::string& out) const = 0;
};

/// Bytes in memory as a source.
class IcalBytes final : public IcalSource {
 public:
  explicit IcalBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  bool read(size_t at, size_t size, std::string& out) const override {
    out.assign(std::string_view(bytes_).substr(std::min(at, bytes_.size()), size));
    return true;
  }

 private:
  std::string bytes_;
};

/// The events of a file read back, kept as their UIDs and where each event lies in the file: an
/// event is read again and made whole only when it is asked for.
class IcalEvents {
 public:
  size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  /// The UID of the event at a position (0 for the file's first event).
  std::string_view uid(size_t position) const {
    const Span& s = spans_[position];
    return std::string_view(*uids_).substr(s.uid_at, s.uid_size);
  }
  /// The event at a position, made from its lines; one of no property when the source can no
  /// longer give them.
  IcalEvent event(size_t position) const;
  /// The position of the event of that UID, or npos.
  size_t find(std::string_view uid) const;
  /// The event of that UID, kept made until the file goes; throws std::out_of_range when none.
  const IcalEvent& at(std::string_view uid) const;
  /// The positions in the order of their UIDs.
  const std::vector<uint32_t>& by_uid() const { return by_uid_; }
  static constexpr size_t npos = static_cast<size_t>(-1);

 private:
  friend struct IcalEventsBuilder;
  friend struct IcalFile;
  struct Span {
    size_t begin = 0, end = 0;  ///< its lines in the file, BEGIN:VEVENT to END:VEVENT
    size_t uid_at = 0;          ///< its UID's value in uids_
    size_t uid_size = 0;
  };
  std::shared_ptr<const IcalSource> source_;
  std::shared_ptr<std::string> uids_ = std::make_shared<std::string>();  // one after another
  std::vector<Span> spans_;
  std::vector<uint32_t> by_uid_;
  const IcalEvent& kept(size_t position) const;
  mutable std::map<size_t, IcalEvent> made_;  // those asked for by at() and in_order()
};

/// A calendar file read back.
struct IcalFile {
  std::string product;                   ///< PRODID, as written
  std::string name;                      ///< X-WR-CALNAME, unescaped, UTF-8; empty when absent
  std::vector<IcalProperty> properties;  ///< the calendar's own properties, in order
  std::shared_ptr<std::deque<std::string>> lines;  ///< what properties view
  IcalEvents events;                               ///< every VEVENT, in order and by its UID
  /// The events in the order the file holds them, each made and kept until the file goes.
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

/// Reads the calendar from a source (CR LF or LF line ends, a byte-order mark allowed) into file,
/// a block at a time; the file keeps the source to read its events again. unreadable tells
/// whether the source failed (the result is then no_calendar).
IcalReadResult read_ical(const std::shared_ptr<const IcalSource>& source, IcalFile& file,
                         bool& unreadable);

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
