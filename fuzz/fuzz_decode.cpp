// The list decoder and the terminal's source and sink, over any bytes and any chunking.
//
// What holds for any Windows-1252 text T:
// - T saved as UTF-8 with a byte-order mark, or as UTF-16 LE or BE with one, reads back as T.
// - T saved as UTF-8 without one reads back as T when its first byte past ASCII lies in the first
//   65,536 bytes (the detection window of the program; here also windows of 4 to 131 bytes, so
//   that short inputs reach past the window's end), and when it has none (then the file is T
//   itself); otherwise the file is read as Windows-1252, byte for byte, as it is.
// - T written to a UTF-8 terminal and typed back is T.
// UTF-16 without a byte-order mark is not read as UTF-16, so nothing is claimed for it.
// What holds for any bytes: no crash; never more bytes out than in; the chunks the bytes arrive
// in and the size of the reads change nothing; a list read as Windows-1252 is its bytes as they
// are; the terminal reads typed bytes as a UTF-8 list after a byte-order mark is read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "encoding.hpp"
#include "memory.hpp"

namespace {

std::string typed(const std::string& bytes) {
  MemorySource raw(bytes, 1);
  Utf8Source src(raw);
  std::string out;
  char buf[1];
  while (src.fill(buf, 1) > 0) out += buf[0];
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

void check_any_bytes(const std::string& bytes, long chunk, long cap, size_t window) {
  std::string out = decoded(bytes, chunk, cap, window);
  expect(out.size() <= bytes.size());
  expect(out == decoded(bytes, 4096, 4096, window));
  size_t bom = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (detect_encoding(p, bytes.size(), window, bom) == Encoding::cp1252) expect(out == bytes);
  expect(typed(bytes) == decoded("\xEF\xBB\xBF" + bytes, chunk, cap, window));
}

void check_text(const std::string& text, long chunk, long cap, size_t window) {
  std::string u = utf8(text);
  expect(decoded("\xEF\xBB\xBF" + u, chunk, cap, window) == text);
  expect(decoded(utf16(text, true), chunk, cap, window) == text);
  expect(decoded(utf16(text, false), chunk, cap, window) == text);
  size_t first_high = 0;
  while (first_high < text.size() && static_cast<unsigned char>(text[first_high]) < 0x80)
    ++first_high;
  bool detected = first_high == text.size() || first_high < window;
  expect(decoded(u, chunk, cap, window) == (detected ? text : u));
  expect(typed(u) == text);
}

}  // namespace

// data[0]: the chunk size of the raw bytes; data[1]: the size of the reads; data[2]: when its top
// bit is set, the detection window is its low bits plus four bytes long, otherwise the program's
// 65,536. The rest are the bytes, also taken as a Windows-1252 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  long chunk = data[0] == 0 ? 4096 : data[0];
  long cap = data[1] == 0 ? 4096 : data[1];
  size_t window = (data[2] & 0x80) != 0 ? (data[2] & 0x7Fu) + 4 : kDetectWindow;
  std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  check_any_bytes(bytes, chunk, cap, window);
  check_text(bytes, chunk, cap, window);
  return 0;
}
