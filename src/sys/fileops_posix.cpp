// The file calls on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "sys/fileops.hpp"

// O_NONBLOCK keeps a FIFO with no writer from holding the open forever; a file is then read as
// usual, with the flag cleared.
OpenedFile open_to_read(const char* name) {
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {failure<int>(errno)};
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  const bool other = err == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
  if (err == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (err == 0 && !other && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
    err = errno;
  if (err == 0 && !other) return {{fd, 0}, false, static_cast<uint64_t>(st.st_size)};
  ::close(fd);
  return {{-1, err}, other};
}

void wait_for_input(int fd) {
  pollfd p{fd, POLLIN, 0};
  ::poll(&p, 1, -1);
}

Result<long> read_some(int fd, char* buf, long cap) {
  ssize_t n = ::read(fd, buf, static_cast<size_t>(cap));
  if (n < 0) return failure<long>(errno);
  return {static_cast<long>(n), 0};
}

Result<long> read_at(int fd, uint64_t at, char* buf, long cap) {
  ssize_t n = ::pread(fd, buf, static_cast<size_t>(cap), static_cast<off_t>(at));
  if (n < 0) return failure<long>(errno);
  return {static_cast<long>(n), 0};
}

uint64_t run_seed() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  int local = 0;  // its address differs from run to run where the stack is placed at random
  return (static_cast<uint64_t>(getpid()) << 40) ^ static_cast<uint64_t>(now.tv_sec) << 20 ^
         static_cast<uint64_t>(now.tv_nsec) ^ reinterpret_cast<uintptr_t>(&local);
}

Result<int> create_new(const char* name) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return failure<int>(errno);
  return {fd, 0};
}

// The owner first: a change of owner clears the set-user-ID and set-group-ID bits. Only root or
// the owner may change it, and nobody else is refused anything by a file that stays theirs.
int keep_owner_and_mode(int fd, const char* /*temp*/, const char* target) {
  struct stat st {};
  if (::stat(target, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    // A refused owner leaves the file this user's, as a new one would be.
  }
  if (::fchmod(fd, st.st_mode & 07777) == 0) return 0;
  // File systems without POSIX modes (FAT, some network shares) refuse the change.
  return errno == EPERM || errno == ENOTSUP ? 0 : errno;
}

namespace {

// The bytes of the file at from copied to a new file keep, on the disk when this returns; a
// link at from is not followed.
int copy_file(const char* from, const char* keep) {
  const int in = ::open(from, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  const Result<int> out = create_new(keep);
  if (!out.ok()) {
    ::close(in);
    return out.err;
  }
  char buf[65536];
  int err = 0;
  for (ssize_t n; err == 0 && (n = ::read(in, buf, sizeof buf)) != 0;)
    err = n < 0 ? (errno == EINTR ? 0 : errno) : write_all(out.value, buf, n);
  if (err == 0) err = flush_to_disk(out.value);
  const int closed = close_descriptor(out.value);
  ::close(in);
  if (err == 0) err = closed;
  if (err != 0) ::unlink(keep);
  return err;
}

}  // namespace

// vfat, exFAT and some network shares have no second names, and say so in one of these ways.
int keep_as(const char* target, const char* keep) {
  if (::link(target, keep) == 0) return 0;
  const int err = errno;
  // ENOTSUP and EOPNOTSUPP are one number on Linux, two elsewhere.
  constexpr int kNoSecondNames[] = {EPERM, EXDEV, ENOTSUP, EOPNOTSUPP, EMLINK, ENOSYS};
  if (std::find(std::begin(kNoSecondNames), std::end(kNoSecondNames), err) ==
      std::end(kNoSecondNames))
    return err;
  return copy_file(target, keep);
}

namespace {

sigset_t mask_before_hold;

sigset_t ending_signals() {
  sigset_t endings;
  sigemptyset(&endings);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, sig);
  return endings;
}

}  // namespace

// A signal that comes while held is delivered as the hold ends, once the file is registered.
void hold_endings() {
  static const sigset_t endings = ending_signals();  // made once, held once a file
  sigprocmask(SIG_BLOCK, &endings, &mask_before_hold);
}

void release_endings() {
  sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

void remove_file(const char* name) {
  ::unlink(name);
}

bool name_taken(const char* name) {
  struct stat st {};
  return ::lstat(name, &st) == 0;
}

bool plain_file(const char* name) {
  struct stat st {};
  return ::lstat(name, &st) == 0 && S_ISREG(st.st_mode);
}

bool same_file(const char* a, const char* b) {
  struct stat sa {
  }, sb{};
  return ::lstat(a, &sa) == 0 && ::lstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// flock, not fcntl's locks: those a process loses as it closes any descriptor of the file.
Result<int> lock_file(const char* name) {
  const int fd = ::open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return failure<int>(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, 0};
  const int err = errno == EWOULDBLOCK ? EAGAIN : errno;
  ::close(fd);
  return failure<int>(err);
}

void unlock_file(int fd) {
  ::close(fd);  // the lock goes with the last descriptor of the file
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

int make_folder(const char* folder) {
  if (::mkdir(folder, 0777) == 0) return 0;
  const int err = errno;
  return err == EEXIST ? check_folder(folder) : err;
}

// lstat, not d_type: a link is never one of the site's files, whatever it points at.
int each_file(const char* folder, void (*found)(const char* name, void* context), void* context) {
  DIR* dir = ::opendir(folder);
  if (dir == nullptr) return errno;
  const int at = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(at, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      found(entry->d_name, context);
  }
  ::closedir(dir);
  return 0;
}
