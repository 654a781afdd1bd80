// The classifica: every team's place, points and figures, the deductions' and exclusions'
// reasons under them; and its first places for the front page.
#include <iterator>
#include <string>

#include "league/season.hpp"
#include "site/html.hpp"
#include "site/standings_page.hpp"

namespace {

// Ten narrow columns fit a phone's width as a table: the figures right-aligned in small padding,
// a long name wrapped anywhere, nothing turned into blocks as the other pages' tables are.
constexpr std::string_view kStandingsStyles =
    "table{border-collapse:collapse;width:100%}\r\n"
    "caption{text-align:left;font-weight:bold;padding:.3rem 0}\r\n"
    "th,td{border:1px solid #999;padding:.25rem .4rem;text-align:right;vertical-align:top;"
    "font-variant-numeric:tabular-nums}\r\n"
    "th{background:#e8e8e8}\r\n"
    "th:nth-child(2),td:nth-child(2){text-align:left;overflow-wrap:anywhere}\r\n"
    "tbody tr:nth-child(even){background:#f4f4f4}\r\n"
    "ul.note{padding-left:1.2rem}\r\n"
    "@media screen and (max-width:40rem){th,td{padding:.2rem .15rem;font-size:.875rem}}\r\n"
    "@media print{th,td{padding:.4mm 1.5mm}tbody tr:nth-child(even){background:#fff}}\r\n";

// A column's header: its text and, for a short one, what it stands for.
struct Column {
  std::string_view head, title;
};

constexpr Column kColumns[] = {{"#", "Posizione"},       {"Squadra", ""},     {"Pt", "Punti"},
                               {"G", "Giocate"},         {"V", "Vinte"},      {"N", "Nulle"},
                               {"P", "Perse"},           {"GF", "Gol fatti"}, {"GS", "Gol subiti"},
                               {"DR", "Differenza reti"}};

// The front page's columns: the first four.
constexpr size_t kTopColumns = 4;

void head_row(std::string& out, size_t columns) {
  out += "<thead><tr>";
  for (size_t i = 0; i < columns; ++i) {
    const Column& c = kColumns[i];
    if (c.title.empty()) {
      append_pieces(out, {"<th scope=\"col\">", c.head, "</th>"});
    } else {
      append_pieces(out,
                    {"<th scope=\"col\"><abbr title=\"", c.title, "\">", c.head, "</abbr></th>"});
    }
  }
  out += "</tr></thead>\r\n<tbody>\r\n";
}

// A team's name linked to its page, marked when excluded.
void name_cell(std::string& out, const StandingsPage& page, const Standing& r) {
  out += "<td><a href=\"";
  append_escaped(out, page.slugs[r.team]);
  out += ".html\">";
  append_escaped(out, page.names[r.team]);
  out += "</a>";
  if (r.excluded) out += " <span class=\"nota\">esclusa</span>";
  out += "</td>";
}

// A team's row, its first `columns` columns.
void team_row(std::string& out, const StandingsPage& page, const Standing& r, size_t columns) {
  append_pieces(out, {"<tr><td>", place_text(r), "</td>"});
  name_cell(out, page, r);
  const std::string deduction = deduction_text(r);
  append_pieces(
      out, {"<td>", std::to_string(r.points), deduction.empty() ? "" : " ", deduction, "</td>"});
  const std::string figures[] = {std::to_string(r.played), std::to_string(r.won),
                                 std::to_string(r.drawn),  std::to_string(r.lost),
                                 std::to_string(r.scored), std::to_string(r.conceded),
                                 difference_text(r)};
  for (size_t i = 3; i < columns; ++i) append_pieces(out, {"<td>", figures[i - 3], "</td>"});
  out += "</tr>\r\n";
}

// The rounds the table counts, after the caption's start.
void append_counted(std::string& out, const Standings& table) {
  if (table.last_round == 0) {
    out += ": nessuna partita ancora giocata";
    return;
  }
  append_pieces(out, {" dopo la giornata ", std::to_string(table.last_round)});
}

// Under the table: each deduction and exclusion with its reason, and what "=" means.
void notes(std::string& out, const StandingsPage& page) {
  bool lots = false;
  for (const Standing& r : page.table.rows) lots = lots || (r.lots && !r.excluded);
  if (page.notes.empty() && !lots) return;
  out += "<ul class=\"note\">\r\n";
  for (const StandingsNote& note : page.notes) {
    out += "<li>";
    append_escaped(out, page.names[note.team]);
    out += ": ";
    append_escaped(out, note_text(note));
    out += "</li>\r\n";
  }
  if (lots) {
    out += "<li>";
    append_escaped(out, kLotsNote);
    out += "</li>\r\n";
  }
  out += "</ul>\r\n";
}

}  // namespace

std::string standings_page(const StandingsPage& page) {
  const std::string season = std::string(page.league) + ' ' + season_name(page.first_year);
  const std::string title = season + ": la classifica";
  std::string out;
  out.reserve(4096 + 400 * page.table.rows.size());
  open_page(out,
            {title, std::string(kStandingsStyles) + sheet_styles(page.published, page.address)});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  append_pieces(
      out, {"</h1>\r\n<p class=\"data\">Pubblicato il ", day_text(page.published), "</p>\r\n"});
  out += "</header>\r\n";
  append_site_nav(out, page.links, kStandingsFile);
  out += "<main>\r\n<table>\r\n<caption>Classifica di ";
  append_escaped(out, season);
  append_counted(out, page.table);
  out += "</caption>\r\n";
  head_row(out, std::size(kColumns));
  for (const Standing& r : page.table.rows) team_row(out, page, r, std::size(kColumns));
  out += "</tbody>\r\n</table>\r\n";
  notes(out, page);
  out += "</main>\r\n";
  close_page(out);
  return out;
}

const std::string_view kTopStyles =
    "table.classifica{border-collapse:collapse;margin:.3rem 0;width:100%;max-width:32rem}\r\n"
    "table.classifica caption{text-align:left;font-weight:bold;padding:.3rem 0}\r\n"
    "table.classifica th,table.classifica td{border:1px solid #999;padding:.2rem .5rem;"
    "text-align:right}\r\n"
    "table.classifica th{background:#e8e8e8}\r\n"
    "table.classifica td:nth-child(2),table.classifica th:nth-child(2){text-align:left;"
    "overflow-wrap:anywhere}\r\n";

std::string standings_top(const StandingsPage& page, size_t places) {
  if (page.table.last_round == 0) return {};  // before the first result, a table of zeros
  std::string out =
      "<section aria-labelledby=\"classifica\">\r\n<h2 id=\"classifica\">La classifica</h2>\r\n"
      "<table class=\"classifica\">\r\n<caption>I primi posti";
  append_counted(out, page.table);
  out += "</caption>\r\n";
  head_row(out, kTopColumns);
  for (const Standing& r : page.table.rows) {
    if (r.excluded || static_cast<size_t>(r.place) > places) break;
    team_row(out, page, r, kTopColumns);
  }
  out +=
      "</tbody>\r\n</table>\r\n<p><a href=\"classifica.html\">La classifica completa</a></p>\r\n"
      "</section>\r\n";
  return out;
}
