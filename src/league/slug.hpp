// A team's name as the ASCII word that names its files.
#pragma once

#include <string>
#include <string_view>

/// Longest slug, in characters.
constexpr size_t kSlugMax = 60;

/// The team's Windows-1252 name as lower-case ASCII letters and digits, accented letters as
/// their base letters, each run of anything else one '-', none at either end, at most kSlugMax
/// characters; "squadra" when nothing is left.
std::string slug(std::string_view team);
