#include "io/folder.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "io/ascii.hpp"
#include "io/path.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kJournalHead = "calendario journal 1\n";
constexpr long kJournalCap = 64L << 20;  // tens of thousands of files' lines; none is longer

// folder and name joined as the user sees a path, in a buffer of its own (io/path).
void join(PathName& path, std::string_view folder, std::string_view name) {
  path.assign({folder, path_separator(folder), name});
}

// Where a path's last component begins. Searched by hand: find_last_of looks each byte up in its
// set of two, a call a byte.
size_t base_at(std::string_view path) {
  size_t cut = path.size();
  while (cut > 0 && path[cut - 1] != '/' && path[cut - 1] != '\\') --cut;
  return cut;
}

// A file's name in the journal: its path after the folder's, its subfolder's name before its own
// where it lies in one; a path outside the folder's is taken to be in it, by its last component.
std::string_view name_in(std::string_view folder, std::string_view path) {
  const std::string_view separator = path_separator(folder);
  const size_t prefix = folder.size() + separator.size();
  if (path.size() > prefix && path.compare(0, folder.size(), folder) == 0 &&
      path.compare(folder.size(), separator.size(), separator) == 0)
    return path.substr(prefix);
  return path.substr(base_at(path));
}

// The folder of a file the journal names, empty for the folder's own: a file's subfolder is
// flushed too once its moves are made.
std::string_view subfolder_of(std::string_view name) {
  const size_t cut = base_at(name);
  return cut == 0 ? std::string_view() : name.substr(0, cut - 1);
}

// The folder flushed, then each subfolder the names lie in, once each where they follow one
// another; the first errno.
int flush_all(std::string_view folder, const std::vector<std::string_view>& names) {
  PathName path;
  path.assign({folder});
  int err = flush_folder(path.c_str());
  std::string_view last;
  for (const std::string_view name : names) {
    const std::string_view sub = subfolder_of(name);
    if (sub.empty() || sub == last) continue;
    last = sub;
    join(path, folder, sub);
    if (int e = flush_folder(path.c_str()); err == 0) err = e;
  }
  return err;
}

// One line of the journal: the target, its temporary and its old copy (none for a new file).
struct Move {
  std::string_view target, temp, old;
};

// Whether name is a name of the folder's own: no path, no drive, no stream, no "." or "..".
bool own_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\:\0", 0, 4) == std::string_view::npos;
}

// Whether path is a file of the folder's own or of a subfolder of it: each of its names its own.
bool own_path(std::string_view path) {
  for (size_t cut = base_at(path); cut > 0; cut = base_at(path)) {
    if (!own_name(path.substr(cut))) return false;
    path = path.substr(0, cut - 1);
  }
  return own_name(path);
}

// Whether name is target's temporary or old copy as the moves name them:
// TARGET.XXXXXXXXXXXX.tmp or .old.
bool copy_of(std::string_view name, std::string_view target, std::string_view tail) {
  constexpr size_t kDigits = 12;
  if (name.size() != target.size() + 1 + kDigits + tail.size()) return false;
  if (name.substr(0, target.size()) != target || name[target.size()] != '.') return false;
  const std::string_view digits = name.substr(target.size() + 1, kDigits);
  return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos &&
         name.substr(name.size() - tail.size()) == tail;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) unlock_file(fd_);
}

int FolderLock::take(const char* folder) {
  PathName path;
  join(path, folder, kLockName);
  const Result<int> locked = lock_file(path.c_str());
  if (!locked.ok()) return locked.err;
  fd_ = locked.value;
  return 0;
}

namespace {

// The journal's lines after its head, each checked; false for a journal of any other form,
// which is left alone.
bool parse_journal(std::string_view text, std::vector<Move>& moves) {
  if (text.substr(0, kJournalHead.size()) != kJournalHead) return false;
  text.remove_prefix(kJournalHead.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string_view::npos || b == std::string_view::npos) return false;
    const Move m{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    if (!own_path(m.target) || !copy_of(m.temp, m.target, ".tmp") ||
        (!m.old.empty() && !copy_of(m.old, m.target, ".old")))
      return false;
    moves.push_back(m);
  }
  return true;
}

// The bytes of the journal at path; false when it cannot be read whole.
bool read_journal(const char* path, std::string& text) {
  const Result<int> opened = open_to_read(path).fd;
  if (!opened.ok()) return false;
  char buf[65536];
  Result<long> n{0, 0};
  while (static_cast<long>(text.size()) <= kJournalCap &&
         (n = read_some(opened.value, buf, static_cast<long>(sizeof buf))).ok() && n.value > 0)
    text.append(buf, static_cast<size_t>(n.value));
  close_descriptor(opened.value);
  return n.ok() && static_cast<long>(text.size()) <= kJournalCap;
}

// The old bytes back at each target, from its old copy, and each file that was new taken away;
// the temporaries last, since one still there is what tells that the moves were not done.
int put_old_back(std::string_view folder, const std::vector<Move>& moves) {
  PathName target, other;
  for (const Move& m : moves) {
    join(target, folder, m.target);
    join(other, folder, m.old.empty() ? m.temp : m.old);
    if (m.old.empty()) {
      if (plain_file(target.c_str()) && !plain_file(other.c_str())) remove_file(target.c_str());
      continue;
    }
    if (!plain_file(other.c_str())) continue;
    if (int err = move_into_place(other.c_str(), target.c_str())) return err;
    remove_file(other.c_str());  // still there when it was a second name of the target itself
  }
  return 0;
}

// Whether any temporary of the journal is still there to move: the moves were cut short.
bool moves_cut_short(std::string_view folder, const std::vector<Move>& moves) {
  PathName path;
  for (const Move& m : moves) {
    join(path, folder, m.temp);
    if (plain_file(path.c_str())) return true;
  }
  return false;
}

// Removes the files of each move named by field that are still there.
void remove_each(std::string_view folder, const std::vector<Move>& moves,
                 std::string_view Move::*field) {
  PathName path;
  for (const Move& m : moves) {
    if ((m.*field).empty()) continue;
    join(path, folder, m.*field);
    if (plain_file(path.c_str())) remove_file(path.c_str());
  }
}

}  // namespace

