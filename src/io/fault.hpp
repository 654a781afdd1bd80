// The fault a module hands up to the front ends. An errno is always positive, and 0 means none.
#pragma once

#include "sys/result.hpp"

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
