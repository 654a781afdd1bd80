#include "filter.hpp"

#include <algorithm>
#include <cstring>

#include "encoding.hpp"

namespace {

constexpr size_t kFirstRead = 16384;

// Moves the text of one line, the bytes from at to stop, back to w (w <= at), each run of blanks
// that holds a tab made one space and dropped at either end; returns where the text now ends.
size_t put_line(char* p, size_t at, size_t stop, size_t w) {
  if (std::memchr(p + at, '\t', stop - at) == nullptr) {  // most lines: as they are
    std::memmove(p + w, p + at, stop - at);
    return w + (stop - at);
  }
  const size_t first = at;
  while (at < stop) {
    if (p[at] != ' ' && p[at] != '\t') {
      p[w++] = p[at++];
      continue;
    }
    size_t end = at;
    bool tab = false;
    for (; end < stop && (p[end] == ' ' || p[end] == '\t'); ++end) tab = tab || p[end] == '\t';
    if (!tab) {
      std::memmove(p + w, p + at, end - at);
      w += end - at;
    } else if (at != first && end != stop) {
      p[w++] = ' ';
    }
    at = end;
  }
  return w;
}

// Ends the pieces of ROW bytes of the line from start to end.
void cut_pieces(size_t start, size_t end, std::vector<size_t>& ends) {
  for (size_t at = start + ROW; at < end; at += ROW) ends.push_back(at);
  ends.push_back(end);
}

}  // namespace

int read_list_bytes(Source& raw, std::string& bytes) {
  size_t len = bytes.size();
  bytes.resize(len + kFirstRead);
  for (;;) {
    if (len == bytes.size()) bytes.resize(std::min(2 * bytes.size(), kMaxList + 1));
    long n = raw.fill(&bytes[len], static_cast<long>(bytes.size() - len));
    if (n > 0) len += static_cast<size_t>(n);
    if (len > kMaxList) {  // one byte past the most is enough to know
      bytes.resize(len);
      return kListTooLarge;
    }
    if (n <= 0) {
      bytes.resize(len);
      return static_cast<int>(-n);
    }
  }
}

void list_lines(std::string& bytes, std::vector<std::string_view>& lines) {
  size_t n = decode_list(&bytes[0], bytes.size());
  char* p = &bytes[0];
  std::vector<size_t> ends;
  ends.reserve(n / 32 + 1);
  size_t w = 0;
  bool ended = true;  // the last line has its line end
  for (size_t at = 0; at < n;) {
    const char* lf = static_cast<const char*>(std::memchr(p + at, '\n', n - at));
    size_t stop = lf != nullptr ? static_cast<size_t>(lf - p) : n;
    size_t next = lf != nullptr ? stop + 1 : n;
    if (lf != nullptr && stop > at && p[stop - 1] == '\r') --stop;  // CR LF
    const size_t start = w;
    w = put_line(p, at, stop, w);
    if (lf != nullptr) p[w++] = '\n';
    ended = lf != nullptr || (w > start && (w - start) % ROW == 0);
    cut_pieces(start, w, ends);
    at = next;
  }
  bytes.resize(w);
  if (!ended) {
    bytes.push_back('\n');
    ++ends.back();
  }
  // Viewed only now: the bytes no longer move.
  lines.clear();
  lines.reserve(ends.size());
  size_t start = 0;
  for (size_t end : ends) {
    lines.emplace_back(bytes.data() + start, end - start);
    start = end;
  }
}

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

int select_lines(const std::vector<std::string_view>& lines, std::string_view nome, bool empty_line,
                 TextWriter& out) {
  int righe = 0;
  const bool plain = is_plain(nome);
  for (std::string_view line : lines) {
    if (!holds(line, nome, plain)) continue;
    out.line(line);
    if (empty_line) out.put('\n');
    ++righe;
  }
  return righe;
}
