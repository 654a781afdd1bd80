// A team's page: its games and rests, round by round, and where to get its calendar.
#include <cstdint>

#include "formats/html.hpp"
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

// A URL's bytes as a query value holds them.
std::string percent_encoded(std::string_view url) {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string out;
  for (char c : url) {
    const unsigned char b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

// The calendar to add once, and to subscribe to when the site's address is known: the
// subscription follows every later publication.
void links(std::string& out, const Site& site, const SiteTeam& team) {
  const std::string ics = team.slug + ".ics";
  out += "<nav aria-label=\"Calendario e squadre\">\r\n<ul>\r\n";
  append_link_item(out, ics, "Aggiungi al calendario (.ics)");
  if (!site.address.empty()) {
    const std::string feed = "webcal" + site.address.substr(site.address.find("://")) + ics;
    append_link_item(out, feed, "Abbonati al calendario");
    append_link_item(out,
                     "https://calendar.google.com/calendar/render?cid=" + percent_encoded(feed),
                     "Abbonati con Google Calendar");
  }
  append_link_item(out, "index.html", "Tutte le squadre");
  append_link_item(out, "giornate.html", "Tutte le giornate");
  out += "</ul>\r\n</nav>\r\n";
}

// The game's change as the team sees it: home or away before a swap.
void mark(std::string& out, const GameChange& change, bool home) {
  out += " <span class=\"nota\">";
  if (change.moved) {
    out += "spostata: era ";
    append_day(out, change.before.date);
    out += ' ';
    append_time(out, change.before.hour, change.before.minute);
  }
  if (change.moved && change.swapped) out += "; ";
  if (change.swapped)
    out += home ? "campo invertito: era in trasferta" : "campo invertito: era in casa";
  if (change.relocated) {
    if (change.moved) out += "; ";
    out += "luogo cambiato: era ";
    if (change.ground_before.empty()) out += "non indicato";
    append_escaped(out, change.ground_before);
  }
  out += "</span>";
}

// The game's change as the team sees it, when it has one.
std::string mark_of(const Site& site, size_t line, bool home) {
  std::string text;
  if (site.marks.empty()) return text;
  const Fixture f = site.season.fixture(line);
  const auto marked = site.marks.find({f.round, std::string(f.home), std::string(f.away)});
  if (marked != site.marks.end()) mark(text, *marked->second, home);
  return text;
}

// A row's markup besides its lead, names, mark and ground: at most.
constexpr size_t kGameRowRoom = 80;

// A game's row: the team's own name in bold, and the home team's ground.
void game_row(StringRoom& room, const Site& site, const LineText& text, bool home,
              std::string_view mark) {
  const SiteTeam& h = site.teams[text.home];
  const SiteTeam& a = site.teams[text.away];
  const std::string_view lead_text = lead(site, text);
  Pen pen = room.room(kGameRowRoom + lead_text.size() + h.escaped.size() + a.escaped.size() +
                      mark.size() + h.ground.size());
  pen << lead_text;
  if (home) {
    pen << "<strong>" << h.escaped << "</strong> - " << a.escaped;
  } else {
    pen << h.escaped << " - <strong>" << a.escaped << "</strong>";
  }
  pen << mark << (site.grounds != nullptr ? "</td><td class=\"campo\">" : "</td><td>")
      << (home ? "casa" : "trasferta") << h.ground << "</td></tr>\r\n";
  room.wrote(pen);
}

void table(std::string& out, const Site& site, const SiteTeam& team) {
  out += "<table>\r\n<caption>Le partite di ";
  out += team.escaped;
  out +=
      "</caption>\r\n<thead><tr><th scope=\"col\">Giornata</th><th scope=\"col\">Data</th>"
      "<th scope=\"col\">Ora</th><th scope=\"col\">Partita</th><th scope=\"col\">Campo</th>"
      "</tr></thead>\r\n<tbody>\r\n";
  const uint32_t self = static_cast<uint32_t>(&team - site.teams.data());
  {
    StringRoom room(out);
    for (size_t line : by_round(site.season, team.lines)) {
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
  }
  out += "</tbody>\r\n</table>\r\n";
}

}  // namespace

std::string team_page(const Site& site, const SiteTeam& team) {
  const std::string title = std::string(team.name) + " \xB7 " + site.league + ' ' +
                            season_label(site.season.first_year());
  std::string out;
  out.reserve(4096 + 400 * team.lines.size());
  std::string styles = std::string(kTableStyles) + std::string(kTeamStyles);
  if (site.grounds != nullptr) styles += kGroundStyles;
  open_page(out, {title, styles});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out += "</h1>\r\n</header>\r\n";
  links(out, site, team);
  out += "<main>\r\n";
  table(out, site, team);
  out += "<p class=\"data\">Pubblicato il " + day_text(site.published) + "</p>\r\n</main>\r\n";
  close_page(out);
  return out;
}
