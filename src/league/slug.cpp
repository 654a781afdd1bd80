#include "league/slug.hpp"

#include <algorithm>
#include <array>

namespace {

// What each Windows-1252 byte becomes in a slug: its letters, or nothing for a separator.
constexpr std::array<const char*, 256> kSpelling = [] {
  std::array<const char*, 256> of{};
  constexpr const char* kLower[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                      "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                      "s", "t", "u", "v", "w", "x", "y", "z"};
  constexpr const char* kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  for (size_t i = 0; i < 26; ++i) of['a' + i] = of['A' + i] = kLower[i];
  for (size_t i = 0; i < 10; ++i) of['0' + i] = kDigits[i];
  // The letters of 0xC0 to 0xFF, upper and lower case alike; 0xD7 and 0xF7 are signs.
  constexpr const char* kLatin1[32] = {"a", "a",     "a", "a", "a", "a", "ae", "c", "e",  "e", "e",
                                       "e", "i",     "i", "i", "i", "d", "n",  "o", "o",  "o", "o",
                                       "o", nullptr, "o", "u", "u", "u", "u",  "y", "th", "ss"};
  for (size_t i = 0; i < 32; ++i) of[0xC0 + i] = of[0xE0 + i] = kLatin1[i];
  of[0xFF] = "y";
  of[0x83] = "f";
  of[0x8A] = of[0x9A] = "s";
  of[0x8C] = of[0x9C] = "oe";
  of[0x8E] = of[0x9E] = "z";
  of[0x9F] = "y";
  return of;
}();

}  // namespace

// Made in a buffer of its own: below the limit, a spelling adds a dash and at most two letters, so
// the slug cut at the limit fits.
std::string slug(std::string_view team) {
  char out[kSlugMax + 2];
  size_t n = 0;
  bool gap = false;
  for (char c : team) {
    const char* spelling = kSpelling[static_cast<unsigned char>(c)];
    if (spelling == nullptr) {
      gap = n != 0;
      continue;
    }
    if (gap) out[n++] = '-';
    gap = false;
    for (const char* letter = spelling; *letter != '\0'; ++letter) out[n++] = *letter;
    if (n >= kSlugMax) break;
  }
  n = std::min(n, kSlugMax);
  while (n != 0 && out[n - 1] == '-') --n;
  return n == 0 ? "squadra" : std::string(out, n);
}

bool is_device_name(std::string_view slug) {
  if (slug == "con" || slug == "prn" || slug == "aux" || slug == "nul") return true;
  const std::string_view port = slug.substr(0, 3);
  return slug.size() == 4 && (port == "com" || port == "lpt") && slug[3] >= '1' && slug[3] <= '9';
}
