// A team's page: its next games, its games and rests in date order, and where to get its
// calendar.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "io/ascii.hpp"
#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

constexpr std::string_view kTeamStyles =
    "strong{font-weight:bold}\r\n"
    "@media screen and (max-width:40rem){td.giornata::before{content:\"Giornata \"}}\r\n";
// The next games large, on a phone the first thing under the heading; on paper left to the
// table's mark, so that a season's rows still fit one sheet.
constexpr std::string_view kComingStyles =
    "section.programma ul{list-style:none;padding:0;margin:0}\r\n"
    "section.programma li{font-size:1.25rem;margin:0 0 .6rem}\r\n"
    "section.programma li:first-child{font-size:1.5rem;font-weight:bold}\r\n"
    "section.programma .quando,section.programma .dove{display:block;font-size:1rem;"
    "font-weight:normal}\r\n"
    "ul.calendario{padding-left:1.2rem}\r\n"
    "@media print{section.programma,ul.calendario{display:none}}\r\n";
// The ground under home or away on a screen, a long address wrapped, beside it on a phone; on
// paper home or away in the body's type, the ground beside it in small type taking the room the
// game leaves, the game's names and result on one line and its marks on a small line of their
// own under them, so that a long mark does not narrow the ground into more lines; the rows
// close-set so that a season still fits one sheet.
constexpr std::string_view kGroundStyles =
    "a.luogo{display:block;overflow-wrap:anywhere}\r\n"
    "@media screen and (max-width:40rem){td.campo{display:block}a.luogo{display:inline}}\r\n"
    "@media print{a.luogo{display:inline;font-size:7pt}td.campo{width:99%}"
    "td.partita{white-space:nowrap;width:1%}td{line-height:1;padding-top:.1mm;padding-bottom:.1mm}"
    "td.partita .segno,td.partita .nota{font-size:7pt}"
    "td.partita .segno::before,td.partita .nota:not(.segno~.nota)::before{content:\"\\A\";"
    "white-space:pre}}\r\n";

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

// What follows a game's names on the team's page: its result, whether it is the next and its
// marks as the team sees them. A plain game's is empty, and nothing is built for it.
std::string note_of(const Site& site, size_t line, bool home, bool next) {
  std::string note;
  const MarkSide side = home ? MarkSide::home : MarkSide::away;
  append_result(note, site, line, side);
  if (next) note += " <span class=\"segno\">la prossima</span>";
  if (const std::vector<const Notice*>* marks = marks_of(site, line))
    append_marks(note, *marks, side);
  return note;
}

// The end of a row after its names, without a ground: at home or away, and without a grounds
// file or with one.
constexpr std::string_view kRowEnds[2][2] = {
    {"</td><td>trasferta</td></tr>\r\n", "</td><td class=\"campo\">trasferta</td></tr>\r\n"},
    {"</td><td>casa</td></tr>\r\n", "</td><td class=\"campo\">casa</td></tr>\r\n"}};

// A game's row: the team's own name in bold, its result, and the home team's ground.
void game_row(StringRoom& room, const Site& site, size_t line, bool home, bool next) {
  const LineText& text = site.texts[line];
  const SiteTeam& h = site.teams[text.home];
  const SiteTeam& a = site.teams[text.away];
  const std::string note = note_of(site, line, home, next);
  const std::string_view open = row_open(text, next), lead_text = lead(site, text);
  const std::string_view first = home ? h.strong : h.escaped, second = home ? a.escaped : a.strong,
                         end = !h.ground.empty() ? (home ? h.home_end : h.away_end)
                                                 : kRowEnds[home][site.grounds != nullptr];
  Pen pen = room.room(open.size() + lead_text.size() + first.size() + 3 + second.size() +
                      note.size() + end.size());
  pen << open << lead_text << first << " - " << second << note << end;
  room.wrote(pen);
}

