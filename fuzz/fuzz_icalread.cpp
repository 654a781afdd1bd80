// The reader of an earlier .ics, which any program or person may have written. It never fails
// on any bytes; a file it reads, revised by the program's writer against a small league, is a
// file it reads back, and revising that one again at the same time gives the same bytes: the
// program reads whatever it writes, and what it carries over stays as it wrote it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ical.hpp"
#include "formats/icalread.hpp"
#include "ical_bytes.hpp"
#include "ical_calendar.hpp"
#include "ical_support.hpp"
#include "league/season.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// The league the earlier file is revised against: a game, a rest and a game in January.
const std::vector<std::string_view> kLines = {
    "1 Sab 03/10 15:00 Como - Bari\r\n",
    "Giornata 1 Riposa Lecco\r\n",
    "2 Dom 10/01 18:00 Bari - Lecco\r\n",
};

constexpr int64_t kNow = 1797552000;  // 2026-12-18 00:00:00 UTC

std::string revised(const Season& season, const IcalFile& earlier) {
  CalendarReport report;
  Publication publication;
  publication.league = "Serie C";
  publication.previous = &earlier;
  return ical_calendar("Bari", season, {0, 2}, kNow, report, publication);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  IcalFile earlier;
  if (!read_ical(bytes, earlier)) return 0;
  const Season season(kLines, 2026);
  const std::string once = revised(season, earlier);
  IcalFile written;
  check(static_cast<bool>(read_ical(once, written)));
  check(revised(season, written) == once);
  return 0;
}
