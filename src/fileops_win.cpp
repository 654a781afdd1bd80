// The file calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
// MSVC's windows.h would otherwise make min and max macros that break std::min.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cerrno>

#include "fileops.hpp"

int open_to_read(const char* name) {
  int fd = _open(name, _O_RDONLY | _O_BINARY);
  return fd >= 0 ? fd : -errno;
}

long read_some(int fd, char* buf, long cap) {
  int n = _read(fd, buf, static_cast<unsigned>(cap));
  return n >= 0 ? n : -errno;
}

uint64_t run_seed() {
  LARGE_INTEGER ticks{};
  QueryPerformanceCounter(&ticks);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  int local = 0;  // its address differs from run to run where the stack is placed at random
  return (static_cast<uint64_t>(_getpid()) << 40) ^ static_cast<uint64_t>(ticks.QuadPart) ^
         (static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime) ^
         reinterpret_cast<uintptr_t>(&local);
}

int create_new(const char* name) {
  int fd =
      _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  return fd >= 0 ? fd : -errno;
}

int write_all(int fd, const char* p, long n) {
  while (n > 0) {
    int done = _write(fd, p, static_cast<unsigned>(n));
    if (done <= 0) return done < 0 ? errno : EIO;
    p += done;
    n -= done;
  }
  return 0;
}

// _commit is FlushFileBuffers on the file's handle.
int flush_to_disk(int fd) {
  return _commit(fd) == 0 ? 0 : errno;
}

int close_descriptor(int fd) {
  return _close(fd) == 0 ? 0 : errno;
}

// Asked before any file of a pass is moved; MoveFileEx would say access denied for a folder too.
int check_target(const char* target) {
  DWORD attributes = GetFileAttributesA(target);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;  // nothing there, or the move says why
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  return 0;
}

int check_folder(const char* folder) {
  DWORD attributes = GetFileAttributesA(folder);
  if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

int move_into_place(const char* from, const char* to) {
  // rename() of the C runtime refuses to replace an existing file.
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  switch (GetLastError()) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// MOVEFILE_WRITE_THROUGH has the move on the disk before MoveFileEx returns.
int flush_folder(const char* /*folder*/) {
  return 0;
}
