#include "formats/icalread.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ical_bytes.hpp"
#include "run/icalrun.hpp"

using namespace std::string_literals;

namespace {

// Two events, folded lines, escapes, parameters with a quoted colon, an alarm inside an event and
// a time zone whose properties are no event's.
constexpr std::string_view kFile =
    "\xEF\xBB\xBF"
    "BEGIN:VCALENDAR\r\n"
    "VERSION:2.0\r\n"
    "PRODID:-//calendario//calendario 0.9.1//IT\r\n"
    "X-WR-CALNAME:Cant\xC3\xB9 \\, Serie C\r\n"
    "BEGIN:VTIMEZONE\r\n"
    "TZID:Europe/Rome\r\n"
    "BEGIN:STANDARD\r\n"
    "DTSTART:19701025T030000\r\n"
    "END:STANDARD\r\n"
    "END:VTIMEZONE\r\n"
    "begin:vevent\r\n"
    "UID:b@x\r\n"
    "DTSTAMP:20261218T000000Z\r\n"
    "SEQUENCE:3\r\n"
    "LAST-MODIFIED:20261101T100000Z\r\n"
    "status:cancelled\r\n"
    "DTSTART;VALUE=DATE:20261220\r\n"
    "DTEND;VALUE=DATE:20261221\r\n"
    "SUMMARY:Riposo\r\n"
    "DESCRIPTION:Giornata 2\\, riposa\\nCant\xC3\n"
    " \xB9\\; fine\\\\\r\n"
    "BEGIN:VALARM\r\n"
    "DESCRIPTION:alarm\r\n"
    "END:VALARM\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\n"
    "UID:a@x\r\n"
    "DTSTART;X-NOTE=\"a:b\";TZID=\"Europe/Rome\":20261003T150000\r\n"
    "DTEND:20261003T170000Z\r\n"
    "SUMMARY:A -\r\n"
    "\t B\r\n"  // RFC 5545 folds with a space or a tab
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n\r\n";

TEST(IcalRead, AFileItsEventsByUidAndInOrder) {
  IcalFile file;
  ASSERT_TRUE(read_ical(kFile, file));
  EXPECT_EQ(file.product, "-//calendario//calendario 0.9.1//IT");
  EXPECT_EQ(file.name, "Cant\xC3\xB9 , Serie C");
  EXPECT_EQ(file.properties.size(), 3u);  // the zone's are not the calendar's
  ASSERT_EQ(file.events.size(), 2u);
  const IcalEvent& rest = file.events.at("b@x");
  EXPECT_EQ(rest.position, 0u);
  EXPECT_EQ(rest.start, (IcalMoment{"20261220", "", true}));
  EXPECT_EQ(rest.end, (IcalMoment{"20261221", "", true}));
  EXPECT_EQ(rest.summary, "Riposo");
  EXPECT_EQ(rest.description, "Giornata 2, riposa\nCant\xC3\xB9; fine\\");  // not the alarm's
  EXPECT_EQ(rest.sequence, 3);
  EXPECT_EQ(rest.status, "CANCELLED");
  EXPECT_EQ(rest.stamp, "20261218T000000Z");
  EXPECT_EQ(rest.last_modified, "20261101T100000Z");
  EXPECT_EQ(rest.properties.size(), 9u);
  EXPECT_EQ(rest.properties[4], (IcalProperty{"STATUS", "cancelled"}));
  const IcalEvent& game = file.events.at("a@x");
  EXPECT_EQ(game.position, 1u);
  EXPECT_EQ(game.start, (IcalMoment{"20261003T150000", "Europe/Rome", false}));
  EXPECT_EQ(game.end, (IcalMoment{"20261003T170000Z", "", false}));
  EXPECT_EQ(game.summary, "A - B");
  EXPECT_EQ(game.sequence, 0);
  EXPECT_EQ(game.status, "");
  EXPECT_EQ(game.last_modified, "");
  const std::vector<const IcalEvent*> order = file.in_order();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &rest);
  EXPECT_EQ(order[1], &game);
}

