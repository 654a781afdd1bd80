// A team's name as the ASCII word that names its files, unique among the league's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Longest slug, in characters.
constexpr size_t kSlugMax = 60;

/// The team's Windows-1252 name as lower-case ASCII letters and digits, accented letters as
/// their base letters, each run of anything else one '-', none at either end, at most kSlugMax
/// characters; "squadra" when nothing is left.
std::string slug(std::string_view team);

/// Whether a slug is a name Windows keeps for a device (con, prn, aux, nul, com1 to com9, lpt1 to
/// lpt9), which no file can have there whatever its extension.
bool is_device_name(std::string_view slug);

/// Each team's slug, unique among them and none of `before`: taken ones get -2, -3, ..., the first
/// that is free, names that share a slug numbered in the order of their bytes, whatever the
/// order they come in.
std::vector<std::string> unique_slugs(const std::vector<std::string_view>& teams,
                                      const std::vector<std::string>& before = {});
