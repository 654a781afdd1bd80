#include "site/prepare.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "league/slug.hpp"
#include "league/teams.hpp"
#include "site/html.hpp"
#include "site/lineage.hpp"

namespace {

// The teams in alphabetical order, accents and case aside (the slug), Roma before ROMA by their
// bytes; named's numbers made their places in it.
std::vector<SiteTeam> sorted_teams(std::vector<SiteTeam> teams, std::vector<uint32_t>& named) {
  std::vector<std::pair<std::string, size_t>> order;
  for (size_t i = 0; i < teams.size(); ++i) order.emplace_back(slug(teams[i].name), i);
  std::sort(order.begin(), order.end(), [&teams](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : teams[a.second].name < teams[b.second].name;
  });
  std::vector<SiteTeam> sorted;
  sorted.reserve(teams.size());
  std::vector<uint32_t> place(teams.size());
  for (const auto& o : order) {
    place[o.second] = static_cast<uint32_t>(sorted.size());
    sorted.push_back(std::move(teams[o.second]));
  }
  std::transform(named.begin(), named.end(), named.begin(),
                 [&place](uint32_t n) { return n == kNoLineTeam ? n : place[n]; });
  return sorted;
}

// The end of a team page's row of a game at t's, after the names: whether at home, and where.
void row_end(std::string& end, const SiteTeam& t, bool grounds, std::string_view where) {
  append_pieces(end, {grounds ? "</td><td class=\"campo\">" : "</td><td>", where, t.ground,
                      "</td></tr>\r\n"});
}

// What the pages write of each team, made once: its name, escaped, linked and in bold, its
// ground, and the ends of the rows of its home games.
void team_texts(std::vector<SiteTeam>& teams, const Grounds* grounds) {
  for (SiteTeam& t : teams) {
    append_escaped(t.escaped, t.name);
    append_pieces(t.linked, {"<a href=\"", t.slug, ".html\">", t.escaped, "</a>"});
    append_pieces(t.strong, {"<strong>", t.escaped, "</strong>"});
    const std::string_view ground = grounds != nullptr ? grounds->ground(t.name) : "";
    if (!ground.empty()) {
      t.ground = " <a class=\"luogo\" href=\"" + map_link(ground) + "\">";
      append_escaped(t.ground, ground);
      t.ground += "</a>";
    }
    if (t.ground.empty()) continue;  // the rows' ends of every team without one are alike
    row_end(t.home_end, t, grounds != nullptr, "casa");
    row_end(t.away_end, t, grounds != nullptr, "trasferta");
  }
}

// Of each round, the run of consecutive days that holds most of its games, as its rest covers,
// written as the pages show it.
std::map<int, std::string> round_days(const Season& season) {
  std::map<int, std::string> spans;
  int last = -1;  // lines of a round come together, as a rule
  for (const PackedFixture& f : season.packed()) {
    if (f.kind != Fixture::match || f.round == last) continue;
    last = f.round;
    if (spans.count(f.round) != 0) continue;
    if (const std::optional<DayRun> run = season.round_days(f.round)) {
      const Date end = civil_from_days(days_from_civil(run->first) + run->days - 1);
      spans.emplace(f.round, days_text(run->first, end));
    }
  }
  return spans;
}

// Room for a lead: its markup, a round's number, a day or a time.
constexpr size_t kLeadRoom = 128;

// The day cell last written, by the packed day it tells: a round's games are mostly on one or
// two days, and a line's date follows from its day, month and year alone.
struct LastDay {
  uint8_t day = 0, month = 0;  // none yet: no line has day 0
  bool next_year = false;
  char text[kDayBytes] = {};
  size_t size = 0;
};

// A game's day cell: its date with its weekday, or the list's dd/mm when its year has no such day.
std::string_view day_cell(const Site& site, size_t line, LastDay& last) {
  const PackedFixture& f = site.season.packed()[line];
  if (f.day == last.day && f.month == last.month && f.next_year == last.next_year)
    return {last.text, last.size};
  last.day = f.day;
  last.month = f.month;
  last.next_year = f.next_year;
  if (const std::optional<Date> date = site.season.date(line)) {
    put_day(last.text, *date);
    last.size = kDayBytes;
  } else {
    put_time(last.text, f.day, f.month);
    last.text[2] = '/';
    last.size = 5;
  }
  return {last.text, last.size};
}

// What a game out of its round's place is marked with, beside its day.
constexpr std::string_view kPlacementMarks[] = {"", " <span class=\"segno\">recupero</span>",
                                                " <span class=\"segno\">anticipo</span>"};

// A game's lead, its day made once for the lines of one date.
void put_game_lead(Pen& pen, const Site& site, size_t line, LineText& text, const char* base,
                   LastDay& last, Placement placement) {
  const PackedFixture& f = site.season.packed()[line];
  pen << "<td class=\"giornata\">" << f.round << "</td>";
  text.cells = static_cast<uint32_t>(pen.at - base);
  pen << "<td>" << day_cell(site, line, last) << kPlacementMarks[static_cast<size_t>(placement)]
      << "</td><td>";
  put_time(pen.at, f.hour, f.minute);
  pen.at += 5;
  pen << "</td><td class=\"partita\">";
}

// A rest's whole row on its team's page after its <tr>, with the days of its round.
void put_rest_row(Pen& pen, int round, std::string_view days) {
  pen << "<td class=\"giornata\">" << round << "</td><td class=\"giorni\">" << days
      << "</td><td></td><td class=\"partita\">Riposo</td><td></td></tr>\r\n";
}

// The run of days of a rest's round, as written; none when its round has no dated game.
std::string_view rest_days(const Site& site, int round) {
  const auto days = site.days.find(round);
  return days != site.days.end() ? std::string_view(days->second) : std::string_view();
}

// A game is played once its score is given, or its day (before `today`, days since 1970) has
// gone by with no result: one put off or suspended is not.
bool played(const Site& site, size_t line, int32_t today) {
  const PackedFixture& f = site.season.packed()[line];
  if (f.result != GameResult::none)
    return f.result == GameResult::score || f.result == GameResult::forfeit;
  return site.schedule.before(line, today);
}

// Each game's and rest's lead and teams, made once: a game is in two teams' pages and in its
// round's.
void line_texts(Site& site, const std::vector<uint32_t>& named) {
  const auto today = static_cast<int32_t>(days_from_civil(site.published));
  site.texts.assign(site.lines.size(), {});
  site.text.reserve(kLeadRoom * site.lines.size());  // grown, it would be copied each time
  StringRoom room(site.text);
  LastDay last;
  for (size_t i = 0; i < site.lines.size(); ++i) {
    const PackedFixture& f = site.season.packed()[i];
    if (f.kind == Fixture::other) continue;
    LineText& t = site.texts[i];
    t.home = named[2 * i];
    if (f.kind == Fixture::match)
      t.away = named[2 * i + 1] != kNoLineTeam ? named[2 * i + 1] : t.home;
    const std::string_view days = f.kind == Fixture::rest ? rest_days(site, f.round) : "";
    Pen pen = room.room(kLeadRoom + days.size());
    const char* const base = site.text.data();
    t.at = static_cast<uint32_t>(pen.at - base);
    if (f.kind == Fixture::match) {
      put_game_lead(pen, site, i, t, base, last, site.schedule.placement(i));
      t.played = played(site, i, today);
    }
    if (f.kind == Fixture::rest) put_rest_row(pen, f.round, days);
    t.end = static_cast<uint32_t>(pen.at - base);
    room.wrote(pen);
  }
}

}  // namespace

