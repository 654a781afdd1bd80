#include "textfile.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "fileops.hpp"

namespace {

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

// Reads more after the bytes held, each CR LF folded into LF: every byte is translated once,
// here, so that reading stays a look-up.
bool TextReader::fill_once() {
  const long start = len_;
  if (held_cr_) {
    buf_[len_++] = '\r';
    held_cr_ = false;
  }
  long n = ended_ ? 0 : src_.fill(buf_ + len_, static_cast<long>(sizeof buf_) - len_);
  if (n <= 0) {
    if (n < 0) err_ = src_.code != 0 ? src_.code : EIO;
    ended_ = true;
    return len_ > start;
  }
  len_ += n;
  if (buf_[len_ - 1] == '\r') {
    held_cr_ = true;
    --len_;
  }
  len_ = start + fold_crlf(buf_ + start, len_ - start);
  return true;
}

// Keeps the bytes not yet read at the front of the buffer and reads more after them.
bool TextReader::refill() {
  const long keep = len_ - pos_;
  std::memmove(buf_, buf_ + pos_, static_cast<size_t>(keep));
  pos_ = 0;
  len_ = keep;
  do {
    if (!fill_once()) return false;
  } while (len_ == keep);  // the fill was one CR, held back to see what follows
  return true;
}

// A line cut by the end of the buffer is moved to its front and read on there, so that every
// line handed out lies whole in the buffer.
std::string_view TextReader::line(int cap) {
  const long most = std::min(cap, kMaxLine);
  for (;;) {
    const char* p = buf_ + pos_;
    const long avail = std::min(len_ - pos_, most);
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(avail));
    if (lf == nullptr && avail < most) {
      if (refill()) continue;
      p = buf_ + pos_;  // at the end: the bytes held were moved to the front all the same
    }
    long take = lf != nullptr ? static_cast<const char*>(lf) - p + 1 : avail;
    pos_ += take;
    return {p, static_cast<size_t>(take)};
  }
}

// Most of what is written is a few bytes (a cell, a tag): copied byte by byte, that costs less
// than a search and a copy for each piece.
void TextWriter::write(std::string_view s) {
  constexpr size_t kShort = 32;
  if (s.size() <= kShort) {
    if (static_cast<size_t>(len_) + 2 * s.size() > sizeof buf_) flush();
    const bool cr = crlf_;
    char* w = buf_ + len_;
    for (char c : s) {
      if (c == '\n' && cr) *w++ = '\r';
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
  raw(std::string_view(digits, static_cast<size_t>(len)));
}

bool TextWriter::flush() {
  if (len_ > 0 && err_ == 0 && !sink_.write(buf_, len_)) err_ = sink_.code != 0 ? sink_.code : EIO;
  len_ = 0;
  return err_ == 0;
}

// One byte whatever the room: the Windows console hands over what is typed as it is typed.
long StreamSource::fill(char* buf, long /*cap*/) {
  errno = 0;
  int c = std::getc(f_);
  if (c != EOF) {
    buf[0] = static_cast<char>(c);
    return 1;
  }
  if (std::ferror(f_) == 0) return 0;
  code = errno != 0 ? errno : EIO;
  return -1;
}

bool StreamSink::write(const char* p, long n) {
  errno = 0;
  if (std::fwrite(p, 1, static_cast<size_t>(n), f_) == static_cast<size_t>(n) &&
      std::fflush(f_) == 0)
    return true;
  code = errno != 0 ? errno : EIO;
  return false;
}

bool FdSink::write(const char* p, long n) {
  code = write_all(fd_, p, n);
  return code == 0;
}

long FdSource::fill(char* buf, long cap) {
  for (;;) {
    long n = read_some(fd_, buf, cap);
    if (n >= 0) return n;
    if (n != -EINTR) {
      code = static_cast<int>(-n);
      return -1;
    }
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) close_descriptor(fd_);
}

Fault InputFile::open(const char* name, const char* shown) {
  name_ = shown != nullptr ? shown : name;
  if (int err = open_to_read(name, fd_)) return {Fault::open, name_, err};
  src_.attach(fd_);
  return {};
}

Fault InputFile::close() {
  close_descriptor(fd_);
  fd_ = -1;
  if (reader_.failed()) return {Fault::read, name_, reader_.error()};
  return {};
}

// A name that exists is never taken, whoever made it: a run that was killed, another run beside
// this one. Names are drawn until one is free; a thousand taken in a row is no folder of a user's.
Fault Replacement::open(const char* target) {
  target_ = target;
  uint64_t state = run_seed();
  int err = EEXIST;
  for (int i = 0; i < 1000 && err == EEXIST; ++i) {
    bool fits = temporary_name(target, next_random(state), temp_, sizeof temp_);
    err = fits ? create_new(temp_, fd_) : ENAMETOOLONG;
  }
  if (err != 0) {
    temp_[0] = '\0';
    return {Fault::open, target, err};
  }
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
  return {Fault::write, target_, err};
}

Fault Replacement::move() {
  if (int err = move_into_place(temp_, target_)) return {Fault::write, target_, err};
  temp_[0] = '\0';
  return {};
}

void Replacement::discard() {
  if (fd_ >= 0) close_descriptor(fd_);
  fd_ = -1;
  if (temp_[0] != '\0') std::remove(temp_);
  temp_[0] = '\0';
}

Fault put_in_place(std::initializer_list<Replacement*> files) {
  for (Replacement* file : files)
    if (int err = check_target(file->target())) return {Fault::write, file->target(), err};
  for (Replacement* file : files)
    if (Fault f = file->move()) return f;
  if (int err = flush_folder()) return {Fault::write, (*(files.end() - 1))->target(), err};
  return {};
}