TEST(IcalRead, WhatIsNoCalendarSaysWhyAndWhere) {
  struct Case {
    const char* what;
    std::string bytes;
    IcalReadError error;
    size_t line;
  };
  const std::string head = "BEGIN:VCALENDAR\nPRODID:x\n";
  const Case cases[] = {
      {"empty", "", IcalReadError::no_calendar, 0},
      {"Windows-1252", head + "X-WR-CALNAME:Cant\xF9\nEND:VCALENDAR\n", IcalReadError::not_utf8, 3},
      {"another component first", "BEGIN:VEVENT\nEND:VEVENT\n", IcalReadError::no_calendar, 1},
      {"a line before the calendar", "PRODID:x\n" + head, IcalReadError::no_calendar, 1},
      {"a line after it", head + "END:VCALENDAR\nX:y\n", IcalReadError::no_calendar, 4},
      {"no colon", head + "SUMMARY\nEND:VCALENDAR\n", IcalReadError::bad_line, 3},
      {"no name", head + ":value\nEND:VCALENDAR\n", IcalReadError::bad_line, 3},
      {"a quote never closed", head + "X;P=\"a:b\nEND:VCALENDAR\n", IcalReadError::bad_line, 3},
      {"left open", head + "BEGIN:VEVENT\nUID:a\n", IcalReadError::unbalanced, 4},
      {"the wrong end", head + "BEGIN:VEVENT\nEND:VTODO\n", IcalReadError::unbalanced, 4},
      {"a calendar in a calendar", head + "BEGIN:VCALENDAR\n", IcalReadError::unbalanced, 3},
      {"an event without UID", head + "BEGIN:VEVENT\nSUMMARY:a\nEND:VEVENT\nEND:VCALENDAR\n",
       IcalReadError::no_uid, 5},
      {"one UID twice",
       head + "BEGIN:VEVENT\nUID:a\nEND:VEVENT\nBEGIN:VEVENT\nUID:a\nEND:VEVENT\nEND:VCALENDAR\n",
       IcalReadError::same_uid, 8},
      {"a SEQUENCE that is no number",
       head + "BEGIN:VEVENT\nUID:a\nSEQUENCE:-1\nEND:VEVENT\nEND:VCALENDAR\n",
       IcalReadError::bad_sequence, 5},
      {"an empty SEQUENCE", head + "BEGIN:VEVENT\nUID:a\nSEQUENCE:\nEND:VEVENT\nEND:VCALENDAR\n",
       IcalReadError::bad_sequence, 5},
      {"a SEQUENCE too long",
       head + "BEGIN:VEVENT\nUID:a\nSEQUENCE:1234567890\nEND:VEVENT\nEND:VCALENDAR\n",
       IcalReadError::bad_sequence, 5},
  };
  for (const Case& c : cases) {
    IcalFile file;
    const IcalReadResult r = read_ical(c.bytes, file);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what;
  }
}

// Events are checked for a repeated UID once the file is read: still the fault told is the first
// one in the file, counted in lines with the folds undone and the empty ones at the end dropped.
TEST(IcalRead, TheFirstFaultOfTheFileIsTheOneTold) {
  struct Case {
    const char* what;
    std::string bytes;
    IcalReadError error;
    size_t line;
  };
  const std::string head = "BEGIN:VCALENDAR\r\nPRODID:x\r\n", end = "END:VCALENDAR\r\n";
  const auto event = [](const char* uid) {
    return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nEND:VEVENT\r\n";
  };
  const Case cases[] = {
      {"a UID twice, then a bad line", head + event("a") + event("b") + event("a") + "X\r\n" + end,
       IcalReadError::same_uid, 11},
      {"two UIDs twice, the later pair first",
       head + event("a") + event("b") + event("b") + event("a") + end, IcalReadError::same_uid, 11},
      {"a bad line, then a UID twice", head + "X\r\n" + event("a") + event("a") + end,
       IcalReadError::bad_line, 3},
      {"a UID folded, then a bad line", head + "BEGIN:VEVENT\r\nUID:a\r\n b\r\n\tc\r\nX\r\n",
       IcalReadError::bad_line, 5},
      {"an empty line within", head + "\r\n" + end, IcalReadError::bad_line, 3},
      {"a fold onto an empty line", head + "\r\n X:y\r\n" + end, IcalReadError::none, 0},
      {"empty lines at the end, no line end last", head + event("a") + end + "\r\n\n\r",
       IcalReadError::none, 0},
      {"the same UID in two cases", head + event("a") + event("A") + end, IcalReadError::none, 0},
  };
  for (const Case& c : cases) {
    IcalFile file;
    const IcalReadResult r = read_ical(c.bytes, file);
    EXPECT_EQ(r.error, c.error) << c.what;
    EXPECT_EQ(r.line, c.line) << c.what;
  }
}

