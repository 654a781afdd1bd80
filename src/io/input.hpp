// Files read through a plain descriptor.
#pragma once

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
  /// Closes the file; a fault if reader, which read it through whatever layers, met an error.
  Fault close(const TextReader& reader);

 private:
  const char* name_ = nullptr;
  int fd_ = -1;
  FdSource src_{-1};
};
