#include "league/grounds.hpp"

#include <algorithm>
#include <cerrno>

#include "codec/charset.hpp"
#include "codec/encoding.hpp"
#include "io/ascii.hpp"
#include "io/text.hpp"
#include "league/list.hpp"
#include "league/select.hpp"

void NameCount::add(std::string_view name) {
  if (first.size() < kShownNames) first.emplace_back(name);
  ++count;
}

namespace {

// A name with each of its apostrophes as ', the way the grounds are found by name.
std::string same_apostrophes(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (has_apostrophe(std::string_view(&c, 1))) c = '\'';
  return key;
}

}  // namespace

const Ground* Grounds::find(std::string_view team) const {
  const auto at =
      has_apostrophe(team) ? by_name_.find(same_apostrophes(team)) : by_name_.find(team);
  return at == by_name_.end() ? nullptr : &teams_[at->second];
}

void Grounds::add(std::string team, std::string place) {
  const auto [at, added] = by_name_.emplace(same_apostrophes(team), teams_.size());
  if (!added) {
    if (++teams_[at->second].lines == 2) repeated_.add(team);
    return;
  }
  teams_.push_back({std::move(team), std::move(place)});
}

std::string_view Grounds::ground(std::string_view team) const {
  const Ground* g = find(team);
  return g == nullptr ? std::string_view() : std::string_view(g->place);
}

namespace {

// A sheet saved as text quotes a cell that holds a quote or, in Excel's case, a comma:
// `"Via Roma 1, Cantu"`, `"Stadio ""Italia"""`. Only a cell quoted whole, every quote inside it
// doubled, is such a cell; any other is taken as typed.
bool quoted(std::string_view cell) {
  if (cell.size() < 2 || cell.front() != '"' || cell.back() != '"') return false;
  const std::string_view inner = cell.substr(1, cell.size() - 2);
  for (size_t i = 0; i < inner.size(); ++i)
    if (inner[i] == '"' && (++i == inner.size() || inner[i] != '"')) return false;
  return true;
}

std::string cell_text(std::string_view cell) {
  cell = trim_name(cell);
  if (!quoted(cell)) return std::string(cell);
  std::string text;
  for (size_t i = 1; i + 1 < cell.size(); ++i) {
    text += cell[i];
    if (cell[i] == '"') ++i;
  }
  return std::string(trim_name(text));
}

// A ground is shown, searched and put in calendars: a control byte in it is only harm.
void append_cell(std::string& place, std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), is_ascii_control), text.end());
  if (text.empty()) return;
  if (!place.empty()) place += ", ";
  place += text;
}

void add_line(std::string_view line, Grounds& grounds) {
  line = without_line_ends(line);
  const std::string_view text = trim_name(line);
  if (text.empty() || text.front() == '#') return;
  size_t tab = line.find('\t');
  std::string team = cell_text(line.substr(0, tab));
  if (team.empty()) return;  // a row without a name names nobody
  std::string place;
  while (tab != std::string_view::npos) {
    const size_t from = tab + 1;
    tab = line.find('\t', from);
    const size_t size = tab == std::string_view::npos ? tab : tab - from;
    append_cell(place, cell_text(line.substr(from, size)));
  }
  grounds.add(std::move(team), std::move(place));
}

// A sheet's row may be of any length, and its tabs are its cells: the whole file decoded, then
// cut at its line ends only.
void read_lines(ListBytes& bytes, Grounds& grounds) {
  const size_t n = bytes.size() == 0 ? 0 : decode_list(bytes.data(), bytes.size());
  std::string_view text(bytes.data(), n);
  while (!text.empty()) {
    // CR LF, LF or a CR alone: the empty line between CR and LF is skipped as any empty one
    const size_t end = text.find_first_of("\r\n");
    const size_t size = end == std::string_view::npos ? text.size() : end + 1;
    add_line(text.substr(0, size), grounds);
    text.remove_prefix(size);
  }
}

}  // namespace

int read_grounds(Source& raw, Grounds& grounds) {
  ListBytes bytes;
  if (const int err = bytes.read(raw)) return err;
  if (bytes.too_large()) return EFBIG;
  read_lines(bytes, grounds);
  return 0;
}

Fault read_grounds_file(const char* name, Grounds& grounds) {
  ListBytes bytes;
  if (Fault f = read_list_bytes(name, bytes)) return f;
  read_lines(bytes, grounds);
  return {};
}

GroundsCheck check_grounds(const Grounds& grounds, const std::vector<ListedTeam>& teams) {
  std::vector<std::string> names(teams.size());
  std::transform(teams.begin(), teams.end(), names.begin(),
                 [](const ListedTeam& t) { return same_apostrophes(t.name); });
  std::sort(names.begin(), names.end());
  GroundsCheck check;
  for (const Ground& g : grounds.teams()) {
    if (!std::binary_search(names.begin(), names.end(), same_apostrophes(g.team)))
      check.unknown.add(g.team);
  }
  for (const ListedTeam& t : teams)
    if (t.home_games && grounds.ground(t.name).empty()) check.missing.add(t.name);
  return check;
}

namespace {

constexpr std::string_view kMapSearch = "https://www.openstreetmap.org/search?query=";

}  // namespace

std::string map_link(std::string_view ground) {
  std::string link(kMapSearch);
  link.reserve(kMapSearch.size() + 3 * ground.size());
  char utf8[3];
  for (char c : ground) {
    const int n = utf8_of_cp1252(static_cast<unsigned char>(c), utf8);
    append_percent_encoded(link, {utf8, static_cast<size_t>(n)});
  }
  return link;
}
