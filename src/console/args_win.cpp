#include <windows.h>

#include <cwchar>

#include "console/args.hpp"

// argv holds the arguments in the ANSI code page, which may lack what was typed: the UTF-16
// command line has it all, and UTF-8 keeps it all.
Arguments program_arguments(int, char**) {
  const wchar_t* line = GetCommandLineW();
  std::u16string_view text(reinterpret_cast<const char16_t*>(line), std::wcslen(line));
  return {split_command_line(text), true};
}
