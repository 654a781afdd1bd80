// The file calls on Windows.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "sys/fileops.hpp"

namespace {

// The errno that stands for the last Windows error of a file call.
int last_error_code() {
  switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

// A path as the wide calls take it: the program's paths are UTF-8, so that every name Windows
// takes can be opened, whatever the ANSI code page lacks. Held without an allocation while it is
// short, as nearly every one is; the console's handler converts the names it removes too.
class WidePath {
 public:
  explicit WidePath(const char* utf8) {
    if (convert(utf8, short_, kShort) > 0) return;
    const int n = GetLastError() == ERROR_INSUFFICIENT_BUFFER ? convert(utf8, nullptr, 0) : 0;
    short_[0] = L'\0';  // not UTF-8: an empty name, which every call refuses
    if (n <= 0) return;
    long_.resize(static_cast<size_t>(n));
    if (convert(utf8, &long_[0], n) <= 0) long_.clear();
  }
  const wchar_t* c_str() const { return long_.empty() ? short_ : long_.c_str(); }

 private:
  static constexpr int kShort = MAX_PATH;
  static int convert(const char* utf8, wchar_t* to, int room) {
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, to, room);
  }
  wchar_t short_[kShort];
  std::wstring long_;
};

// A descriptor over CreateFile's handle. FILE_SHARE_DELETE lets the console handler remove a
// temporary that is still open, as the C runtime's own _open would not.
Result<int> open_shared(const char* name, DWORD access, DWORD creation, int flags) {
  HANDLE h = CreateFileW(WidePath(name).c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, creation,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return failure<int>(last_error_code());
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return failure<int>(EMFILE);
  }
  return {fd, 0};
}

}  // namespace

// A folder opens with access denied; only a disk file is read.
OpenedFile open_to_read(const char* name) {
  DWORD attributes = GetFileAttributesW(WidePath(name).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {failure<int>(EISDIR)};
  Result<int> fd = open_shared(name, GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
  if (fd.ok() &&
      GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd.value))) != FILE_TYPE_DISK) {
    _close(fd.value);
    return {{-1, 0}, true};
  }
  LARGE_INTEGER size{};
  if (fd.ok() && GetFileSizeEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd.value)), &size) == 0)
    size.QuadPart = 0;
  return {fd, false, static_cast<uint64_t>(size.QuadPart)};
}

// Console reads wait of themselves.
void wait_for_input(int /*fd*/) {}

Result<long> read_some(int fd, char* buf, long cap) {
  int n = _read(fd, buf, static_cast<unsigned>(cap));
  if (n < 0) return failure<long>(errno);
  return {n, 0};
}

