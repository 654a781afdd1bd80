// Running the built program in a fresh folder, as a user would, and reading back what it left.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support.hpp"

/// File name to bytes.
using Files = std::map<std::string, std::string>;

struct Outcome {
  std::string out;  ///< standard output; under an emulator (a Windows console) CR LF read as LF
  std::string err;
  int status = -1;  ///< exit status; -1 when the program did not exit normally or timed out
  Files files;      ///< every file in the folder afterwards: "<folder>", "<special>" (a FIFO)
                    ///< or "<link to TARGET>" for what is not a file
};

/// What a run changes about the program's start and console, to inject faults of its own.
struct Wiring {
  std::string setup = {};   ///< shell fragment run in the folder first
  std::string limits = {};  ///< shell fragment run right before the program, such as "ulimit -f 0;"
  std::string wrapper = {};    ///< command line the program runs under, such as a fault injector
  bool closed_stdin = false;   ///< standard input closed instead of the scripted answers
  std::string stdout_to = {};  ///< where standard output goes if not read back: "/dev/full", "&-"
  std::vector<std::string> args = {};  ///< the program's arguments, each quoted for the shell
  bool into_folders = false;  ///< a folder's files listed too, as "folder/name", beside "<folder>"
};

/// Runs the program in a fresh folder that holds `before`, with `input` as standard input, wired
/// as `wiring` says. Standard output and error reach their files through pipes, so that a
/// file-size limit binds only the files the program writes.
Outcome run_wired(const Files& before, std::string_view input, const Wiring& wiring);

/// The time the dated suites pin their runs at: 2026-12-18 00:00:00 UTC, in the middle of the
/// 2026/27 season of their leagues, as SOURCE_DATE_EPOCH gives it.
inline constexpr std::string_view kDecember18 = "1797552000";

/// run_wired with the run's time pinned at `epoch` (SOURCE_DATE_EPOCH, before wiring.limits) and
/// a folder's files listed too: how the iCalendar and site suites run the program on a league.
Outcome run_dated(std::string_view epoch, const Files& before, Wiring wiring);

/// run_wired with no wiring but `setup`, a shell fragment (may be empty) run in the folder first.
Outcome run_program(const Files& before, std::string_view input, std::string_view setup = "");

/// The bundled sample league.
std::string sample_league();

/// The sample league with temp.txt and the calendars of an earlier pass in every format, for Bari.
const Files& earlier_pass();

/// The program's command line for the shell, its emulator first when there is one.
std::string program_command();

/// The command the program runs under (CALENDARIO_EMULATOR, such as wine); empty for none.
std::string emulator();

/// Whether the program runs under an emulator, as the Windows build under wine.
bool emulated();

/// Writes bytes to a file, throwing when they cannot be written.
void spill(const std::filesystem::path& p, std::string_view bytes);

/// The text quoted for the POSIX shell.
std::string quoted(const std::string& s);

// The program's console texts, to build the expected dialogue from.
inline const std::string Q =
    "In quale formato vuoi che venga salvato il calendario?(scrivi t per file di testo,w per "
    "Word,x per Ecxel,h per pagina web e poi premi invio)\n";
inline const std::string BAD = "Hai inserito un valore non corretto!\n";
inline const std::string NQ = "Inserisci il nome della tua squadra e poi premi invio\n";
inline const std::string LONG = "Hai inserito un nome troppo lungo! (massimo 19 caratteri)\n";
inline const std::string AGAIN =
    "\nVoui ricominciare?(y/n)\nNB:Scegliendo lo stesso formato dell'esecuzione precedente, si "
    "sovrascrive il vecchio file\n";

/// What a pass that selects nothing says after the summary's first line, instead of the rest.
inline const std::string NOTHING =
    "\nL'espressione cercata \xE8 presente in 0 righe\n"
    "Nessuna riga dell'elenco contiene questo nome: il calendario non \xE8 stato scritto.\n"
    "Controlla maiuscole, minuscole e accenti.\n";

/// The summary and the success message of a good pass.
std::string done(size_t righe, const std::string& file);

/// One turn of a conversation: all the program shows after the last answer, then the next answer.
struct Turn {
  std::string prompt;
  std::string answer;
};

struct Conversation {
  Outcome run;       ///< stdout holds every prompt the program showed, and what followed
  size_t heard = 0;  ///< turns whose prompt came in time and alone, so their answer was typed
};

/// Runs the program in a fresh folder holding `before`, its standard input an open pipe: each
/// answer is written only once its whole prompt has arrived, and the pipe stays open after the
/// last one, so the program must end of itself. A prompt or an end that does not come within
/// `patience` seconds stops the program (status -1) instead of hanging the test.
Conversation converse(const Files& before, const std::vector<Turn>& turns, double patience = 10);
/// Windows-1252 text as an editor saves it in UTF-8, with or without a byte-order mark.
std::string saved_as_utf8(std::string_view text, bool bom);

/// Windows-1252 text as Excel's "Testo Unicode" saves it: UTF-16 LE after a byte-order mark.
std::string saved_as_utf16le(std::string_view text);
