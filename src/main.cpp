// The program's entry: the console as the platform gives it, then the dialogue.
#include <csignal>

#include "dialogue.hpp"
#ifdef _WIN32
#include "console_win.hpp"
using PlatformConsole = WindowsConsole;
#else
#include "console_posix.hpp"
using PlatformConsole = PosixConsole;
#endif

int main() {
  PlatformConsole console;
#ifdef SIGPIPE
  // A closed console is reported like any other failed write, not by a silent death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  TextReader in(console.in());
  TextWriter out(console.out(), false);
  TextWriter err(console.err(), false);
  Console con{in, out, err};
  return run_dialogue(con);
}
