// Byte helpers the modules share: ASCII case, hex digits, control bytes as messages show them,
// a line without its line end, and percent-encoding.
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

/// Whether c is one of the characters an address keeps as they are (RFC 3986's unreserved: ASCII
/// letters and digits, - . _ ~).
constexpr bool is_unreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

/// Appends bytes percent-encoded: each unreserved character as it is, any other byte as %XX,
/// capital hex digits, so that the text needs no escaping in an address, a page or a calendar.
inline void append_percent_encoded(std::string& out, std::string_view bytes) {
  constexpr std::string_view kUpperHex = "0123456789ABCDEF";
  for (char c : bytes) {
    if (is_unreserved(c)) {
      out += c;
      continue;
    }
    const auto b = static_cast<unsigned char>(c);
    out += '%';
    out += kUpperHex[b >> 4];
    out += kUpperHex[b & 0xF];
  }
}