TEST(IcalRead, OnlyThisProgramsProductIdIsItsOwn) {
  const std::pair<const char*, bool> cases[] = {
      {"-//calendario//calendario 1.0.0//IT", true},
      {"-//calendario//calendario 0.1//IT", true},
      {"-//calendario//calendario //IT", false},
      {"-//Google Inc//Google Calendar 70.9054//EN", false},
      {"-//calendario//calendario 1.0.0//EN", false},
      {"", false},
  };
  for (const auto& [product, ours] : cases) {
    IcalFile file;
    file.product = product;
    EXPECT_EQ(written_by_calendario(file), ours) << product;
  }
}

// Two versions of one game, as a page of changes tells them apart.
TEST(IcalRead, ChangesBetweenTwoVersionsOfAnEvent) {
  IcalEvent before;
  before.start = {"20261220T230000", "Europe/Rome", false};
  before.end = {"20261221T010000", "Europe/Rome", false};
  before.summary = "Bari - Cant\xC3\xB9";
  before.description = "Giornata 3";
  before.status = "CONFIRMED";
  EXPECT_FALSE(changes_between(before, before).any());
  IcalEvent moved = before;
  moved.start.value = "20261219T203000";
  moved.end.value = "20261219T223000";
  moved.summary = "Cant\xC3\xB9 - Bari";
  IcalChanges c = changes_between(before, moved);
  EXPECT_TRUE(c.start && c.end && c.summary && c.swapped && c.any());
  EXPECT_FALSE(c.description || c.status);
  IcalEvent other = before;
  other.summary = "Bari - Como";
  other.status = "CANCELLED";
  c = changes_between(before, other);
  EXPECT_TRUE(c.summary && c.status);
  EXPECT_FALSE(c.swapped || c.start || c.end);
  IcalEvent day = before;
  day.start = {"20261220T230000", "", false};  // the same clock, no zone: another moment
  EXPECT_TRUE(changes_between(before, day).start);
}

