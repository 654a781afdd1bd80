// The Windows console around a run: the program's bytes shown and read as Windows-1252.
#pragma once

#include <cstdio>

#include "textfile.hpp"

/// While it lives, standard input is read in binary mode (the dialogue's own CR LF rule, no end
/// at a 0x1A byte) and, when standard input or output is a console, the console's input and
/// output code pages are 1252; the old ones come back when it ends and on Ctrl+C, Ctrl+Break or
/// closing the console window. One at a time.
class WindowsConsole {
 public:
  WindowsConsole();
  ~WindowsConsole();
  WindowsConsole(const WindowsConsole&) = delete;
  WindowsConsole& operator=(const WindowsConsole&) = delete;
  /// Standard input, output and error, their bytes as they are.
  Source& in() { return in_; }
  Sink& out() { return out_; }
  Sink& err() { return err_; }

 private:
  StreamSource in_{stdin};
  StreamSink out_{stdout};
  StreamSink err_{stderr};
};
