/*
 * Makes two folders under one name, checks them on disk, then looks for them again once their
 * scope has ended.
 */
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

// Two at once are two new, empty folders; each goes with what was put in it.
TEST(ScratchFolder, NewAndEmptyThenGoneWithItsContents) {
  // Copies kept outside the block, since the folders' own paths go with them.
  fs::path first, second;
  {
    ScratchFolder a("scratch"), b("scratch");
    first = a.path();
    second = b.path();
    EXPECT_NE(first, second);
    EXPECT_TRUE(fs::is_directory(first));
    EXPECT_TRUE(fs::is_empty(first));
    // Canonical on both sides, as the temporary folder's path may hold a symbolic link.
    EXPECT_EQ(fs::canonical(first.parent_path()), fs::canonical(fs::temp_directory_path()));
    EXPECT_EQ(first.filename().string().rfind("calendario-scratch-", 0), 0u) << first;
    fs::create_directory(a / "inner");
    std::FILE* f = std::fopen((a / "inner" / "file").string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}
