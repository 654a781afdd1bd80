/*
 * Converts between Windows-1252 and UTF-8 one character at a time, through the code point. Going
 * out, from_cp1252 gives the character and utf8_of spreads its bits over the bytes; coming back,
 * utf8_sequence checks and decodes a sequence and to_cp1252 finds its byte. Nothing is kept
 * between calls.
 */
#include "codec/charset.hpp"

// Three bytes of room are enough: the highest character of the table is U+2122, below the
// four-byte forms.
int utf8_of_cp1252(unsigned char b, char* out) {
  return utf8_of(from_cp1252(b), out);
}

std::string utf8_of_cp1252(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  char bytes[3];
  for (char c : text)
    utf8.append(bytes, static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(c), bytes)));
  return utf8;
}

int utf8_of(char32_t c, char* out) {
  if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;  // a lone surrogate has no UTF-8 form
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    // U+20AC gives 0xE2, 0x82, 0xAC: its top 4 bits, then 6 and 6.
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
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
  // Keeps the lead byte's own bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
  // 0xC3 0xA8, c starts as 3 and ends as 0xE8.
  c = b & (0x7FU >> len);
  for (int i = 1; i < len; ++i) {
    // Reached only when the bytes at hand all fit: 0xE0 0xA0 alone gives 0, while 0xE0 0x80 gives
    // -1.
    if (static_cast<size_t>(i) == n) return 0;
    if (p[i] < lo || p[i] > hi) return -1;
    // The narrowed range holds for the second byte only.
    lo = 0x80;
    hi = 0xBF;
    c = (c << 6) | (p[i] & 0x3FU);
  }
  return len;
}

std::string cp1252_of_utf8(std::string_view text) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    int len = utf8_sequence(p + i, text.size() - i, c);
    if (len > 0) {
      out += to_cp1252(c);
      i += static_cast<size_t>(len);
    } else {
      // Takes one byte for 0 as for -1, so the loop always advances and a sequence cut by the end
      // is copied byte by byte.
      out += text[i++];
    }
  }
  return out;
}
