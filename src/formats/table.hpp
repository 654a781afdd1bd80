// Turning the selected lines into the numbered rows of the sheet or the web page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.hpp"
#include "io/text.hpp"
#include "league/limits.hpp"

/// The character set a page declares in its head.
enum class PageCharset : char { windows1252, utf8 };

/// Each line's row as the sheet and the page write it after the row number, made the first time
/// a team's table holds the line and copied after that: a game is in both its teams' tables. The
/// rows kept take at most a budget of bytes; past it a row is made each time it is asked for.
class RowCache {
 public:
  /// With kBudgetOfList, a quarter of the list's text, and never under kSmallBudget.
  explicit RowCache(size_t budget = kBudgetOfList) : budget_(budget) {}

  /// Line i of lines as a row of table goes on after its number: what closes the number, the
  /// cells, then the row's end; valid until the next call.
  std::string_view row(Table table, const std::vector<std::string_view>& lines, size_t i) {
    const std::vector<uint32_t>& starts = starts_[table == Table::page ? 1 : 0];
    if (i >= starts.size() || starts[i] == 0) return make(table, lines, i);
    const char* at = &room_[starts[i] - 1];
    return {at + kSizeBytes, size_t{static_cast<unsigned char>(at[0])} |
                                 size_t{static_cast<unsigned char>(at[1])} << 8};
  }

  static constexpr size_t kBudgetOfList = 0;
  /// Keeps no row, nor an index of them: for a run whose every table holds a line once.
  static constexpr size_t kNoRows = 1;
  /// Keeps no more rows from now on.
  void keep_no_rows() { budget_ = kNoRows; }
  /// Whether a row asked for may be kept.
  bool keeps_rows() const { return budget_ != kNoRows; }
  static constexpr size_t kSmallBudget = kSmallKept;

 private:
  /// The row of a line not kept yet: kept when the budget allows.
  std::string_view make(Table table, const std::vector<std::string_view>& lines, size_t i);

  static constexpr size_t kSizeBytes = 2;  // before each row kept: its size, low byte first
  size_t budget_;
  std::unique_ptr<char[]> room_;     // the rows kept, each after two bytes of its size
  size_t used_ = 0;                  // how much of room_ they take
  std::vector<uint32_t> starts_[2];  // by line, the sheet's and the page's: 1 + where its row
                                     // starts in room_, 0 until kept
  std::string made_;                 // a row past the budget
};

/// Writes the sheet or the page of the lines at the indices rows, each row taken from cache, or
/// made in the writer's buffer when the cache keeps none. A rest line (one starting "Gio") is
/// kExcelColumns empty cells and its notice from the first "Ri" on, any other line its first
/// kExcelColumns spaces made cell breaks; a page shows the line's markup as text.
void write_table(Table table, const std::vector<std::string_view>& lines,
                 const std::vector<size_t>& rows, RowCache& cache, TextWriter& out,
                 PageCharset charset);
