// Every round of the league, linked from the page's top: its days, its games in time order with
// their results, and who rests.
#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "league/season.hpp"
#include "site/html.hpp"
#include "site/site.hpp"

namespace {

// The rounds' links on one line each wrapping; on paper no round split across two sheets.
constexpr std::string_view kRoundsStyles =
    "h2 span{font-weight:normal}\r\n"
    "nav.giornate ul{gap:.3rem .9rem}\r\n"
    "nav.giornate a[aria-current]{font-weight:bold}\r\n"
    "@media print{section{break-inside:avoid}h2{margin:3mm 0 1mm;font-size:11pt}}\r\n";
// The ground on its own line under the game, a long address wrapped.
constexpr std::string_view kGroundStyles = "a.luogo{display:block;overflow-wrap:anywhere}\r\n";

// A row's markup besides its cells, names, result and ground.
constexpr size_t kGameRowRoom = 48;

// A game's result and marks on the rounds' page: empty, and nothing built, for a plain game.
std::string mark_of(const Site& site, size_t line) {
  std::string mark;
  append_result(mark, site, line, MarkSide::league);
  if (const std::vector<const Notice*>* marks = marks_of(site, line))
    append_marks(mark, *marks, MarkSide::league);
  return mark;
}

void game_row(StringRoom& room, const Site& site, size_t line) {
  const LineText& text = site.texts[line];
  const SiteTeam& h = site.teams[text.home];
  const SiteTeam& a = site.teams[text.away];
  const std::string_view open = row_open(text, false), cells_text = cells(site, text);
  const std::string mark = mark_of(site, line);
  Pen pen = room.room(kGameRowRoom + cells_text.size() + h.linked.size() + a.linked.size() +
                      h.ground.size() + mark.size());
  pen << open << cells_text << h.linked << " - " << a.linked << mark << h.ground
      << "</td></tr>\r\n";
  room.wrote(pen);
}

// A team's name in a removed game's row: linked to its page while it has one.
void append_team(std::string& out, const Site& site, const std::string& name) {
  const auto team = std::find_if(site.teams.begin(), site.teams.end(),
                                 [&name](const SiteTeam& t) { return t.name == name; });
  if (team != site.teams.end()) {
    out += team->linked;
  } else {
    append_escaped(out, name);
  }
}

// The round's removed games, marked, while their day has not passed.
void removed_rows(std::string& out, const Site& site, int number) {
  for (const Notice* notice : site.removed) {
    const GameChange& c = notice->change;
    if (c.round != number) continue;
    out += "<tr><td>";
    append_day(out, c.before.date);
    out += "</td><td>";
    append_time(out, c.before.hour, c.before.minute);
    out += "</td><td class=\"partita\">";
    append_team(out, site, c.home);
    out += " - ";
    append_team(out, site, c.away);
    out += " <span class=\"nota\">tolta</span></td></tr>\r\n";
  }
}

bool has_removed(const Site& site, int number) {
  return std::any_of(site.removed.begin(), site.removed.end(),
                     [number](const Notice* n) { return n->change.round == number; });
}

// The round's heading: its number and the days it is played on.
void round_head(std::string& out, const Site& site, int number) {
  char digits[8];
  // to_chars writes no terminating null, so the length comes from the end pointer it returns.
  const std::string_view n(
      digits, static_cast<size_t>(std::to_chars(digits, digits + 8, number).ptr - digits));
  append_pieces(out,
                {"<section aria-labelledby=\"g", n, "\">\r\n<h2 id=\"g", n, "\">Giornata ", n});
  // A round without an entry in site.days, such as one with no dated match, gets its number alone.
  const auto days = site.days.find(number);
  if (days != site.days.end()) append_pieces(out, {" <span>", days->second, "</span>"});
  out += "</h2>\r\n";
}

void games_table(std::string& out, const Site& site, int number, const size_t* begin,
                 const size_t* end) {
  char digits[8];
  const std::string_view n(
      digits, static_cast<size_t>(std::to_chars(digits, digits + 8, number).ptr - digits));
  append_pieces(out, {"<table>\r\n<caption>Le partite della giornata ", n,
                      "</caption>\r\n<thead><tr><th scope=\"col\">Data</th><th "
                      "scope=\"col\">Ora</th><th scope=\"col\">Partita</th></tr></thead>\r\n"
                      "<tbody>\r\n"});
  {
    StringRoom room(out);
    for (const ScheduledGame& g : site.schedule.in_order(std::vector<size_t>(begin, end)))
      game_row(room, site, g.line);
  }
  removed_rows(out, site, number);
  out += "</tbody>\r\n</table>\r\n";
}

// A round's games in date and time order in a table, its removed games after them, then who
// rests.
void round_section(std::string& out, const Site& site, int number, const size_t* begin,
                   const size_t* end) {
  const std::vector<PackedFixture>& packed = site.season.packed();
  round_head(out, site, number);
  if (std::any_of(begin, end, [&packed](size_t l) { return packed[l].kind == Fixture::match; }) ||
      has_removed(site, number))
    games_table(out, site, number, begin, end);
  for (const size_t* line = begin; line != end; ++line) {
    if (packed[*line].kind != Fixture::rest) continue;
    append_pieces(out, {"<p>Riposa ", site.teams[site.texts[*line].home].linked, "</p>\r\n"});
  }
  out += "</section>\r\n";
}

// The sections of the rounds before `round` that the list no longer holds but a removed game
// still shows, from `next` on; where they end.
size_t removed_sections(std::string& out, const Site& site, size_t next, int round) {
  for (int last = 0; next < site.removed.size() && site.removed[next]->change.round < round;
       ++next) {
    if (site.removed[next]->change.round == last) continue;
    last = site.removed[next]->change.round;
    round_section(out, site, last, nullptr, nullptr);
  }
  return next;
}

// The lines of the rounds' page, by round.
std::vector<size_t> shown_lines(const Site& site) {
  std::vector<size_t> lines;
  const std::vector<PackedFixture>& packed = site.season.packed();
  for (size_t i = 0; i < packed.size(); ++i)
    if (packed[i].kind != Fixture::other) lines.push_back(i);
  return by_round(site.season, std::move(lines));
}

// Every game and rest, round by round, each round handed to `to` once made: the page is the
// site's largest but the league's calendar, and is never held whole.
void sections(std::string& out, const Site& site, const std::vector<size_t>& lines,
              TextWriter& to) {
  const std::vector<PackedFixture>& packed = site.season.packed();
  size_t removed = 0;
  for (size_t b = 0, e = 0; b < lines.size(); b = e) {
    const int round = packed[lines[b]].round;
    for (e = b + 1; e < lines.size() && packed[lines[e]].round == round;) ++e;
    removed = removed_sections(out, site, removed, round);
    while (removed < site.removed.size() && site.removed[removed]->change.round == round) ++removed;
    round_section(out, site, round, lines.data() + b, lines.data() + e);
    to.raw(out);
    out.clear();
  }
  removed_sections(out, site, removed, INT_MAX);
}

// The rounds the page shows, in order: the lines' (by round already) and the removed games'.
std::vector<int> shown_rounds(const Site& site, const std::vector<size_t>& lines) {
  std::vector<int> rounds;
  rounds.reserve(lines.size() + site.removed.size());
  for (size_t line : lines) {
    const int round = site.season.packed()[line].round;
    if (rounds.empty() || rounds.back() != round) rounds.push_back(round);
  }
  std::transform(site.removed.begin(), site.removed.end(), std::back_inserter(rounds),
                 [](const Notice* n) { return n->change.round; });
  if (!site.removed.empty()) {
    std::sort(rounds.begin(), rounds.end());
    rounds.erase(std::unique(rounds.begin(), rounds.end()), rounds.end());
  }
  return rounds;
}

// A link to every round's heading, the next one marked: the page is long.
void round_links(std::string& out, const Site& site, const std::vector<size_t>& lines) {
  const std::optional<NextRound> next = site.schedule.next_round(site.published);
  out += "<nav class=\"giornate\" aria-label=\"Le giornate\">\r\n<ul>\r\n";
  for (int round : shown_rounds(site, lines)) {
    char digits[12];
    const std::string_view n(
        digits, static_cast<size_t>(std::to_chars(digits, digits + 12, round).ptr - digits));
    if (next && next->round == round) {
      append_pieces(out, {"<li><a href=\"#g", n, "\" aria-current=\"true\">Giornata ", n,
                          " (la prossima)</a></li>\r\n"});
    } else {
      append_pieces(out, {"<li><a href=\"#g", n, "\">", n, "</a></li>\r\n"});
    }
  }
  out += "</ul>\r\n</nav>\r\n";
}

}  // namespace

void write_rounds_page(TextWriter& to, const Site& site) {
  const std::string title =
      site.league + ' ' + season_name(site.season.first_year()) + ": le giornate";
  std::string out;
  out.reserve(8192);
  std::string styles = std::string(kTableStyles) + std::string(kRoundsStyles);
  if (site.grounds != nullptr) styles += kGroundStyles;
  styles += sheet_styles(site.published, page_address(site, "giornate.html"));
  open_page(out, {title, styles});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out += "</h1>\r\n</header>\r\n";
  append_site_nav(out, site_links(site), "giornate.html");
  const std::vector<size_t> lines = shown_lines(site);
  out += "<main>\r\n";
  round_links(out, site, lines);
  sections(out, site, lines, to);
  out += "<p class=\"data\">Pubblicato il " + day_text(site.published) + "</p>\r\n</main>\r\n";
  close_page(out);
  to.raw(out);
}
