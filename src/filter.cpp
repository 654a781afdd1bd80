#include "filter.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

std::string_view read_line(TextReader& in, char (&riga)[ROW]) {
  std::string_view line = in.line(ROW);
  if (line.empty() || line.size() == ROW || line.back() == '\n') return line;
  std::memcpy(riga, line.data(), line.size());  // the last line, cut short by the end of the file
  riga[line.size()] = '\n';
  return {riga, line.size() + 1};
}

std::string_view trim_name(std::string_view nome) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (!nome.empty() && !blank(nome.front()) && !blank(nome.back())) return nome;  // most names
  size_t first = nome.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return nome.substr(first, nome.find_last_not_of(" \t") - first + 1);
}

namespace {

constexpr bool is_apostrophe(unsigned char c) {
  return c == 0x27 || c == 0x60 || c == 0x91 || c == 0x92 || c == 0xB4;
}

constexpr std::string_view kApostrophes = "'`\x91\x92\xB4";

bool same_with_apostrophes(const char* at, std::string_view nome) {
  for (size_t i = 0; i < nome.size(); ++i) {
    unsigned char a = static_cast<unsigned char>(at[i]);
    unsigned char b = static_cast<unsigned char>(nome[i]);
    if (a != b && !(is_apostrophe(a) && is_apostrophe(b))) return false;
  }
  return true;
}

// The longest stretch of nome without an apostrophe is searched for as it is; only where it
// occurs is the whole name compared.
bool holds_with_apostrophes(std::string_view line, std::string_view nome) {
  size_t best = 0, best_len = 0;
  for (size_t at = 0; at < nome.size();) {
    size_t end = std::min(nome.find_first_of(kApostrophes, at), nome.size());
    if (end - at > best_len) best = at, best_len = end - at;
    at = end + 1;
  }
  std::string_view anchor = nome.substr(best, best_len);
  for (size_t hit = line.find(anchor, best); hit != std::string_view::npos;
       hit = line.find(anchor, hit + 1)) {
    size_t start = hit - best;
    if (start + nome.size() > line.size()) return false;
    if (same_with_apostrophes(line.data() + start, nome)) return true;
  }
  return false;
}

// plain: nome holds no apostrophe, so a plain search does, as fast as ever; inline, as the
// selection's loop runs it on every line.
inline bool holds(std::string_view line, std::string_view nome, bool plain) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (nome.empty()) return false;
  if (plain) return line.find(nome) != std::string_view::npos;
  return holds_with_apostrophes(line, nome);
}

bool is_plain(std::string_view nome) {
  return nome.find_first_of(kApostrophes) == std::string_view::npos;
}

}  // namespace

bool holds_name(std::string_view line, std::string_view nome) {
  return holds(line, nome, is_plain(nome));
}

Selection select_lines(TextReader& in, std::string_view nome, bool empty_line, long limit,
                       TextWriter& out) {
  char riga[ROW];
  Selection s{0, false};
  const bool plain = is_plain(nome);
  const long stop = limit == kAllLines ? LONG_MAX : limit;
  for (long n = 0; n < stop; ++n) {
    std::string_view line = read_line(in, riga);
    if (line.empty()) return s;
    if (!holds(line, nome, plain)) continue;
    out.line(line);
    if (empty_line) out.put('\n');
    ++s.righe;
  }
  s.more = !read_line(in, riga).empty();
  return s;
}
