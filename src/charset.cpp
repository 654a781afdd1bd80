#include "charset.hpp"

namespace {

// The characters of the bytes 0x80 to 0x9F; every other byte is the character of its own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t from_cp1252(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b;
}

char to_cp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (unsigned i = 0; i < 32; ++i)
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

int utf8_of_cp1252(unsigned char b, char* out) {
  char32_t c = from_cp1252(b);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return 3;
}

// The well-formed sequences of the Unicode standard: the lead byte gives the length and the
// range of the second byte, which rules out overlong forms, surrogates and what lies past
// U+10FFFF.
int utf8_sequence(const unsigned char* p, size_t n, char32_t& c) {
  unsigned char b = p[0];
  unsigned char lo = 0x80;
  unsigned char hi = 0xBF;
  int len = 0;
  if (b < 0x80) {
    c = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    lo = b == 0xE0 ? 0xA0 : 0x80;
    hi = b == 0xED ? 0x9F : 0xBF;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    lo = b == 0xF0 ? 0x90 : 0x80;
    hi = b == 0xF4 ? 0x8F : 0xBF;
  } else {
    return -1;
  }
  c = b & (0x7FU >> len);
  for (int i = 1; i < len; ++i) {
    if (static_cast<size_t>(i) == n) return 0;
    if (p[i] < lo || p[i] > hi) return -1;
    lo = 0x80;
    hi = 0xBF;
    c = (c << 6) | (p[i] & 0x3FU);
  }
  return len;
}
