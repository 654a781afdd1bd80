// The Windows console around a run: the program's bytes shown and read as Windows-1252.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>

#include "console/console.hpp"
#include "io/replace.hpp"
#include "sys/fileops.hpp"

namespace {

StreamSource in{stdin};
StreamSink out{stdout};
StreamSink err{stderr};

constexpr UINT kWindows1252 = 1252;

// The code pages to put back; 0 while there is nothing to put back. The console's own thread
// reads them on Ctrl+C, so they live outside the object.
std::atomic<UINT> saved_input{0};
std::atomic<UINT> saved_output{0};

void restore_code_pages() {
  if (saved_input != 0) SetConsoleCP(saved_input);
  if (saved_output != 0) SetConsoleOutputCP(saved_output);
}

// Ctrl+C, Ctrl+Break, a closed window: remove the run's unfinished files, put the code pages
// back, then let the default handler end the process. The hold is never given back: the run makes
// no file after the clean-up.
BOOL WINAPI on_console_event(DWORD) {
  hold_endings();
  remove_unfinished();
  restore_code_pages();
  return FALSE;
}

bool is_console(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

ConsoleStreams open_console(ConsoleUse /*use*/) {
  // Text mode would turn CR LF into LF and stop at a 0x1A byte before the dialogue sees them.
  _setmode(_fileno(stdin), _O_BINARY);
  SetConsoleCtrlHandler(on_console_event, TRUE);
  if (!is_console(STD_INPUT_HANDLE) && !is_console(STD_OUTPUT_HANDLE)) return {in, out, err};
  saved_input = GetConsoleCP();
  saved_output = GetConsoleOutputCP();
  SetConsoleCP(kWindows1252);
  SetConsoleOutputCP(kWindows1252);
  return {in, out, err};
}

void close_console() {
  restore_code_pages();
  SetConsoleCtrlHandler(on_console_event, FALSE);
  saved_input = 0;
  saved_output = 0;
}
