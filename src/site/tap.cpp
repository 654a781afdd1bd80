#include "site/tap.hpp"

#include <algorithm>

int HashSink::write(const char* p, long n) {
  hash_.add({p, static_cast<size_t>(n)});
  return to_.write(p, n);
}

DatedComparison::DatedComparison(std::string_view dated, const std::string& earlier)
    : dated_(dated) {
  differs_ = dated.size() <= kDatedWords.size() || bool(file_.open(earlier.c_str()));
}

int DatedComparison::write(const char* p, long n) {
  if (!differs_) {
    pending_.append(p, static_cast<size_t>(n));
    scan(false);
  }
  return to_->write(p, n);
}

bool DatedComparison::same() {
  if (!differs_) scan(true);
  return !differs_ && !day_.empty() && pos_ == len_ && !refill();
}

// Compares the pending bytes through each dating in them, and the rest but what may begin one.
void DatedComparison::scan(bool last) {
  size_t from = 0;
  for (size_t at = pending_.find(dated_); at != std::string::npos;
       at = pending_.find(dated_, from)) {
    const size_t words = at + kDatedWords.size();
    differs_ = !take(std::string_view(pending_).substr(from, words - from)) || !take_day();
    if (differs_) return pending_.clear();
    from = at + dated_.size();
  }
  const size_t left = pending_.size() - from;
  const size_t end = pending_.size() - (last ? 0 : std::min(left, dated_.size() - 1));
  differs_ = !take(std::string_view(pending_).substr(from, end - from));
  pending_.erase(0, differs_ ? pending_.size() : end);
}

// Whether the earlier file's next bytes are these.
bool DatedComparison::take(std::string_view now) {
  while (!now.empty()) {
    if (pos_ == len_ && !refill()) return false;
    const size_t n = std::min(now.size(), static_cast<size_t>(len_ - pos_));
    if (now.compare(0, n, std::string_view(buf_ + pos_, n)) != 0) return false;
    pos_ += static_cast<long>(n);
    now.remove_prefix(n);
  }
  return true;
}

// The earlier file's next bytes, where today's day is now: one same day throughout.
bool DatedComparison::take_day() {
  const size_t size = dated_.size() - kDatedWords.size();
  std::string read;
  while (read.size() < size) {
    if (pos_ == len_ && !refill()) return false;
    const size_t n = std::min(size - read.size(), static_cast<size_t>(len_ - pos_));
    read.append(buf_ + pos_, n);
    pos_ += static_cast<long>(n);
  }
  if (!day_.empty()) return read == day_;
  day_ = std::move(read);
  return true;
}

// The earlier file's next block; false at its end or on a failed read.
bool DatedComparison::refill() {
  const Result<long> n = file_.source().fill(buf_, static_cast<long>(sizeof buf_));
  pos_ = 0;
  len_ = n.ok() ? n.value : 0;
  return len_ > 0;
}
