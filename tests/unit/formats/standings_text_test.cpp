#include "formats/standings_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory.hpp"
#include "standings_league.hpp"
#include "support.hpp"

namespace {

std::string text_of(const LeagueTable& league, LineEnds ends) {
  MemorySink sink;
  TextWriter out(sink, ends);
  write_standings_text(out, league.table, league.names, league.notes);
  EXPECT_TRUE(out.flush());
  return sink.bytes;
}

// Two teams level after every criterion, deductions that take one below zero, an excluded team
// whose win vanishes, a forfeit, a postponed game; the penalties file's other names and a line
// that takes nothing are not told.
TEST(StandingsText, AlignsEveryColumnAndTellsTheReasonsUnderTheTable) {
  const LeagueTable league(
      {game_line(1, "Viterbo", "Virtus Roma", "1-1"),
       game_line(1, "Cant\xF9", "Sant'Elia", "0-3 tav."),
       game_line(2, "Virtus Roma", "Cant\xF9", "2-0"), game_line(2, "Sant'Elia", "Viterbo", "0-2"),
       game_line(3, "Atletico", "Viterbo", "0-4"), game_line(3, "Sant'Elia", "Cant\xF9", "10-1"),
       game_line(3, "Viterbo", "Cant\xF9", "rinv.")},
      "Sant\x92"
      "Elia\t-3\tcomportamento del pubblico\n"
      "Cant\xF9\t1\n"
      "Atletico\tesclusa\trinuncia\n"
      "Ignota\t2\tsconosciuta\n"
      "Viterbo\t0\tnessuna\n");
  const std::string expected =
      "#   Squadra      Pt       G  V  N  P  GF  GS   DR\n"
      "1=  Viterbo       4       2  1  1  0   3   1   +2\n"
      "1=  Virtus Roma   4       2  1  1  0   3   1   +2\n"
      "3   Sant'Elia     3 (-3)  3  2  0  1  13   3  +10\n"
      "4   Cant\xF9        -1 (-1)  3  0  0  3   1  15  -14\n"
      "-   Atletico      0       0  0  0  0   0   0    0  esclusa\n"
      "\n"
      "Sant'Elia: -3 punti (comportamento del pubblico)\n"
      "Cant\xF9: -1 punto\n"
      "Atletico: esclusa (rinuncia)\n"
      "= a pari merito dopo tutti i criteri: l'ordine lo decide il sorteggio\n";
  EXPECT_EQ(text_of(league, LineEnds::lf), expected);
  EXPECT_EQ(text_of(league, LineEnds::crlf), crlf(expected));
}

// Without a deduction, an exclusion or a shared place the table has no room for them and
// nothing under it; the widths are the headers' when the cells are narrower.
TEST(StandingsText, LeavesNoRoomForWhatNoTeamHas) {
  const LeagueTable league({game_line(1, "Ala", "Bra", "2-0")}, "");
  EXPECT_EQ(text_of(league, LineEnds::lf),
            "#  Squadra  Pt  G  V  N  P  GF  GS  DR\n"
            "1  Ala       3  1  1  0  0   2   0  +2\n"
            "2  Bra       0  1  0  0  1   0   2  -2\n");
}

// The pieces both tables share.
TEST(StandingsText, ShowsPlacesDeductionsAndNotesAsBothTablesDo) {
  Standing shared;
  shared.place = 12;
  shared.lots = true;
  shared.deducted = 10;
  Standing excluded = shared;
  excluded.excluded = true;
  EXPECT_EQ(place_text(shared), "12=");
  EXPECT_EQ(deduction_text(shared), "(-10)");
  EXPECT_EQ(place_text(excluded), "-");
  EXPECT_EQ(deduction_text(excluded), "");
  EXPECT_EQ(deduction_text(Standing{}), "");
  Standing even;
  EXPECT_EQ(difference_text(even), "0");
  even.conceded = 2;
  EXPECT_EQ(difference_text(even), "-2");
  EXPECT_EQ(note_text({0, 1, false, "ritardo"}), "-1 punto (ritardo)");
  EXPECT_EQ(note_text({0, 2, false, ""}), "-2 punti");
  EXPECT_EQ(note_text({0, 0, true, ""}), "esclusa");
}

}  // namespace
