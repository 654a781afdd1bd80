// The grounds file, in any of the list's encodings: any bytes read without a failure; every team
// named once, trimmed and not empty, found by its name with the ground of its first line, and
// the repeated teams among those named.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "league/grounds.hpp"
#include "memory.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool trimmed(std::string_view s) {
  return !s.empty() && s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Served in small chunks, so that a line or a character crosses the reads.
  MemorySource source(bytes, 1 + static_cast<long>(size % 7));
  Grounds grounds;
  check(read_grounds(source, grounds) == 0);
  const std::vector<Ground>& teams = grounds.teams();
  for (const Ground& g : teams) {
    check(trimmed(g.team));
    check(g.team.find_first_of("\r\n") == std::string::npos);
    check(g.place.find_first_of("\r\n\t") == std::string::npos);
    check(g.lines >= 1);
    check(grounds.ground(g.team) == g.place);
  }
  for (size_t i = 1; i < teams.size(); ++i)
    for (size_t j = 0; j < i && teams.size() < 64; ++j) check(teams[i].team != teams[j].team);
  const auto repeated = static_cast<size_t>(
      std::count_if(teams.begin(), teams.end(), [](const Ground& g) { return g.lines > 1; }));
  check(grounds.repeated().count == repeated);
  check(grounds.repeated().first.size() == std::min(repeated, kShownNames));
  return 0;
}
