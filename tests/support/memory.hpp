// Byte sources and sinks backed by memory, for the unit tests.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "codec/encoding.hpp"
#include "io/text.hpp"
#include "league/list.hpp"

/// Serves its bytes in chunks of at most `chunk`, then the end or, when asked, an error.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string bytes, long chunk = 4096, int fail_with = 0)
      : bytes_(std::move(bytes)), chunk_(chunk), fail_with_(fail_with) {}
  Result<long> fill(char* buf, long cap) override {
    long n = std::min({cap, chunk_, static_cast<long>(bytes_.size() - pos_)});
    if (n == 0 && fail_with_ != 0) return failure<long>(fail_with_);
    std::memcpy(buf, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return {n, 0};
  }

 private:
  std::string bytes_;
  size_t pos_ = 0;
  long chunk_;
  int fail_with_;
};

/// Keeps what it is given; refuses with ENOSPC once it holds `room` bytes.
class MemorySink final : public Sink {
 public:
  explicit MemorySink(size_t room = std::string::npos) : room_(room) {}
  int write(const char* p, long n) override {
    size_t take = std::min(room_ - bytes.size(), static_cast<size_t>(n));
    bytes.append(p, take);
    return take == static_cast<size_t>(n) ? 0 : ENOSPC;
  }
  std::string bytes;

 private:
  size_t room_;
};

/// Everything a reader over `bytes` yields.
inline std::string read_all(std::string bytes, long chunk = 4096) {
  MemorySource src(std::move(bytes), chunk);
  TextReader in(src);
  std::string out;
  for (int c = in.get(); c != EOF; c = in.get()) out += static_cast<char>(c);
  return out;
}

/// The whole of bytes, arriving in chunks, read and decoded as a list is.
inline std::string decoded(const std::string& bytes, long chunk = 4096) {
  MemorySource raw(bytes, chunk);
  ListBytes out;
  if (out.read(raw) != 0 || out.too_large()) return "(not read)";
  if (out.size() == 0) return "";
  return {out.data(), decode_list(out.data(), out.size())};
}
