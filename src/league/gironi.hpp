// The gironi file a committee keeps to publish several leagues at once: one line a girone (its
// name, a tab, its fixture list, and optionally a tab and its grounds file, a tab and its
// penalties file), the paths relative to the file's own folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/fault.hpp"
#include "io/streams.hpp"

/// A girone of the file: its name, Windows-1252, its slug (unique among the gironi, never a
/// folder the committee's site keeps for itself), and its files' paths as the platform opens
/// them; an optional file it does not give is empty.
struct Girone {
  std::string name;
  std::string slug;
  std::string list;
  std::string grounds;
  std::string penalties;
};

/// What makes the file unfit to publish: no girone at all, a girone without a list, a line
/// without a name, two names of one slug (which would share a folder).
enum class GironiFault : char { none, no_girone, no_list, empty_name, same_slug };

/// A fault and what it names: the girone's name (no_list, same_slug: the second line's), the
/// other girone's (same_slug: the first line's), or the list of a line without a name.
struct GironiProblem {
  GironiFault fault = GironiFault::none;
  std::string name;
  std::string other;
};

/// The gironi file as read: its gironi in its order, the first fault (none when the file is
/// fit), and the gironi whose lines hold cells after the penalties file, which are left out.
struct GironiFile {
  std::vector<Girone> gironi;
  GironiProblem problem;
  std::vector<std::string> extra_cells;
};

/// Cells a line of the file holds at most: name, list, grounds, penalties.
constexpr size_t kGironeCells = 4;

/// The folder of the committee's site that no girone takes: its clubs' pages.
constexpr std::string_view kKeptFolder = "societa";

/// Reads the file from raw, in any of the fixture list's encodings; `#` comments and blank lines
/// are skipped. folder is the file's own folder as the platform opens it ("" for the current
/// one, else ending in its separator); utf8_names whether the platform's names are UTF-8 (else
/// they are kept Windows-1252). The errno of a failed read, or 0.
int read_gironi(Source& raw, std::string_view folder, bool utf8_names, GironiFile& file);

/// Reads the gironi file name, given as the platform opens it; a fault names it as given.
Fault read_gironi_file(const char* name, bool utf8_names, GironiFile& file);

/// The folder of a path, with its separator ("" for a path without one); on Windows '/' and '\'
/// separate alike and a drive letter is a folder of its own ("C:").
std::string_view folder_of(std::string_view path);

/// The path as seen from folder: kept as it is when absolute (from '/', on Windows from '\' or a
/// drive letter too), else after folder.
std::string path_from(std::string_view folder, std::string_view path);

/// Which of a girone's files.
enum class GironeFile : char { list, grounds, penalties };

/// The first of the gironi's files that cannot be opened to read: its fault (its path as the
/// girone gives it), the girone's place and which file; a fault of none when every one opens.
struct MissingFile {
  Fault fault;
  size_t girone = 0;
  GironeFile file = GironeFile::list;
};

/// Opens each file every girone names, in the file's order, list, grounds and penalties.
MissingFile first_missing_file(const std::vector<Girone>& gironi);
