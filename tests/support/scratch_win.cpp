#include <random>
#include <stdexcept>
#include <string>

#include "scratch.hpp"

namespace fs = std::filesystem;

// Windows has no mkdtemp: random names until one is new, as making a folder that exists fails.
ScratchFolder::ScratchFolder(std::string_view name) {
  constexpr std::string_view kDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::random_device random;
  std::uniform_int_distribution<size_t> digit(0, kDigits.size() - 1);
  const fs::path temp = fs::temp_directory_path();
  for (int tries = 0; tries < 100; ++tries) {
    std::string leaf = "calendario-" + std::string(name) + "-";
    for (int i = 0; i < 6; ++i) leaf += kDigits[digit(random)];
    if (fs::create_directory(temp / leaf)) {
      path_ = temp / leaf;
      return;
    }
  }
  throw std::runtime_error("no new folder could be made in " + temp.string());
}
