// Running the built program in a fresh folder, as a user would, and reading back what it left.
#pragma once

#include <map>
#include <string>
#include <string_view>

/// File name to bytes.
using Files = std::map<std::string, std::string>;

struct Outcome {
  std::string out;  ///< standard output; under an emulator (a Windows console) CR LF read as LF
  std::string err;
  int status = -1;  ///< exit status; -1 when the program did not exit normally or timed out
  Files files;      ///< every file in the folder afterwards
};

/// Runs the program in a fresh folder that holds `before`, with `input` as standard input.
/// `setup` (a shell fragment, may be empty) runs in the folder first, `limits` (a shell fragment
/// such as "ulimit -f 1;") right before the program starts.
Outcome run_program(const Files& before, std::string_view input, std::string_view setup = "",
                    std::string_view limits = "");

/// The text with every LF turned into CR LF, as the program stores line ends in files.
std::string crlf(std::string_view text);

/// The console text with CR LF read as LF, for platforms whose console writes CR LF.
std::string lf(std::string_view text);

/// The bundled sample league.
std::string sample_league();
