// A system call's value or its errno. An errno is always positive, and 0 means none.
#pragma once

/// What a call that hands back a value (a descriptor, a count of bytes) returns: the value, or
/// the errno of why there is none.
template <typename T>
struct Result {
  T value{};
  int err = 0;
  bool ok() const { return err == 0; }
};

/// A failed result with the errno err.
template <typename T>
Result<T> failure(int err) {
  return {T{}, err};
}
