#include "io/hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A slot holds 1 + the index of its name among names, 0 when free.
struct IndexName {
  const std::vector<std::string>* names;
  std::string_view operator()(int slot) const { return (*names)[static_cast<size_t>(slot - 1)]; }
};

}  // namespace

// Names put in one by one, far past the table's first size, are each found again in their own
// slot after every growth; a name never put in finds a free slot, and an empty one does too.
TEST(NameSlots, FindsEachNameFilledAfterEveryGrowth) {
  std::vector<std::string> names;
  for (int i = 0; i < 3000; ++i) names.push_back("Squadra " + std::to_string(i));
  NameSlots<int, IndexName> slots(IndexName{&names});
  for (size_t n = 0; n < names.size(); ++n) {
    int& free = slots.find(names[n]);
    ASSERT_EQ(free, 0) << names[n];
    slots.fill(free, static_cast<int>(n + 1));
    if (n % 500 != 0) continue;
    for (size_t k = 0; k <= n; ++k) ASSERT_EQ(slots.find(names[k]), static_cast<int>(k + 1));
  }
  for (size_t k = 0; k < names.size(); ++k)
    EXPECT_EQ(slots.find(names[k]), static_cast<int>(k + 1));
  EXPECT_EQ(slots.find("Squadra 3000"), 0);
  EXPECT_EQ(slots.find("squadra 1"), 0) << "names differ by their bytes";
  EXPECT_EQ(slots.find(""), 0);
}

// A file's hash is the same however its bytes are fed, and tells every edit of one byte, a byte
// more and a byte less, at every place around the eight-byte steps.
TEST(FileHash, SameInAnyPiecesAndTellsEveryOneByteEdit) {
  std::string bytes;
  for (int i = 0; i < 37; ++i) bytes += static_cast<char>('a' + i % 26);
  for (size_t size = 0; size <= bytes.size(); ++size) {
    const std::string_view whole(bytes.data(), size);
    const uint64_t hash = file_hash(whole);
    for (size_t piece = 1; piece <= 9; ++piece) {
      FileHash h;
      for (size_t at = 0; at < size; at += piece) h.add(whole.substr(at, piece));
      EXPECT_EQ(h.value(), hash) << size << " in pieces of " << piece;
    }
    for (size_t at = 0; at < size; ++at) {
      std::string edited(whole);
      edited[at] = '\0';
      EXPECT_NE(file_hash(edited), hash) << size << " edited at " << at;
    }
    EXPECT_NE(file_hash(std::string(whole) + '\0'), hash) << size << " and a NUL more";
    if (size > 0) {
      EXPECT_NE(file_hash(whole.substr(0, size - 1)), hash) << size << " less one";
    }
  }
}
