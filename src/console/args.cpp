#include "console/args.hpp"

namespace {

bool blank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// One character in UTF-8.
void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  const int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[tail] | (c >> (6 * tail)));
  for (int i = tail - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// UTF-16 to UTF-8, which the file calls turn back into the same UTF-16; a lone surrogate, which
// UTF-8 cannot hold, is U+FFFD, a character Windows-1252 lacks.
void append_utf16(std::u16string_view text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    append_utf8(c, out);
  }
}

// The program's name: quoted up to the next quote, else up to a blank; no escapes in it.
size_t skip_program_name(std::u16string_view line) {
  size_t i = 0;
  if (!line.empty() && line[0] == u'"') {
    i = line.find(u'"', 1);
    return i == std::u16string_view::npos ? line.size() : i + 1;
  }
  while (i < line.size() && !blank(line[i])) ++i;
  return i;
}

// One argument from i: 2n backslashes and a quote are n backslashes and a quote that opens or
// closes; 2n+1 and a quote, n and a quote as it is; "" inside quotes, one quote.
std::u16string next_argument(std::u16string_view line, size_t& i) {
  std::u16string arg;
  bool quoted = false;
  while (i < line.size() && (quoted || !blank(line[i]))) {
    size_t slashes = 0;
    while (i < line.size() && line[i] == u'\\') ++slashes, ++i;
    if (i == line.size() || line[i] != u'"') {
      arg.append(slashes, u'\\');
      if (i < line.size() && slashes == 0) arg += line[i++];
      continue;
    }
    arg.append(slashes / 2, u'\\');
    if (slashes % 2 == 1) {
      arg += line[i++];
    } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
      arg += u'"';
      i += 2;
    } else {
      quoted = !quoted;
      ++i;
    }
  }
  return arg;
}

}  // namespace

std::vector<std::string> split_command_line(std::u16string_view line) {
  std::vector<std::string> args;
  for (size_t i = skip_program_name(line);;) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return args;
    args.emplace_back();
    append_utf16(next_argument(line, i), args.back());
  }
}
