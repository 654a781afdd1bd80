// The file calls on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "fileops.hpp"

int open_to_read(const char* name) {
  int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  return fd >= 0 ? fd : -errno;
}

long read_some(int fd, char* buf, long cap) {
  ssize_t n = ::read(fd, buf, static_cast<size_t>(cap));
  return n >= 0 ? static_cast<long>(n) : -errno;
}

uint64_t run_seed() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int local = 0;  // its address differs from run to run where the stack is placed at random
  return (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now.tv_sec) << 20 ^
         static_cast<uint64_t>(now.tv_nsec) ^ reinterpret_cast<uintptr_t>(&local);
}

int create_new(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  return fd >= 0 ? fd : -errno;
}

int write_all(int fd, const char* p, long n) {
  while (n > 0) {
    ssize_t done = ::write(fd, p, static_cast<size_t>(n));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return done < 0 ? errno : EIO;
    p += done;
    n -= done;
  }
  return 0;
}

int flush_to_disk(int fd) {
  return fsync(fd) == 0 ? 0 : errno;
}

int close_descriptor(int fd) {
  return ::close(fd) == 0 ? 0 : errno;
}

// The permission bits, not access(): root may write anything, and the user's protection holds
// for root too.
int check_target(const char* target) {
  struct stat st {};
  if (::stat(target, &st) != 0) return 0;  // nothing there, or the move says what is wrong
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
  return 0;
}

int check_folder(const char* folder) {
  struct stat st {};
  if (::stat(folder, &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

int move_into_place(const char* from, const char* to) {
  return std::rename(from, to) == 0 ? 0 : errno;
}

// A folder that cannot be opened for reading is not flushed: the move is done all the same.
int flush_folder(const char* folder) {
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  int err = fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot flush a folder and say so; theirs are flushed by other means.
  return err == EINVAL || err == ENOTSUP || err == EBADF ? 0 : err;
}
