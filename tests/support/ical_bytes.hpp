// A calendar read from bytes in memory, as the tests and the fuzz targets give it: the program
// reads each from its file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "formats/icalread.hpp"

/// Reads bytes into file, which keeps them.
inline IcalReadResult read_ical(std::string&& bytes, IcalFile& file) {
  bool unreadable = false;
  return read_ical(std::make_shared<const IcalBytes>(std::move(bytes)), file, unreadable);
}

/// The same, of a copy of the bytes.
inline IcalReadResult read_ical(std::string_view bytes, IcalFile& file) {
  return read_ical(std::string(bytes), file);
}
