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

// Whether each byte stands for itself in a TEXT value.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (size_t c = 0; c < 256; ++c)
    plain[c] = c != '\\' && c != ';' && c != ',' && !is_control(static_cast<unsigned char>(c));
  return plain;
}();

// Whether a byte is written as it is: ASCII, and in a TEXT value plain as well.
constexpr std::array<bool, 256> kAsIs = [] {
  std::array<bool, 256> as_is{};
  for (size_t c = 0; c < 0x80; ++c) as_is[c] = true;
  return as_is;
}();
constexpr std::array<bool, 256> kAsIsInText = [] {
  std::array<bool, 256> as_is{};
  for (size_t c = 0; c < 0x80; ++c) as_is[c] = kPlain[c];
  return as_is;
}();

bool all_as_is(std::string_view s, const std::array<bool, 256>& as_is) {
  return std::all_of(s.begin(), s.end(),
                     [&as_is](char c) { return as_is[static_cast<unsigned char>(c)]; });
}

// One character's UTF-8 form, a fold before it where it would take the line past its octets.
char* put_char(char* at, unsigned char c, size_t& octets) {
  char utf8[3] = {static_cast<char>(c)};
  const size_t n = c < 0x80 ? 1 : static_cast<size_t>(utf8_of_cp1252(c, utf8));
  if (octets + n > kLineOctets) {
    std::memcpy(at, kFold.data(), kFold.size());
    at += kFold.size();
    octets = 1;
  }
  std::memcpy(at, utf8, n);
  octets += n;
  return at + n;
}

// The bytes as UTF-8, folded; in a TEXT value escaped first.
char* put_folded(char* at, std::string_view cp1252, size_t& octets, bool text) {
  const std::array<bool, 256>& as_is = text ? kAsIsInText : kAsIs;
  for (size_t i = 0; i < cp1252.size(); ++i) {
    // A run of bytes written as they are, up to the line's end, byte by byte with no call.
    while (i < cp1252.size() && octets < kLineOctets &&
           as_is[static_cast<unsigned char>(cp1252[i])]) {
      *at++ = cp1252[i++];
      ++octets;
    }
    if (i == cp1252.size()) break;
    const auto c = static_cast<unsigned char>(cp1252[i]);
    if (!text || kPlain[c]) {
      at = put_char(at, c, octets);
    } else if (c == '\\' || c == ';' || c == ',' || c == '\n') {
      at = put_char(at, '\\', octets);
      at = put_char(at, c == '\n' ? 'n' : c, octets);
    }
  }
  return at;
}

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

bool as_is_in_text(std::string_view value) {
  return all_as_is(value, kAsIsInText);
}

char* put_line(char* at, std::string_view name, std::string_view value, bool text) {
  // Most lines are short ASCII: copied whole, with nothing to fold, escape or convert.
  if (name.size() + 1 + value.size() <= kLineOctets &&
      all_as_is(value, text ? kAsIsInText : kAsIs) && all_as_is(name, kAsIs)) {
    std::memcpy(at, name.data(), name.size());
    at += name.size();
    *at++ = ':';
    std::memcpy(at, value.data(), value.size());
    at += value.size();
  } else {
    size_t octets = 0;
    at = put_folded(at, name, octets, false);
    at = put_char(at, ':', octets);
    at = put_folded(at, value, octets, text);
  }
  *at++ = '\r';
  *at++ = '\n';
  return at;
}

namespace {

void append(std::string& out, std::string_view name, std::string_view value, bool text) {
  const size_t before = out.size();
  out.resize(before + line_bound(name.size(), value.size()));
  char* const end = put_line(&out[before], name, value, text);
  out.resize(static_cast<size_t>(end - out.data()));
}

}  // namespace

void append_line(std::string& out, std::string_view name, std::string_view value) {
  append(out, name, value, false);
}

void append_text_line(std::string& out, std::string_view name, std::string_view value) {
  append(out, name, value, true);
}
