/*
 * Escapes text values and appends name:value lines to a string as UTF-8, folded by octet count;
 * append_line escapes nothing, so text must pass through escaped_text first.
 */
#include "contentline.hpp"

#include "charset.hpp"

namespace {

constexpr std::string_view kFold = "\r\n ";

bool is_control(unsigned char c) {
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Appends the UTF-8 form of the bytes, folding where the line would grow too long.
void append_folded(std::string& out, std::string_view cp1252, size_t& octets) {
  char utf8[3];
  for (char c : cp1252) {
    const size_t n = static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(c), utf8));
    if (octets + n > kLineOctets) {
      out += kFold;
      // The fold's space is already the new line's first octet; folding before the append keeps a
      // character's bytes together.
      octets = 1;
    }
    out.append(utf8, n);
    octets += n;
  }
}

}  // namespace

std::string escaped_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      // CR LF also comes out as this one escape, since the CR is dropped as a control.
      out += "\\n";
    } else if (!is_control(static_cast<unsigned char>(c))) {
      out += c;
    }
  }
  return out;
}

void append_line(std::string& out, std::string_view name, std::string_view value) {
  // One count runs through name, colon and value, so the limit covers the whole line.
  size_t octets = 0;
  append_folded(out, name, octets);
  append_folded(out, ":", octets);
  append_folded(out, value, octets);
  out += "\r\n";
}
