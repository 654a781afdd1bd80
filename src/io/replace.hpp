// Files written safely: under a temporary name beside their target, and moved into place only
// when complete and on the disk.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "io/input.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"

/// A file's name of any length the system takes, held without an allocation while it is short,
/// as nearly every one is.
class PathName {
 public:
  PathName() { short_[0] = '\0'; }
  /// The pieces one after the other.
  void assign(std::initializer_list<std::string_view> pieces);
  const char* c_str() const { return long_.empty() ? short_ : long_.c_str(); }
  bool empty() const { return *c_str() == '\0'; }
  void clear() {
    short_[0] = '\0';
    long_.clear();
  }

 private:
  char short_[256];   // only its name is ever read
  std::string long_;  // empty while the name fits in short_
};

/// Holds back the signals and console events that end a run while it lasts, one hold inside
/// another too: they are acted on once the outermost ends.
class EndingsHeld {
 public:
  EndingsHeld();
  ~EndingsHeld();
  EndingsHeld(const EndingsHeld&) = delete;
  EndingsHeld& operator=(const EndingsHeld&) = delete;
};

/// A file written beside its target under a temporary name of the run's own, and moved over the
/// target only once it is whole on the disk, so a failure at any step leaves the target as it was.
/// A temporary that was not moved into place is removed when the Replacement ends.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() {
    discard();
    drop_old();
  }
  /// Makes the temporary of name in folder; in ".", the name alone, as the user sees it.
  Fault open(const char* folder, const char* name);
  TextWriter& out() { return writer_; }
  /// Where the file's bytes end up; a sink in between (route) writes here.
  Sink& descriptor() { return sink_; }
  /// Sends what out() writes through edge, a sink writing to descriptor(), such as a change of
  /// character set; edge must last until finish.
  void route(Sink& edge) { edge_.to = &edge; }
  /// Hands the buffered bytes to the system, flushes them to the disk and closes the file.
  Fault finish();
  /// Moves the finished file over its target.
  Fault move();
  /// The target's name as faults show it, without its folder.
  const char* name() const { return name_; }
  /// The target with its folder.
  const char* target() const { return target_; }
  /// The name the file has until it is moved, to read it back.
  const char* temporary() const { return temp_.c_str(); }
  /// The name of the old copy keep_old made; empty when there is none.
  const char* old_copy() const { return keep_.c_str(); }
  /// Keeps the target's present bytes, an old copy under a name of the run's own, until
  /// drop_old or restore; none when the target is missing or the file system cannot keep one.
  void keep_old();
  /// Puts the kept bytes back at the target, after a later move failed.
  void restore();
  /// Removes the old copy, once every file of the pass is in place.
  void drop_old();

 private:
  void discard();

  const char* name_ = nullptr;
  const char* target_ = nullptr;  // the name itself in ".", else path_
  PathName path_;
  int fd_ = -1;
  // The handlers of the signals read these two while they are registered: they change only
  // while they are not.
  PathName temp_;       // empty once there is no temporary to remove
  PathName keep_;       // empty while there is no old copy
  bool fresh_ = false;  // the target was missing when the old bytes were to be kept
  // The writer's sink: the descriptor itself unless the bytes are routed through another.
  struct Edge final : Sink {
    explicit Edge(Sink* first) noexcept : to(first) {}
    int write(const char* p, long n) override { return to->write(p, n); }
    Sink* to;
  };

  FdSink sink_{-1};
  Edge edge_{&sink_};
  TextWriter writer_{edge_, LineEnds::crlf};
};

/// Moves a finished file over its target, once the target is known to take it; the folder is not
/// flushed.
Fault move_checked(Replacement& file);

/// Sends the moves into folder to stable storage; a fault names the file last moved, shown.
Fault flush_moves(const char* folder, const char* shown);

/// Whether every target takes its file: the fault of the first that does not, before any is moved.
Fault check_targets(Replacement* const* files, size_t count);

/// Moves finished files into place in their order, once every target is known to take its file,
/// then flushes the folder. A file not moved stays a temporary, removed when its Replacement ends.
/// When a later move fails, the files moved before it get their old bytes back.
Fault put_in_place(const char* folder, std::initializer_list<Replacement*> files);

/// Removes every temporary and old copy of the run that is not yet in place; async-signal-safe,
/// for the handlers of the signals that end a run.
void remove_unfinished();
