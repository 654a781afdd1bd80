// Bytes written one after another at a pointer, into room made for them beforehand.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "io/ascii.hpp"

/// Pieces written at `at`, which moves past each: a literal's bytes are copied by a few moves, not
/// a call. The room is the caller's to make: at most 11 bytes for a number, 8 for a hash.
struct Pen {
  char* at;
  Pen& operator<<(std::string_view piece) {
    if (!piece.empty())
      std::memcpy(at, piece.data(), piece.size());  // an empty view may hold no data
    at += piece.size();
    return *this;
  }
  Pen& operator<<(char c) {
    *at++ = c;
    return *this;
  }
  Pen& operator<<(int n) {
    at = std::to_chars(at, at + 11, n).ptr;
    return *this;
  }
  /// h as eight lower-case hex digits.
  Pen& hex(uint32_t h) {
    for (int i = 7; i >= 0; --i, h >>= 4) at[i] = kHexDigits[h & 0xF];
    at += 8;
    return *this;
  }
};
