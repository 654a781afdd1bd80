#include "encoding.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// How many bytes at p, up to n, are ASCII; eight at a time, as lists are mostly ASCII.
size_t ascii_run(const unsigned char* p, size_t n) {
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// Whether the n bytes at p are well-formed UTF-8 with at least one byte past ASCII; a sequence
// cut by the end of a full window counts as well-formed, as the rest of it follows.
bool is_utf8(const unsigned char* p, size_t n, size_t window) {
  bool high = false;
  for (size_t i = ascii_run(p, n); i < n; i += ascii_run(p + i, n - i)) {
    high = true;
    char32_t c = 0;
    int len = utf8_sequence(p + i, n - i, c);
    if (len == 0 && n == window) return true;
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
  }
  return high;
}

}  // namespace

Encoding detect_encoding(const unsigned char* p, size_t n, size_t window, size_t& bom) {
  n = std::min(n, window);
  bom = 0;
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    bom = 2;
    return Encoding::utf16le;
  }
  if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
    bom = 2;
    return Encoding::utf16be;
  }
  if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
    bom = 3;
    return Encoding::utf8;
  }
  return is_utf8(p, n, window) ? Encoding::utf8 : Encoding::cp1252;
}

// The first call reads the whole window before anything is decided.
long DecodingSource::fill(char* buf, long cap) {
  if (!started_) {
    started_ = true;
    while (!ended_ && len_ < window_)
      if (long err = load()) return err;
    enc_ = detect_encoding(bytes_, len_, window_, pos_);
  }
  for (;;) {
    if (enc_ == Encoding::cp1252 && pos_ == len_)
      return ended_ ? 0 : raw_.fill(buf, cap);  // nothing to translate: straight through
    long n = decode(buf, cap);
    if (n > 0 || (ended_ && pos_ == len_)) return n;
    if (long err = load()) return err;
  }
}

// Moves the bytes not yet decoded (a sequence begun) to the front and reads more after them;
// 0, or minus the errno of the failed read.
long DecodingSource::load() {
  size_t rest = len_ - pos_;
  if (pos_ > 0) std::memmove(bytes_, bytes_ + pos_, rest);
  pos_ = 0;
  len_ = rest;
  long n =
      raw_.fill(reinterpret_cast<char*>(bytes_ + len_), static_cast<long>(sizeof bytes_ - len_));
  if (n < 0) return n;
  if (n == 0) ended_ = true;
  len_ += static_cast<size_t>(n);
  return 0;
}

long DecodingSource::decode(char* buf, long cap) {
  switch (enc_) {
    case Encoding::utf8:
      return decode_utf8(buf, cap);
    case Encoding::utf16le:
    case Encoding::utf16be:
      return decode_utf16(buf, cap);
    case Encoding::cp1252:
      break;
  }
  long n = std::min(cap, static_cast<long>(len_ - pos_));
  std::memcpy(buf, bytes_ + pos_, static_cast<size_t>(n));
  pos_ += static_cast<size_t>(n);
  return n;
}

// One byte out per character; a sequence that the bytes at hand leave open waits for more.
long DecodingSource::decode_utf8(char* buf, long cap) {
  long out = 0;
  while (out < cap && pos_ < len_) {
    size_t run = ascii_run(bytes_ + pos_, std::min(len_ - pos_, static_cast<size_t>(cap - out)));
    std::memcpy(buf + out, bytes_ + pos_, run);
    out += static_cast<long>(run);
    pos_ += run;
    if (out == cap || pos_ == len_) break;
    char32_t c = 0;
    int len = utf8_sequence(bytes_ + pos_, len_ - pos_, c);
    if (len == 0 && !ended_) break;
    buf[out++] = len > 0 ? to_cp1252(c) : static_cast<char>(bytes_[pos_]);
    pos_ += len > 0 ? static_cast<size_t>(len) : 1;
  }
  return out;
}

// Every unit, or pair of surrogates, is one byte out; an unpaired surrogate and an odd last byte
// are '?'.
long DecodingSource::decode_utf16(char* buf, long cap) {
  bool le = enc_ == Encoding::utf16le;
  auto unit = [&](size_t at) -> char32_t {
    return le ? bytes_[at] | (bytes_[at + 1] << 8) : (bytes_[at] << 8) | bytes_[at + 1];
  };
  long out = 0;
  while (out < cap && len_ - pos_ >= 2) {
    char32_t u = unit(pos_);
    size_t take = 2;
    if (u >= 0xD800 && u < 0xDC00) {
      if (len_ - pos_ < 4 && !ended_) break;
      if (len_ - pos_ >= 4 && unit(pos_ + 2) >= 0xDC00 && unit(pos_ + 2) < 0xE000) take = 4;
    }
    buf[out++] = u >= 0xD800 && u < 0xE000 ? '?' : to_cp1252(u);
    pos_ += take;
  }
  if (out < cap && ended_ && len_ - pos_ == 1) {
    buf[out++] = '?';
    ++pos_;
  }
  return out;
}

bool Utf8Source::undecided() const {
  char32_t c = 0;
  return held_ > 0 && utf8_sequence(bytes_, static_cast<size_t>(held_), c) == 0;
}

// Reads one byte at a time, and only while the character is not yet whole.
long Utf8Source::fill(char* buf, long) {
  while (!ended_ && (held_ == 0 || undecided())) {
    long n = raw_.fill(reinterpret_cast<char*>(bytes_ + held_), 1);
    if (n < 0) return n;
    if (n == 0) ended_ = true;
    held_ += static_cast<int>(n);
  }
  if (held_ == 0) return 0;
  char32_t c = 0;
  int len = utf8_sequence(bytes_, static_cast<size_t>(held_), c);
  buf[0] = len > 0 ? to_cp1252(c) : static_cast<char>(bytes_[0]);
  if (len <= 0) len = 1;
  held_ -= len;
  std::memmove(bytes_, bytes_ + len, static_cast<size_t>(held_));
  return 1;
}

int Utf8Sink::write(const char* p, long n) {
  char out[3 * 512];
  while (n > 0) {
    long take = std::min(n, 512L);
    int len = 0;
    for (long i = 0; i < take; ++i)
      len += utf8_of_cp1252(static_cast<unsigned char>(p[i]), out + len);
    if (int err = raw_.write(out, len)) return err;
    p += take;
    n -= take;
  }
  return 0;
}
