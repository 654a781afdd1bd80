#include "replace.hpp"

#include <algorithm>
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

// TARGET.XXXXXXXXXXXX.tmp, twelve hex digits of n; false when it does not fit in cap bytes.
bool temporary_name(const char* target, uint64_t n, char* buf, size_t cap) {
  const size_t len = std::strlen(target);
  if (len + sizeof ".XXXXXXXXXXXX.tmp" > cap) return false;
  char* w = std::copy_n(target, len, buf);
  *w++ = '.';
  for (int i = 11; i >= 0; --i, n >>= 4) w[i] = "0123456789abcdef"[n & 0xF];
  std::memcpy(w + 12, ".tmp", sizeof ".tmp");
  return true;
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

InputFile::~InputFile() {
  if (fd_ >= 0) close_descriptor(fd_);
}

Fault InputFile::open(const char* name, const char* shown) {
  name_ = shown != nullptr ? shown : name;
  int fd = open_to_read(name);
  if (fd < 0) return {Fault::open, name_, -fd};
  fd_ = fd;
  src_.attach(fd_);
  return {};
}

Fault InputFile::close(const TextReader& reader) {
  close_descriptor(fd_);
  fd_ = -1;
  if (reader.failed()) return {Fault::read, name_, reader.error()};
  return {};
}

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
    bool fits = temporary_name(target_, next_random(state), temp_, sizeof temp_);
    fd = fits ? create_new(temp_) : -ENAMETOOLONG;
  }
  if (fd < 0) {
    temp_[0] = '\0';
    return {Fault::open, name, -fd};
  }
  fd_ = fd;
  sink_.attach(fd_);
  return {};
}

Fault Replacement::finish() {
  writer_.flush();
  int err = writer_.error();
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
  temp_[0] = '\0';
  return {};
}

void Replacement::discard() {
  if (fd_ >= 0) close_descriptor(fd_);
  fd_ = -1;
  if (temp_[0] != '\0') std::remove(temp_);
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

Fault put_in_place(const char* folder, std::initializer_list<Replacement*> files) {
  for (Replacement* file : files)
    if (int err = check_target(file->target())) return {Fault::write, file->name(), err};
  for (Replacement* file : files)
    if (Fault f = file->move()) return f;
  if (int err = flush_folder(folder)) return {Fault::write, (*(files.end() - 1))->name(), err};
  return {};
}