// A file larger than the blocks it is read in: wherever a block ends, in a line end, just before
// a fold's space or just after it, every event reads as written, and a fault past the block is
// told on its own line.
TEST(IcalRead, AFoldOrLineEndAcrossABlockReadsAsOne) {
  constexpr size_t kBlock = 1 << 20;  // the reader's
  const std::string head = "BEGIN:VCALENDAR\r\nPRODID:x\r\n";
  const std::string text(200, 'n');
  for (size_t back = 0; back < 6; ++back) {
    // An event padded so that the next one's first fold, "\r\n ", lies across the block's end.
    std::string bytes = head + "BEGIN:VEVENT\r\nUID:pad\r\nX-PAD:";
    const std::string folded = "BEGIN:VEVENT\r\nUID:u\r\nDESCRIPTION:" + text.substr(0, 60);
    const size_t rest = "\r\nEND:VEVENT\r\n"s.size() + folded.size();
    bytes.append(kBlock - bytes.size() - rest - 4 + back, 'p');
    bytes += "\r\nEND:VEVENT\r\n" + folded + "\r\n " + text.substr(60) + "\r\nEND:VEVENT\r\n";
    const size_t lines = 10;
    for (int i = 0; i < 3000; ++i)  // two blocks more
      bytes += "BEGIN:VEVENT\r\nUID:e" + std::to_string(i) +
               "\r\nSUMMARY:" + text.substr(0, static_cast<size_t>(300 + i % 75)) + "\r\n " +
               std::to_string(i) + "\r\nEND:VEVENT\r\n";
    IcalFile file;
    ASSERT_TRUE(read_ical(bytes + "END:VCALENDAR\r\n", file)) << back;
    ASSERT_EQ(file.events.size(), 3002u) << back;
    EXPECT_EQ(file.events.at("u").description, text) << back;
    EXPECT_EQ(file.events.at("pad").properties.size(), 2u) << back;
    for (int i = 0; i < 3000; i += 7)
      EXPECT_EQ(file.events.at("e" + std::to_string(i)).summary,
                text.substr(0, static_cast<size_t>(300 + i % 75)) + std::to_string(i))
          << back << " " << i;
    const IcalReadResult bad = read_ical(bytes + "NO COLON\r\nEND:VCALENDAR\r\n", file);
    EXPECT_EQ(bad.error, IcalReadError::bad_line) << back;
    EXPECT_EQ(bad.line, lines + 3000 * 4 + 1) << back;
  }
}

// An earlier calendar is read again from its file, an event at a time, while the run writes the
// one that replaces it: moved over meanwhile, the file held still gives the earlier events.
TEST(IcalRead, AnEarlierFileReplacedWhileHeldGivesItsOwnEvents) {
  const std::string path = ::testing::TempDir() + "icalread-earlier.ics";
  const std::string next = path + ".new";
  const auto write = [](const std::string& name, std::string_view bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
  };
  write(path, kFile);
  const EarlierIcs earlier = read_earlier_ics(path, kFile.size());
  ASSERT_EQ(earlier.state, EarlierIcs::ours);  // its PRODID is the program's
  std::string replaced(kFile);
  replaced.replace(replaced.find("SUMMARY:A -"), 11, "SUMMARY:C -");
  write(next, replaced);
#if defined(_WIN32)
  // The C library's rename replaces no file there; the program moves with MoveFileExW.
  ASSERT_EQ(std::remove(path.c_str()), 0);
#endif
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  EXPECT_EQ(earlier.file.events.at("a@x").summary, "A - B");
  EXPECT_EQ(earlier.file.events.at("b@x").description, "Giornata 2, riposa\nCant\xC3\xB9; fine\\");
  EXPECT_EQ(read_earlier_ics(path, kFile.size() - 1).state, EarlierIcs::unparsable);  // too big
  std::remove(path.c_str());
}

}  // namespace

namespace {

// Bytes that can be read once, to be parsed, and never again, as a disk failing under the run.
class ReadOnce final : public IcalSource {
 public:
  explicit ReadOnce(std::string bytes) : bytes_(std::move(bytes)) {}
  bool read(size_t at, size_t size, std::string& out) const override {
    if (spent_) return false;
    out.assign(std::string_view(bytes_).substr(std::min(at, bytes_.size()), size));
    if (at + size >= bytes_.size()) spent_ = true;
    return true;
  }

 private:
  std::string bytes_;
  mutable bool spent_ = false;
};

// An earlier file that can no longer be read once parsed gives events of no property, which no
// calendar carries: the run goes on, nothing thrown.
TEST(IcalRead, AFileThatFailsAfterItsReadingGivesEventsOfNoProperty) {
  IcalFile file;
  bool unreadable = false;
  ASSERT_TRUE(read_ical(std::make_shared<const ReadOnce>(std::string(kFile)), file, unreadable));
  ASSERT_FALSE(unreadable);
  ASSERT_EQ(file.events.size(), 2u);
  const size_t a = file.events.find("a@x");
  ASSERT_NE(a, IcalEvents::npos);
  const IcalEvent e = file.events.event(a);
  EXPECT_TRUE(e.properties.empty());
  EXPECT_EQ(e.summary, "");
}

}  // namespace
