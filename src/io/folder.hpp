// A folder's files replaced as a whole, as a site is: the folder's lock, the moves of all its
// files with a journal of them on the disk, and the folder put back to one whole publication after
// a run cut short during its moves (a kill, a power cut).
#pragma once

#include <string_view>
#include <vector>

#include "io/fault.hpp"
#include "io/replace.hpp"

/// The files of a publication's own in its folder, none of them one of its pages.
constexpr std::string_view kLockName = ".calendario.lock";
constexpr std::string_view kJournalName = ".calendario.journal";

/// The lock of a folder's publication, on a file of its own there, which is never removed: a lock
/// file removed races with a run that opened it just before.
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();
  /// Takes the lock of folder at once, or not at all: 0, EAGAIN while another run holds it, or
  /// why its file cannot be opened.
  int take(const char* folder);

 private:
  int fd_ = -1;
};

/// What recover_moves found in a folder.
enum class Recovery : char {
  none,       ///< no run was cut short in its moves
  old_back,   ///< the earlier publication put back whole, from its old copies
  new_whole,  ///< every file had been moved: the new publication is whole
};

/// Puts a folder whose moves a run left half done back to one whole publication, from the journal
/// that run left: the old one while any of its files was still to move, else the new one; then
/// removes the journal. Only names of the folder's own that the journal gives in the form the
/// moves write them are touched, never through a link. Called under the folder's lock; the
/// errno when a file cannot be put back (the journal then stays, for the next run).
Result<Recovery> recover_moves(const char* folder);

/// What move_as_whole did: whether every file is in place, and the fault, if any (a failed flush
/// of the folder once they are).
struct WholeMove {
  Fault fault;
  bool in_place = false;
};

/// Moves the finished files into folder as a whole, once every target is known to take its file:
/// the old bytes of each kept (a copy where the file system has no second names) and a journal
/// of the moves on the disk before the first move, the signals that end a run held until the
/// last, then the folder flushed, the journal and the old copies removed. When a move fails, the
/// files moved before it get their old bytes back.
WholeMove move_as_whole(const char* folder, const std::vector<Replacement*>& files);
