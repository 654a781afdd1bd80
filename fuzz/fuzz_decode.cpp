// The list decoder and the terminal's source and sink, over any bytes and any chunking.
//
// What holds for any Windows-1252 text T:
// - T saved as UTF-8 with a byte-order mark, or as UTF-16 LE or BE with one, reads back as T.
// - T saved as UTF-8 without one reads back as T.
// - T written to a UTF-8 terminal and typed back is T.
// UTF-16 without a byte-order mark is not read as UTF-16, so nothing is claimed for it.
// What holds for any bytes: no crash; never more bytes out than in; the chunks the bytes arrive
// in change nothing; a list read as Windows-1252 is its bytes as they
// are; the terminal reads typed bytes as a UTF-8 list after a byte-order mark is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "codec/encoding.hpp"
#include "memory.hpp"

namespace {

std::string typed(const std::string& bytes) {
  MemorySource raw(bytes, 1);
  Utf8Source src(raw);
  std::string out;
  char buf[1];
  for (Result<long> n = src.fill(buf, 1); n.ok() && n.value > 0; n = src.fill(buf, 1))
    out += buf[0];
  return out;
}

std::string utf8(const std::string& text) {
  MemorySink terminal;
  Utf8Sink sink(terminal);
  if (sink.write(text.data(), static_cast<long>(text.size())) != 0) std::abort();
  return terminal.bytes;
}

std::string utf16(const std::string& text, bool le) {
  std::string s = le ? "\xFF\xFE" : "\xFE\xFF";
  for (char b : text) {
    char32_t c = from_cp1252(static_cast<unsigned char>(b));
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    s += le ? lo : hi;
    s += le ? hi : lo;
  }
  return s;
}

void expect(bool holds) {
  if (!holds) std::abort();
}

void check_any_bytes(const std::string& bytes, long chunk) {
  std::string out = decoded(bytes, chunk);
  expect(out.size() <= bytes.size());
  expect(out == decoded(bytes));
  size_t bom = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (detect_encoding(p, bytes.size(), bom) == Encoding::cp1252) expect(out == bytes);
  expect(typed(bytes) == decoded("\xEF\xBB\xBF" + bytes, chunk));
}

void check_text(const std::string& text, long chunk) {
  std::string u = utf8(text);
  expect(decoded("\xEF\xBB\xBF" + u, chunk) == text);
  expect(decoded(utf16(text, true), chunk) == text);
  expect(decoded(utf16(text, false), chunk) == text);
  expect(decoded(u, chunk) == text);
  expect(typed(u) == text);
}

}  // namespace

// data[0]: the chunk size of the raw bytes. The rest are the bytes, also taken as a Windows-1252
// text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  long chunk = data[0] == 0 ? 4096 : data[0];
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  check_any_bytes(bytes, chunk);
  check_text(bytes, chunk);
  return 0;
}
