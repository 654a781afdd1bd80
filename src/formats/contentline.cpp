#include "formats/contentline.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "codec/charset.hpp"

namespace {

constexpr std::string_view kFold = "\r\n ";

constexpr bool is_control(unsigned char c) {
  return (c < 0x20 && c != '\t') || c == 0x7F;
}

// Appends the UTF-8 form of the bytes, folding where the line would grow too long: a run of
// ASCII, most of what a calendar holds, in one append up to the next fold.
void append_folded(std::string& out, std::string_view cp1252, size_t& octets) {
  const char* at = cp1252.data();
  const char* const end = at + cp1252.size();
  while (at < end) {
    const char* run = at;
    const char* const limit = at + std::min<size_t>(end - at, kLineOctets - octets);
    while (run < limit && static_cast<unsigned char>(*run) < 0x80) ++run;
    if (run > at) {
      out.append(at, run - at);
      octets += run - at;
      at = run;
      continue;
    }
    char utf8[3];
    const size_t n = static_cast<size_t>(utf8_of_cp1252(static_cast<unsigned char>(*at), utf8));
    if (octets + n > kLineOctets) {
      out += kFold;
      octets = 1;
    }
    out.append(utf8, n);
    octets += n;
    ++at;
  }
}

// Whether every byte is ASCII: eight bytes at a time, their top bits together.
bool is_ascii(std::string_view s) {
  constexpr uint64_t kTopBits = 0x8080808080808080u;
  size_t at = 0;
  uint64_t any = 0;
  for (; at + 8 <= s.size(); at += 8) {
    uint64_t eight;
    std::memcpy(&eight, s.data() + at, 8);
    any |= eight;
  }
  for (; at < s.size(); ++at) any |= static_cast<unsigned char>(s[at]);
  return (any & kTopBits) == 0;
}

// Whether each byte stands for itself in a TEXT value.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c)
    plain[c] = c != '\\' && c != ';' && c != ',' && !is_control(static_cast<unsigned char>(c));
  return plain;
}();

}  // namespace

std::string escaped_text(std::string_view value) {
  if (std::all_of(value.begin(), value.end(),
                  [](char c) { return kPlain[static_cast<unsigned char>(c)]; }))
    return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (!is_control(static_cast<unsigned char>(c))) {
      out += c;
    }
  }
  return out;
}

void append_line(std::string& out, std::string_view name, std::string_view value) {
  // Most lines are short ASCII: put together in one piece, with nothing to fold or convert.
  if (name.size() + 1 + value.size() <= kLineOctets && is_ascii(value) && is_ascii(name)) {
    char line[kLineOctets + 2];
    std::memcpy(line, name.data(), name.size());
    line[name.size()] = ':';
    std::memcpy(line + name.size() + 1, value.data(), value.size());
    const size_t length = name.size() + 1 + value.size();
    line[length] = '\r';
    line[length + 1] = '\n';
    out.append(line, length + 2);
    return;
  }
  size_t octets = 0;
  append_folded(out, name, octets);
  append_folded(out, ":", octets);
  append_folded(out, value, octets);
  out += "\r\n";
}

void append_text_line(std::string& out, std::string_view name, std::string_view value) {
  // Most names need no escape: no copy made for them.
  if (std::all_of(value.begin(), value.end(),
                  [](char c) { return kPlain[static_cast<unsigned char>(c)]; }))
    return append_line(out, name, value);
  append_line(out, name, escaped_text(value));
}
