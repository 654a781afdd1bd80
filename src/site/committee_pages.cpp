// The committee's pages: its index of the gironi and the clubs, the changes of every girone, and
// each club's page.
#include "site/committee_pages.hpp"

#include <algorithm>

#include "site/html.hpp"
#include "site/site.hpp"

namespace {

// Only the index page takes these styles; the changes page and the clubs' pages take kTableStyles
// instead. The break rule keeps an entry and its calendar link together in one column.
constexpr std::string_view kCommitteeStyles =
    "ul.gironi,ul.societa{list-style:none;padding:0;columns:18rem}\r\n"
    "ul.gironi li,ul.societa li{padding:.2rem 0;break-inside:avoid}\r\n";

// The name goes through append_escaped, but the slug is written as it is, so it has to be fit for
// both a URL and an attribute already. The links are relative to the index: a slug "a" gives
// a/index.html, a/giornate.html and a/campionato.ics.
void girone_item(std::string& out, const GironeEntry& g) {
  append_pieces(out, {"<li><a href=\"", g.slug, "/index.html\">"});
  append_escaped(out, g.name);
  append_pieces(out, {"</a> (<a href=\"", g.slug, "/giornate.html\">giornate</a>, <a href=\"",
                      g.slug, "/campionato.ics\">calendario di "});
  append_escaped(out, g.name);
  out += "</a>)</li>\r\n";
}

void club_item(std::string& out, const Club& club) {
  append_pieces(out, {"<li><a href=\"societa/", club.slug, ".html\">"});
  append_escaped(out, club.name);
  append_pieces(out, {"</a> (<a href=\"societa/", club.slug, ".ics\">calendario di "});
  append_escaped(out, club.name);
  out += "</a>)</li>\r\n";
}

// A null published leaves the whole date paragraph out, which is how club_page makes its undated
// bytes.
void dated_header(std::string& out, std::string_view title, const Date* published) {
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out += "</h1>\r\n";
  if (published != nullptr)
    append_pieces(out, {"<p class=\"data\">Pubblicato il ", day_text(*published), "</p>\r\n"});
  out += "</header>\r\n";
}

void notice_row(std::string& out, const Committee& committee, const GironeNotice& n) {
  const GameChange& change = n.notice.change;
  // The place is not checked: n.girone has to index committee.gironi as it stands now, so
  // reordering the gironi after the notices are gathered would put the wrong name and link in the
  // row.
  const GironeEntry& g = committee.gironi[n.girone];
  append_pieces(out, {"<tr><td>", day_text(n.notice.published), "</td><td><a href=\"", g.slug,
                      "/variazioni.html\">"});
  append_escaped(out, g.name);
  append_pieces(out,
                {"</a></td><td>", std::to_string(change.round), "</td><td class=\"partita\">"});
  append_escaped(out, change.home);
  out += " - ";
  append_escaped(out, change.away);
  // What change_text and change_when return is not escaped here, unlike the names, so it has to be
  // HTML already.
  append_pieces(out, {"</td><td>", change_text(change), "</td><td>"});
  // An added game has no earlier time and a removed one no later time. Their cells are still
  // written, empty, so that the row keeps its seven columns under the seven headings.
  if (change.kind != GameChange::added) out += change_when(change.before);
  out += "</td><td>";
  if (change.kind != GameChange::removed) out += change_when(change.after);
  out += "</td></tr>\r\n";
}

}  // namespace

std::string committee_index_page(const Committee& committee) {
  std::string out;
  // A guess at the size that only saves regrowth: 10 gironi and 50 clubs reserve 4096 + 200 * 60 =
  // 16096 bytes, and a longer page still grows.
  out.reserve(4096 + 200 * (committee.gironi.size() + committee.clubs.size()));
  open_page(out, {committee.title, kCommitteeStyles});
  dated_header(out, committee.title, &committee.published);
  if (!committee.notices.empty()) {
    out += "<nav aria-label=\"Il comitato\">\r\n<ul>\r\n";
    append_link_item(out, "variazioni.html", "Le variazioni di tutti i gironi");
    out += "</ul>\r\n</nav>\r\n";
  }
  out += "<main>\r\n<h2>I gironi</h2>\r\n<ul class=\"gironi\">\r\n";
  for (const GironeEntry& g : committee.gironi) girone_item(out, g);
  // Literals skip append_escaped, so the accented letter is given as its two UTF-8 bytes. The <
  // right after it ends the hex escape; a letter from a to f there would be read as part of it.
  out += "</ul>\r\n<h2>Le societ\xC3\xA0</h2>\r\n<ul class=\"societa\">\r\n";
  for (const Club& club : committee.clubs) club_item(out, club);
  out += "</ul>\r\n</main>\r\n";
  close_page(out);
  return out;
}

std::string committee_changes_page(const Committee& committee) {
  // Kept in a named string because PageHead and dated_header take only a view of it.
  const std::string title = committee.title + " - variazioni";
  std::string out;
  out.reserve(4096 + 300 * committee.notices.size());
  open_page(out, {title, kTableStyles});
  dated_header(out, title, &committee.published);
  out +=
      "<main>\r\n<p><a href=\"index.html\">Tutti i gironi</a></p>\r\n<table>\r\n<caption>Le "
      "variazioni, dalla pi\xC3\xB9 recente</caption>\r\n<thead><tr><th "
      "scope=\"col\">Pubblicata</th><th scope=\"col\">Girone</th><th scope=\"col\">Giornata</th>"
      "<th scope=\"col\">Partita</th><th scope=\"col\">Variazione</th><th "
      "scope=\"col\">Prima</th><th scope=\"col\">Ora</th></tr></thead>\r\n<tbody>\r\n";
  // Nothing is sorted here: the caption's promise of newest first rests on the order of
  // committee.notices.
  for (const GironeNotice& n : committee.notices) notice_row(out, committee, n);
  out += "</tbody>\r\n</table>\r\n</main>\r\n";
  close_page(out);
  return out;
}

// The dated and undated forms differ only in the header's date. The undated bytes also change with
// the program's version, which open_page writes into the head, and not only with the games.
std::string club_page(const Committee& committee, const Club& club, bool undated) {
  std::string out;
  out.reserve(4096 + 200 * club.games.size());
  open_page(out, {club.name, kTableStyles});
  dated_header(out, club.name, undated ? nullptr : &committee.published);
  // The page lies one folder below the index, hence the ../, while the club's calendar lies beside
  // it.
  append_pieces(out, {"<main>\r\n<p><a href=\"../index.html\">Tutti i gironi</a> \xC2\xB7 <a "
                      "href=\"",
                      club.slug, ".ics\">Il calendario di tutte le squadre (.ics)</a></p>\r\n"});
  out += "<table>\r\n<caption>Le partite di ";
  append_escaped(out, club.name);
  out +=
      ", per data</caption>\r\n<thead><tr><th scope=\"col\">Data</th><th "
      "scope=\"col\">Ora</th><th scope=\"col\">Girone</th><th scope=\"col\">Giornata</th><th "
      "scope=\"col\">Partita</th></tr></thead>\r\n<tbody>\r\n";
  // Rows go in unescaped and in the order of club.games, so names must be escaped when a row is
  // built.
  for (const ClubGame& game : club.games) out += game.row;
  out += "</tbody>\r\n</table>\r\n</main>\r\n";
  close_page(out);
  return out;
}
