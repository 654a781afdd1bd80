#include "filter.hpp"

#include "encoding.hpp"

int read_line(TextReader& in, char (&riga)[ROW]) {
  int i = in.line(riga, ROW);
  if (i > 0 && i < ROW && riga[i - 1] != '\n') riga[i++] = '\n';
  return i;
}

bool holds_name(std::string_view line, std::string_view nome) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return !nome.empty() && line.find(nome) != std::string_view::npos;
}

int select_lines(TextReader& in, std::string_view nome, bool empty_line, TextWriter& out) {
  char riga[ROW];
  int righe = 0;
  for (int n = 0; n < NUM; ++n) {
    int len = read_line(in, riga);
    if (len == 0) break;
    std::string_view line(riga, static_cast<size_t>(len));
    if (!holds_name(line, nome)) continue;
    out.write(line);
    if (empty_line) out.put('\n');
    ++righe;
  }
  return righe;
}

Fault extract(std::string_view nome, const Format& format, Replacement& stage, int& righe) {
  ListFile list;
  if (Fault f = list.open(LIST_FILE)) return f;
  if (Fault f = stage.open(format.stage)) return f;
  righe = select_lines(list.in(), nome, format.empty_line, stage.out());
  if (Fault f = list.close()) return f;
  return stage.finish();
}
