// Windows-1252 and Unicode: the character each byte stands for, the byte of each character, and
// the well-formed sequences of UTF-8.
#pragma once

#include <cstddef>

/// The character a Windows-1252 byte stands for; the five bytes it leaves undefined stand for
/// U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte has one.
char32_t from_cp1252(unsigned char b);

/// The Windows-1252 byte of a character, or '?' when Windows-1252 lacks it.
char to_cp1252(char32_t c);

/// Stores the UTF-8 form of a Windows-1252 byte in out (room for 3); returns its length.
int utf8_of_cp1252(unsigned char b, char* out);

/// The UTF-8 sequence at p, of which n bytes (at least 1) are at hand: its length, with the
/// character in c; 0 when the n bytes begin a well-formed sequence that needs more of them; -1
/// when p[0] starts no well-formed sequence.
int utf8_sequence(const unsigned char* p, size_t n, char32_t& c);
