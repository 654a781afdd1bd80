// Every change a publication of the season made to a game not yet played, newest first, each with
// its publication's day and the game's day and time before and after it; and the same changes as
// the marks on the games' rows.
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

// Where a phone hides the headers, the days before and after (the fifth and sixth columns) say
// which they are; the change (the fourth) wraps beside the days, which do not.
constexpr std::string_view kChangesStyles =
    "td:nth-child(4){width:auto;white-space:normal}\r\n"
    "@media screen and (max-width:40rem){td:nth-child(5)::before{content:\"prima \"}"
    "td:nth-child(6)::before{content:\"ora \"}}"
    "\r\n";

void append_ground(std::string& out, const std::string& ground) {
  if (ground.empty()) out += "non indicato";
  append_escaped(out, ground);
}

// A result corrected, or taken away, and the one it was: "risultato corretto: era 2-1".
void append_result(std::string& out, const GameChange& change) {
  out += change.result_after.empty() ? "risultato tolto: era " : "risultato corretto: era ";
  append_escaped(out, change.result_before);
}

void notice_row(std::string& out, const Notice& notice) {
  const GameChange& change = notice.change;
  out += "<tr><td>" + day_text(notice.published) + "</td><td>" + std::to_string(change.round) +
         "</td><td class=\"partita\">";
  append_escaped(out, change.home);
  out += " - ";
  append_escaped(out, change.away);
  out += "</td><td>" + change_text(change) + "</td><td>";
  if (change.kind != GameChange::added) out += change_when(change.before);
  out += "</td><td>";
  if (change.kind != GameChange::removed) out += change_when(change.after);
  out += "</td></tr>\r\n";
}

// One change as a game's row tells it: a swap as its team sees it, or as the rounds show it.
void append_mark(std::string& out, const GameChange& change, MarkSide side) {
  if (change.kind != GameChange::changed) {
    out += change.kind == GameChange::added ? "aggiunta" : "tolta";
    return;
  }
  if (change.moved) {
    out += "spostata: era ";
    append_day(out, change.before.date);
    out += ' ';
    append_time(out, change.before.hour, change.before.minute);
  }
  if (change.moved && change.swapped) out += "; ";
  if (change.swapped && side == MarkSide::league) {
    out += "campo invertito: era ";
    append_escaped(out, change.away);
    out += " - ";
    append_escaped(out, change.home);
  } else if (change.swapped) {
    out += side == MarkSide::home ? "campo invertito: era in trasferta"
                                  : "campo invertito: era in casa";
  }
  // A team's page shows the ground now beside the game, and printed keeps each game on one line:
  // the ground before is left to the rounds and the changes.
  if (change.relocated) {
    if (change.moved) out += "; ";
    out += "luogo cambiato";
    if (side == MarkSide::league) {
      out += ": era ";
      append_ground(out, change.ground_before);
    }
  }
  if (change.rescored) {
    if (change.moved || change.swapped || change.relocated) out += "; ";
    append_result(out, change);
  }
}

}  // namespace

std::string change_when(const DateTime& t) {
  return day_text(t.date) + ' ' + time_text(t.hour, t.minute);
}

std::string change_text(const GameChange& change) {
  switch (change.kind) {
    case GameChange::added:
      return "aggiunta";
    case GameChange::removed:
      return "tolta";
    case GameChange::changed:
      break;
  }
  std::string text = change.moved ? "spostata" : "";
  if (change.swapped) {
    if (change.moved) text += ", ";
    text += "campo invertito: era ";
    append_escaped(text, change.away);
    text += " - ";
    append_escaped(text, change.home);
  }
  if (change.relocated) {
    if (change.moved) text += ", ";
    text += "luogo cambiato: era ";
    append_ground(text, change.ground_before);
    text += "; ora ";
    append_ground(text, change.ground_after);
  }
  if (change.rescored) {
    if (change.moved || change.swapped || change.relocated) text += ", ";
    append_result(text, change);
  }
  return text;
}

void append_marks(std::string& out, const std::vector<const Notice*>& notices, MarkSide side) {
  if (notices.empty()) return;
  out += " <span class=\"nota\">";
  for (size_t i = 0; i < notices.size(); ++i) {
    if (i > 0) out += "; ";
    append_mark(out, notices[i]->change, side);
  }
  out += "</span>";
}

const std::vector<const Notice*>* marks_of(const Site& site, size_t line) {
  if (site.marks.empty()) return nullptr;
  const Fixture f = site.season.fixture(line);
  const auto marked = site.marks.find({f.round, std::string(f.home), std::string(f.away)});
  return marked != site.marks.end() ? &marked->second : nullptr;
}

std::string changes_page(const Site& site) {
  const std::string title =
      site.league + ' ' + season_name(site.season.first_year()) + ": le variazioni";
  std::string out;
  open_page(out, {title, std::string(kTableStyles) + std::string(kChangesStyles) +
                             sheet_styles(site.published, page_address(site, "variazioni.html"))});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out += "</h1>\r\n<p class=\"data\">Pubblicato il " + day_text(site.published) +
         ": le partite cambiate e non ancora giocate, le ultime variazioni "
         "per prime.</p>\r\n</header>\r\n";
  append_site_nav(out, site_links(site), "variazioni.html");
  out += "<main>\r\n";
  for (const auto& [before, now] : site.renames) {
    out += "<p class=\"nota\">";
    append_escaped(out, before);
    out += " si chiama ora ";
    append_escaped(out, now);
    out += "</p>\r\n";
  }
  out +=
      "<table>\r\n<caption>Le variazioni, dalle ultime</caption>\r\n<thead><tr>"
      "<th scope=\"col\">Pubblicata il</th><th scope=\"col\">Giornata</th>"
      "<th scope=\"col\">Partita</th><th scope=\"col\">Variazione</th>"
      "<th scope=\"col\">Prima</th><th scope=\"col\">Dopo</th></tr></thead>\r\n<tbody>\r\n";
  for (const Notice& notice : site.notices) notice_row(out, notice);
  out += "</tbody>\r\n</table>\r\n</main>\r\n";
  close_page(out);
  return out;
}
