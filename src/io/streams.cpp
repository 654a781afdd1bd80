#include "io/streams.hpp"

#include <cerrno>

#include "sys/fileops.hpp"

// One byte whatever the room: the Windows console hands over what is typed as it is typed. The C
// library need not set errno on a failed stream; EIO stands for what it left unsaid.
Result<long> StreamSource::fill(char* buf, long /*cap*/) {
  errno = 0;
  int c = std::getc(f_);
  if (c != EOF) {
    buf[0] = static_cast<char>(c);
    return {1, 0};
  }
  if (std::ferror(f_) == 0) return {0, 0};
  return failure<long>(errno != 0 ? errno : EIO);
}

int StreamSink::write(const char* p, long n) {
  errno = 0;
  if (std::fwrite(p, 1, static_cast<size_t>(n), f_) == static_cast<size_t>(n) &&
      std::fflush(f_) == 0)
    return 0;
  return errno != 0 ? errno : EIO;
}

int FdSink::write(const char* p, long n) {
  return write_all(fd_, p, n);
}

// A console left non-blocking by whoever started the program has nothing yet, which is no end.
Result<long> FdSource::fill(char* buf, long cap) {
  for (;;) {
    const Result<long> n = read_some(fd_, buf, cap);
    if (n.err == EAGAIN || n.err == EWOULDBLOCK) {
      wait_for_input(fd_);
    } else if (n.err != EINTR) {
      return n;
    }
  }
}
