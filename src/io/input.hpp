// Files read through a plain descriptor.
#pragma once

#include <cstdint>

#include "io/fault.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"

/// A file read as the bytes it holds.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();
  /// Opens name; a fault names the file as shown, name itself when shown is nullptr.
  Fault open(const char* name, const char* shown = nullptr);
  Source& source() { return src_; }
  /// The file's bytes when it was opened.
  uint64_t size() const { return size_; }
  /// Stores up to cap bytes from offset at in buf, the file's place for source() unmoved: how
  /// many, 0 past its end, or the errno of a failed read.
  Result<long> read_at(uint64_t at, char* buf, long cap) const;
  /// Closes the file; a fault if reader, which read it through whatever layers, met an error.
  Fault close(const TextReader& reader);

 private:
  const char* name_ = nullptr;
  int fd_ = -1;
  uint64_t size_ = 0;
  FdSource src_{-1};
};
