// The 32-bit FNV-1a hash: short, fast on short names, and the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

/// A hash fed a byte or a run of bytes at a time.
class Fnv1a {
 public:
  Fnv1a() = default;
  /// Goes on from a hash already made.
  explicit Fnv1a(uint32_t from) : h_(from) {}
  void add(char c) { h_ = (h_ ^ static_cast<unsigned char>(c)) * kPrime; }
  void add(std::string_view bytes) {
    for (char c : bytes) add(c);
  }
  /// Mixes in a whole value in one step, as a byte is.
  void mix(uint32_t v) { h_ = (h_ ^ v) * kPrime; }
  uint32_t value() const { return h_; }

 private:
  static constexpr uint32_t kPrime = 16777619u;
  uint32_t h_ = 2166136261u;
};

/// The 64-bit FNV-1a hash of a run of bytes; from, the hash of the bytes before them.
/// Eight bytes a turn of the loop, the same hash: a club's calendar and page are hashed whole.
constexpr uint64_t fnv1a64(std::string_view bytes, uint64_t from = 14695981039346656037ull) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t h = from;
  size_t at = 0;
  for (; bytes.size() - at >= 8; at += 8)
    for (size_t i = 0; i < 8; ++i) h = (h ^ static_cast<unsigned char>(bytes[at + i])) * kPrime;
  for (; at < bytes.size(); ++at) h = (h ^ static_cast<unsigned char>(bytes[at])) * kPrime;
  return h;
}

/// A 64-bit hash of a file's bytes, fed a run at a time as the file is written, eight bytes a
/// step: a file edited since it was written tells itself, and the hash costs little beside the
/// writing. Each step is one-to-one in the hash so far, so two runs of the same length that
/// differ in one place never meet; bytes are read as little-endian words, alike everywhere.
class FileHash {
 public:
  void add(std::string_view bytes) {
    size_ += bytes.size();
    size_t at = 0;
    while (tail_size_ != 0 && tail_size_ < 8 && at < bytes.size())
      tail_[tail_size_++] = bytes[at++];
    if (tail_size_ == 8) {
      h_ = step(h_, word(tail_));
      tail_size_ = 0;
    }
    at = whole_words(bytes, at);
    while (at < bytes.size()) tail_[tail_size_++] = bytes[at++];
  }
  uint64_t value() const {
    char last[8] = {};
    for (size_t i = 0; i < tail_size_; ++i) last[i] = tail_[i];
    uint64_t h = step(step(h_, word(last)), size_);
    h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 29);
  }

 private:
  static uint64_t word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    w = __builtin_bswap64(w);
#endif
    return w;
  }
  // The whole words of bytes from at, sixteen at a time while there are as many; where they end.
  // The hash stays in a local, which the bytes cannot alias, so it is never stored between steps.
  size_t whole_words(std::string_view bytes, size_t at) {
    uint64_t h = h_;
    const char* p = bytes.data() + at;
    const char* const end = bytes.data() + bytes.size();
    for (; end - p >= 128; p += 128) {
      for (int i = 0; i < 128; i += 32) {
        h = step(step(step(step(h, word(p + i)), word(p + i + 8)), word(p + i + 16)),
                 word(p + i + 24));
      }
    }
    for (; end - p >= 8; p += 8) h = step(h, word(p));
    h_ = h;
    return static_cast<size_t>(p - bytes.data());
  }
  static uint64_t step(uint64_t h, uint64_t w) {
    return (h ^ w) * 0x9E3779B97F4A7C15ull;
  }
  uint64_t h_ = 0x243F6A8885A308D3ull;
  uint64_t size_ = 0;
  char tail_[8] = {};
  size_t tail_size_ = 0;
};

/// The FileHash of a file's bytes.
inline uint64_t file_hash(std::string_view bytes) {
  FileHash h;
  h.add(bytes);
  return h.value();
}

/// A hash table's hash of names: cheap on a short one, and one the table trusts at any size
/// (the standard library's for strings makes a small table compare every key instead).
struct NameHash {
  size_t operator()(std::string_view name) const {
    Fnv1a h;
    h.add(name);
    return h.value();
  }
};

/// An open table of slots found by a name's hash, at most half full so that a search soon meets a
/// free slot; it doubles as slots are filled. A Slot is free while it equals Slot{}; name_of tells
/// the name a filled one stands for.
template <class Slot, class NameOf>
class NameSlots {
 public:
  /// At least `least` slots (and 16) to begin with.
  explicit NameSlots(NameOf name_of, size_t least = 0) : name_of_(name_of) {
    size_t size = 16;
    while (size < least) size *= 2;
    slots_.assign(size, Slot{});
  }
  /// The filled slot that stands for name, or the free one where it goes.
  Slot& find(std::string_view name) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = NameHash{}(name)&mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot == Slot{} || name_of_(slot) == name) return slot;
    }
  }
  /// Fills the free slot find gave; slots found before are not valid after.
  void fill(Slot& free, Slot value) {
    free = value;
    if (2 * ++filled_ > slots_.size()) grow();
  }

 private:
  void grow() {
    std::vector<Slot> slots(2 * slots_.size(), Slot{});
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : slots_) {
      if (slot == Slot{}) continue;
      size_t at = NameHash{}(name_of_(slot)) & mask;
      while (!(slots[at] == Slot{})) at = (at + 1) & mask;
      slots[at] = slot;
    }
    slots_.swap(slots);
  }

  NameOf name_of_;
  std::vector<Slot> slots_;
  size_t filled_ = 0;
};
