// A team's page: its games and rests, round by round, and where to get its calendar.
#include <climits>
#include <cstdint>

#include "io/ascii.hpp"
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

constexpr std::string_view kTeamStyles =
    "strong{font-weight:bold}\r\n"
    "@media screen and (max-width:40rem){td.giornata::before{content:\"Giornata \"}}\r\n";
// The ground under home or away on a screen, a long address wrapped; on paper beside it in small
// type, the game on one line, so that a season's rows still fit one sheet.
constexpr std::string_view kGroundStyles =
    "a.luogo{display:block;overflow-wrap:anywhere}\r\n"
    "@media print{a.luogo{display:inline}td.campo{font-size:7pt;line-height:1.15}"
    "td.partita{white-space:nowrap}}\r\n";

// The subscriptions to the calendar when the site's address is known: they follow every later
// publication.
void subscriptions(std::string& out, const Site& site, const SiteTeam& team) {
  if (site.address.empty()) return;
  const std::string ics = team.slug + ".ics";
  const std::string feed = "webcal" + site.address.substr(site.address.find("://")) + ics;
  append_link_item(out, feed, "Abbonati al calendario");
  std::string google = "https://calendar.google.com/calendar/render?cid=";
  append_percent_encoded(google, feed);  // the feed's address as a query value holds it
  append_link_item(out, google, "Abbonati con Google Calendar");
}

// The game's marks as the team sees it, when it has any.
std::string mark_of(const Site& site, size_t line, bool home) {
  std::string text;
  if (const std::vector<const Notice*>* marks = marks_of(site, line))
    append_marks(text, *marks, home ? MarkSide::home : MarkSide::away);
  return text;
}

// The end of a row after its names, without a ground: at home or away, and without a grounds
// file or with one.
constexpr std::string_view kRowEnds[2][2] = {
    {"</td><td>trasferta</td></tr>\r\n", "</td><td class=\"campo\">trasferta</td></tr>\r\n"},
    {"</td><td>casa</td></tr>\r\n", "</td><td class=\"campo\">casa</td></tr>\r\n"}};

// A game's row: the team's own name in bold, and the home team's ground.
void game_row(StringRoom& room, const Site& site, const LineText& text, bool home,
              std::string_view mark) {
  const SiteTeam& h = site.teams[text.home];
  const SiteTeam& a = site.teams[text.away];
  const std::string_view lead_text = lead(site, text);
  const std::string_view first = home ? h.strong : h.escaped, second = home ? a.escaped : a.strong,
                         end = !h.ground.empty() ? (home ? h.home_end : h.away_end)
                                                 : kRowEnds[home][site.grounds != nullptr];
  Pen pen =
      room.room(lead_text.size() + first.size() + 3 + second.size() + mark.size() + end.size());
  pen << lead_text << first << " - " << second << mark << end;
  room.wrote(pen);
}

// A game's or a rest's row of the team's page.
void game_or_rest_row(StringRoom& room, const Site& site, size_t line, uint32_t self) {
  const LineText& text = site.texts[line];
  if (site.season.packed()[line].kind == Fixture::rest) {
    const std::string_view row = lead(site, text);
    Pen pen = room.room(row.size());
    room.wrote(pen << row);
  } else {
    const bool home = text.home == self;
    game_row(room, site, text, home, mark_of(site, line, home));
  }
}

// A removed game's row, marked, while its day has not passed: the team's own name in bold.
std::string removed_row(const Site& site, const SiteTeam& team, const GameChange& c) {
  const bool home = c.home == team.name;
  std::string out = "<tr><td class=\"giornata\">" + std::to_string(c.round) + "</td><td>";
  append_day(out, c.before.date);
  out += "</td><td>";
  append_time(out, c.before.hour, c.before.minute);
  out += "</td><td class=\"partita\">";
  for (const std::string* name : {&c.home, &c.away}) {
    if (name == &c.away) out += " - ";
    if (*name == team.name) out += "<strong>";
    append_escaped(out, *name);
    if (*name == team.name) out += "</strong>";
  }
  out += " <span class=\"nota\">tolta</span>";
  out += kRowEnds[home][site.grounds != nullptr];
  return out;
}

