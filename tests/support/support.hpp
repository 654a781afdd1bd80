// Helpers every suite shares: line ends turned either way, a file read whole, and a scratch folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "scratch.hpp"

/// The text with every LF turned into CR LF, as the program stores line ends in files.
std::string crlf(std::string_view text);

/// The console text with CR LF read as LF, for platforms whose console writes CR LF.
std::string lf(std::string_view text);

/// The text with every `from` replaced by `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to);

/// The bytes of a file; empty when it cannot be read.
std::string slurp(const std::filesystem::path& p);
