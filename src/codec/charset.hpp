// Windows-1252 and Unicode: the character each byte stands for, the byte of each character, and
// the well-formed sequences of UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The characters of the bytes 0x80 to 0x9F; every other byte is the character of its own value.
inline constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// These two are here, not in charset.cpp, so that the decoders' loops inline them.

/// The character a Windows-1252 byte stands for; the five bytes it leaves undefined stand for
/// U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte has one.
constexpr char32_t from_cp1252(unsigned char b) {
  return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

/// The Windows-1252 byte of a character, or '?' when Windows-1252 lacks it.
constexpr char to_cp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (unsigned i = 0; i < 32; ++i)
    if (kCp1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

/// Stores the UTF-8 form of a Windows-1252 byte in out (room for 3); returns its length.
int utf8_of_cp1252(unsigned char b, char* out);

/// Windows-1252 text in UTF-8.
std::string utf8_of_cp1252(std::string_view text);

/// Stores the UTF-8 form of a character (up to U+10FFFF) in out (room for 4); returns its length.
/// A surrogate, which has none, is stored as U+FFFD.
int utf8_of(char32_t c, char* out);

/// The UTF-8 sequence at p, of which n bytes (at least 1) are at hand: its length, with the
/// character in c; 0 when the n bytes begin a well-formed sequence that needs more of them; -1
/// when p[0] starts no well-formed sequence.
int utf8_sequence(const unsigned char* p, size_t n, char32_t& c);

/// UTF-8 text in Windows-1252, '?' for what it lacks; a byte that starts no well-formed sequence
/// is kept as it is.
std::string cp1252_of_utf8(std::string_view text);
