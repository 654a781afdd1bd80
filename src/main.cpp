// The program's entry: the console as the platform gives it, then the dialogue.
#include "console.hpp"
#include "dialogue.hpp"

int main() {
  ConsoleStreams console = open_console();
  TextReader in(console.in);
  TextWriter out(console.out, LineEnds::lf);
  TextWriter err(console.err, LineEnds::lf);
  Console con{in, out, err};
  int status = run_dialogue(con);
  close_console();
  return status;
}
