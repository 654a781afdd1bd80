// The program's entry: the console as the platform gives it, then the dialogue.
#include <csignal>
#include <cstdio>

#include "dialogue.hpp"
#ifdef _WIN32
#include "console_win.hpp"
#endif

int main() {
#ifdef _WIN32
  WindowsConsole console;
#endif
#ifdef SIGPIPE
  // A closed console is reported like any other failed write, not by a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  StreamSource in_src(stdin, true);
  StreamSink out_sink(stdout);
  StreamSink err_sink(stderr);
  TextReader in(in_src);
  TextWriter out(out_sink, false);
  TextWriter err(err_sink, false);
  Console con{in, out, err};
  return run_dialogue(con);
}
