// Byte helpers the modules share: ASCII case, hex digits, control bytes as messages show them,
// and a line without its line end.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

/// The lower-case digits of base 16, by value.
constexpr std::string_view kHexDigits = "0123456789abcdef";

/// c in lower case when it is an ASCII capital, else as it is; any other byte is left alone.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether c is an ASCII control byte (below 0x20, or DEL), which no message shows as it is.
constexpr bool is_ascii_control(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

/// text with each ASCII control byte as '?', so that what a message shows stays on its line.
inline std::string controls_shown(std::string_view text) {
  std::string s(text);
  std::replace_if(s.begin(), s.end(), is_ascii_control, '?');
  return s;
}

/// line without the LF that ends it and the CR before that LF, as a line of the list ends.
constexpr std::string_view without_line_end(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

/// line without every CR and LF at its end.
constexpr std::string_view without_line_ends(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}
