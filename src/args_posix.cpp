#include <cstdlib>

#include "args.hpp"
#include "console_posix.hpp"

// Team names follow the locale's character set, as the C library takes it from the first of
// these that is set, terminal or not.
Arguments program_arguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) a.args.emplace_back(argv[i]);
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    a.utf8_names = names_utf8(value);
    break;
  }
  return a;
}
