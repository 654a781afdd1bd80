/*
 * Reads a tab-separated list of gironi into a GironiFile and judges whether it is fit to publish.
 * Each line goes through add_line, which cleans the cells, resolves the paths against the list's
 * own folder and appends a Girone. Once the whole sheet is read, settle records the first problem
 * or gives out the final slugs. Whether the named files open is a separate question, asked by
 * first_missing_file.
 */
#include "league/gironi.hpp"

#include <algorithm>
#include <iterator>

#include "codec/charset.hpp"
#include "io/input.hpp"
#include "league/sheet.hpp"
#include "league/slug.hpp"

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

bool drive_letter(std::string_view path) {
#ifdef _WIN32
  const char c = path.empty() ? '\0' : path[0];
  return path.size() >= 2 && path[1] == ':' && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
#else
  (void)path;
  return false;
#endif
}

// A path cell as the platform names files: the sheet's Windows-1252 in UTF-8 where names are.
std::string platform_name(std::string_view cell, bool utf8_names) {
  return utf8_names ? utf8_of_cp1252(cell) : std::string(cell);
}

// The folder is a view, so the path it was cut from must outlive the reading.
struct Reading {
  std::string_view folder;
  bool utf8_names = false;
  GironiFile* file = nullptr;
};

// A line's cells, between tabs: the name, the list, then the optional files; the cells after
// the fourth are left out, noted when any of them holds something.
void add_line(std::string_view line, const Reading& r) {
  std::string cells[kGironeCells];
  size_t n = 0, from = 0;
  bool extra = false;
  // The bound is inclusive so that a line ending in a tab still yields its last, empty cell; with
  // no tab left, from becomes size + 1 and the loop ends.
  while (from <= line.size()) {
    const size_t tab = std::min(line.find('\t', from), line.size());
    std::string text = cell_text(line.substr(from, tab - from));
    if (n < kGironeCells) {
      cells[n++] = std::move(text);
    } else {
      extra = extra || !text.empty();
    }
    from = tab + 1;
  }
  Girone g{std::move(cells[0]), {}, {}, {}, {}};
  std::string* paths[] = {&g.list, &g.grounds, &g.penalties};
  for (size_t i = 1; i < kGironeCells; ++i) {
    // An empty cell stays empty rather than becoming the bare folder: first_problem and
    // first_missing_file take an empty path as no file given.
    if (!cells[i].empty())
      *paths[i - 1] = path_from(r.folder, platform_name(cells[i], r.utf8_names));
  }
  // The name is copied here before the next statement moves g away.
  if (extra) r.file->extra_cells.push_back(g.name);
  r.file->gironi.push_back(std::move(g));
}

// The first line unfit to publish, in the file's order, each girone's bare slug set on the way.
GironiProblem first_problem(std::vector<Girone>& gironi) {
  if (gironi.empty()) return {GironiFault::no_girone, {}, {}};
  for (size_t i = 0; i < gironi.size(); ++i) {
    Girone& g = gironi[i];
    if (g.name.empty()) return {GironiFault::empty_name, g.list, {}};
    if (g.list.empty()) return {GironiFault::no_list, g.name, {}};
    g.slug = slug(g.name);
    // Every earlier girone has its slug by now, so comparing backwards finds names that differ yet
    // give the same slug.
    for (size_t before = 0; before < i; ++before) {
      if (gironi[before].slug == g.slug)
        return {GironiFault::same_slug, g.name, gironi[before].name};
    }
  }
  return {};
}

// The slugs differ once the file is fit; unique_slugs keeps the clubs' folder and the
// devices' names free of them too.
void settle(GironiFile& file) {
  file.problem = first_problem(file.gironi);
  if (file.problem.fault != GironiFault::none) return;
  // These views point into the gironi, which must not be added to or renamed until the slugs are
  // made.
  std::vector<std::string_view> names;
  names.reserve(file.gironi.size());
  std::transform(file.gironi.begin(), file.gironi.end(), std::back_inserter(names),
                 [](const Girone& g) { return std::string_view(g.name); });
  const std::vector<std::string> slugs = unique_slugs(names, {std::string(kKeptFolder)});
  for (size_t i = 0; i < slugs.size(); ++i) file.gironi[i].slug = slugs[i];
}

}  // namespace

// Keeps the separator, so path_from can simply join: `data/list.txt` gives `data/`, `list.txt`
// gives nothing and, on Windows, `C:list.txt` gives `C:`.
std::string_view folder_of(std::string_view path) {
  const size_t at = path.find_last_of(kSeparators);
  if (at != std::string_view::npos) return path.substr(0, at + 1);
  return drive_letter(path) ? path.substr(0, 2) : std::string_view();
}

std::string path_from(std::string_view folder, std::string_view path) {
  const bool absolute =
      (!path.empty() && kSeparators.find(path.front()) != std::string_view::npos) ||
      drive_letter(path);
  if (absolute) return std::string(path);
  std::string joined(folder);
  joined += path;
  return joined;
}

int read_gironi(Source& raw, std::string_view folder, bool utf8_names, GironiFile& file) {
  const Reading r{folder, utf8_names, &file};
  if (const int err = read_sheet(raw, [&r](std::string_view line) { add_line(line, r); }))
    return err;
  // Reached only after a complete read: on an error file.problem is left as it was.
  settle(file);
  return 0;
}

Fault read_gironi_file(const char* name, bool utf8_names, GironiFile& file) {
  const Reading r{folder_of(name), utf8_names, &file};
  if (Fault f = read_sheet_file(name, [&r](std::string_view line) { add_line(line, r); })) return f;
  settle(file);
  return {};
}

MissingFile first_missing_file(const std::vector<Girone>& gironi) {
  // In the same order as paths below, since k indexes both.
  constexpr GironeFile kFiles[] = {GironeFile::list, GironeFile::grounds, GironeFile::penalties};
  for (size_t i = 0; i < gironi.size(); ++i) {
    const std::string* paths[] = {&gironi[i].list, &gironi[i].grounds, &gironi[i].penalties};
    for (size_t k = 0; k < 3; ++k) {
      if (paths[k]->empty()) continue;
      InputFile input;
      if (Fault f = input.open(paths[k]->c_str())) return {f, i, kFiles[k]};
    }
  }
  return {};
}
