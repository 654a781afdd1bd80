// Reading the fixture list whole and cutting it into its lines.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "codec/encoding.hpp"
#include "io/fault.hpp"
#include "io/streams.hpp"
#include "league/limits.hpp"

/// The most bytes a fixture list may hold: 64 MiB.
constexpr size_t kMaxList = size_t{64} << 20;

/// A list's bytes, from the C library's allocator, with room for one byte more than it holds.
class ListBytes {
 public:
  ListBytes() = default;
  ListBytes(const ListBytes&) = delete;
  ListBytes& operator=(const ListBytes&) = delete;
  ~ListBytes() { std::free(p_); }
  /// Reads the whole of raw, or as far as one byte past kMaxList: 0, or the errno of a failed
  /// read.
  int read(Source& raw);
  /// Whether what was read holds more than kMaxList bytes: then it is no list.
  bool too_large() const { return size_ > kMaxList; }
  char* data() { return p_; }
  const char* data() const { return p_; }
  size_t size() const { return size_; }

 private:
  char* p_ = nullptr;
  size_t size_ = 0;
  size_t cap_ = 0;
};

/// Reads the whole of raw, a list as it was saved; a fault names it as shown.
Fault read_list_bytes(Source& raw, const char* shown, ListBytes& bytes);

/// Reads the whole of the file name, as it was saved.
Fault read_list_bytes(const char* name, ListBytes& bytes);

/// Every line of a whole list, its bytes as it was saved, in Windows-1252, cut in place: CR LF is
/// one line end; in a line, a run of blanks that holds a tab (a sheet's cells) is one space, and
/// none at the line's start or end; then a line of kLineBuffer bytes or more is cut in pieces of
/// kLineBuffer, and a last line without a line end gets one. The lines view the bytes. lacking,
/// when given, gets where the decoding made a '?' of a character Windows-1252 lacks, each place
/// a byte of the lines as they are cut.
void list_lines(ListBytes& bytes, std::vector<std::string_view>& lines,
                std::vector<Lacking>* lacking = nullptr);

/// Whether the line announces a rest: it begins with "Gio".
inline bool is_rest_line(std::string_view line) {
  return line.substr(0, 3) == "Gio";
}
