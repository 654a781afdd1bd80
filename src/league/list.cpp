#include "league/list.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "codec/encoding.hpp"
#include "io/input.hpp"

namespace {

constexpr size_t kFirstRead = 16384;

// Moves the bytes from at to stop back to w (w <= at); returns where they now end.
size_t move_text(char* p, size_t at, size_t stop, size_t w) {
  if (w != at) std::memmove(p + w, p + at, stop - at);
  return w + (stop - at);
}

// Folds the text of one line, the bytes from at to stop, in place: each run of blanks that holds
// a tab made one space and dropped at either end; returns where the text now ends.
size_t fold_blanks(char* p, size_t at, size_t stop) {
  if (std::memchr(p + at, '\t', stop - at) == nullptr) return stop;
  const size_t first = at;
  size_t w = at;
  while (at < stop) {
    if (p[at] != ' ' && p[at] != '\t') {
      p[w++] = p[at++];
      continue;
    }
    size_t end = at;
    bool tab = false;
    for (; end < stop && (p[end] == ' ' || p[end] == '\t'); ++end) tab = tab || p[end] == '\t';
    if (!tab) {
      w = move_text(p, at, end, w);
    } else if (at != first && end != stop) {
      p[w++] = ' ';
    }
    at = end;
  }
  return w;
}

// fold_blanks for a line that holds the '?'s of lacking from first to last: as the folding only
// drops blanks, each such '?' is still the same '?' of its line, counted from the line's start.
size_t fold_lacking(char* p, size_t at, size_t stop, Lacking* first, const Lacking* last) {
  std::vector<size_t> rank;
  for (Lacking* l = first; l != last; ++l)
    rank.push_back(static_cast<size_t>(std::count(p + at, p + l->at, '?')));
  const size_t end = fold_blanks(p, at, stop);
  size_t seen = 0;
  Lacking* l = first;
  for (size_t i = at; i < end && l != last; ++i) {
    if (p[i] != '?') continue;
    if (seen++ == rank[static_cast<size_t>(l - first)]) (l++)->at = i;
  }
  return end;
}

// The '?'s made of characters Windows-1252 lacks that the lines ahead hold.
struct Lacked {
  Lacking* next;
  Lacking* end;
  explicit Lacked(std::vector<Lacking>* all)
      : next(all != nullptr ? all->data() : nullptr),
        end(all != nullptr ? all->data() + all->size() : nullptr) {}
};

// fold_blanks for the line from at to stop, its line end before next, keeping the places of the
// lacked characters it holds.
size_t fold_line(char* p, size_t at, size_t stop, size_t next, Lacked& lacked) {
  if (lacked.next == lacked.end) return fold_blanks(p, at, stop);  // as a rule
  Lacking* first = lacked.next;
  while (lacked.next != lacked.end && lacked.next->at < next) ++lacked.next;
  if (first == lacked.next) return fold_blanks(p, at, stop);
  return fold_lacking(p, at, stop, first, lacked.next);
}

// Keeps a line, the size bytes at text, in pieces of at most kLineBuffer bytes.
void add_pieces(const char* text, size_t size, std::vector<std::string_view>& lines) {
  for (; size > kLineBuffer; text += kLineBuffer, size -= kLineBuffer)
    lines.emplace_back(text, kLineBuffer);
  lines.emplace_back(text, size);
}

}  // namespace

// Grown by the C library's realloc, never filled ahead: a small list costs only its own bytes.
int ListBytes::read(Source& raw) {
  for (;;) {
    if (cap_ - size_ < 2) {
      size_t cap = std::min(cap_ == 0 ? kFirstRead : 2 * cap_, kMaxList + 2);
      char* p = static_cast<char*>(std::realloc(p_, cap));
      if (p == nullptr) return ENOMEM;
      p_ = p;
      cap_ = cap;
    }
    size_t room = std::min(cap_ - size_ - 1, kMaxList + 1 - size_);
    const Result<long> n = raw.fill(p_ + size_, static_cast<long>(room));
    if (!n.ok()) return n.err;
    if (n.value == 0) return 0;
    size_ += static_cast<size_t>(n.value);
    if (too_large()) return 0;  // one byte past the most is enough to know
  }
}

// Each line stays where it is, its text cut short in place: CR LF's CR becomes the line end and
// its LF is left out, so that no line is moved.
void list_lines(ListBytes& bytes, std::vector<std::string_view>& lines,
                std::vector<Lacking>* lacking) {
  char* p = bytes.data();
  const size_t n = bytes.size() == 0 ? 0 : decode_list(p, bytes.size(), lacking);
  Lacked lacked{lacking};
  const bool tabs = n > 0 && std::memchr(p, '\t', n) != nullptr;
  lines.clear();
  lines.reserve(bytes.size() / 32 + 1);
  for (size_t at = 0; at < n;) {
    const char* lf = static_cast<const char*>(std::memchr(p + at, '\n', n - at));
    size_t stop = lf != nullptr ? static_cast<size_t>(lf - p) : n;
    const size_t next = lf != nullptr ? stop + 1 : n;
    if (lf != nullptr && stop > at && p[stop - 1] == '\r') --stop;
    size_t size = (tabs ? fold_line(p, at, stop, next, lacked) : stop) - at;
    // The last line, cut short by the end of the list, gets a line end: in the byte of room.
    if (lf != nullptr || size == 0 || size % kLineBuffer != 0) p[at + size++] = '\n';
    add_pieces(p + at, size, lines);
    at = next;
  }
}

Fault read_list_bytes(Source& raw, const char* shown, ListBytes& bytes) {
  if (int err = bytes.read(raw)) return {Fault::reading, shown, err};
  if (bytes.too_large()) return {Fault::reading, shown, 0, Fault::too_large};
  return {};
}

Fault read_list_bytes(const char* name, ListBytes& bytes) {
  InputFile file;
  if (Fault f = file.open(name)) return f;
  return read_list_bytes(file.source(), name, bytes);  // the file is closed on the way out
}
