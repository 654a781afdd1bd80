// What the site learns of its files as they are written, so that their bytes need not be kept:
// each file's hash for the record, and the league's calendar read back one event at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formats/icalread.hpp"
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

/// Passes a calendar's bytes on to `to` and reads each of its events back once it ends, as the
/// whole file would be read, handing it to `take`; only the event being written is held.
class EventTap final : public Sink {
 public:
  using Take = std::function<void(const IcalEvent&)>;
  EventTap(Sink& to, Take take) : to_(&to), take_(std::move(take)) {}
  int write(const char* p, long n) override;

 private:
  void cut();

  Sink* to_;
  Take take_;
  std::string pending_;  // from the start of the event being written, or of the file
  size_t scanned_ = 0;   // how much of pending_ holds no event's end
};
