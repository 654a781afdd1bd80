// The program's entry: the console as the platform gives it, then the command line when there
// are arguments, the site's front end handed to it, the dialogue when there are none.
#include "cli/command.hpp"
#include "console/args.hpp"
#include "console/console.hpp"
#include "dialogue/dialogue.hpp"
#include "run/calendar.hpp"
#include "site/front.hpp"

int main(int argc, char** argv) {
  Arguments arguments = program_arguments(argc, argv);
  const bool command = !arguments.args.empty();
  ConsoleStreams console = open_console(command ? ConsoleUse::command_line : ConsoleUse::dialogue);
  TextWriter out(console.out, LineEnds::lf);
  TextWriter err(console.err, LineEnds::lf);
  int status = 0;
  if (command) {
    status = run_command(arguments, run_site, console.in, out, err);
  } else {
    TextReader in(console.in);
    ConsoleText con{in, out, err};
    status = run_dialogue(con, {kListFile, "."});
  }
  close_console();
  return status;
}
