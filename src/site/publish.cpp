#include "site/publish.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <iterator>

#include "formats/icalread.hpp"
#include "io/ascii.hpp"
#include "io/hash.hpp"
#include "io/input.hpp"
#include "io/path.hpp"
#include "run/messages.hpp"
#include "sys/fileops.hpp"

namespace {

constexpr std::string_view kPageMark = "<meta name=\"generator\" content=\"calendario ";
constexpr long kMarkWindow = 4096;  // the marks are in a file's head
constexpr long kRecordMost = 16L << 20;

bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

int read_file_bytes(const std::string& path, std::string& bytes, long cap) {
  bytes.clear();
  InputFile file;
  if (const Fault f = file.open(path.c_str())) return f.code != 0 ? f.code : EINVAL;
  char buf[4096];
  int err = 0;
  while (static_cast<long>(bytes.size()) < cap) {
    const Result<long> n = file.source().fill(buf, static_cast<long>(sizeof buf));
    if (!n.ok()) err = n.err;
    if (!n.ok() || n.value <= 0) break;
    bytes.append(buf, static_cast<size_t>(n.value));
  }
  return err;  // the file is closed on the way out
}

// Anything at the name counts, a file this user may not read too: it is not the program's.
bool present(const std::string& path) {
  return name_taken(path.c_str());
}

// A page that only names the mark in a comment is a club's own.
bool marked_ours(const std::string& path) {
  std::string head;
  read_file_bytes(path, head, kMarkWindow);
  if (ends_with(path, ".ics"))
    return head.find("\nPRODID:" + std::string(kProductPrefix)) != std::string::npos;
  if (ends_with(path, kRecordName)) return head.compare(0, kRecordHead.size(), kRecordHead) == 0;
  if (!ends_with(path, ".html")) return false;
  const size_t mark = head.find(kPageMark);
  return mark != std::string::npos && head.rfind("<!--", mark) == std::string::npos;
}

RecordState load_record(const std::string& folder, Record& record) {
  std::string bytes;
  const int err = read_file_bytes(path_in(folder, kRecordName), bytes, kRecordMost);
  if (err == ENOENT || err == ENOTDIR) return RecordState::none;
  if (err != 0 || !read_record(bytes, record)) return RecordState::damaged;
  return RecordState::read;
}

namespace {

// Whether a name is one of this publication's files all the same: where the file system compares
// names without their case (Windows, macOS), Cantu.html is the new cantu.html.
bool one_of_now(const std::string& folder, const std::string& name,
                const std::vector<std::string>& now) {
  const auto folded_equal = [&name](const std::string& kept) {
    return kept.size() == name.size() &&
           std::equal(kept.begin(), kept.end(), name.begin(),
                      [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
  };
  const std::string path = path_in(folder, name);
  return std::any_of(now.begin(), now.end(), [&](const std::string& kept) {
    return folded_equal(kept) && same_file(path.c_str(), path_in(folder, kept).c_str());
  });
}

}  // namespace

Stale remove_stale(const std::string& folder, const Record& earlier,
                   const std::vector<std::string>& written) {
  std::vector<std::string> now = written;
  now.emplace_back(kRecordName);
  std::sort(now.begin(), now.end());
  Stale stale;
  for (const RecordFile& file : earlier.files) {
    if (std::binary_search(now.begin(), now.end(), file.name)) continue;
    if (one_of_now(folder, file.name, now)) continue;
    std::string path = path_in(folder, file.name), bytes;
    if (read_file_bytes(path, bytes, LONG_MAX) != 0) continue;  // gone already, or unreadable
    if (file_hash(bytes) != file.hash) {
      stale.edited.push_back(std::move(path));
      continue;
    }
    remove_file(path.c_str());
    if (present(path)) continue;  // what could not be removed stays, and is not told
    stale.removed.push_back(std::move(path));
  }
  return stale;
}

namespace {

// A value as the messages show it: a path given in UTF-8 in Windows-1252, the others as they are.
std::string as_is(const std::string& value) {
  return value;
}
std::string path_shown(const std::string& value) {
  return shown_typed(value, true);
}

// One setting: the record's taken when none is given, a given one that differs told, a dropped
// one told with what it was.
struct Setting {
  std::string_view option, dropping;
  std::string (*shown)(const std::string&);
};

void settle(const Setting& how, std::string& value, const std::string& before, bool drop,
            Settled& s) {
  if (before.empty()) return;
  if (drop) {
    s.replaced.push_back({how.dropping, {}, how.shown(before)});
  } else if (value.empty()) {
    value = before;
    s.taken.push_back({how.option, how.shown(value), {}});
  } else if (value != before) {
    s.replaced.push_back({how.option, how.shown(value), how.shown(before)});
  }
}

}  // namespace

Settled settle_settings(const SiteRequest& given, const Record* earlier) {
  Settled s{given, {}, {}};
  if (earlier == nullptr) return s;
  SiteRequest& o = s.request;
  settle({"--campionato", {}, as_is}, o.league, earlier->league, false, s);
  settle({"--indirizzo", "--senza-indirizzo", as_is}, o.address, earlier->address, o.no_address, s);
  NamedFile& grounds = o.grounds;
  const bool grounds_given = !grounds.path.empty();
  settle({"--campi", "--senza-campi", path_shown}, grounds.path, earlier->grounds, o.no_grounds, s);
  if (!grounds_given && !grounds.path.empty()) grounds.shown = path_shown(grounds.path);
  NamedFile& penalties = o.penalties;
  const bool penalties_given = !penalties.path.empty();
  settle({"--penalita", "--senza-penalita", path_shown}, penalties.path, earlier->penalties,
         o.no_penalties, s);
  if (!penalties_given && !penalties.path.empty()) penalties.shown = path_shown(penalties.path);
  // Criteria given replace those remembered, the Italian order among them.
  settle({"--criteri", {}, as_is}, o.criteria, earlier->criteria, false, s);
  if (earlier->season_given) {
    std::string season = o.season != 0 ? std::to_string(o.season) : "";
    settle({"--stagione", {}, as_is}, season, std::to_string(earlier->first_year), false, s);
    o.season = std::stoi(season);
  }
  return s;
}

namespace {

// The names of the publication's files in its folder.
std::vector<std::string> names_in_folder(const std::string& folder,
                                         const std::vector<SiteFile>& files) {
  const size_t prefix = path_in(folder, "").size();
  std::vector<std::string> names(files.size());
  std::transform(files.begin(), files.end(), names.begin(),
                 [prefix](const SiteFile& file) { return file.path.substr(prefix); });
  return names;
}

}  // namespace

WholeMove put_site_in_place(const std::string& folder, const Record* earlier,
                            const std::vector<SiteFile>& files, const Replacements& written,
                            Stale& stale) {
  // Made before the moves: what memory they take cannot run out once the new site is in place.
  const std::vector<std::string> names =
      earlier != nullptr ? names_in_folder(folder, files) : std::vector<std::string>{};
  std::vector<Replacement*> all(written.size());
  std::transform(written.begin(), written.end(), all.begin(),
                 [](const auto& f) { return f.get(); });
  const EndingsHeld held;
  WholeMove moved = move_as_whole(folder.c_str(), all);  // with the journal of io/folder
  if (!moved.in_place) return moved;
  if (earlier != nullptr) stale = remove_stale(folder, *earlier, names);
  if (!moved.fault) moved.fault = flush_moves(folder.c_str(), files.back().path.c_str());
  return moved;
}

WholeMove put_folders_in_place(const std::string& root, std::vector<FolderPart>& parts) {
  std::vector<std::vector<std::string>> names(parts.size());  // made before the moves
  std::vector<Replacement*> all;
  for (size_t i = 0; i < parts.size(); ++i) {
    const FolderPart& p = parts[i];
    if (p.earlier != nullptr && p.files != nullptr) names[i] = names_in_folder(p.folder, *p.files);
    if (p.written == nullptr) continue;
    std::transform(p.written->begin(), p.written->end(), std::back_inserter(all),
                   [](const std::unique_ptr<Replacement>& file) { return file.get(); });
  }
  const EndingsHeld held;
  WholeMove moved = move_as_whole(root.c_str(), all);
  if (!moved.in_place) return moved;
  for (size_t i = 0; i < parts.size(); ++i) {
    FolderPart& p = parts[i];
    if (p.earlier == nullptr) continue;
    p.stale = remove_stale(p.folder, *p.earlier, names[i]);
    if (!moved.fault && !p.stale.removed.empty())
      moved.fault = flush_moves(p.folder.c_str(), p.stale.removed.back().c_str());
  }
  return moved;
}
