// A file's name as the safe replacement holds it: whole at any length, short or long.
#include "io/replace.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(PathName, HoldsTheNameWholeAtEveryLength) {
  PathName name;
  EXPECT_TRUE(name.empty());
  EXPECT_STREQ(name.c_str(), "");
  // Around the bytes held without an allocation, and a name as long as Linux takes.
  for (size_t n : {1u, 254u, 255u, 256u, 257u, 4095u, 10u}) {
    const std::string folder(n / 2, 'd'), file(n - n / 2 - 1, 'f');
    name.assign({folder, "/", file});
    EXPECT_EQ(std::string(name.c_str()), folder + "/" + file) << n;
    EXPECT_FALSE(name.empty()) << n;
  }
  name.clear();
  EXPECT_TRUE(name.empty());
  EXPECT_STREQ(name.c_str(), "");
}
