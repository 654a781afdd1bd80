// The site's front page: the league, the season, the date of the publication, every team with
// its page and its calendar, the rounds and the changes.
#include <optional>
#include <string>

#include "io/ascii.hpp"
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

constexpr std::string_view kIndexStyles =
    "ul.squadre{list-style:none;padding:0;columns:16rem}\r\n"
    "ul.squadre li{padding:.2rem 0;break-inside:avoid}\r\n"
    "ul.prossima{list-style:none;padding:0}\r\n"
    "ul.prossima li{padding:.2rem 0}\r\n";

void team_item(std::string& out, const SiteTeam& team) {
  append_pieces(out, {"<li><a href=\"", team.slug, ".html\">"});
  append_escaped(out, team.name);
  append_pieces(out, {"</a> (<a href=\"", team.slug, ".ics\">calendario di "});
  append_escaped(out, team.name);
  out += "</a>)</li>\r\n";
}

// The round being played or next, its days and its games in time order, each with its day and
// time; nothing once the last round's days are over.
void next_round(std::string& out, const Site& site) {
  const std::optional<NextRound> next = site.schedule.next_round(site.published);
  if (!next) return;
  const std::string n = std::to_string(next->round);
  const Date last = civil_from_days(days_from_civil(next->days.first) + next->days.days - 1);
  constexpr std::string_view kHead =
      "<section aria-labelledby=\"prossima\">\r\n<h2 id=\"prossima\">In programma: la giornata ";
  append_pieces(out, {kHead, n, ", ", days_text(next->days.first, last),
                      "</h2>\r\n<ul class=\"prossima\">\r\n"});
  for (const ScheduledGame& g : next->games) {
    const LineText& text = site.texts[g.line];
    const PackedFixture& f = site.season.packed()[g.line];
    out += "<li>";
    if (g.dated) {  // a 29/02 out of a leap year is no day
      append_day(out, g.date());
      out += ' ';
    }
    append_time(out, f.hour, f.minute);
    append_pieces(out, {" ", site.teams[text.home].linked, " - ", site.teams[text.away].linked});
    append_result(out, site, g.line, MarkSide::league);
    out += "</li>\r\n";
  }
  append_pieces(out, {"</ul>\r\n<p><a href=\"giornate.html#g", n, "\">La giornata ", n,
                      " con i campi e chi riposa</a></p>\r\n</section>\r\n"});
}

// The league's calendar to download, and with the site's address to subscribe to.
void league_calendar(std::string& out, const Site& site) {
  out += "<ul class=\"calendario\">\r\n";
  append_link_item(out, "campionato.ics", "Aggiungi il calendario del campionato (.ics)");
  if (!site.address.empty()) {
    const std::string feed =
        "webcal" + site.address.substr(site.address.find("://")) + "campionato.ics";
    append_link_item(out, feed, "Abbonati al calendario del campionato");
    std::string google = "https://calendar.google.com/calendar/render?cid=";
    append_percent_encoded(google, feed);
    append_link_item(out, google, "Abbonati con Google Calendar");
  }
  out += "</ul>\r\n";
}

}  // namespace

std::string index_page(const Site& site) {
  const std::string title = site.league + ' ' + season_name(site.season.first_year());
  std::string out;
  out.reserve(4096 + 160 * site.teams.size());
  open_page(out, {title, std::string(kIndexStyles) + std::string(kTopStyles) +
                             sheet_styles(site.published, page_address(site, "index.html"))});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  append_pieces(
      out, {"</h1>\r\n<p class=\"data\">Pubblicato il ", day_text(site.published), "</p>\r\n"});
  out += "</header>\r\n";
  append_site_nav(out, site_links(site), "index.html");
  out += "<main>\r\n";
  next_round(out, site);
  out += standings_top(standings_of(site), kTopPlaces);
  out += "<h2>Le squadre</h2>\r\n<ul class=\"squadre\">\r\n";
  for (const SiteTeam& team : site.teams) team_item(out, team);
  out += "</ul>\r\n";
  league_calendar(out, site);
  out += "</main>\r\n";
  close_page(out);
  return out;
}
