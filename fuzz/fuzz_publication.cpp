// Two publications compared, as the site tells what changed between them: the input is the two
// calendars, split at its first NUL byte. Any two files the reader takes are compared without a
// failure, no more changes than the two hold events, and a file compared with itself has no change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "formats/icalread.hpp"
#include "formats/publication.hpp"
#include "ical_bytes.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t cut = bytes.find('\0');
  IcalFile before, now;
  if (!read_ical(bytes.substr(0, cut), before)) return 0;
  check(compare_publications(before, before).empty());
  if (cut == std::string_view::npos || !read_ical(bytes.substr(cut + 1), now)) return 0;
  check(compare_publications(now, now).empty());
  const std::vector<GameChange> changes = compare_publications(before, now);
  check(changes.size() <= before.events.size() + now.events.size());
  return 0;
}
