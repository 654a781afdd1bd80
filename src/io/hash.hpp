// The 32-bit FNV-1a hash: short, fast on short names, and the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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

/// A hash table's hash of names: cheap on a short one, and one the table trusts at any size
/// (the standard library's for strings makes a small table compare every key instead).
struct NameHash {
  size_t operator()(std::string_view name) const {
    Fnv1a h;
    h.add(name);
    return h.value();
  }
};
