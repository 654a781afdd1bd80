/*
 * Joins the teams that bear one name in several gironi into a club, with one page and one calendar
 * for it. Data comes in girone by girone through add_to_clubs, which fills run.clubs by name;
 * settle_clubs then moves those entries into run.committee.clubs, sorted and with slugs, and
 * write_clubs turns them into files. That order is needed, since file names and links rest on the
 * slugs. What goes to disk depends on a hash of each club's page and calendar, compared with the
 * clubs' earlier record.
 */
#include "site/clubs.hpp"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "formats/contentline.hpp"
#include "io/hash.hpp"
#include "io/path.hpp"
#include "league/slug.hpp"
#include "run/messages.hpp"
#include "site/html.hpp"
#include "site/publish.hpp"

namespace {

// A club's row of one of its games, with its girone; a rest tells the team rests.
ClubGame club_game(const Season& season, size_t line, size_t girone, const GironeEntry& g,
                   std::string_view team_slug) {
  const Fixture f = season.fixture(line);
  ClubGame game;
  game.girone = girone;
  const std::optional<Date> date = f.kind == Fixture::match ? season.date(line) : std::nullopt;
  const std::optional<DayRun> days = season.round_days(f.round);
  // A rest, or a match without a date, borrows the first day of its round so that it still sorts
  // among the others; the cell for the day stays blank, as it is filled from date alone.
  const std::optional<Date> day = date ? date : days ? std::optional<Date>(days->first) : date;
  if (day) {
    // The key reads as year, month, day, hour and minute in decimal: 13 September 2026 at 15:30
    // gives 202609131530. A borrowed day ends in 0000, so it comes before that day's timed
    // matches.
    game.when =
        ((uint64_t(day->year) * 100 + uint64_t(day->month)) * 100 + uint64_t(day->day)) * 10000;
  }
  if (date) game.when += uint64_t(f.hour) * 100 + uint64_t(f.minute);
  std::string& row = game.row;
  row.reserve(160 + 2 * (f.home.size() + f.away.size()) + g.name.size());  // grown once
  row = "<tr><td>";
  if (date) append_day(row, *date);
  row += "</td><td>";
  if (date) append_time(row, f.hour, f.minute);
  // The link climbs one folder because the clubs' folder lies beside the gironi's.
  append_pieces(row, {"</td><td><a href=\"../", g.slug, "/", team_slug, ".html\">"});
  append_escaped(row, g.name);
  append_pieces(row, {"</a></td><td>", std::to_string(f.round), "</td><td class=\"partita\">"});
  append_escaped(row, f.home);
  if (f.kind == Fixture::rest) {
    row += " riposa";
  } else {
    row += " - ";
    append_escaped(row, f.away);
  }
  row += "</td></tr>\r\n";
  return game;
}

}  // namespace

void add_to_clubs(CommitteeRun& run, const Season& season, const std::vector<SiteTeam>& teams,
                  const std::vector<std::string>& slugs, const std::vector<std::string>& calendars,
                  size_t girone) {
  const GironeEntry& g = run.committee.gironi[girone];
  for (size_t i = 0; i < teams.size(); ++i) {
    // The first girone with this name makes the club, later ones add to it. The name is copied,
    // since publish_gironi drops each girone's league and teams before the clubs are written.
    Club& club = run.clubs[std::string(teams[i].name)];
    club.name = std::string(teams[i].name);
    for (size_t line : teams[i].lines)
      club.games.push_back(club_game(season, line, girone, g, slugs[i]));
    // For a girone just written this is a temporary's path, as the files reach their places only
    // in move_all, after the clubs are made.
    club.calendars.push_back(calendars[i]);
  }
}

namespace {

constexpr std::string_view kEventOpen = "BEGIN:VEVENT\r\n";
constexpr std::string_view kEventClose = "END:VEVENT\r\n";
constexpr std::string_view kCalendarClose = "END:VCALENDAR\r\n";

// An event of a calendar's bytes: its DTSTART's value, for the order in time, and its bytes.
struct EventBytes {
  // Both are views into the calendar's text, which must outlive them.
  std::string_view start;
  std::string_view bytes;
};

// The events of a calendar the program wrote, one after another.
void events_of(std::string_view ics, std::vector<EventBytes>& events) {
  for (size_t at = ics.find(kEventOpen); at != std::string_view::npos;
       at = ics.find(kEventOpen, at)) {
    const size_t end = ics.find(kEventClose, at);
    if (end == std::string_view::npos) return;
    const std::string_view bytes = ics.substr(at, end + kEventClose.size() - at);
    // The line break before the name ties the match to a line's start, and the colon skips
    // parameters: "DTSTART;TZID=Europe/Rome:20260913T153000" gives "20260913T153000". Compared as
    // text, a bare "20260913" sorts before it.
    const size_t start = bytes.find("\r\nDTSTART");
    const size_t colon = bytes.find(':', start);
    const size_t line_end = bytes.find('\r', colon);
    events.push_back({start == std::string_view::npos || colon == std::string_view::npos
                          ? std::string_view()
                          : bytes.substr(colon + 1, line_end - colon - 1),
                      bytes});
    at = end + kEventClose.size();
  }
}

// The head of a calendar, its name the club's: every line before its first event but its name.
void club_head(std::string& out, std::string_view ics, std::string_view name) {
  size_t end = ics.find(kEventOpen);
  // A calendar without events still gives its head, up to its closing line.
  if (end == std::string_view::npos) end = ics.find(kCalendarClose);
  std::string_view head = ics.substr(0, end);
  for (size_t at = 0; at < head.size();) {
    size_t next = head.find("\r\n", at);
    next = next == std::string_view::npos ? head.size() : next + 2;
    // Continuation lines start with a space or tab and go with the line they continue, so a long
    // old name is replaced whole.
    while (next < head.size() && (head[next] == ' ' || head[next] == '\t')) {  // a folded line
      const size_t more = head.find("\r\n", next);
      next = more == std::string_view::npos ? head.size() : more + 2;
    }
    const std::string_view line = head.substr(at, next - at);
    if (line.substr(0, 13) == "X-WR-CALNAME:") {
      append_text_line(out, "X-WR-CALNAME", name);
    } else {
      out.append(line);
    }
    at = next;
  }
}

// The hash of a club's page without its date of publication, as club_page makes it undated: the
// page is made once, its date paragraph left out of the hash. The name before it is escaped, so
// the paragraph's first mark is its own.
uint64_t undated_hash(std::string_view page) {
  constexpr std::string_view kDate = "<p class=\"data\">";
  const size_t at = page.find(kDate);
  if (at == std::string_view::npos) return fnv1a64(page);
  const size_t end = page.find("</p>\r\n", at) + 6;
  return fnv1a64(page.substr(end), fnv1a64(page.substr(0, at)));
}

}  // namespace

