// What the site learns of its files as they are written, so that their bytes need not be kept:
// each file's hash for the record, and whether a page is the earlier publication's but for its
// day.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/hash.hpp"
#include "io/input.hpp"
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

/// The words before each day a page is dated with, on screen and at the foot of its sheets.
constexpr std::string_view kDatedWords = "Pubblicato il ";

/// Passes a page's bytes on, comparing them as they go by with the file of it an earlier
/// publication wrote: whether they are its bytes but for the day, the earlier file holding one
/// same day where each of today's datings ("Pubblicato il " and today's day) is now. Any other
/// day in them is the page's content. Reads the earlier file a block at a time.
class DatedComparison final : public Sink {
 public:
  /// dated: today's dating; earlier: the earlier file's path.
  DatedComparison(std::string_view dated, const std::string& earlier);
  /// Where the bytes go on to.
  void pass_to(Sink& to) { to_ = &to; }
  int write(const char* p, long n) override;
  /// After the page's last byte: whether it was the earlier file but for its day.
  bool same();
  /// The earlier file's day, as its pages write it; empty until one was read.
  std::string_view day() const { return day_; }

 private:
  void scan(bool last);
  bool take(std::string_view now);
  bool take_day();
  bool refill();

  Sink* to_ = nullptr;
  std::string_view dated_;
  InputFile file_;
  std::string pending_;  // bytes not compared yet, which may begin a dating
  std::string day_;      // the earlier file's day
  bool differs_ = false;
  long pos_ = 0, len_ = 0;
  char buf_[4096] = {};
};
