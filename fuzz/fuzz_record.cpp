// The site's record read from any bytes: never a crash; a record read back is written as text
// that reads back to the same record, and that text written again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "site/record.hpp"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Record read;
  if (!read_record(bytes, read)) return 0;
  const std::string text = record_text(read);
  Record again;
  check(read_record(text, again));
  check(record_text(again) == text);
  return 0;
}
