// Every round of the league: its days, its games with their times, and who rests.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "formats/html.hpp"
#include "io/hash.hpp"
#include "site/site.hpp"

namespace {

constexpr std::string_view kRoundsStyles = "h2 span{font-weight:normal}\r\n";
// The ground on its own line under the game, a long address wrapped.
constexpr std::string_view kGroundStyles = "a.luogo{display:block;overflow-wrap:anywhere}\r\n";

// What the page shows of a round: its games and rests, in list order.
struct Round {
  std::vector<size_t> games;
  std::vector<size_t> rests;
};

// A name linked to its team's page when the site has one.
class Names {
 public:
  explicit Names(const Site& site) {
    for (const SiteTeam& team : site.teams) slugs_.emplace(team.name, &team.slug);
  }
  /// The team of that name, written as escaped.
  void write(std::string& out, std::string_view name, const std::string& escaped) const {
    const auto found = slugs_.find(name);
    if (found == slugs_.end()) {
      out += escaped;
    } else {
      append_pieces(out, {"<a href=\"", *found->second, ".html\">", escaped, "</a>"});
    }
  }

 private:
  std::unordered_map<std::string_view, const std::string*, NameHash> slugs_;
};

std::map<int, Round> rounds_of(const Site& site) {
  std::map<int, Round> rounds;
  for (size_t i = 0; i < site.lines.size(); ++i) {
    const Fixture& f = site.season.fixture(i);
    if (f.kind == Fixture::match) rounds[f.round].games.push_back(i);
    if (f.kind == Fixture::rest) rounds[f.round].rests.push_back(i);
  }
  return rounds;
}

void games_table(std::string& out, const Site& site, const Names& names, int number,
                 const Round& round) {
  out += "<table>\r\n<caption>Le partite della giornata " + std::to_string(number) +
         "</caption>\r\n<thead><tr><th scope=\"col\">Data</th><th scope=\"col\">Ora</th>"
         "<th scope=\"col\">Partita</th></tr></thead>\r\n<tbody>\r\n";
  for (size_t line : round.games) {
    const Fixture& f = site.season.fixture(line);
    const LineText& text = site.texts[line];
    char time[5];
    put_time(time, f.hour, f.minute);
    append_pieces(out, {"<tr><td>", text.day, "</td><td>", std::string_view(time, sizeof time),
                        "</td><td class=\"partita\">"});
    names.write(out, f.home, text.home);
    out += " - ";
    names.write(out, f.away, text.away);
    append_ground(out, text);
    out += "</td></tr>\r\n";
  }
  out += "</tbody>\r\n</table>\r\n";
}

void round_section(std::string& out, const Site& site, const Names& names, int number,
                   const Round& round) {
  const std::string id = "g" + std::to_string(number);
  out += "<section aria-labelledby=\"" + id + "\">\r\n<h2 id=\"" + id + "\">Giornata " +
         std::to_string(number);
  const auto days = site.days.find(number);
  if (days != site.days.end())
    out += " <span>" + days_text(days->second.first, days->second.second) + "</span>";
  out += "</h2>\r\n";
  if (!round.games.empty()) games_table(out, site, names, number, round);
  for (size_t line : round.rests) {
    out += "<p>Riposa ";
    names.write(out, site.season.fixture(line).home, site.texts[line].home);
    out += "</p>\r\n";
  }
  out += "</section>\r\n";
}

}  // namespace

std::string rounds_page(const Site& site) {
  const std::string title =
      site.league + ' ' + season_label(site.season.first_year()) + ": le giornate";
  std::string out;
  out.reserve(8192 + 160 * site.lines.size());
  std::string styles = std::string(kTableStyles) + std::string(kRoundsStyles);
  if (site.grounds != nullptr) styles += kGroundStyles;
  open_page(out, {title, styles});
  out += "<header>\r\n<h1>";
  append_escaped(out, title);
  out +=
      "</h1>\r\n</header>\r\n<nav aria-label=\"Il campionato\">\r\n<ul>\r\n"
      "<li><a href=\"index.html\">Tutte le squadre</a></li>\r\n</ul>\r\n</nav>\r\n<main>\r\n";
  const Names names(site);
  for (const auto& [number, round] : rounds_of(site))
    round_section(out, site, names, number, round);
  out += "</main>\r\n";
  close_page(out);
  return out;
}