// Held from the first step to the last: a signal halfway would leave the folder as mixed as the
// run before left it.
Result<Recovery> recover_moves(const char* folder) {
  PathName journal;
  join(journal, folder, kJournalName);
  std::string text;
  std::vector<Move> moves;
  if (!plain_file(journal.c_str()) || !read_journal(journal.c_str(), text) ||
      !parse_journal(text, moves))
    return {Recovery::none, 0};
  const EndingsHeld held;
  const bool cut_short = moves_cut_short(folder, moves);
  if (cut_short) {
    if (int err = put_old_back(folder, moves)) return failure<Recovery>(err);
    remove_each(folder, moves, &Move::temp);
  } else {
    remove_each(folder, moves, &Move::old);
  }
  remove_file(journal.c_str());
  std::vector<std::string_view> targets(moves.size());
  std::transform(moves.begin(), moves.end(), targets.begin(),
                 [](const Move& m) { return m.target; });
  if (int err = flush_all(folder, targets)) return failure<Recovery>(err);
  return {cut_short ? Recovery::old_back : Recovery::new_whole, 0};
}

namespace {

// The journal of the moves, on the disk and in the folder before the first of them.
Fault write_journal(const char* folder, const std::vector<Replacement*>& files,
                    const PathName& path, Replacement& journal) {
  if (Fault f = journal.open(".", path.c_str())) return f;
  TextWriter& out = journal.out();
  out.raw(kJournalHead);
  for (const Replacement* file : files) {
    for (const char* name : {file->target(), file->temporary()}) {
      out.raw(name_in(folder, name));
      out.raw("\t");
    }
    const std::string_view old = file->old_copy();
    if (!old.empty()) out.raw(name_in(folder, old));
    out.raw("\n");
  }
  if (Fault f = journal.finish()) return f;
  if (Fault f = journal.move()) return f;
  return flush_moves(folder, journal.name());
}

// The names of the files in the journal's form.
std::vector<std::string_view> names_of(const char* folder, const std::vector<Replacement*>& files) {
  std::vector<std::string_view> names;
  names.reserve(files.size());
  for (const Replacement* file : files) names.push_back(name_in(folder, file->target()));
  return names;
}

// The files moved before a failed move, given their old bytes back, and the journal removed.
void undo_moves(const char* folder, const std::vector<Replacement*>& files, size_t moved,
                const PathName& journal, const std::vector<std::string_view>& names) {
  for (size_t i = moved; i-- > 0;) files[i]->restore();
  remove_file(journal.c_str());
  flush_all(folder, names);
}

}  // namespace

// A move can fail even after every target passed its check (a file in use, another user's in a
// sticky folder): every file keeps its old bytes until all are in place.
WholeMove move_as_whole(const char* folder, const std::vector<Replacement*>& files) {
  if (Fault f = check_targets(files.data(), files.size())) return {f};
  const std::vector<std::string_view> names = names_of(folder, files);  // no memory taken later
  const EndingsHeld held;
  for (Replacement* file : files) file->keep_old();
  PathName path;
  join(path, folder, kJournalName);
  Replacement journal;
  if (Fault f = write_journal(folder, files, path, journal)) {
    remove_file(path.c_str());  // in place but maybe not on the disk: nothing was moved
    for (Replacement* file : files) file->drop_old();
    return {f};
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (Fault f = files[i]->move()) {
      undo_moves(folder, files, i, path, names);
      return {f};
    }
  }
  Fault flushed;
  if (!files.empty())
    if (int err = flush_all(folder, names)) flushed = {Fault::writing, files.back()->name(), err};
  remove_file(path.c_str());
  for (Replacement* file : files) file->drop_old();
  return {flushed, true};
}
