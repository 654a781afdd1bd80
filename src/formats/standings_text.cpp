/*
 * Lays out a standings table as aligned text in two passes: widths_of() measures the cells of the
 * rows, then line_of() builds the header and the rows from those same widths, so the columns meet.
 * Both passes take deductions and figures from the same functions, which keeps the measure true to
 * what is written. standings_notes() ties penalties to teams by name beforehand, and
 * write_standings_text() prints those notes under the table.
 */
#include "formats/standings_text.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "league/sheet.hpp"

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this source.
const std::string_view kLotsNote =
    "= a pari merito dopo tutti i criteri: l'ordine lo decide il sorteggio";

namespace {

constexpr std::string_view kGap = "  ";
constexpr std::string_view kExcludedMark = "esclusa";

// The columns after the points, as headed and as each row's figures.
constexpr size_t kFigures = 7;
// Heads and figures are paired by index alone, so this order must stay that of figures_of().
constexpr std::array<std::string_view, kFigures> kFigureHeads = {"G",  "V",  "N", "P",
                                                                 "GF", "GS", "DR"};

std::array<std::string, kFigures> figures_of(const Standing& r) {
  return {std::to_string(r.played), std::to_string(r.won),    std::to_string(r.drawn),
          std::to_string(r.lost),   std::to_string(r.scored), std::to_string(r.conceded),
          difference_text(r)};
}

// A text wider than the column is written whole, never cut.
void pad_left(std::string& out, std::string_view text, size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}

void pad_right(std::string& out, std::string_view text, size_t width) {
  out += text;
  if (text.size() < width) out.append(width - text.size(), ' ');
}

// Each column's width: its header's or its widest cell's.
struct Widths {
  // The starting widths are those of the heads "#", "Squadra" and "Pt". The deduction has no head,
  // so its column exists only once a row needs it.
  size_t place = 1, name = 7, points = 2, deduction = 0;
  bool lots = false;  // a place is shared: the "=" has a column of its own
  std::array<size_t, kFigures> figures{};
};

Widths widths_of(const Standings& table, const std::vector<std::string_view>& names) {
  Widths w;
  for (size_t i = 0; i < kFigures; ++i) w.figures[i] = kFigureHeads[i].size();
  for (const Standing& r : table.rows) {
    w.place = std::max(w.place, std::to_string(r.place).size());
    // Names are looked up by the row's team index, so names needs an entry for each one in the
    // table.
    w.name = std::max(w.name, names[r.team].size());
    w.points = std::max(w.points, std::to_string(r.points).size());
    w.deduction = std::max(w.deduction, deduction_text(r).size());
    // An excluded row shows "-" with no mark, so it does not open the column.
    w.lots = w.lots || (r.lots && !r.excluded);
    const std::array<std::string, kFigures> f = figures_of(r);
    for (size_t i = 0; i < kFigures; ++i) w.figures[i] = std::max(w.figures[i], f[i].size());
  }
  return w;
}

// A line from its cells: the place's number and mark, the name, the points and their deduction,
// the figures; a line's end holds no padding.
std::string line_of(const Widths& w, std::string_view number, char mark, std::string_view name,
                    std::string_view points, std::string_view deduction,
                    const std::array<std::string, kFigures>& figures) {
  std::string line;
  pad_left(line, number, w.place);
  // Once the column exists the header and the unshared rows put a space in it, which keeps the
  // names in line.
  if (w.lots) line += mark;
  line += kGap;
  pad_right(line, name, w.name);
  line += kGap;
  pad_left(line, points, w.points);
  // Rows without a deduction are padded too: beside a "(-1)" they get five spaces, one to part it
  // from the points and four for its width.
  if (w.deduction > 0) {
    line += ' ';
    pad_right(line, deduction, w.deduction);
  }
  for (size_t i = 0; i < kFigures; ++i) {
    line += kGap;
    pad_left(line, figures[i], w.figures[i]);
  }
  return line;
}

std::string row_line(const Widths& w, const Standing& r, std::string_view name) {
  const std::string number = r.excluded ? "-" : std::to_string(r.place);
  const char mark = r.lots && !r.excluded ? '=' : ' ';
  std::string line =
      line_of(w, number, mark, name, std::to_string(r.points), deduction_text(r), figures_of(r));
  // Added after the last column, so the word takes no part in the widths.
  if (r.excluded) line.append(kGap).append(kExcludedMark);
  return line;
}

std::string head_line(const Widths& w) {
  std::array<std::string, kFigures> heads;
  std::copy(kFigureHeads.begin(), kFigureHeads.end(), heads.begin());
  return line_of(w, "#", ' ', "Squadra", "Pt", "", heads);
}

}  // namespace

std::vector<StandingsNote> standings_notes(const Penalties& penalties,
                                           const std::vector<std::string_view>& teams) {
  std::map<std::string, uint32_t, std::less<>> places;
  // Both sides go through same_apostrophes, so the kind of apostrophe does not hinder a match. Of
  // two teams with the same key, emplace keeps the first.
  for (size_t i = 0; i < teams.size(); ++i)
    places.emplace(same_apostrophes(teams[i]), static_cast<uint32_t>(i));
  std::vector<StandingsNote> notes;
  for (const Penalty& p : penalties.lines) {
    const auto at = places.find(same_apostrophes(p.team));
    if (at == places.end() || (p.points == 0 && !p.excluded)) continue;
    // The note holds a position in teams, so the names later given to write_standings_text must
    // follow the same order.
    notes.push_back({at->second, p.points, p.excluded, p.reason});
  }
  return notes;
}

std::string place_text(const Standing& row) {
  if (row.excluded) return "-";
  std::string text = std::to_string(row.place);
  if (row.lots) text += '=';
  return text;
}

std::string deduction_text(const Standing& row) {
  // An excluded team shows no deduction, even when points were taken off.
  if (row.deducted == 0 || row.excluded) return {};
  return "(-" + std::to_string(row.deducted) + ')';
}

std::string difference_text(const Standing& row) {
  // Only the plus is added by hand, as to_string already writes the minus: 3 gives "+3", 0 gives
  // "0".
  const int n = row.difference();
  return n > 0 ? '+' + std::to_string(n) : std::to_string(n);
}

// Exclusion wins over points, which are then not told. With 2 points and a reason r the text is
// "-2 punti (r)".
std::string note_text(const StandingsNote& note) {
  std::string text =
      note.excluded ? std::string(kExcludedMark)
                    : '-' + std::to_string(note.points) + (note.points == 1 ? " punto" : " punti");
  if (!note.reason.empty()) text.append(" (").append(note.reason).append(")");
  return text;
}

void write_standings_text(TextWriter& out, const Standings& table,
                          const std::vector<std::string_view>& names,
                          const std::vector<StandingsNote>& notes) {
  const Widths w = widths_of(table, names);
  out.line(head_line(w) + '\n');
  for (const Standing& r : table.rows) out.line(row_line(w, r, names[r.team]) + '\n');
  // With nothing to explain, the output ends at the last row, without the blank line.
  if (notes.empty() && !w.lots) return;
  out.put('\n');
  for (const StandingsNote& note : notes) {
    out.raw(names[note.team]);
    out.line(": " + note_text(note) + '\n');
  }
  // The same flag opens the mark's column, so the legend appears just when some row shows "=".
  if (w.lots) out.line(std::string(kLotsNote) + '\n');
}
