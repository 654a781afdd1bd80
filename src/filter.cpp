#include "filter.hpp"

#include <cstring>

std::string_view read_line(TextReader& in, char (&riga)[ROW]) {
  std::string_view line = in.line(ROW);
  if (line.empty() || line.size() == ROW || line.back() == '\n') return line;
  std::memcpy(riga, line.data(), line.size());  // the last line, cut short by the end of the file
  riga[line.size()] = '\n';
  return {riga, line.size() + 1};
}

bool holds_name(std::string_view line, std::string_view nome) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return !nome.empty() && line.find(nome) != std::string_view::npos;
}

int select_lines(TextReader& in, std::string_view nome, bool empty_line, TextWriter& out) {
  char riga[ROW];
  int righe = 0;
  for (int n = 0; n < NUM; ++n) {
    std::string_view line = read_line(in, riga);
    if (line.empty()) break;
    if (!holds_name(line, nome)) continue;
    out.line(line);
    if (empty_line) out.put('\n');
    ++righe;
  }
  return righe;
}
