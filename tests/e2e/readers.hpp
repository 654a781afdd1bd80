// What the readers' suites share: a reader missing skipped (or failed where CI wants them all),
// a reader run in an environment of its own, and its output as lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "consumers.hpp"
#include "e2e.hpp"

// A reader that is not installed skips its test and names its package; where every reader must be
// there (CI sets CALENDARIO_REQUIRE_CONSUMERS) it fails instead.
#define USE_READER(package, present)                              \
  if (!(present)) {                                               \
    if (std::getenv("CALENDARIO_REQUIRE_CONSUMERS") != nullptr)   \
      FAIL() << "not installed: " << package;                     \
    GTEST_SKIP() << "not installed; apt-get install " << package; \
  }

inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Runs argv in an environment of HOME=home and TZ=UTC and PATH alone; returns its standard
// output, throwing when it fails.
inline std::string run(const std::vector<std::string>& argv, const std::filesystem::path& home) {
  const std::vector<std::string> env = {"HOME=" + home.string(),
                                        "TZ=UTC",
                                        "LANG=C.UTF-8",
                                        "XDG_CONFIG_HOME=" + (home / "config").string(),
                                        "XDG_DATA_HOME=" + (home / "data").string(),
                                        "ASAN_OPTIONS=detect_leaks=0",
                                        std::string("PATH=") + std::getenv("PATH")};
  const std::filesystem::path out = home / "out", err = home / "err";
  if (run_tool(argv, out, err, &env) != 0)
    throw std::runtime_error(argv[0] + " failed:\n" + slurp(err) + slurp(out));
  return slurp(out);
}

// ical.js, from tests/js's node_modules, and node to run it.
inline bool icaljs_installed() {
  const std::filesystem::path modules =
      std::filesystem::path(CALENDARIO_ICALJS_READER).parent_path().parent_path() / "js" /
      "node_modules";
  return !on_path({"node"}).empty() &&
         std::filesystem::exists(modules / "ical.js" / "package.json");
}
