#include "site/standings_page.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kept_page.hpp"
#include "standings_league.hpp"

namespace {

constexpr Date kPublished{2026, 10, 26};

// The small league of the text table's test: two teams level after every criterion, deductions,
// an excluded team, a forfeit and a postponed game; names that escape and turn into UTF-8.
const LeagueTable& league() {
  static const LeagueTable kLeague(
      {game_line(1, "Viterbo", "Virtus Roma", "1-1"),
       game_line(1, "Cant\xF9", "Sant'Elia", "0-3 tav."),
       game_line(2, "Virtus Roma", "Cant\xF9", "2-0"), game_line(2, "Sant'Elia", "Viterbo", "0-2"),
       game_line(3, "Atletico", "Viterbo", "0-4"), game_line(3, "Sant'Elia", "Cant\xF9", "10-1"),
       game_line(3, "Viterbo", "Cant\xF9", "rinv.")},
      "Sant'Elia\t-3\tcomportamento del pubblico <curva>\n"
      "Cant\xF9\t1\n"
      "Atletico\tesclusa\trinuncia\n");
  return kLeague;
}

StandingsPage page_of(const LeagueTable& l, std::string_view name = "Serie C") {
  SiteLinks links;
  links.standings = true;
  return {name,    2026,    kPublished,
          l.table, l.names, l.slugs,
          l.notes, links,   "https://lega.example.org/serie-c/classifica.html"};
}

TEST(StandingsPage, IsTheKeptPage) {
  expect_kept_page(standings_page(page_of(league())), "classifica.html");
}

// Before any result the caption says so, and nothing is noted under the table but the shared
// place every team then has.
TEST(StandingsPage, CaptionSaysWhenNoGameIsCounted) {
  const LeagueTable none({game_line(1, "Ala", "Bra")}, "");
  const std::string page = standings_page(page_of(none, "Lega & \"Amici\""));
  EXPECT_NE(page.find("<caption>Classifica di Lega &amp; &quot;Amici&quot; 2026/27: nessuna "
                      "partita ancora giocata</caption>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><td>1=</td><td><a href=\"bra.html\">Bra</a></td><td>0</td><td>0</td>"),
            std::string::npos);
}

// The front page's top: every team of the places asked for, a shared place whole, never an
// excluded team; nothing before the first result.
TEST(StandingsPage, TopHoldsThePlacesAskedForAndNoExcludedTeam) {
  const std::string head =
      "<section aria-labelledby=\"classifica\">\r\n<h2 id=\"classifica\">La classifica</h2>\r\n"
      "<table class=\"classifica\">\r\n<caption>I primi posti dopo la giornata 3</caption>\r\n"
      "<thead><tr><th scope=\"col\"><abbr title=\"Posizione\">#</abbr></th>"
      "<th scope=\"col\">Squadra</th><th scope=\"col\"><abbr title=\"Punti\">Pt</abbr></th>"
      "<th scope=\"col\"><abbr title=\"Giocate\">G</abbr></th></tr></thead>\r\n<tbody>\r\n"
      "<tr><td>1=</td><td><a href=\"viterbo.html\">Viterbo</a></td><td>4</td><td>2</td></tr>\r\n"
      "<tr><td>1=</td><td><a href=\"virtus-roma.html\">Virtus Roma</a></td><td>4</td>"
      "<td>2</td></tr>\r\n";
  const std::string third =
      "<tr><td>3</td><td><a href=\"sant-elia.html\">Sant&#39;Elia</a></td><td>3 (-3)</td>"
      "<td>3</td></tr>\r\n"
      "<tr><td>4</td><td><a href=\"cantu.html\">Cant\xC3\xB9</a></td><td>-1 (-1)</td>"
      "<td>3</td></tr>\r\n";
  const std::string tail =
      "</tbody>\r\n</table>\r\n<p><a href=\"classifica.html\">La classifica completa</a></p>\r\n"
      "</section>\r\n";
  const StandingsPage page = page_of(league());
  EXPECT_EQ(standings_top(page, 1), head + tail);
  EXPECT_EQ(standings_top(page, 2), head + tail);
  EXPECT_EQ(standings_top(page, 10), head + third + tail);
  const LeagueTable none({game_line(1, "Ala", "Bra")}, "");
  EXPECT_EQ(standings_top(page_of(none), kTopPlaces), "");
}

}  // namespace
