#include "codec/encoding.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

uint64_t word_at(const unsigned char* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Whether the 32 bytes at p are ASCII.
bool ascii_32(const unsigned char* p) {
  return ((word_at(p) | word_at(p + 8) | word_at(p + 16) | word_at(p + 24)) & kHighBits) == 0;
}

// How many bytes at p, up to n, are ASCII; 32 at a time, then eight, as lists are mostly ASCII.
size_t ascii_run(const unsigned char* p, size_t n) {
  size_t i = 0;
  while (i + 32 <= n && ascii_32(p + i)) i += 32;
  while (i + 8 <= n && (word_at(p + i) & kHighBits) == 0) i += 8;
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

// utf8_sequence, with the two bytes of an accented letter, most of what a list holds past ASCII,
// read without a call.
int sequence(const unsigned char* p, size_t n, char32_t& c) {
  if (n >= 2 && p[0] >= 0xC2 && p[0] <= 0xDF && (p[1] & 0xC0) == 0x80) {
    c = (p[0] & 0x1FU) << 6 | (p[1] & 0x3FU);
    return 2;
  }
  return utf8_sequence(p, n, c);
}

// Whether the n bytes at p are well-formed UTF-8 with at least one byte past ASCII.
bool is_utf8(const unsigned char* p, size_t n) {
  const size_t first = ascii_run(p, n);
  for (size_t i = first; i < n; i += ascii_run(p + i, n - i)) {
    char32_t c = 0;
    int len = sequence(p + i, n - i, c);
    if (len <= 0) return false;
    i += static_cast<size_t>(len);
  }
  return first < n;
}

// One byte out per character, written over the bytes already read; a byte that starts no
// well-formed sequence, one cut by the end of the list included, is kept as it is. Without a
// byte-order mark, the ASCII before the first sequence stays where it is. A '?' made here is
// never ASCII's own, which the runs copy.
size_t decode_utf8(unsigned char* p, size_t from, size_t n, std::vector<Lacking>* lacking) {
  size_t at = from == 0 ? ascii_run(p, n) : from;
  size_t out = at - from;
  while (at < n) {
    const size_t run = ascii_run(p + at, n - at);
    std::memmove(p + out, p + at, run);
    out += run;
    at += run;
    if (at == n) break;
    char32_t c = 0;
    int len = sequence(p + at, n - at, c);
    const char b = len > 0 ? to_cp1252(c) : static_cast<char>(p[at]);
    if (b == '?' && lacking != nullptr) lacking->push_back({out, c});
    p[out++] = static_cast<unsigned char>(b);
    at += len > 0 ? static_cast<size_t>(len) : 1;
  }
  return out;
}

// Every unit, or pair of surrogates, is one byte out; an unpaired surrogate and an odd last byte
// are '?'.
size_t decode_utf16(unsigned char* p, size_t from, size_t n, bool le,
                    std::vector<Lacking>* lacking) {
  auto unit = [&](size_t at) -> char32_t {
    const char32_t first = p[at];
    const char32_t second = p[at + 1];
    return le ? first | (second << 8) : (first << 8) | second;
  };
  size_t out = 0;
  size_t at = from;
  for (; n - at >= 2; at += 2) {
    char32_t u = unit(at);
    if (u >= 0xD800 && u < 0xDC00 && n - at >= 4 && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) < 0xE000) {
      if (lacking != nullptr)
        lacking->push_back({out, 0x10000 + ((u - 0xD800) << 10) + unit(at + 2) - 0xDC00});
      at += 2;
      p[out++] = '?';
      continue;
    }
    const char b = u >= 0xD800 && u < 0xE000 ? '?' : to_cp1252(u);
    if (b == '?' && u != '?' && lacking != nullptr) lacking->push_back({out, u});
    p[out++] = static_cast<unsigned char>(b);
  }
  if (at < n) p[out++] = '?';
  return out;
}

}  // namespace

Encoding detect_encoding(const unsigned char* p, size_t n, size_t& bom) {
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
  return is_utf8(p, n) ? Encoding::utf8 : Encoding::cp1252;
}

size_t decode_list(char* p, size_t n, std::vector<Lacking>* lacking) {
  auto* bytes = reinterpret_cast<unsigned char*>(p);
  size_t bom = 0;
  switch (detect_encoding(bytes, n, bom)) {
    case Encoding::utf8:
      return decode_utf8(bytes, bom, n, lacking);
    case Encoding::utf16le:
      return decode_utf16(bytes, bom, n, true, lacking);
    case Encoding::utf16be:
      return decode_utf16(bytes, bom, n, false, lacking);
    case Encoding::cp1252:
      break;
  }
  return n;  // nothing to translate
}

bool Utf8Source::undecided() const {
  char32_t c = 0;
  return held_ > 0 && utf8_sequence(bytes_, static_cast<size_t>(held_), c) == 0;
}

// Reads one byte at a time, and only while the character is not yet whole.
Result<long> Utf8Source::fill(char* buf, long) {
  while (!ended_ && (held_ == 0 || undecided())) {
    const Result<long> n = raw_.fill(reinterpret_cast<char*>(bytes_ + held_), 1);
    if (!n.ok()) return n;
    if (n.value == 0) ended_ = true;
    held_ += static_cast<int>(n.value);
  }
  if (held_ == 0) return {0, 0};
  char32_t c = 0;
  int len = utf8_sequence(bytes_, static_cast<size_t>(held_), c);
  buf[0] = len > 0 ? to_cp1252(c) : static_cast<char>(bytes_[0]);
  if (len <= 0) len = 1;
  held_ -= len;
  std::memmove(bytes_, bytes_ + len, static_cast<size_t>(held_));
  return {1, 0};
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
