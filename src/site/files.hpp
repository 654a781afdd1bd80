// The files of a publication as it writes them: each one's path, line, note and hash, and the
// temporaries they are written into.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/replace.hpp"

/// A file of the site once written, its bytes let go: its path as the user gave the folder, what
/// standard output says of it, and the hash of its bytes for the record.
struct SiteFile {
  std::string path;
  std::string told;
  std::string note;  ///< why the file it replaces was not taken into account; empty when it was
  uint64_t hash = 0;
};

/// The temporaries of a publication's files, by their places in its list of files.
using Replacements = std::vector<std::unique_ptr<Replacement>>;
