#include "league/select.hpp"

#include <algorithm>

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

bool is_plain(std::string_view nome) {
  return nome.find_first_of(kApostrophes) == std::string_view::npos;
}

// A name as the search takes it: whether it holds no apostrophe, worked out once for all the
// lines, so that a plain name is a plain search, as fast as ever.
struct Sought {
  std::string_view nome;
  bool plain;
  explicit Sought(std::string_view n) : nome(n), plain(is_plain(n)) {}
};

// Inline, as the selection's loop runs it on every line.
inline bool holds(std::string_view line, const Sought& name) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  if (name.nome.empty()) return false;
  if (name.plain) return line.find(name.nome) != std::string_view::npos;
  return holds_with_apostrophes(line, name.nome);
}

// A team's lines in a season of up to 33 teams, each round's game or rest.
constexpr size_t kMostHeld = 64;

// The one selection, for one name or many: held[k] gets the lines that hold names[k], the
// lines read once, each name tried on each line in turn.
void select_lines(const std::vector<std::string_view>& lines, const std::vector<Sought>& names,
                  std::vector<size_t>* held) {
  for (size_t k = 0; k < names.size(); ++k) held[k].reserve(kMostHeld);  // not grown line by line
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t k = 0; k < names.size(); ++k)
      if (holds(lines[i], names[k])) held[k].push_back(i);
  }
}

}  // namespace

bool holds_name(std::string_view line, std::string_view nome) {
  return holds(line, Sought(nome));
}

bool has_apostrophe(std::string_view nome) {
  return !is_plain(nome);
}

std::vector<size_t> lines_holding_name(const std::vector<std::string_view>& lines,
                                       std::string_view nome) {
  std::vector<size_t> held;
  select_lines(lines, {Sought(nome)}, &held);
  return held;
}

std::vector<std::vector<size_t>> lines_holding(const std::vector<std::string_view>& lines,
                                               const std::vector<std::string>& names) {
  std::vector<std::vector<size_t>> held(names.size());
  const std::vector<Sought> sought(names.begin(), names.end());
  select_lines(lines, sought, held.data());
  return held;
}
