#include "site/tap.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "memory.hpp"

namespace {

// A calendar as the program writes it, its head and time zone before the events: a long
// DESCRIPTION folded, a cancelled event, a rest's whole day.
const std::string kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//calendario//calendario 1.0.0//IT\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Rome\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "END:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:a@calendario\r\nDTSTAMP:20261218T000000Z\r\n"
    "DTSTART;TZID=Europe/Rome:20261003T150000\r\nSUMMARY:Ancona - END:VEVENT\r\n"
    "DESCRIPTION:Serie C\\, giornata 1 \xC2\xB7 una descrizione lunga abbastanza da essere pi\r\n"
    " egata su una seconda riga\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b@calendario\r\nDTSTAMP:20261218T000000Z\r\nSTATUS:CANCELLED\r\n"
    "DTSTART;TZID=Europe/Rome:20261004T180000\r\nSUMMARY:BEGIN:VEVENT - Bari\r\n"
    "DESCRIPTION:Serie C\\, giornata 1\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:c@calendario\r\nDTSTAMP:20261218T000000Z\r\n"
    "DTSTART;VALUE=DATE:20261010\r\nSUMMARY:Riposo: Como\r\nTRANSP:TRANSPARENT\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// A file is hashed as it is written, in whatever pieces its writer hands on: the same bytes
// passed on, and the same hash as the whole file's.
TEST(HashSink, HashesTheWholeFileWhateverThePieces) {
  for (size_t piece : {size_t{1}, size_t{2}, size_t{5}, size_t{13}, size_t{64}, kCalendar.size()}) {
    MemorySink file;
    HashSink hash(file);
    for (size_t at = 0; at < kCalendar.size(); at += piece) {
      const std::string_view bytes = std::string_view(kCalendar).substr(at, piece);
      ASSERT_EQ(hash.write(bytes.data(), static_cast<long>(bytes.size())), 0) << piece;
    }
    EXPECT_EQ(file.bytes, kCalendar) << piece;
    EXPECT_EQ(hash.value(), file_hash(kCalendar)) << piece;
  }
}

// A write the file refuses is told by the hash as by the file.
TEST(HashSink, PassesOnTheFilesRefusal) {
  MemorySink file(10);
  HashSink hash(file);
  EXPECT_EQ(hash.write(kCalendar.data(), static_cast<long>(kCalendar.size())), ENOSPC);
}

}  // namespace
