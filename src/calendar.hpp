// One pass over the fixture list: the team's lines selected into the format's first file, the
// table made out of them when the format has one, and every file put in place.
#pragma once

#include <string_view>

#include "formats.hpp"
#include "replace.hpp"

/// Where the dialogue's passes read the fixture list.
constexpr const char* kListFile = "originale.txt";

/// What a pass is asked to do.
struct Pass {
  std::string_view nome;  ///< the team's name, looked for in every line
  const Format& format;
  const char* list;    ///< the fixture list, as faults name it
  const char* folder;  ///< where the files go: "." for the current folder
};

/// What a pass did: the fault that stopped it, if any, the count of selected lines, and whether
/// the list goes on after the lines a pass reads. With no fault and righe 0 nothing was written.
struct PassResult {
  Fault fault;
  int righe = 0;
  bool more = false;
};

/// Writes the files of a pass (the selection, then the table when the format has one) and moves
/// them into place, in that order, only once every one of them is whole on the disk. A pass that
/// selects nothing leaves every file as it was: an empty calendar would only replace a good one.
PassResult make_calendar(const Pass& pass);
