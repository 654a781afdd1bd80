// What the command line says about itself: its help and its version.
#pragma once

#include <string_view>

/// The text of --help, Windows-1252, each line ending in '\n' and at most 80 columns wide.
std::string_view help_text();

/// The line of --version, ending in '\n'.
std::string_view version_line();
