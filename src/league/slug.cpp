#include "league/slug.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

#include "io/hash.hpp"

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

namespace {

// A taken slug, as a view of itself: no slug is empty.
struct SlugName {
  std::string_view operator()(std::string_view slug) const { return slug; }
};

// Takes slug unless it is taken already: whether it was free. A device's name is never free, so
// its team's files are named alike on every system.
bool take(NameSlots<std::string_view, SlugName>& taken, std::string_view slug) {
  if (is_device_name(slug)) return false;
  std::string_view& slot = taken.find(slug);
  if (!slot.empty()) return false;
  taken.fill(slot, slug);
  return true;
}

}  // namespace

// Each base keeps the next number to try: a run of names that share a slug costs one try each
// instead of trying every number from 2 again. The slugs taken are views of the slugs made, which
// never move: the list holds them all from the start.
std::vector<std::string> unique_slugs(const std::vector<std::string_view>& teams,
                                      const std::vector<std::string>& before) {
  std::vector<std::string> slugs(teams.size());
  NameSlots<std::string_view, SlugName> taken(SlugName{}, 2 * (teams.size() + before.size()));
  for (const std::string& s : before) take(taken, s);
  std::unordered_map<std::string, int> next;
  std::vector<size_t> order(teams.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&teams](size_t a, size_t b) { return teams[a] < teams[b]; });
  for (size_t at : order) {
    std::string& candidate = slugs[at];
    candidate = slug(teams[at]);
    if (take(taken, candidate)) continue;
    const std::string base = candidate;
    int& n = next.try_emplace(base, 2).first->second;
    do candidate = base + "-" + std::to_string(n++);
    while (!take(taken, candidate));
  }
  return slugs;
}
