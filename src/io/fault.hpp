// The fault a module hands up to the front ends. An errno is always positive, and 0 means none.
#pragma once

#include "sys/result.hpp"

/// A file step that failed: which step, on the file the user knows, the system's errno, what the
/// errno alone does not tell, and what the file is to the user.
struct Fault {
  enum Step : char { none, opening, reading, writing };
  /// not_a_file: the name holds no file (a FIFO, a device), code 0; folder: the folder refused
  /// to take a new file, for the reason code; too_large: a list over the most it may hold, code 0.
  enum Cause : char { from_system, not_a_file, folder, too_large };
  /// What the messages call it: a file by its name (a list too: too_large then says so),
  /// standard input, which is no file, the grounds file or the penalties file.
  enum Subject : char { named, standard_input, grounds, penalties };
  Step step = none;
  const char* file = nullptr;
  int code = 0;
  Cause cause = from_system;
  Subject subject = named;
  explicit operator bool() const { return step != none; }
};
