// What a table is made as, where the dialogue stages the lines it is made from, and how much of
// what a run makes once it keeps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string_view>
#include <vector>

/// Where the selection goes first when a table is made out of it.
constexpr const char* kStageFile = "temp.txt";

/// What is made out of the selected lines after the selection.
enum class Table { none, sheet, page };

/// The least room a run keeps its rows or its events in.
constexpr size_t kSmallKept = size_t{1} << 20;

/// The bytes of rows, or of events, a run keeps at most: a quarter of the list's text, at least
/// kSmallKept; enough for every row of a league of a few hundred lines, a bound on what a list of
/// hundreds of thousands keeps.
inline size_t kept_bytes(const std::vector<std::string_view>& lines) {
  const size_t text =
      std::accumulate(lines.begin(), lines.end(), size_t{0},
                      [](size_t n, std::string_view line) { return n + line.size(); });
  return std::max(kSmallKept, text / 4);
}
