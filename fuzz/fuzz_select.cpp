// The list reader, the name search and the selection, over any list, name and chunking, against a
// plain reading of the rules; each line selected must hold the name by itself as well.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/encoding.hpp"
#include "league/list.hpp"
#include "league/select.hpp"
#include "memory.hpp"

namespace {

// A line's text with each run of blanks that holds a tab as one space, none at either end.
std::string sheet_spaces(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find_first_not_of(" \t", at);
    if (end == at) {
      out += text[at++];
      continue;
    }
    if (end == std::string::npos) end = text.size();
    std::string run = text.substr(at, end - at);
    if (run.find('\t') == std::string::npos)
      out += run;
    else if (at != 0 && end != text.size())
      out += ' ';
    at = end;
  }
  return out;
}

// Every line as the rules cut them: the list decoded, CR LF is one line end, blanks with a tab
// as above, a line cut after kLineBuffer bytes, a last line without a line end given one.
std::vector<std::string> rule_lines(std::string list) {
  list.resize(decode_list(&list[0], list.size()));
  std::vector<std::string> lines;
  for (size_t at = 0; at < list.size();) {
    size_t lf = list.find('\n', at);
    bool ended = lf != std::string::npos;
    std::string text = list.substr(at, ended ? lf - at : std::string::npos);
    at = ended ? lf + 1 : list.size();
    if (ended && !text.empty() && text.back() == '\r') text.pop_back();
    std::string line = sheet_spaces(text) + (ended ? "\n" : "");
    if (!ended && (line.empty() || line.size() % kLineBuffer != 0)) line += '\n';
    for (size_t p = 0; p < line.size(); p += kLineBuffer)
      lines.push_back(line.substr(p, kLineBuffer));
  }
  return lines;
}

// The apostrophes ' ` \x91 \x92 \xB4 all as '.
std::string folded_apostrophes(std::string s) {
  for (char& c : s)
    if (c == '`' || c == '\x91' || c == '\x92' || c == '\xB4') c = '\'';
  return s;
}

std::string expected_selection(const std::string& list, const std::string& name, bool empty_line,
                               int& righe) {
  std::string out;
  righe = 0;
  for (const std::string& line : rule_lines(list)) {
    std::string body = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
    if (name.empty() ||
        folded_apostrophes(body).find(folded_apostrophes(name)) == std::string::npos)
      continue;
    out += line;
    if (empty_line) out += '\n';
    ++righe;
  }
  return out;
}

std::string with_crlf(const std::string& text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

// The lines that hold name, from the list as the program reads it, written as the dialogue's pass
// writes them: each line, then an empty line when asked.
std::string select(const std::string& list, const std::string& name, bool empty_line, long chunk,
                   int& righe) {
  MemorySource src(list, chunk);
  ListBytes bytes;
  if (bytes.read(src) != 0) std::abort();
  std::vector<std::string_view> lines;
  list_lines(bytes, lines);
  const std::vector<size_t> held = lines_holding_name(lines, name);
  MemorySink sink;
  TextWriter out(sink, LineEnds::crlf);
  for (size_t i : held) {
    if (!holds_name(lines[i], name)) std::abort();
    out.line(lines[i]);
    if (empty_line) out.put('\n');
  }
  righe = static_cast<int>(held.size());
  if (!out.flush()) std::abort();
  return sink.bytes;
}

}  // namespace

// data[0]: the name's length (low bits, below kNameBuffer) and whether empty lines follow (top
// bit); data[1]: the size of the chunks the list arrives in; then the name, then the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t name_len = (data[0] & 0x1F) % kNameBuffer;
  bool empty_line = (data[0] & 0x80) != 0;
  long chunk = data[1] == 0 ? 4096 : data[1];
  if (size < 2 + name_len) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::string name(bytes + 2, name_len), list(bytes + 2 + name_len, size - 2 - name_len);
  int want = 0, got = 0;
  std::string expected = expected_selection(list, name, empty_line, want);
  std::string selected = select(list, name, empty_line, chunk, got);
  if (got != want || selected != with_crlf(expected)) std::abort();
  return 0;
}
