// What changed since the publication this one replaces: each game moved, swapped, added or
// removed, with its day and time before and now.
#include "formats/html.hpp"
#include "site/site.hpp"

namespace {

std::string when(const DateTime& t) {
  return day_text(t.date) + ' ' + time_text(t.hour, t.minute);
}

std::string ground_text(const std::string& ground) {
  if (ground.empty()) return "non indicato";
  std::string text;
  append_escaped(text, ground);
  return text;
}

std::string what(const GameChange& change) {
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
    text += "luogo cambiato: era " + ground_text(change.ground_before) + "; ora " +
            ground_text(change.ground_after);
  }
  return text;
}

void change_row(std::string& out, const GameChange& change) {
  out += "<tr><td>" + std::to_string(change.round) + "</td><td class=\"partita\">";
  append_escaped(out, change.home);
  out += " - ";
  append_escaped(out, change.away);
  out += "</td><td>" + what(change) + "</td><td>";
  if (change.kind != GameChange::added) out += when(change.before);
  out += "</td><td>";
  if (change.kind != GameChange::removed) out += when(change.after);
  out += "</td></tr>\r\n";
}

}  // namespace

std::string changes_page(const Site& site) {
  const std::string title =
      site.league + ' ' + season_label(site.season.first_year()) + ": le variazioni";
  std::string out;
  open_page(out, {title, kTableStyles});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out +=
      "</h1>\r\n<p class=\"data\">Pubblicato il " + day_text(site.published) +
      ": le partite cambiate rispetto alla pubblicazione precedente.</p>\r\n</header>\r\n"
      "<nav aria-label=\"Il campionato\">\r\n<ul>\r\n"
      "<li><a href=\"index.html\">Tutte le squadre</a></li>\r\n"
      "<li><a href=\"giornate.html\">Tutte le giornate</a></li>\r\n</ul>\r\n</nav>\r\n<main>\r\n";
  for (const auto& [before, now] : site.renames) {
    out += "<p class=\"nota\">";
    append_escaped(out, before + " si chiama ora " + now);
    out += "</p>\r\n";
  }
  out +=
      "<table>\r\n<caption>Le variazioni, giornata per giornata</caption>\r\n<thead><tr>"
      "<th scope=\"col\">Giornata</th><th scope=\"col\">Partita</th>"
      "<th scope=\"col\">Variazione</th><th scope=\"col\">Prima</th>"
      "<th scope=\"col\">Adesso</th></tr></thead>\r\n<tbody>\r\n";
  for (const GameChange& change : site.changes) change_row(out, change);
  out += "</tbody>\r\n</table>\r\n</main>\r\n";
  close_page(out);
  return out;
}
