/*
 * Keeps where each team plays, read from a sheet, compares that with the teams of the fixture list
 * and builds map searches. Both readers hand their lines to add_line, which splits one at its tabs
 * and gives the result to Grounds::add. Names are stored and looked up with their apostrophes made
 * alike, so a new comparison must do the same.
 */
#include "league/grounds.hpp"

#include <algorithm>
#include <cerrno>

#include "codec/charset.hpp"
#include "codec/encoding.hpp"
#include "io/ascii.hpp"
#include "io/text.hpp"
#include "league/select.hpp"
#include "league/sheet.hpp"

void NameCount::add(std::string_view name) {
  if (first.size() < kShownNames) first.emplace_back(name);
  ++count;
}

const Ground* Grounds::find(std::string_view team) const {
  // A name without an apostrophe is searched as the view it is, which std::less<> allows; only the
  // others cost a copy.
  const auto at =
      has_apostrophe(team) ? by_name_.find(same_apostrophes(team)) : by_name_.find(team);
  return at == by_name_.end() ? nullptr : &teams_[at->second];
}

void Grounds::add(std::string team, std::string place) {
  // The size is the place the new line is about to take, so the push_back below must follow with
  // nothing added between.
  const auto [at, added] = by_name_.emplace(same_apostrophes(team), teams_.size());
  if (!added) {
    // Only the second line records the name, so a team given on four lines counts once.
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

// A ground is shown, searched and put in calendars: a control byte in it is only harm.
void append_cell(std::string& place, std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), is_ascii_control), text.end());
  if (text.empty()) return;
  if (!place.empty()) place += ", ";
  place += text;
}

void add_line(std::string_view line, Grounds& grounds) {
  size_t tab = line.find('\t');
  std::string team = cell_text(line.substr(0, tab));
  if (team.empty()) return;  // a row without a name names nobody
  std::string place;
  while (tab != std::string_view::npos) {
    const size_t from = tab + 1;
    tab = line.find('\t', from);
    // After the last tab the size is npos and substr takes the rest of the line.
    const size_t size = tab == std::string_view::npos ? tab : tab - from;
    append_cell(place, cell_text(line.substr(from, size)));
  }
  grounds.add(std::move(team), std::move(place));
}

}  // namespace

int read_grounds(Source& raw, Grounds& grounds) {
  return read_sheet(raw, [&grounds](std::string_view line) { add_line(line, grounds); });
}

Fault read_grounds_file(const char* name, Grounds& grounds) {
  return read_sheet_file(name, [&grounds](std::string_view line) { add_line(line, grounds); });
}

GroundsCheck check_grounds(const Grounds& grounds, const std::vector<ListedTeam>& teams) {
  std::vector<std::string> names(teams.size());
  std::transform(teams.begin(), teams.end(), names.begin(),
                 [](const ListedTeam& t) { return same_apostrophes(t.name); });
  // binary_search below needs this order.
  std::sort(names.begin(), names.end());
  GroundsCheck check;
  for (const Ground& g : grounds.teams()) {
    if (!std::binary_search(names.begin(), names.end(), same_apostrophes(g.team)))
      check.unknown.add(g.team);
  }
  // A team listed with an empty ground counts as missing too.
  for (const ListedTeam& t : teams)
    if (t.home_games && grounds.ground(t.name).empty()) check.missing.add(t.name);
  return check;
}

namespace {

constexpr std::string_view kMapSearch = "https://www.openstreetmap.org/search?query=";

}  // namespace

std::string map_link(std::string_view ground) {
  std::string link(kMapSearch);
  // Room for one %XX a character; a longer one, such as à (%C3%A0), may make the string grow.
  link.reserve(kMapSearch.size() + 3 * ground.size());
  char utf8[3];
  for (char c : ground) {
    const int n = utf8_of_cp1252(static_cast<unsigned char>(c), utf8);
    append_percent_encoded(link, {utf8, static_cast<size_t>(n)});
  }
  return link;
}
