/*
 * Builds the template under the temporary folder and lets mkdtemp name and create the folder in
 * one step.
 */
#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "scratch.hpp"

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder(std::string_view name) {
  std::string tmpl = "calendario-" + std::string(name) + "-XXXXXX";
  tmpl = (fs::temp_directory_path() / tmpl).string();
  if (mkdtemp(tmpl.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
  // By now mkdtemp has overwritten the X's in tmpl.
  path_ = tmpl;
}
