// What the command line says about itself: its help, its version, and where a usage error points.
#pragma once

#include <string_view>

/// The second line of every usage error.
constexpr std::string_view kTryHelp = "Prova 'calendario --help' per saperne di pi\xF9.";

/// The text of --help, Windows-1252, each line ending in '\n' and at most 80 columns wide.
std::string_view help_text();

/// The line of --version, ending in '\n'.
std::string_view version_line();
