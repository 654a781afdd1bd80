#include "console/args.hpp"
#include "console/console.hpp"
#include "console/locale.hpp"

// Team names follow the locale's character set, terminal or not.
Arguments program_arguments(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) a.args.emplace_back(argv[i]);
  a.utf8_names = locale_is_utf8();
  return a;
}
