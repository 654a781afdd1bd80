#include "site/tap.hpp"

int HashSink::write(const char* p, long n) {
  hash_.add({p, static_cast<size_t>(n)});
  return to_.write(p, n);
}
