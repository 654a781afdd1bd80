// The program's version, set once in CMakeLists.txt.
#pragma once

#include <string_view>

/// The version, such as "1.0.0": made by the build into the one source that holds it, so that a
/// new version compiles that source alone.
std::string_view program_version();
