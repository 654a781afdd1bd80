// Byte streams: where the program's bytes come from and where they go, over plain descriptors or
// C streams. A failure is told as an errno value, never kept aside.
#pragma once

#include <cstdio>
#include <string>

#include "io/fault.hpp"

/// Where bytes come from: a file, the console, or memory in the tests.
class Source {
 public:
  /// Stores up to cap bytes in buf and returns how many: 0 at the end.
  virtual Result<long> fill(char* buf, long cap) = 0;

 protected:
  ~Source() = default;
};

/// Where bytes go.
class Sink {
 public:
  /// Takes all n bytes: 0, or the errno of the failure.
  virtual int write(const char* p, long n) = 0;
  /// The sink beneath one that writes Windows-1252 as UTF-8, which takes UTF-8 as it is: for
  /// text that Windows-1252 cannot hold; nullptr for any other sink.
  virtual Sink* utf8_beneath() { return nullptr; }

 protected:
  ~Sink() = default;
};

/// Reads a C stream one byte at a time, so that no answer typed on a console waits for more.
class StreamSource final : public Source {
 public:
  explicit StreamSource(FILE* f) noexcept : f_(f) {}
  Result<long> fill(char* buf, long cap) override;

 private:
  FILE* f_;
};

/// Reads a file descriptor as the system gives its bytes: no C stream's buffer in between, and a
/// read waits for no more than is there.
class FdSource final : public Source {
 public:
  explicit FdSource(int fd) noexcept : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }
  Result<long> fill(char* buf, long cap) override;

 private:
  int fd_;
};

/// Writes to a C stream and flushes it, so what was written has reached the system.
class StreamSink final : public Sink {
 public:
  explicit StreamSink(FILE* f) noexcept : f_(f) {}
  int write(const char* p, long n) override;

 private:
  FILE* f_;
};

/// Writes to a file descriptor: the bytes go straight to the system.
class FdSink final : public Sink {
 public:
  explicit FdSink(int fd) noexcept : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }
  int write(const char* p, long n) override;

 private:
  int fd_;
};

/// Appends what it is given to a string.
class StringSink final : public Sink {
 public:
  explicit StringSink(std::string& bytes) noexcept : bytes_(bytes) {}
  int write(const char* p, long n) override {
    bytes_.append(p, static_cast<size_t>(n));
    return 0;
  }

 private:
  std::string& bytes_;
};
