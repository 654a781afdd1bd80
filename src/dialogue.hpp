// The console dialogue: the questions, the passes and the exit status.
#pragma once

#include "text.hpp"

/// The console: the user's answers, the dialogue, and the complaints.
struct Console {
  TextReader& in;
  TextWriter& out;
  TextWriter& err;
};

/// Runs passes until the user declines or the input ends; returns the exit status.
int run_dialogue(Console& con);
