// A file's path as the user gave its folder: the folder, the platform's separator unless the
// folder ends in one, and the name.
#pragma once

#include <string>
#include <string_view>

#include "sys/fileops.hpp"

/// What goes between a folder and a name in it: nothing after an empty folder (the current one,
/// as the user gave it) or one that ends in a separator, else the platform's own.
inline std::string_view path_separator(std::string_view folder) {
  const bool ended = folder.empty() || folder.back() == '/' || folder.back() == '\\';
  return ended ? std::string_view() : kFolderSeparator;
}

/// The path of name (and its extension) in folder.
inline std::string path_in(std::string_view folder, std::string_view name,
                           std::string_view extension = {}) {
  const std::string_view separator = path_separator(folder);
  std::string path;
  path.reserve(folder.size() + separator.size() + name.size() + extension.size());
  return path.append(folder).append(separator).append(name).append(extension);
}
