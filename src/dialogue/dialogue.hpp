// The console dialogue: the questions, the passes and the exit status.
#pragma once

#include "io/text.hpp"

/// The console as text (its streams made readers and writers): the user's answers, the dialogue,
/// and the complaints.
struct ConsoleText {
  TextReader& in;
  TextWriter& out;
  TextWriter& err;
};

/// Where the dialogue's passes read the fixture list (its name as faults show it) and put their
/// files: kListFile and "." for the user.
struct DialogueFiles {
  const char* list;
  const char* folder;
};

/// Runs passes until the user declines or the input ends; returns the exit status.
int run_dialogue(ConsoleText& con, const DialogueFiles& files);
