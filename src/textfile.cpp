#include "textfile.hpp"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Creates name only if it does not exist yet, so a temporary never takes over another file.
FILE* create_new(const char* name) {
#ifdef _WIN32
  int fd = _open(name, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  FILE* f = _fdopen(fd, "wb");
  if (f == nullptr) _close(fd);
#else
  int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
#endif
  return f;
}

// Replaces to with from in one step; returns 0 or errno.
int move_into_place(const char* from, const char* to) {
#ifdef _WIN32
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
#else
  return std::rename(from, to) == 0 ? 0 : errno;
#endif
}

// Writes the decimal digits of n (not negative) into buf; returns how many.
int decimal(unsigned n, char* buf) {
  char rev[12];
  int len = 0;
  do {
    rev[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (int i = 0; i < len; ++i) buf[i] = rev[len - 1 - i];
  return len;
}

}  // namespace

bool TextReader::refill() {
  if (ended_) return false;
  long n = src_.fill(buf_, sizeof buf_);
  if (n <= 0) {
    ended_ = true;
    if (n < 0) err_ = src_.code != 0 ? src_.code : EIO;
    return false;
  }
  pos_ = 0;
  len_ = n;
  return true;
}

void TextWriter::number(int n) {
  char digits[12];
  int len = decimal(static_cast<unsigned>(n), digits);
  write(std::string_view(digits, static_cast<size_t>(len)));
}

bool TextWriter::flush() {
  if (len_ > 0 && err_ == 0 && !sink_.write(buf_, len_)) err_ = sink_.code != 0 ? sink_.code : EIO;
  len_ = 0;
  return err_ == 0;
}

long StreamSource::fill(char* buf, long cap) {
  errno = 0;
  size_t n = 0;
  if (bytewise_) {
    int c = std::getc(f_);
    if (c != EOF) buf[n++] = static_cast<char>(c);
  } else {
    n = std::fread(buf, 1, static_cast<size_t>(cap), f_);
  }
  if (n == 0 && std::ferror(f_)) {
    code = errno != 0 ? errno : EIO;
    return -1;
  }
  return static_cast<long>(n);
}

bool StreamSink::write(const char* p, long n) {
  errno = 0;
  if (std::fwrite(p, 1, static_cast<size_t>(n), f_) == static_cast<size_t>(n) &&
      std::fflush(f_) == 0)
    return true;
  code = errno != 0 ? errno : EIO;
  return false;
}

InputFile::~InputFile() {
  if (f_ != nullptr) std::fclose(f_);
}

Fault InputFile::open(const char* name) {
  name_ = name;
  f_ = std::fopen(name, "rb");
  if (f_ == nullptr) return {Fault::open, name, errno};
  src_.attach(f_);
  return {};
}

Fault InputFile::close() {
  std::fclose(f_);
  f_ = nullptr;
  if (reader_.failed()) return {Fault::read, name_, reader_.error()};
  return {};
}

Fault Replacement::open(const char* target) {
  target_ = target;
  // A temporary left by a run that was killed is not ours to take over: try the next name.
  for (int i = 0; i < 100 && f_ == nullptr; ++i) {
    int len = std::snprintf(temp_, sizeof temp_, i == 0 ? "%s.tmp" : "%s.%d.tmp", target, i);
    if (len < 0 || len >= static_cast<int>(sizeof temp_))
      return {Fault::open, target, ENAMETOOLONG};
    f_ = create_new(temp_);
    if (f_ == nullptr && errno != EEXIST) return {Fault::open, target, errno};
  }
  if (f_ == nullptr) return {Fault::open, target, EEXIST};
  std::setvbuf(f_, nullptr, _IONBF, 0);  // the writer buffers already
  sink_.attach(f_);
  return {};
}

Fault Replacement::commit() {
  errno = 0;
  writer_.flush();
  int err = writer_.error();
  FILE* f = f_;
  f_ = nullptr;
  if (std::fclose(f) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  if (err == 0) err = move_into_place(temp_, target_);
  if (err == 0) return {};
  std::remove(temp_);
  return {Fault::write, target_, err};
}

void Replacement::discard() {
  if (f_ == nullptr) return;
  std::fclose(f_);
  f_ = nullptr;
  std::remove(temp_);
}
