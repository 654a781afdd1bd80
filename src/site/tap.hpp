// What the site learns of its files as they are written, so that their bytes need not be kept:
// each file's hash for the record.
#pragma once

#include <cstdint>

#include "io/hash.hpp"
#include "io/streams.hpp"

/// Passes bytes on to `to`, hashing them (FileHash) on the way.
class HashSink final : public Sink {
 public:
  explicit HashSink(Sink& to) noexcept : to_(to) {}
  int write(const char* p, long n) override;
  uint64_t value() const { return hash_.value(); }

 private:
  Sink& to_;
  FileHash hash_;
};
