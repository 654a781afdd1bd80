#include "textfile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// MSVC's windows.h would otherwise make min and max macros that break std::min.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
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

// Plain descriptors for the files read: a C stream would only add its buffer and its allocation.
int open_to_read(const char* name) {
#ifdef _WIN32
  return _open(name, _O_RDONLY | _O_BINARY);
#else
  return ::open(name, O_RDONLY);
#endif
}

long read_some(int fd, char* buf, long cap) {
#ifdef _WIN32
  return _read(fd, buf, static_cast<unsigned>(cap));
#else
  return static_cast<long>(::read(fd, buf, static_cast<size_t>(cap)));
#endif
}

void close_descriptor(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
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

// Folds each CR LF of buf into LF, in place; returns the new length.
long fold_crlf(char* buf, long len) {
  char* end = buf + len;
  char* r = static_cast<char*>(std::memchr(buf, '\r', static_cast<size_t>(len)));
  if (r == nullptr) return len;
  char* w = r;
  while (r < end) {
    if (r + 1 < end && r[1] == '\n') ++r;
    char* next = static_cast<char*>(std::memchr(r + 1, '\r', static_cast<size_t>(end - r - 1)));
    if (next == nullptr) next = end;
    std::memmove(w, r, static_cast<size_t>(next - r));
    w += next - r;
    r = next;
  }
  return w - buf;
}

}  // namespace

bool TextReader::fill_once() {
  long start = 0;
  if (held_cr_) {
    buf_[start++] = '\r';
    held_cr_ = false;
  }
  long n = ended_ ? 0 : src_.fill(buf_ + start, static_cast<long>(sizeof buf_) - start);
  if (n <= 0) {
    if (n < 0) err_ = src_.code != 0 ? src_.code : EIO;
    ended_ = true;
    pos_ = 0;
    len_ = start;
    return start > 0;
  }
  long len = start + n;
  if (buf_[len - 1] == '\r') {
    held_cr_ = true;
    --len;
  }
  pos_ = 0;
  len_ = fold_crlf(buf_, len);
  return true;
}

// Every byte is translated once, here, so that reading stays a copy.
bool TextReader::refill() {
  do {
    if (!fill_once()) return false;
  } while (len_ == 0);  // the fill was one CR, held back to see what follows
  return true;
}

int TextReader::line(char* dst, int cap) {
  int n = 0;
  while (n < cap && (pos_ < len_ || refill())) {
    const char* p = buf_ + pos_;
    size_t avail = static_cast<size_t>(std::min<long>(len_ - pos_, cap - n));
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', avail));
    size_t take = lf != nullptr ? static_cast<size_t>(lf - p) + 1 : avail;
    std::memcpy(dst + n, p, take);
    n += static_cast<int>(take);
    pos_ += static_cast<long>(take);
    if (lf != nullptr) break;
  }
  return n;
}

// Most of what is written is a few bytes (a cell, a tag): copied byte by byte, that costs less
// than a search and a copy for each piece.
void TextWriter::write(std::string_view s) {
  constexpr size_t kShort = 32;
  if (s.size() <= kShort) {
    if (static_cast<size_t>(len_) + 2 * s.size() > sizeof buf_) flush();
    const bool crlf = crlf_;
    char* w = buf_ + len_;
    for (char c : s) {
      if (c == '\n' && crlf) *w++ = '\r';
      *w++ = c;
    }
    len_ = w - buf_;
    return;
  }
  while (!s.empty()) {
    const void* lf = crlf_ ? std::memchr(s.data(), '\n', s.size()) : nullptr;
    size_t run =
        lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - s.data()) : s.size();
    bytes(s.data(), run);
    if (lf == nullptr) return;
    bytes("\r\n", 2);
    s.remove_prefix(run + 1);
  }
}

void TextWriter::bytes(const char* p, size_t n) {
  while (n > 0) {
    if (len_ == static_cast<long>(sizeof buf_)) flush();
    size_t take = std::min(n, sizeof buf_ - static_cast<size_t>(len_));
    std::memcpy(buf_ + len_, p, take);
    len_ += static_cast<long>(take);
    p += take;
    n -= take;
  }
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
  if (n == 0 && std::ferror(f_) != 0) {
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

long FdSource::fill(char* buf, long cap) {
  for (;;) {
    long n = read_some(fd_, buf, cap);
    if (n >= 0) return n;
    if (errno != EINTR) {
      code = errno;
      return -1;
    }
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) close_descriptor(fd_);
}

Fault InputFile::open(const char* name) {
  name_ = name;
  fd_ = open_to_read(name);
  if (fd_ < 0) return {Fault::open, name, errno};
  src_.attach(fd_);
  return {};
}

Fault InputFile::close() {
  close_descriptor(fd_);
  fd_ = -1;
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
