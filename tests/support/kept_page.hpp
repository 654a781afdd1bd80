// A page compared with the one kept in fixtures/site, the program's version in its mark as
// "@VERSION@". With CALENDARIO_REGENERATE=1 in the environment the page is kept instead, for a
// change that means to change the pages (then read the difference with git diff).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support.hpp"

inline std::string with_version(std::string bytes, std::string_view from, std::string_view to) {
  const size_t at = bytes.find(from);
  if (at != std::string::npos) bytes.replace(at, from.size(), to);
  return bytes;
}

inline void expect_kept_page(const std::string& page, const std::string& name) {
  const std::string path = std::string(CALENDARIO_FIXTURES) + "/site/" + name;
  const char* regenerate = std::getenv("CALENDARIO_REGENERATE");
  if (regenerate != nullptr && std::string_view(regenerate) == "1") {
    const std::string bytes = with_version(page, CALENDARIO_VERSION, "@VERSION@");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ASSERT_TRUE(std::fclose(f) == 0 && written) << path;
    return;
  }
  const std::string kept = slurp(path);
  ASSERT_FALSE(kept.empty()) << "no fixture " << name;
  EXPECT_EQ(page, with_version(kept, "@VERSION@", CALENDARIO_VERSION)) << name;
}
