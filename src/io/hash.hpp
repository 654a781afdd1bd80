// The 32-bit FNV-1a hash: short, fast on short names, and the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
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

/// The 64-bit FNV-1a hash of a run of bytes: enough to tell a file edited since it was written;
/// from, the hash of the bytes before them.
constexpr uint64_t fnv1a64(std::string_view bytes, uint64_t from = 14695981039346656037ull) {
  uint64_t h = from;
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

/// The 64-bit FNV-1a hash fed a run of bytes at a time, as a file is written.
class Fnv1a64 {
 public:
  void add(std::string_view bytes) { h_ = fnv1a64(bytes, h_); }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = fnv1a64({});
};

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
