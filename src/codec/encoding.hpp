// Windows-1252 inside, UTF-8 and UTF-16 at the edges: a list's encoding detected and decoded, and
// the source and sink that turn a terminal into Windows-1252 bytes and back.
#pragma once

#include <cstddef>
#include <vector>

#include "codec/charset.hpp"
#include "io/streams.hpp"

/// What a list is read as.
enum class Encoding : char { cp1252, utf8, utf16le, utf16be };

/// The encoding of a whole list, the n bytes at p; bom receives the length of the byte-order
/// mark, not text.
Encoding detect_encoding(const unsigned char* p, size_t n, size_t& bom);

/// A character Windows-1252 lacks, made '?' by decode_list: where that '?' is in the decoded
/// list, and the character it stands for (an unpaired surrogate for itself).
struct Lacking {
  size_t at;
  char32_t code;
};

/// Turns the n bytes of a whole list at p, in whatever encoding it was saved, into Windows-1252 in
/// place; returns how many bytes the list now holds (never more than n). lacking, when given,
/// gets each character made '?', in the list's order; an odd last byte of UTF-16 is not one.
size_t decode_list(char* p, size_t n, std::vector<Lacking>* lacking = nullptr);

/// What is typed on a UTF-8 terminal, read as Windows-1252 one character at a time, never
/// waiting for more bytes than the character needs; a byte that starts no well-formed sequence
/// is kept as it is.
class Utf8Source final : public Source {
 public:
  explicit Utf8Source(Source& raw) noexcept : raw_(raw) {}
  Result<long> fill(char* buf, long cap) override;

 private:
  bool undecided() const;

  Source& raw_;
  bool ended_ = false;
  int held_ = 0;
  unsigned char bytes_[4] = {};
};

/// Windows-1252 bytes written as UTF-8: to a UTF-8 terminal, or into a file asked for in UTF-8.
class Utf8Sink final : public Sink {
 public:
  explicit Utf8Sink(Sink& raw) noexcept : raw_(raw) {}
  int write(const char* p, long n) override;
  Sink* utf8_beneath() override { return &raw_; }

 private:
  Sink& raw_;
};
