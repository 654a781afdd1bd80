// The site's front page: the league, the season, the date of the publication, every team with
// its page and its calendar, the rounds and the changes.
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

constexpr std::string_view kIndexStyles =
    "ul.squadre{list-style:none;padding:0;columns:16rem}\r\n"
    "ul.squadre li{padding:.2rem 0;break-inside:avoid}\r\n";

void team_item(std::string& out, const SiteTeam& team) {
  append_pieces(out, {"<li><a href=\"", team.slug, ".html\">"});
  append_escaped(out, team.name);
  append_pieces(out, {"</a> (<a href=\"", team.slug, ".ics\">calendario di "});
  append_escaped(out, team.name);
  out += "</a>)</li>\r\n";
}

}  // namespace

std::string index_page(const Site& site) {
  const std::string title = site.league + ' ' + season_name(site.season.first_year());
  std::string out;
  out.reserve(4096 + 160 * site.teams.size());
  static const std::string styles = std::string(kIndexStyles) + std::string(kTopStyles);
  open_page(out, {title, styles});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  append_pieces(
      out, {"</h1>\r\n<p class=\"data\">Pubblicato il ", day_text(site.published), "</p>\r\n"});
  out += "</header>\r\n<nav aria-label=\"Il campionato\">\r\n<ul>\r\n";
  append_link_item(out, "giornate.html", "Tutte le giornate");
  append_link_item(out, "classifica.html", "La classifica");
  append_link_item(out, "campionato.ics", "Il calendario del campionato (.ics)");
  if (!site.notices.empty()) append_link_item(out, "variazioni.html", "Le variazioni");
  out += "</ul>\r\n</nav>\r\n<main>\r\n";
  out += standings_top(standings_of(site), kTopPlaces);
  out += "<h2>Le squadre</h2>\r\n<ul class=\"squadre\">\r\n";
  for (const SiteTeam& team : site.teams) team_item(out, team);
  out += "</ul>\r\n</main>\r\n";
  close_page(out);
  return out;
}
