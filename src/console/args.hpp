// The program's arguments as the platform hands them over, as byte strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The arguments after the program's name, and whether they are UTF-8: names and paths alike,
/// which the options keep as typed for the file calls and show in Windows-1252.
struct Arguments {
  std::vector<std::string> args;
  bool utf8_names = false;
};

/// POSIX: argv as it is, UTF-8 as the locale says; Windows: the UTF-16 command line in UTF-8,
/// whatever argv holds, so that a path with any character Windows takes opens.
Arguments program_arguments(int argc, char** argv);

/// A Windows command line split by the C runtime's rules, without the program's name, each
/// argument in UTF-8.
std::vector<std::string> split_command_line(std::u16string_view line);
