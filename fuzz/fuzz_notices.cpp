// The notices' lines of a record, any bytes cut at LF: never a crash; lines read are written
// back as lines that read to the same notices and write again as the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "formats/notices.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  for (size_t at = 0; at <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    lines.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  std::vector<Notice> read;
  if (!read_notice_lines(lines, read)) {
    check(read.empty());
    return 0;
  }
  check(read.size() == lines.size());
  const std::vector<std::string> written = notice_lines(read);
  std::vector<Notice> again;
  check(read_notice_lines(written, again));
  check(notice_lines(again) == written);
  return 0;
}