std::vector<SiteTeam> site_teams(const std::vector<std::string_view>& lines,
                                 const std::vector<PackedFixture>& parsed,
                                 std::vector<uint32_t>& named) {
  std::vector<Team> found = find_teams(lines, nullptr, &parsed, &named);
  std::vector<SiteTeam> teams(found.size());
  for (size_t i = 0; i < found.size(); ++i) {
    teams[i].name = found[i].name;
    teams[i].lines = std::move(found[i].lines);
  }
  return sorted_teams(std::move(teams), named);
}

// At a new season only the teams the record had in its list keep theirs: the slugs of departed
// and renamed teams go with their season.
void give_slugs(std::vector<SiteTeam>& teams, const Record* earlier, bool new_season) {
  std::vector<std::string> taken(std::begin(kSiteNames), std::end(kSiteNames));
  if (earlier != nullptr) {
    for (const RecordTeam& t : earlier->teams)
      if (!new_season || t.state == RecordTeam::present) taken.push_back(t.slug);
  }
  std::vector<std::string_view> fresh;
  for (SiteTeam& t : teams) {
    t.slug = recorded_slug(earlier, t.name, new_season);
    if (t.slug.empty()) fresh.push_back(t.name);
  }
  std::vector<std::string> slugs = unique_slugs(fresh, taken);
  size_t next = 0;
  for (SiteTeam& t : teams)
    if (t.slug.empty()) t.slug = std::move(slugs[next++]);
}

