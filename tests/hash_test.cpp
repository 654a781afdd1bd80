#include "io/hash.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A slot holds 1 + the index of its name among names, 0 when free.
struct IndexName {
  const std::vector<std::string>* names;
  std::string_view operator()(int slot) const { return (*names)[slot - 1]; }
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
