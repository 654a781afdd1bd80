// Reading back an iCalendar file the way its readers do: unfolded, as name and value pairs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The content lines of an iCalendar text, folds undone, without their CR LF.
inline std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (!line.empty() && line[0] == ' ' && !lines.empty())
      lines.back() += line.substr(1);
    else
      lines.emplace_back(line);
    at = end + 2;
  }
  return lines;
}

/// The physical lines, folds kept, without their CR LF.
inline std::vector<std::string> physical_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

/// Every value of the property (name with its parameters, as written) in order.
inline std::vector<std::string> values_of(std::string_view text, std::string_view name) {
  std::vector<std::string> values;
  for (const std::string& line : unfolded_lines(text))
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':')
      values.push_back(line.substr(name.size() + 1));
  return values;
}
