/*
 * Reads a sheet of sanctions and adds them up for each team of a list. The readers pass their
 * lines to add_line, which keeps a sanction it understands and otherwise notes just the team's
 * name. sanctions_of later matches the kept lines to the teams, so names are not checked while
 * reading.
 */
#include "league/penalties.hpp"

#include <algorithm>
#include <map>

#include "io/ascii.hpp"
#include "league/sheet.hpp"

namespace {

constexpr std::string_view kExcluded = "esclusa";
constexpr size_t kPointsDigits = 3;  // no league takes off 1,000 points; keeps the sum an int

// The cell's case does not matter: "Esclusa" matches, but the whole cell must be the word.
bool is_excluded(std::string_view cell) {
  if (cell.size() != kExcluded.size()) return false;
  for (size_t i = 0; i < cell.size(); ++i)
    if (ascii_lower(cell[i]) != kExcluded[i]) return false;
  return true;
}

// Up to three digits, after a minus sign or none; false for anything else.
bool points_of(std::string_view cell, int& points) {
  // "-2" goes on as "2"; a lone "-" becomes empty and is refused next.
  if (!cell.empty() && cell.front() == '-') cell.remove_prefix(1);
  if (cell.empty() || cell.size() > kPointsDigits) return false;
  points = 0;
  for (char c : cell) {
    if (c < '0' || c > '9') return false;
    points = points * 10 + (c - '0');
  }
  return true;
}

// The cells after the second, the reason, joined as a ground's are.
std::string reason_of(std::string_view line, size_t tab) {
  std::string reason;
  while (tab != std::string_view::npos) {
    const size_t from = tab + 1;
    tab = line.find('\t', from);
    const std::string text = cell_text(line.substr(from, tab == line.npos ? tab : tab - from));
    // An empty cell adds no separator, and the loop still ends because tab has already moved on.
    if (text.empty()) continue;
    if (!reason.empty()) reason += ", ";
    reason += text;
  }
  return reason;
}

void add_line(std::string_view line, Penalties& penalties) {
  const size_t tab = line.find('\t');
  Penalty p{cell_text(line.substr(0, tab)), 0, false, {}};
  if (p.team.empty()) return;  // a row without a name names nobody
  // With no second tab this is npos: the count below then runs past the line's end, where substr
  // stops, and reason_of returns an empty reason.
  const size_t second = tab == line.npos ? tab : line.find('\t', tab + 1);
  const std::string sanction =
      tab == line.npos ? std::string() : cell_text(line.substr(tab + 1, second - tab - 1));
  p.excluded = is_excluded(sanction);
  // A name alone on its line has an empty sanction and lands here as unreadable.
  if (!p.excluded && !points_of(sanction, p.points)) {
    penalties.unreadable.add(p.team);
    return;
  }
  p.reason = reason_of(line, second);
  penalties.lines.push_back(std::move(p));
}

}  // namespace

int read_penalties(Source& raw, Penalties& penalties) {
  return read_sheet(raw, [&penalties](std::string_view line) { add_line(line, penalties); });
}

Fault read_penalties_file(const char* name, Penalties& penalties) {
  return read_sheet_file(name, [&penalties](std::string_view line) { add_line(line, penalties); });
}

Sanctions sanctions_of(const Penalties& penalties, const std::vector<std::string_view>& teams) {
  std::map<std::string, size_t, std::less<>> places;
  // The index is also the team's place in s.teams; of two names with one key, the first keeps it.
  for (size_t i = 0; i < teams.size(); ++i) places.emplace(same_apostrophes(teams[i]), i);
  Sanctions s;
  s.teams.resize(teams.size());
  std::vector<std::string> unknown;
  for (const Penalty& p : penalties.lines) {
    const std::string key = same_apostrophes(p.team);
    const auto at = places.find(key);
    if (at != places.end()) {
      // Lines of "2" and "-1" make 3, and no later line undoes an exclusion.
      s.teams[at->second].points += p.points;
      if (p.excluded) s.teams[at->second].excluded = true;
    } else if (std::find(unknown.begin(), unknown.end(), key) == unknown.end()) {
      // The key prevents repeats, while the note shows the name as its first line spells it.
      unknown.push_back(key);
      s.unknown.add(p.team);
    }
  }
  return s;
}