// The C runtime has no positional read: the file's place is kept and put back, as pread leaves it.
Result<long> read_at(int fd, uint64_t at, char* buf, long cap) {
  const __int64 place = _telli64(fd);
  if (place < 0 || _lseeki64(fd, static_cast<__int64>(at), SEEK_SET) < 0)
    return failure<long>(errno);
  const Result<long> got = read_some(fd, buf, cap);
  if (_lseeki64(fd, place, SEEK_SET) < 0 && got.ok()) return failure<long>(errno);
  return got;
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

// CREATE_NEW is the exclusive creation; the handle is not inherited.
Result<int> create_new(const char* name) {
  return open_shared(name, GENERIC_WRITE, CREATE_NEW, _O_WRONLY);
}

// Windows gives a file its owner and rights from its folder; what the user sets on the file
// itself is its hidden and archive attributes.
int keep_owner_and_mode(int /*fd*/, const char* temp, const char* target) {
  DWORD attributes = GetFileAttributesW(WidePath(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  if (kept == 0 || SetFileAttributesW(WidePath(temp).c_str(), kept)) return 0;
  return last_error_code();
}

namespace {

constexpr DWORD kNotPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

// The full path the file system gives the file or folder at name once its links are followed;
// empty when it cannot be opened.
std::wstring final_path(const wchar_t* name) {
  HANDLE h = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::wstring path(MAX_PATH, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, &path[0], static_cast<DWORD>(path.size()), 0);
  if (n >= path.size()) {
    path.resize(n);
    n = GetFinalPathNameByHandleW(h, &path[0], static_cast<DWORD>(path.size()), 0);
  }
  CloseHandle(h);
  path.resize(n < path.size() ? n : 0);
  return path;
}

// Whether the file at name is another one once its links are followed: wine shows a Unix link
// as a plain file, and removes the file it points to.
bool resolves_elsewhere(const char* name) {
  const WidePath wide(name);
  const std::wstring file = final_path(wide.c_str());
  const std::wstring typed(wide.c_str());
  const size_t cut = typed.find_last_of(L"\\/");
  const std::wstring folder =
      final_path(cut == std::wstring::npos ? L"." : typed.substr(0, cut).c_str());
  const std::wstring leaf = cut == std::wstring::npos ? typed : typed.substr(cut + 1);
  if (file.empty() || folder.empty()) return false;  // nothing there to follow
  const std::wstring expected = folder + (folder.back() == L'\\' ? L"" : L"\\") + leaf;
  return CompareStringOrdinal(file.c_str(), static_cast<int>(file.size()), expected.c_str(),
                              static_cast<int>(expected.size()), TRUE) != CSTR_EQUAL;
}

// A link (a reparse point, or what leads elsewhere) is never copied through nor removed: its
// target is no file of ours.
bool is_link(const char* name) {
  const DWORD attributes = GetFileAttributesW(WidePath(name).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || resolves_elsewhere(name);
}

}  // namespace

// FAT has no second names: a copy keeps the bytes all the same.
int keep_as(const char* target, const char* keep) {
  if (is_link(target)) return EPERM;
  const WidePath from(target), to(keep);
  if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return 0;
  if (GetLastError() == ERROR_ALREADY_EXISTS) return EEXIST;
  return CopyFileW(from.c_str(), to.c_str(), TRUE) ? 0 : last_error_code();
}

namespace {

std::atomic_flag endings_held = ATOMIC_FLAG_INIT;

}  // namespace

// The console's handler and the run take turns: a file is made and registered whole before the
// handler cleans up, and none is made after it.
void hold_endings() {
  while (endings_held.test_and_set(std::memory_order_acquire)) Sleep(0);
}

void release_endings() {
  endings_held.clear(std::memory_order_release);
}

void remove_file(const char* name) {
  if (!is_link(name)) DeleteFileW(WidePath(name).c_str());
}

bool name_taken(const char* name) {
  return GetFileAttributesW(WidePath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool plain_file(const char* name) {
  const DWORD attributes = GetFileAttributesW(WidePath(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotPlain) == 0 && !is_link(name);
}

namespace {

// The volume and index that tell a file apart from every other; false when it cannot be opened.
bool file_identity(const char* name, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE h = CreateFileW(
      WidePath(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return got;
}

}  // namespace

bool same_file(const char* a, const char* b) {
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  return file_identity(a, ia) && file_identity(b, ib) &&
         ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

// A hidden file: it is the publication's own, not one of its pages.
// A link at its name is refused, as O_NOFOLLOW does: made only where nothing is, never through
// a link to a file outside the folder.
Result<int> lock_file(const char* name) {
  const WidePath wide(name);
  const auto open = [&wide](DWORD how) {
    return CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, how,
                       FILE_ATTRIBUTE_HIDDEN, nullptr);
  };
  HANDLE h = open(OPEN_EXISTING);
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND) h = open(CREATE_NEW);
  if (h == INVALID_HANDLE_VALUE) return failure<int>(last_error_code());
  if (is_link(name)) {
    CloseHandle(h);
    return failure<int>(ELOOP);
  }
  OVERLAPPED at{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const int err = GetLastError() == ERROR_LOCK_VIOLATION ? EAGAIN : last_error_code();
    CloseHandle(h);
    return failure<int>(err);
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    return failure<int>(EMFILE);
  }
  return {fd, 0};
}

// Closing the handle gives its locks back.
void unlock_file(int fd) {
  _close(fd);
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
  DWORD attributes = GetFileAttributesW(WidePath(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;  // nothing there, or the move says why
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return EACCES;
  return 0;
}

int check_folder(const char* folder) {
  DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ENOENT;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

int move_into_place(const char* from, const char* to) {
  // rename() of the C runtime refuses to replace an existing file.
  constexpr DWORD kHow = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), kHow)) return 0;
  return last_error_code();
}

// MOVEFILE_WRITE_THROUGH has the move on the disk before MoveFileEx returns.
int flush_folder(const char* /*folder*/) {
  return 0;
}

int make_folder(const char* folder) {
  if (CreateDirectoryW(WidePath(folder).c_str(), nullptr)) return 0;
  const int err = last_error_code();
  return err == EEXIST ? check_folder(folder) : err;
}

// A reparse point (a link) is never one of the site's files. Names come back in UTF-8, as the
// program's paths are.
int each_file(const char* folder, void (*found)(const char* name, void* context), void* context) {
  std::wstring pattern = WidePath(folder).c_str();
  pattern += L"\\*";
  WIN32_FIND_DATAW entry;
  HANDLE h = FindFirstFileW(pattern.c_str(), &entry);
  if (h == INVALID_HANDLE_VALUE) return last_error_code();
  char name[4 * MAX_PATH];  // a UTF-16 unit takes at most 3 bytes of UTF-8, a pair 4
  do {
    if ((entry.dwFileAttributes & kNotPlain) != 0) continue;
    if (WideCharToMultiByte(CP_UTF8, 0, entry.cFileName, -1, name, sizeof name, nullptr, nullptr))
      found(name, context);
  } while (FindNextFileW(h, &entry));
  FindClose(h);
  return 0;
}