Site make_site(const League& league, const SiteRequest& request, std::vector<SiteTeam> teams,
               const std::vector<uint32_t>& named) {
  team_texts(teams, league.grounds);
  Site site(league.list.lines, *league.season);
  site.league_given = request.league;
  site.league = request.league.empty() ? std::string(kDefaultLeague) : request.league;
  site.teams = std::move(teams);
  site.published = league.run.today;
  site.address = request.address;
  site.days = round_days(*league.season);
  site.grounds = league.grounds;
  site.utf8 = request.utf8;
  site.events = IcalCache(league.event_budget);  // as in the command line's runs
  line_texts(site, named);
  return site;
}

std::string page_address(const Site& site, std::string_view file) {
  return site.address.empty() ? std::string() : site.address + std::string(file);
}

SiteLinks site_links(const Site& site) {
  SiteLinks links;
  links.changes = !site.notices.empty() || !site.renames.empty();
  links.standings = true;  // written by every publication, before any result too
  return links;
}

StandingsPage standings_of(const Site& site) {
  return {site.league,
          site.season.first_year(),
          site.published,
          site.table,
          site.names,
          site.slugs,
          site.table_notes,
          site_links(site),
          page_address(site, kStandingsFile)};
}

std::string_view row_open(const LineText& text, bool next) {
  if (next) return "<tr class=\"prossima\">";
  return text.played ? "<tr class=\"giocata\">" : "<tr>";
}

namespace {

// A team's outcome, as its page shows it: a letter, and the word a screen reader says.
constexpr std::string_view kOutcomes[] = {
    " <span class=\"esito\"><span aria-hidden=\"true\">V</span><span "
    "class=\"lettore\">vinta</span></span>",
    " <span class=\"esito\"><span aria-hidden=\"true\">N</span><span "
    "class=\"lettore\">pareggiata</span></span>",
    " <span class=\"esito\"><span aria-hidden=\"true\">P</span><span "
    "class=\"lettore\">persa</span></span>"};

}  // namespace

void append_result(std::string& out, const Site& site, size_t line, MarkSide side) {
  if (site.season.packed()[line].result == GameResult::none) return;
  const GameResult r = site.season.fixture(line).result;
  out += " <span class=\"risultato\">";
  append_escaped(out, r.text);
  out += "</span>";
  if (!r.counts() || side == MarkSide::league) return;
  const int own = side == MarkSide::home ? r.home : r.away;
  const int other = side == MarkSide::home ? r.away : r.home;
  out += kOutcomes[own > other ? 0 : own == other ? 1 : 2];
}

std::string_view lead(const Site& site, const LineText& text) {
  return std::string_view(site.text).substr(text.at, text.end - text.at);
}

std::string_view cells(const Site& site, const LineText& text) {
  return std::string_view(site.text).substr(text.cells, text.end - text.cells);
}

std::vector<size_t> by_round(const Season& season, std::vector<size_t> lines) {
  // By the packed rounds: telling each line's whole fixture again for every comparison costs more.
  const std::vector<PackedFixture>& packed = season.packed();
  const auto earlier = [&packed](size_t a, size_t b) { return packed[a].round < packed[b].round; };
  if (!std::is_sorted(lines.begin(), lines.end(), earlier))
    std::stable_sort(lines.begin(), lines.end(), earlier);
  return lines;
}
