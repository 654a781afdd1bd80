// Selecting by text: the lines of the list that hold a team's name, as typed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The name without the spaces and tabs at either end; inline, as the fixture parser trims every
/// name of the list, most of which have nothing to trim.
inline std::string_view trim_name(std::string_view nome) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!nome.empty() && !blank(nome.front()) && !blank(nome.back())) return nome;
  const size_t first = nome.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return nome.substr(first, nome.find_last_not_of(" \t") - first + 1);
}

/// Whether nome occurs in the line before its line end, byte for byte except that the five
/// apostrophes ' ` \x91 \x92 \xB4 match one another; an empty name never does.
bool holds_name(std::string_view line, std::string_view nome);

/// Whether nome holds one of those apostrophes; a name without one is searched for as it is.
bool has_apostrophe(std::string_view nome);

/// The indices of the lines that hold nome, in their order.
std::vector<size_t> lines_holding_name(const std::vector<std::string_view>& lines,
                                       std::string_view nome);

/// For each name, the indices of the lines that hold it as lines_holding_name finds them, in one
/// pass over the lines.
std::vector<std::vector<size_t>> lines_holding(const std::vector<std::string_view>& lines,
                                               const std::vector<std::string>& names);
