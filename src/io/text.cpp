#include "io/text.hpp"

#include <algorithm>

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
  return static_cast<long>(w - buf);  // within the buffer of len bytes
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
  const Result<long> got =
      ended_ ? Result<long>{} : src_.fill(buf_ + len_, static_cast<long>(sizeof buf_) - len_);
  const long n = got.value;
  if (!got.ok() || n == 0) {
    if (!got.ok()) err_ = got.err;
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
    long take = lf != nullptr ? static_cast<long>(static_cast<const char*>(lf) - p + 1) : avail;
    pos_ += take;
    return {p, static_cast<size_t>(take)};
  }
}

// What the dialogue writes in pieces is mostly a few bytes (a verb, a file's name, a separator):
// copied byte by byte, that costs less than a search and a copy for each piece.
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
    len_ = static_cast<long>(w - buf_);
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
  // A block as big as the buffer goes to the sink as it is, after the bytes held: a file made in
  // memory is not copied on its way out.
  if (n >= sizeof buf_) {
    flush();
    if (err_ == 0) err_ = sink_.write(p, static_cast<long>(n));
    return;
  }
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
  if (len_ > 0 && err_ == 0) err_ = sink_.write(buf_, len_);
  len_ = 0;
  return err_ == 0;
}
