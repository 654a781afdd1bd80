#include "io/replace.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "io/ascii.hpp"
#include "sys/fileops.hpp"

namespace {

// The next of a run of numbers that look random (splitmix64).
uint64_t next_random(uint64_t& state) {
  uint64_t z = state += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// TARGET.XXXXXXXXXXXX.tmp (or .old, for an old copy), twelve hex digits of n; the system says
// whether a name of that length may be made.
void temporary_name(const char* target, uint64_t n, std::string_view tail, PathName& name) {
  char digits[13] = {'.'};
  for (int i = 12; i >= 1; --i, n >>= 4) digits[i] = kHexDigits[n & 0xF];
  name.assign({target, {digits, sizeof digits}, tail});
}

// The run's files not yet in place, for the signal handlers, which may neither allocate nor lock:
// each with its temporary and its old copy, in blocks linked one after another as a site of any
// size needs them. A block is made and linked while the endings are held, so a handler sees it
// whole or not at all.
struct Unfinished {
  static constexpr size_t kSlots = 1024;
  std::atomic<const char*> names[kSlots] = {};
  size_t used = 0;  // only the run itself reads and writes it
  std::atomic<Unfinished*> next{nullptr};
};

Unfinished unfinished;

void enlist(const char* name) {
  Unfinished* block = &unfinished;
  while (block->used == Unfinished::kSlots) {
    if (block->next.load() == nullptr) block->next.store(new Unfinished);
    block = block->next.load();
  }
  for (auto& slot : block->names) {
    const char* none = nullptr;
    if (slot.compare_exchange_strong(none, name)) break;
  }
  ++block->used;
}

void unlist(const char* name) {
  for (Unfinished* block = &unfinished; block != nullptr; block = block->next.load()) {
    if (block->used == 0) continue;
    for (auto& slot : block->names) {
      const char* was = name;
      if (!slot.compare_exchange_strong(was, nullptr)) continue;
      --block->used;
      return;
    }
  }
}

// Holds of the endings, one inside another: the signals wait until the outermost ends.
int holds = 0;

// Makes name a file of the run's own, registered for the signal handlers in the same step, or
// says why it cannot: create makes it and returns a Result, whose errno says why it did not.
template <typename Create>
auto make_registered(const PathName& name, Create create) {
  const EndingsHeld held;
  const auto made = create(name.c_str());
  if (made.ok()) enlist(name.c_str());
  return made;
}

}  // namespace

EndingsHeld::EndingsHeld() {
  if (holds++ == 0) hold_endings();
}

EndingsHeld::~EndingsHeld() {
  if (--holds == 0) release_endings();
}

void PathName::assign(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  char* w = short_;
  long_.clear();
  if (size >= sizeof short_) {
    long_.resize(size);
    w = &long_[0];
  }
  for (std::string_view piece : pieces) w = std::copy(piece.begin(), piece.end(), w);
  if (long_.empty()) *w = '\0';
}

// A name that exists is never taken, whoever made it: a run that was killed, another run beside
// this one. Names are drawn until one is free; a thousand taken in a row is no folder of a user's.
Fault Replacement::open(const char* folder, const char* name) {
  name_ = name;
  target_ = name;
  if (std::strcmp(folder, ".") != 0) {
    path_.assign({folder, "/", name});
    target_ = path_.c_str();
  }
  uint64_t state = run_seed();
  Result<int> fd = failure<int>(EEXIST);
  for (int i = 0; i < 1000 && fd.err == EEXIST; ++i) {
    temporary_name(target_, next_random(state), ".tmp", temp_);
    fd = make_registered(temp_, create_new);
  }
  if (!fd.ok()) {
    temp_.clear();
    const int err = fd.err;
    // temp.txt itself may well be writable: the folder is what says no.
    if (err == EACCES || err == EPERM || err == EROFS)
      return {Fault::writing, name, err, Fault::folder};
    return {Fault::opening, name, err};
  }
  fd_ = fd.value;
  sink_.attach(fd_);
  return {};
}

Fault Replacement::finish() {
  writer_.flush();
  int err = writer_.error();
  if (err == 0) err = keep_owner_and_mode(fd_, temp_.c_str(), target_);
  if (err == 0) err = flush_to_disk(fd_);
  int closed = close_descriptor(fd_);
  fd_ = -1;
  if (err == 0) err = closed;
  if (err == 0) return {};
  discard();
  return {Fault::writing, name_, err};
}

// A file is taken off the handlers' list only once it is gone from its name, so that a signal
// in between finds nothing, not a file left behind.
Fault Replacement::move() {
  if (int err = move_into_place(temp_.c_str(), target_)) return {Fault::writing, name_, err};
  unlist(temp_.c_str());
  temp_.clear();
  return {};
}

void Replacement::keep_old() {
  uint64_t state = run_seed();
  int err = EEXIST;
  auto link = [this](const char* keep) { return Result<bool>{true, keep_as(target_, keep)}; };
  for (int i = 0; i < 1000 && err == EEXIST; ++i) {
    temporary_name(target_, next_random(state), ".old", keep_);
    err = make_registered(keep_, link).err;
  }
  fresh_ = err == ENOENT;
  if (err != 0) keep_.clear();  // no old copy: a failed later move leaves this file new
}

// An old copy that cannot be moved back is left as it is: it holds the only old bytes.
void Replacement::restore() {
  if (fresh_) remove_file(target_);
  fresh_ = false;
  if (keep_.empty()) return;
  move_into_place(keep_.c_str(), target_);
  unlist(keep_.c_str());
  keep_.clear();
}

void Replacement::drop_old() {
  fresh_ = false;
  if (keep_.empty()) return;
  remove_file(keep_.c_str());
  unlist(keep_.c_str());
  keep_.clear();
}

void Replacement::discard() {
  if (fd_ >= 0) close_descriptor(fd_);
  fd_ = -1;
  if (temp_.empty()) return;
  remove_file(temp_.c_str());
  unlist(temp_.c_str());
  temp_.clear();
}

Fault move_checked(Replacement& file) {
  if (int err = check_target(file.target())) return {Fault::writing, file.name(), err};
  return file.move();
}

Fault flush_moves(const char* folder, const char* shown) {
  if (int err = flush_folder(folder)) return {Fault::writing, shown, err};
  return {};
}

Fault check_targets(Replacement* const* files, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (int err = check_target(files[i]->target())) return {Fault::writing, files[i]->name(), err};
  return {};
}

// A move can fail even after every target passed its check (a file in use, immutable, another
// user's in a sticky folder): each file but the last keeps its old bytes until all are in place.
Fault put_in_place(const char* folder, std::initializer_list<Replacement*> files) {
  if (Fault f = check_targets(files.begin(), files.size())) return f;
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it + 1 != files.end()) (*it)->keep_old();
    if (Fault f = (*it)->move()) {
      for (auto moved = files.begin(); moved != it; ++moved) (*moved)->restore();
      return f;
    }
  }
  for (Replacement* file : files) file->drop_old();
  if (int err = flush_folder(folder)) return {Fault::writing, (*(files.end() - 1))->name(), err};
  return {};
}

void remove_unfinished() {
  for (Unfinished* block = &unfinished; block != nullptr; block = block->next.load()) {
    for (auto& slot : block->names)
      if (const char* name = slot.load()) remove_file(name);
  }
}
