// The console on POSIX systems: a UTF-8 terminal shows and takes the program's Windows-1252
// bytes as UTF-8, and the command line writes UTF-8 wherever its output goes; the dialogue's pipe
// or file, and any other locale, gets the bytes as they are.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "codec/encoding.hpp"
#include "console/console.hpp"
#include "console/locale.hpp"
#include "io/ascii.hpp"
#include "io/replace.hpp"

namespace {

FdSource in_raw{0};
FdSink out_raw{1};
FdSink err_raw{2};
Utf8Source in_utf8{in_raw};
Utf8Sink out_utf8{out_raw};
Utf8Sink err_utf8{err_raw};

// The setting that decides the character set, as the C library takes it: the first one set.
// The run's unfinished files go, then the signal ends the run as it would have.
void on_ending_signal(int sig) {
  remove_unfinished();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A signal ignored by whoever started the program (nohup) stays ignored.
void clean_up_on(int sig) {
  struct sigaction was {};
  if (sigaction(sig, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) return;
  struct sigaction now {};
  now.sa_handler = on_ending_signal;
  sigemptyset(&now.sa_mask);
  for (int other : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&now.sa_mask, other);
  sigaction(sig, &now, nullptr);
}

}  // namespace

// A script reads the command line's output, and its log is a file: both are in the locale's
// character set. The dialogue's answers and questions are the program's own bytes off a terminal.
ConsoleStreams open_console(ConsoleUse use) {
  // A closed console and a file-size limit are reported like any other failed write, not by a
  // silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) clean_up_on(sig);
  const bool command = use == ConsoleUse::command_line;
  const bool utf8_in = isatty(0) != 0;
  const bool utf8_out = command || isatty(1) != 0;
  const bool utf8_err = command || isatty(2) != 0;
  if (!(utf8_in || utf8_out || utf8_err) || !locale_is_utf8()) return {in_raw, out_raw, err_raw};
  Source* in = utf8_in ? static_cast<Source*>(&in_utf8) : &in_raw;
  Sink* out = utf8_out ? static_cast<Sink*>(&out_utf8) : &out_raw;
  Sink* err = utf8_err ? static_cast<Sink*>(&err_utf8) : &err_raw;
  return {*in, *out, *err};
}

void close_console() {}
