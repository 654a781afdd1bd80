// Windows-1252 inside, UTF-8 and UTF-16 at the edges: the detection of a list's encoding, and the
// sources and sinks that turn a list or a terminal into Windows-1252 bytes and back.
#pragma once

#include <cstddef>

#include "charset.hpp"
#include "streams.hpp"

/// What a list is read as.
enum class Encoding : char { cp1252, utf8, utf16le, utf16be };

/// Bytes from the start of a list that decide its encoding, and the most a decoder holds.
constexpr size_t kDetectWindow = 65536;

/// The encoding of a list that begins with the n bytes at p, its first window bytes (n short of
/// the window when the list is shorter); bom receives the length of the byte-order mark, not
/// text.
Encoding detect_encoding(const unsigned char* p, size_t n, size_t window, size_t& bom);

/// A list read as Windows-1252 whatever it was saved as: decided from its first window bytes (3
/// to kDetectWindow: a window holds the longest byte-order mark), then decoded as it
/// is read; a Windows-1252 list passes through as it is.
class DecodingSource final : public Source {
 public:
  DecodingSource(Source& raw, size_t window) : raw_(raw), window_(window) {}
  long fill(char* buf, long cap) override;

 private:
  long load();
  long decode(char* buf, long cap);
  long decode_utf8(char* buf, long cap);
  long decode_utf16(char* buf, long cap);

  Source& raw_;
  size_t window_;
  Encoding enc_ = Encoding::cp1252;
  bool started_ = false;
  bool ended_ = false;  // the raw source has nothing more
  size_t pos_ = 0;
  size_t len_ = 0;
  unsigned char bytes_[kDetectWindow];
};

/// What is typed on a UTF-8 terminal, read as Windows-1252 one character at a time, never
/// waiting for more bytes than the character needs; a byte that starts no well-formed sequence
/// is kept as it is.
class Utf8Source final : public Source {
 public:
  explicit Utf8Source(Source& raw) noexcept : raw_(raw) {}
  long fill(char* buf, long cap) override;

 private:
  bool undecided() const;

  Source& raw_;
  bool ended_ = false;
  int held_ = 0;
  unsigned char bytes_[4] = {};
};

/// Windows-1252 bytes written to a UTF-8 terminal.
class Utf8Sink final : public Sink {
 public:
  explicit Utf8Sink(Sink& raw) noexcept : raw_(raw) {}
  int write(const char* p, long n) override;

 private:
  Sink& raw_;
};
