// The text-file layer: byte sources and sinks, CR LF line ends, and files that are written
// under a temporary name and moved into place only when complete and on the disk.
#pragma once

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

/// A file step that failed: which step, on the file the user knows, and the system's errno.
struct Fault {
  enum Step : char { none, open, read, write };
  Step step = none;
  const char* file = nullptr;
  int code = 0;
  explicit operator bool() const { return step != none; }
};

/// Where bytes come from: a file, the console, or memory in the tests.
class Source {
 public:
  /// Stores up to cap bytes in buf and returns how many: 0 at the end, -1 on error.
  virtual long fill(char* buf, long cap) = 0;
  int code = 0;  ///< errno of the failure

 protected:
  ~Source() = default;
};

/// Where bytes go.
class Sink {
 public:
  /// Takes all n bytes, or returns false with errno in code.
  virtual bool write(const char* p, long n) = 0;
  int code = 0;

 protected:
  ~Sink() = default;
};

/// Reads a source with CR LF taken as one line end; the end is sticky and the first error kept.
class TextReader {
 public:
  explicit TextReader(Source& src) : src_(src) {}
  /// The next byte (0 to 255), or EOF at the end of the source or after an error.
  int get() {
    if (pos_ == len_ && !refill()) return EOF;
    return static_cast<unsigned char>(buf_[pos_++]);
  }
  /// The bytes through the next line end, at most cap of them (cap up to kMaxLine); empty at the
  /// end. They stay in the reader's buffer, valid until the next read.
  std::string_view line(int cap);
  static constexpr int kMaxLine = 2048;
  bool failed() const { return err_ != 0; }
  int error() const { return err_; }

 private:
  bool refill();
  bool fill_once();

  Source& src_;
  long pos_ = 0;
  long len_ = 0;
  bool held_cr_ = false;  // a CR that ended the last fill: is an LF next?
  bool ended_ = false;
  int err_ = 0;
  char buf_[4096];
};

/// A fixed text with each LF as CR LF, made at compile time, for TextWriter::raw.
template <size_t N>
class CrLfText {
 public:
  constexpr explicit CrLfText(const char (&lf)[N]) {
    for (size_t i = 0; i + 1 < N; ++i) {
      if (lf[i] == '\n') bytes_[size_++] = '\r';
      bytes_[size_++] = lf[i];
    }
  }
  constexpr std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[2 * N] = {};
  size_t size_ = 0;
};

/// Buffers bytes for a sink, optionally storing each line end as CR LF; remembers the first error.
class TextWriter {
 public:
  TextWriter(Sink& sink, bool crlf) : sink_(sink), crlf_(crlf) {}
  void put(char c) {
    if (c == '\n' && crlf_) byte('\r');
    byte(c);
  }
  void write(std::string_view s);
  /// Writes s, whose only line end, if any, is its last byte.
  void line(std::string_view s) {
    const bool ended = !s.empty() && s.back() == '\n';
    raw(s.substr(0, s.size() - (ended ? 1 : 0)));
    if (ended) put('\n');
  }
  /// Writes s as it is: for text that holds no line end, or holds them already in this writer's
  /// form.
  void raw(std::string_view s) {
    if (s.size() > sizeof buf_ - static_cast<size_t>(len_)) return bytes(s.data(), s.size());
    std::memcpy(buf_ + len_, s.data(), s.size());
    len_ += static_cast<long>(s.size());
  }
  /// Whether line ends are stored as CR LF.
  bool crlf() const { return crlf_; }
  void number(int n);
  /// Hands the buffered bytes to the sink; false once any write has failed.
  bool flush();
  bool failed() const { return err_ != 0; }
  int error() const { return err_; }

 private:
  void byte(char c) {
    if (len_ == sizeof buf_) flush();
    buf_[len_++] = c;
  }
  void bytes(const char* p, size_t n);

  Sink& sink_;
  bool crlf_;
  long len_ = 0;
  int err_ = 0;
  char buf_[4096];
};

/// Reads a C stream one byte at a time, so that no answer typed on a console waits for more.
class StreamSource final : public Source {
 public:
  explicit StreamSource(FILE* f) : f_(f) {}
  long fill(char* buf, long cap) override;

 private:
  FILE* f_;
};

/// Reads a file descriptor as the system gives its bytes: no C stream's buffer in between, and a
/// read waits for no more than is there.
class FdSource final : public Source {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }
  long fill(char* buf, long cap) override;

 private:
  int fd_;
};

/// Writes to a C stream and flushes it, so what was written has reached the system.
class StreamSink final : public Sink {
 public:
  explicit StreamSink(FILE* f) : f_(f) {}
  bool write(const char* p, long n) override;

 private:
  FILE* f_;
};

/// Writes to a file descriptor: the bytes go straight to the system.
class FdSink final : public Sink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  void attach(int fd) { fd_ = fd; }
  bool write(const char* p, long n) override;

 private:
  int fd_;
};

/// A file read through the text layer.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();
  /// Opens name; a fault names the file as shown, name itself when shown is nullptr.
  Fault open(const char* name, const char* shown = nullptr);
  TextReader& in() { return reader_; }
  /// The file's bytes as they are, for a reader of another layer.
  Source& source() { return src_; }
  /// Closes the file; a fault if any read failed.
  Fault close();

 private:
  const char* name_ = nullptr;
  int fd_ = -1;
  FdSource src_{-1};
  TextReader reader_{src_};
};

/// A file written beside its target under a temporary name of the run's own, and moved over the
/// target only once it is whole on the disk, so a failure at any step leaves the target as it was.
/// A temporary that was not moved into place is removed when the Replacement ends.
class Replacement {
 public:
  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() { discard(); }
  Fault open(const char* target);
  TextWriter& out() { return writer_; }
  /// Hands the buffered bytes to the system, flushes them to the disk and closes the file.
  Fault finish();
  /// Moves the finished file over its target.
  Fault move();
  const char* target() const { return target_; }
  /// The name the file has until it is moved, to read it back.
  const char* temporary() const { return temp_; }

 private:
  void discard();

  const char* target_ = nullptr;
  int fd_ = -1;
  char temp_[64] = {};  // empty once there is no temporary to remove
  FdSink sink_{-1};
  TextWriter writer_{sink_, true};
};

/// Moves finished files into place in their order, once every target is known to take its file,
/// then flushes the folder. A file not moved stays a temporary, removed when its Replacement ends.
Fault put_in_place(std::initializer_list<Replacement*> files);