// The team's removed games of the rounds before `round`, from `next` on; where they end.
size_t removed_rows(StringRoom& room, const Site& site, const SiteTeam& team, size_t next,
                    int round) {
  for (; next < site.removed.size() && site.removed[next]->change.round < round; ++next) {
    const GameChange& c = site.removed[next]->change;
    if (c.home != team.name && c.away != team.name) continue;
    const std::string row = removed_row(site, team, c);
    Pen pen = room.room(row.size());
    room.wrote(pen << row);
  }
  return next;
}

// Every game and rest of the team, round by round, its removed games after their round's.
void rows(std::string& out, const Site& site, const SiteTeam& team) {
  const uint32_t self = static_cast<uint32_t>(&team - site.teams.data());
  StringRoom room(out);
  size_t removed = 0;
  for (size_t line : by_round(site.season, team.lines)) {
    if (!site.removed.empty())
      removed = removed_rows(room, site, team, removed, site.season.packed()[line].round);
    game_or_rest_row(room, site, line, self);
  }
  removed_rows(room, site, team, removed, INT_MAX);
}

}  // namespace

// The parts of the page around the team's own are made once: only the name, the slug and the
// rows differ from page to page.
TeamPageText team_page_text(const Site& site) {
  // The title is the team's name followed by this.
  const std::string after_name =
      " \xB7 " + site.league + ' ' + season_name(site.season.first_year());
  std::string styles = std::string(kTableStyles) + std::string(kTeamStyles);
  if (site.grounds != nullptr) styles += kGroundStyles;
  std::string head;
  open_page(head, {after_name, styles});
  constexpr std::string_view kTitle = "<title>";
  const size_t name_at = head.find(kTitle) + kTitle.size();
  TeamPageText t;
  t.open = head.substr(0, name_at);
  t.titled = head.substr(name_at) + "<header>\r\n<h1>";
  append_escaped(t.headed, after_name);
  // The calendar to add once: append_link_item's item around the team's slug.
  t.headed +=
      "</h1>\r\n</header>\r\n<nav aria-label=\"Calendario e squadre\">\r\n<ul>\r\n<li><a href=\"";
  t.added = ".ics\">Aggiungi al calendario (.ics)</a></li>\r\n";
  append_link_item(t.linked, "index.html", "Tutte le squadre");
  append_link_item(t.linked, "giornate.html", "Tutte le giornate");
  append_link_item(t.linked, "classifica.html", "La classifica");
  t.linked += "</ul>\r\n</nav>\r\n<main>\r\n<table>\r\n<caption>Le partite di ";
  t.captioned =
      "</caption>\r\n<thead><tr><th scope=\"col\">Giornata</th><th scope=\"col\">Data</th>"
      "<th scope=\"col\">Ora</th><th scope=\"col\">Partita</th><th scope=\"col\">Campo</th>"
      "</tr></thead>\r\n<tbody>\r\n";
  t.close = "</tbody>\r\n</table>\r\n<p class=\"data\">Pubblicato il " + day_text(site.published) +
            "</p>\r\n</main>\r\n";
  close_page(t.close);
  return t;
}

std::string team_page(const Site& site, const SiteTeam& team) {
  const TeamPageText& t = site.team_text;
  std::string out;
  out.reserve(4096 + 400 * team.lines.size());
  append_pieces(out, {t.open, team.escaped, t.titled, team.escaped, t.headed});
  append_escaped(out, team.slug);
  out += t.added;
  subscriptions(out, site, team);
  append_pieces(out, {t.linked, team.escaped, t.captioned});
  rows(out, site, team);
  out += t.close;
  return out;
}
