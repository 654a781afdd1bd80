#include "replace.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "fileops.hpp"

namespace {

// The next of a run of numbers that look random (splitmix64).
uint64_t next_random(uint64_t& state) {
  uint64_t z = state += 0x9E3779B97F4A7C15u;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// TARGET.XXXXXXXXXXXX.tmp (or .old, for a keepsake), twelve hex digits of n; false when it does
// not fit in cap bytes.
bool temporary_name(const char* target, uint64_t n, const char (&tail)[5], char* buf, size_t cap) {
  const size_t len = std::strlen(target);
  if (len + sizeof ".XXXXXXXXXXXX.tmp" > cap) return false;
  char* w = std::copy_n(target, len, buf);
  *w++ = '.';
  for (int i = 11; i >= 0; --i, n >>= 4) w[i] = "0123456789abcdef"[n & 0xF];
  std::memcpy(w + 12, tail, sizeof tail);
  return true;
}

// The run's files not yet in place, for the signal handlers, which may neither allocate nor lock:
// each with its temporary and its keepsake; a site holds two files a team until all are moved.
std::atomic<const char*> unfinished[2048];

void enlist(const char* name) {
  for (auto& slot : unfinished) {
    const char* none = nullptr;
    if (slot.compare_exchange_strong(none, name)) return;
  }
}

void strike(const char* name) {
  for (auto& slot : unfinished) {
    const char* was = name;
    if (slot.compare_exchange_strong(was, nullptr)) return;
  }
}

// folder/name in buf; false when it does not fit.
bool join(const char* folder, const char* name, char (&buf)[kMaxPath]) {
  const size_t dir = std::strlen(folder);
  const size_t len = std::strlen(name);
  if (dir + 1 + len >= sizeof buf) return false;
  std::memcpy(buf, folder, dir);
  buf[dir] = '/';
  std::memcpy(buf + dir + 1, name, len + 1);
  return true;
}

}  // namespace

// A name that exists is never taken, whoever made it: a run that was killed, another run beside
// this one. Names are drawn until one is free; a thousand taken in a row is no folder of a user's.
Fault Replacement::open(const char* folder, const char* name) {
  name_ = name;
  target_ = name;
  if (std::strcmp(folder, ".") != 0) {
    if (!join(folder, name, path_)) return {Fault::open, name, ENAMETOOLONG};
    target_ = path_;
  }
  uint64_t state = run_seed();
  int fd = -EEXIST;
  for (int i = 0; i < 1000 && fd == -EEXIST; ++i) {
    bool fits = temporary_name(target_, next_random(state), ".tmp", temp_, sizeof temp_);
    fd = fits ? create_new(temp_) : -ENAMETOOLONG;
  }
  if (fd < 0) {
    temp_[0] = '\0';
    const int err = -fd;
    // temp.txt itself may well be writable: the folder is what says no.
    if (err == EACCES || err == EPERM || err == EROFS)
      return {Fault::write, name, err, Fault::folder};
    return {Fault::open, name, err};
  }
  enlist(temp_);
  fd_ = fd;
  sink_.attach(fd_);
  return {};
}

Fault Replacement::finish() {
  writer_.flush();
  int err = writer_.error();
  if (err == 0) err = keep_owner_and_mode(fd_, temp_, target_);
  if (err == 0) err = flush_to_disk(fd_);
  int closed = close_descriptor(fd_);
  fd_ = -1;
  if (err == 0) err = closed;
  if (err == 0) return {};
  discard();
  return {Fault::write, name_, err};
}

Fault Replacement::move() {
  if (int err = move_into_place(temp_, target_)) return {Fault::write, name_, err};
  strike(temp_);
  temp_[0] = '\0';
  return {};
}

void Replacement::keep_old() {
  uint64_t state = run_seed();
  int err = EEXIST;
  for (int i = 0; i < 1000 && err == EEXIST; ++i) {
    bool fits = temporary_name(target_, next_random(state), ".old", keep_, sizeof keep_);
    err = fits ? keep_as(target_, keep_) : ENAMETOOLONG;
  }
  fresh_ = err == ENOENT;
  if (err != 0) {
    keep_[0] = '\0';  // no keepsake: a failed later move leaves this file new
    return;
  }
  enlist(keep_);
}

// A keepsake that cannot be moved back is left as it is: it holds the only old bytes.
void Replacement::restore() {
  if (fresh_) remove_file(target_);
  fresh_ = false;
  if (keep_[0] == '\0') return;
  strike(keep_);
  move_into_place(keep_, target_);
  keep_[0] = '\0';
}

void Replacement::settle() {
  fresh_ = false;
  if (keep_[0] == '\0') return;
  strike(keep_);
  remove_file(keep_);
  keep_[0] = '\0';
}

void Replacement::discard() {
  if (fd_ >= 0) close_descriptor(fd_);
  fd_ = -1;
  if (temp_[0] != '\0') {
    strike(temp_);
    remove_file(temp_);
  }
  temp_[0] = '\0';
}

Fault move_checked(Replacement& file) {
  if (int err = check_target(file.target())) return {Fault::write, file.name(), err};
  return file.move();
}

Fault flush_moves(const char* folder, const char* shown) {
  if (int err = flush_folder(folder)) return {Fault::write, shown, err};
  return {};
}

// A move can fail even after every target passed its check (a file in use, immutable, another
// user's in a sticky folder): each file but the last keeps its old bytes until all are in place.
Fault put_in_place(const char* folder, std::initializer_list<Replacement*> files) {
  for (Replacement* file : files)
    if (int err = check_target(file->target())) return {Fault::write, file->name(), err};
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it + 1 != files.end()) (*it)->keep_old();
    if (Fault f = (*it)->move()) {
      for (auto moved = files.begin(); moved != it; ++moved) (*moved)->restore();
      return f;
    }
  }
  for (Replacement* file : files) file->settle();
  if (int err = flush_folder(folder)) return {Fault::write, (*(files.end() - 1))->name(), err};
  return {};
}

void remove_unfinished() {
  for (auto& slot : unfinished)
    if (const char* name = slot.load()) remove_file(name);
}
