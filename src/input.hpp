// Files read: a fault that names the file as the user knows it, and a file read through a plain
// descriptor.
#pragma once

#include "streams.hpp"
#include "text.hpp"

/// A file step that failed: which step, on the file the user knows, the system's errno, and what
/// the errno alone does not tell.
struct Fault {
  enum Step : char { none, open, read, write };
  /// not_a_file: the name holds no file (a FIFO, a device), code 0; folder: the folder refused
  /// to take a new file, for the reason code; too_large: a list over the most it may hold, code 0.
  enum Cause : char { system, not_a_file, folder, too_large };
  Step step = none;
  const char* file = nullptr;
  int code = 0;
  Cause cause = system;
  explicit operator bool() const { return step != none; }
};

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
