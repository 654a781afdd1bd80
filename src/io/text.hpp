// Text over byte streams: lines read with CR LF taken as one line end, and text written with its
// line ends in the form its destination keeps.
#pragma once

#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/streams.hpp"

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
  /// The errno of the first failed read, 0 while none failed.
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

/// How a writer stores each line end: as it is (the console) or as CR LF (the files).
enum class LineEnds { lf, crlf };

/// Buffers bytes for a sink, storing line ends in its form; remembers the first error.
class TextWriter {
 public:
  TextWriter(Sink& sink, LineEnds ends) : sink_(sink), crlf_(ends == LineEnds::crlf) {}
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
    if (s.empty()) return;  // an empty view may hold no data for memcpy
    if (s.size() > sizeof buf_ - static_cast<size_t>(len_)) return bytes(s.data(), s.size());
    std::memcpy(buf_ + len_, s.data(), s.size());
    len_ += static_cast<long>(s.size());
  }
  void number(int n);
  /// Room for n bytes, at most kBuffer, after those held, flushing them first when too few are
  /// left: for text made in place; it counts once taken says where it ends.
  char* room(size_t n) {
    if (n > sizeof buf_ - static_cast<size_t>(len_)) flush();
    return buf_ + len_;
  }
  /// Takes the bytes written into room up to end.
  void taken(const char* end) { len_ = static_cast<long>(end - buf_); }
  static constexpr size_t kBuffer = 4096;
  /// The sink it writes to.
  Sink& sink() { return sink_; }
  /// Hands the buffered bytes to the sink; false once any write has failed.
  bool flush();
  bool failed() const { return err_ != 0; }
  /// The errno of the first failed write, 0 while none failed.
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
  char buf_[kBuffer];
};
