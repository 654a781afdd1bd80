// The page left under the slug of a team that is no longer in the list: its subscribers learn
// why its games went.
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

std::string departed_page(const Site& site, std::string_view name) {
  std::string team;
  append_escaped(team, name);
  std::string league;
  append_escaped(league, site.league + ' ' + season_name(site.season.first_year()));
  const std::string title = std::string(name) + ": non pi\xF9 nel campionato";
  std::string out;
  open_page(out, {title, sheet_styles(site.published, "")});
  out += "<header>\r\n<h1>" + team + "</h1>\r\n<p class=\"data\">Pubblicato il " +
         day_text(site.published) + "</p>\r\n</header>\r\n<main>\r\n<p>" + team +
         " non \xC3\xA8 pi\xC3\xB9 nell'elenco delle partite di " + league +
         ": il suo calendario ha ogni partita annullata.</p>\r\n</main>\r\n";
  append_site_nav(out, site_links(site), "");
  close_page(out);
  return out;
}
