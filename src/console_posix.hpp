// The console on POSIX systems: a UTF-8 terminal shows and takes the program's Windows-1252
// bytes as UTF-8; a pipe, a file or any other locale gets the bytes as they are.
#pragma once

#include "encoding.hpp"
#include "textfile.hpp"

/// Whether a locale setting such as "it_IT.UTF-8" names the UTF-8 codeset (any case, with or
/// without the hyphen).
bool names_utf8(const char* locale);

/// Standard input, output and error as the dialogue reads and writes them, each turned from or
/// into UTF-8 when it is a terminal and the first of LC_ALL, LC_CTYPE and LANG that is set and
/// not empty names UTF-8.
class PosixConsole {
 public:
  PosixConsole();
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;
  Source& in() { return *in_; }
  Sink& out() { return *out_; }
  Sink& err() { return *err_; }

 private:
  FdSource in_raw_{0};
  FdSink out_raw_{1};
  FdSink err_raw_{2};
  Utf8Source in_utf8_{in_raw_};
  Utf8Sink out_utf8_{out_raw_};
  Utf8Sink err_utf8_{err_raw_};
  Source* in_ = &in_raw_;
  Sink* out_ = &out_raw_;
  Sink* err_ = &err_raw_;
};
