// A folder of a test's own, fresh and empty, gone with everything in it at the end of its scope.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

/// A new folder calendario-NAME-XXXXXX in the system's temporary folder, removed with its
/// contents when the object goes; the constructor throws when it cannot make one.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view name);
  ~ScratchFolder() {
    std::error_code ignored;  // a destructor has no one to tell that the removal failed
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};
