// The line reader, the name search and the selection, over any list, name and chunking, against a
// plain reading of the rules; what is selected must read back as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "filter.hpp"
#include "memory.hpp"

namespace {

// The first most lines as the rules cut them: CR LF is one line end, a line is cut after ROW
// bytes, a last line without a line end gets one.
std::vector<std::string> rule_lines(const std::string& list, size_t most = NUM) {
  std::string folded;
  for (size_t i = 0; i < list.size(); ++i)
    if (!(list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n')) folded += list[i];
  std::vector<std::string> lines;
  for (size_t at = 0; lines.size() < most && at < folded.size();) {
    size_t lf = folded.find('\n', at);
    size_t len = lf == std::string::npos ? folded.size() - at : lf - at + 1;
    if (len > ROW) len = ROW;
    std::string line = folded.substr(at, len);
    at += len;
    if (line.back() != '\n' && line.size() < ROW) line += '\n';
    lines.push_back(line);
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

// The bytes that the selection stores.
std::string select(const std::string& list, const std::string& name, bool empty_line, long chunk,
                   int& righe, bool& more) {
  MemorySource src(list, chunk);
  TextReader in(src);
  MemorySink sink;
  TextWriter out(sink, LineEnds::crlf);
  Selection s = select_lines(in, name, empty_line, NUM, out);
  righe = s.righe;
  more = s.more;
  if (!out.flush()) std::abort();
  return sink.bytes;
}

// Read back with the line reader, a stage file yields its lines one by one.
void check_reads_back(const std::string& stage, const std::string& name, int righe) {
  MemorySource src(stage);
  TextReader in(src);
  char riga[ROW];
  for (int m = 0; m < righe; ++m) {
    std::string_view line = read_line(in, riga);
    if (line.empty() || !holds_name(line, name)) std::abort();
  }
  if (!read_line(in, riga).empty()) std::abort();
}

}  // namespace

// data[0]: the name's length (low bits, below NAME) and whether empty lines follow (top bit);
// data[1]: the size of the chunks the list arrives in; then the name, then the list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t name_len = (data[0] & 0x1F) % NAME;
  bool empty_line = (data[0] & 0x80) != 0;
  long chunk = data[1] == 0 ? 4096 : data[1];
  if (size < 2 + name_len) return 0;
  const char* bytes = reinterpret_cast<const char*>(data);
  std::string name(bytes + 2, name_len), list(bytes + 2 + name_len, size - 2 - name_len);
  int want = 0, got = 0;
  std::string expected = expected_selection(list, name, empty_line, want);
  bool more = false;
  std::string selected = select(list, name, empty_line, chunk, got, more);
  if (got != want || selected != with_crlf(expected)) std::abort();
  if (more != (rule_lines(list, NUM + 1).size() > NUM)) std::abort();
  if (!empty_line) check_reads_back(selected, name, got);
  return 0;
}