bool club_calendar(const Club& club, const std::vector<std::string>& calendars, std::string& out) {
  std::vector<EventBytes> events;
  size_t bytes = 0;
  for (const std::string& ics : calendars) {
    // Looked for from the end, where the program writes it, not across the whole calendar.
    if (ics.compare(0, 15, "BEGIN:VCALENDAR") != 0 ||
        ics.rfind(kCalendarClose) == std::string::npos)
      return false;
    events_of(ics, events);
    bytes += ics.size();
  }
  if (calendars.empty()) return false;
  // Events that start together stay in the order of the calendars given.
  std::stable_sort(events.begin(), events.end(),
                   [](const EventBytes& a, const EventBytes& b) { return a.start < b.start; });
  out.clear();
  out.reserve(bytes + club.name.size());
  club_head(out, calendars.front(), club.name);
  for (const EventBytes& e : events) out.append(e.bytes);
  out.append(kCalendarClose);
  return true;
}

bool write_clubs(CommitteeRun& run) {
  OwnFolder& f = run.clubs_folder;
  const Record* before = f.earlier;
  f.w.files.reserve(2 * run.committee.clubs.size() + 1);  // a temporary holds its target's name
  std::vector<RecordTeam> now;
  for (Club& club : run.committee.clubs) {
    std::vector<std::string> calendars(club.calendars.size());
    for (size_t i = 0; i < calendars.size(); ++i)
      read_file_bytes(club.calendars[i], calendars[i], 64L << 20);
    std::string ics;
    if (!club_calendar(club, calendars, ics)) ics.clear();
    std::string club_html = club_page(run.committee, club);
    // The page's hash seeds the calendar's, so a change in either one changes the result.
    const uint64_t games = fnv1a64(ics, undated_hash(club_html));
    // Kept clubs are entered too, because this list replaces the record's teams as a whole.
    now.push_back({RecordTeam::present, club.slug, games, club.name, club.name});
    // The slug must match as well as the hash, since it names the files to be kept.
    const bool same =
        before != nullptr &&
        std::any_of(before->teams.begin(), before->teams.end(),
                    [&](const RecordTeam& t) { return t.slug == club.slug && t.games == games; });
    const std::string page = club.slug + ".html", calendar = club.slug + ".ics";
    if (same) {
      keep_file(f, page);
      keep_file(f, calendar);
      continue;
    }
    if (!own_file(f.w, path_in(f.path, page), written_text(club.games.size(), 0), club_html) ||
        !own_file(f.w, path_in(f.path, calendar), written_text(club.games.size(), 0), ics))
      return false;
  }
  f.record.teams = std::move(now);
  return true;
}

void settle_clubs(CommitteeRun& run) {
  std::vector<Club>& clubs = run.committee.clubs;
  clubs.reserve(clubs.size() + run.clubs.size());
  std::transform(run.clubs.begin(), run.clubs.end(), std::back_inserter(clubs),
                 [](auto& entry) { return std::move(entry.second); });
  // The entries left behind have been moved from.
  run.clubs.clear();
  std::vector<std::string_view> names(clubs.size());
  std::transform(clubs.begin(), clubs.end(), names.begin(),
                 [](const Club& club) { return std::string_view(club.name); });
  // These names are views into clubs, which must not grow while they are in use.
  const std::vector<std::string> slugs = unique_slugs(names);
  for (size_t i = 0; i < clubs.size(); ++i) {
    clubs[i].slug = slugs[i];
    // Games with equal keys stay in the order they were added, girone by girone.
    std::stable_sort(clubs[i].games.begin(), clubs[i].games.end(),
                     [](const ClubGame& a, const ClubGame& b) { return a.when < b.when; });
  }
  std::stable_sort(run.committee.notices.begin(), run.committee.notices.end(),
                   [](const GironeNotice& a, const GironeNotice& b) {
                     const Date& x = a.notice.published;
                     const Date& y = b.notice.published;
                     // The swapped sides put the later date first: 5 October 2026 comes before 28
                     // September 2026.
                     return std::tie(y.year, y.month, y.day) < std::tie(x.year, x.month, x.day);
                   });
}