// A rest's row of the team's page.
void rest_row(StringRoom& room, const Site& site, size_t line) {
  const std::string_view row = lead(site, site.texts[line]);
  Pen pen = room.room(4 + row.size());
  room.wrote(pen << "<tr>" << row);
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

// The rests and removed games of the team's page still to be written, by round.
struct RoundRows {
  std::vector<size_t> rests;  // the team's rest lines, by round
  size_t rest = 0, removed = 0;
  int due = INT_MAX;  // the round of the first of them, INT_MAX for none
};

// The round of the first rest or removed game still to be written.
int due_round(const Site& site, const RoundRows& left) {
  int due = INT_MAX;
  if (left.rest < left.rests.size()) due = site.season.packed()[left.rests[left.rest]].round;
  if (left.removed < site.removed.size())
    due = std::min(due, site.removed[left.removed]->change.round);
  return due;
}

// The rests and removed games of the rounds before `round`.
void rows_before(StringRoom& room, const Site& site, const SiteTeam& team, RoundRows& left,
                 int round) {
  const std::vector<PackedFixture>& packed = site.season.packed();
  for (; left.rest < left.rests.size() && packed[left.rests[left.rest]].round < round; ++left.rest)
    rest_row(room, site, left.rests[left.rest]);
  if (!site.removed.empty()) left.removed = removed_rows(room, site, team, left.removed, round);
  left.due = due_round(site, left);
}

// Every game of the team in date and time order, the next one marked; each rest and removed
// game before the first game in its place of a later round. Most games have none before them,
// and are not looked at for any.
void rows(std::string& out, const Site& site, const SiteTeam& team,
          const std::vector<ScheduledGame>& games, size_t next) {
  const uint32_t self = static_cast<uint32_t>(&team - site.teams.data());
  const std::vector<PackedFixture>& packed = site.season.packed();
  RoundRows left;
  for (size_t line : by_round(site.season, team.lines))
    if (packed[line].kind == Fixture::rest) left.rests.push_back(line);
  left.due = due_round(site, left);
  StringRoom room(out);
  for (size_t i = 0; i < games.size(); ++i) {
    const size_t line = games[i].line;
    if (games[i].placement == Placement::in_place && left.due < packed[line].round)
      rows_before(room, site, team, left, packed[line].round);
    game_row(room, site, line, site.texts[line].home == self, i == next);
  }
  rows_before(room, site, team, left, INT_MAX);
}

// One of the next games, large: when, who, which round and where.
void coming_item(std::string& out, const Site& site, const ScheduledGame& g, uint32_t self) {
  const PackedFixture& f = site.season.packed()[g.line];
  const LineText& text = site.texts[g.line];
  const SiteTeam& h = site.teams[text.home];
  const SiteTeam& a = site.teams[text.away];
  const bool home = text.home == self;
  out += "<li><span class=\"quando\">";
  append_day(out, g.date());
  out += ' ';
  append_time(out, f.hour, f.minute);
  append_pieces(out, {"</span> ", home ? h.strong : h.escaped, " - ", home ? a.escaped : a.strong,
                      " <span class=\"dove\">Giornata ", std::to_string(f.round),
                      home ? ", in casa" : ", in trasferta", h.ground, "</span></li>\r\n"});
}

// The team's next game and the one after, first on its page.
void coming(std::string& out, const Site& site, const SiteTeam& team,
            const std::vector<ScheduledGame>& games, const Upcoming& up) {
  out +=
      "<section class=\"programma\" aria-labelledby=\"programma\">\r\n"
      "<h2 id=\"programma\">In programma</h2>\r\n";
  if (up.next == Upcoming::npos) {
    out += "<p>Nessuna partita in programma.</p>\r\n</section>\r\n";
    return;
  }
  const uint32_t self = static_cast<uint32_t>(&team - site.teams.data());
  out += "<ul>\r\n";
  coming_item(out, site, games[up.next], self);
  if (up.after != Upcoming::npos) coming_item(out, site, games[up.after], self);
  out += "</ul>\r\n</section>\r\n";
}

}  // namespace

// The parts of the page around the team's own are made once: only the name, the slug, the next
// games and the rows differ from page to page.
TeamPageText team_page_text(const Site& site) {
  // The title is the team's name followed by this.
  const std::string after_name =
      " \xB7 " + site.league + ' ' + season_name(site.season.first_year());
  std::string styles =
      std::string(kTableStyles) + std::string(kTeamStyles) + std::string(kComingStyles);
  if (site.grounds != nullptr) styles += kGroundStyles;
  std::string head;
  open_page(head, {after_name, styles});
  constexpr std::string_view kTitle = "<title>";
  const size_t name_at = head.find(kTitle) + kTitle.size();
  TeamPageText t;
  t.open = head.substr(0, name_at);
  // Each page's sheets end with its own address, in the styles' last rule: the site's part of
  // it is shared, the page's file name is its own.
  constexpr std::string_view kStylesEnd = "</style>";
  const size_t styles_end = head.find(kStylesEnd);
  const std::string sheet = sheet_styles(site.published, site.address);
  t.titled = head.substr(name_at, styles_end - name_at) +
             sheet.substr(0, sheet.size() - kSheetStylesEnd.size());
  t.styled = std::string(kSheetStylesEnd) + head.substr(styles_end) + "<header>\r\n<h1>";
  append_escaped(t.headed, after_name);
  t.headed += "</h1>\r\n</header>\r\n";
  append_site_nav(t.headed, site_links(site), "");
  t.headed += "<main>\r\n";
  // The calendar to add once: append_link_item's item around the team's slug.
  t.calendar =
      "<ul class=\"calendario\">\r\n"
      "<li><a href=\"";
  t.added = ".ics\">Aggiungi al calendario (.ics)</a></li>\r\n";
  t.linked = "</ul>\r\n<table>\r\n<caption>Le partite di ";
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
  const std::vector<ScheduledGame> games = site.schedule.in_order(team.lines);
  const Upcoming up = site.schedule.upcoming(games, site.published);
  std::string out;
  out.reserve(4096 + 400 * team.lines.size());
  append_pieces(out, {t.open, team.escaped, t.titled});
  if (!site.address.empty()) {
    append_css_text(out, team.slug);
    out += ".html";
  }
  append_pieces(out, {t.styled, team.escaped, t.headed});
  coming(out, site, team, games, up);
  out += t.calendar;
  append_escaped(out, team.slug);
  out += t.added;
  subscriptions(out, site, team);
  append_pieces(out, {t.linked, team.escaped, t.captioned});
  rows(out, site, team, games, up.next);
  out += t.close;
  return out;
}
