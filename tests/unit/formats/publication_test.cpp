#include "formats/publication.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ical_bytes.hpp"

namespace {

// A league calendar as the program writes it: each game an event of its UID, round and start.
struct Game {
  std::string uid, summary, start, status;
  int round;
  std::string location = {};  // as written, escaped
};

IcalFile calendar(const std::vector<Game>& games) {
  std::string bytes =
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//calendario//calendario 1.0.0//IT\r\n";
  for (const Game& g : games) {
    bytes += "BEGIN:VEVENT\r\nUID:" + g.uid + "\r\nDTSTAMP:20261218T000000Z\r\n";
    if (!g.status.empty()) bytes += "STATUS:" + g.status + "\r\n";
    bytes += (g.start.size() == 8 ? "DTSTART;VALUE=DATE:" : "DTSTART;TZID=Europe/Rome:") + g.start +
             "\r\nSUMMARY:" + g.summary + "\r\nDESCRIPTION:Serie C\\, giornata " +
             std::to_string(g.round) + "\r\n";
    if (!g.location.empty()) bytes += "LOCATION:" + g.location + "\r\n";
    bytes += "END:VEVENT\r\n";
  }
  IcalFile file;
  EXPECT_TRUE(read_ical(bytes + "END:VCALENDAR\r\n", file));
  return file;
}

TEST(Publication, FindsTheGamesMovedSwappedAddedAndRemovedByRound) {
  const IcalFile before = calendar({
      {"a", "Cant\xC3\xB9 - Varese", "20261003T150000", "", 1},
      {"b", "Como - Bari", "20261004T180000", "", 1},
      {"c", "Varese - Como", "20261024T150000", "", 2},
      {"d", "Lecco - Bari", "20261025T150000", "", 2},
      {"e", "Lecco - Como", "20261025T180000", "CANCELLED", 2},  // gone before already
      {"r", "Riposo", "20261024", "", 2},
  });
  const IcalFile now = calendar({
      {"a", "Cant\xC3\xB9 - Varese", "20261004T203000", "", 1},
      {"b", "Como - Bari", "20261004T180000", "", 1},
      {"c", "Como - Varese", "20261024T150000", "", 2},
      {"d", "Lecco - Bari", "20261025T150000", "CANCELLED", 2},
      {"f", "Lecco - Varese", "20261011T150000", "", 1},
      {"r", "Riposo", "20261025", "", 2},  // a rest is no game
  });
  const std::vector<GameChange> changes = compare_publications(before, now);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[0].kind, GameChange::changed);
  EXPECT_TRUE(changes[0].moved);
  EXPECT_FALSE(changes[0].swapped);
  EXPECT_EQ(changes[0].home, "Cant\xF9");
  EXPECT_EQ(changes[0].before, (DateTime{{2026, 10, 3}, 15, 0, 0}));
  EXPECT_EQ(changes[0].after, (DateTime{{2026, 10, 4}, 20, 30, 0}));
  EXPECT_EQ(changes[1].kind, GameChange::added);
  EXPECT_EQ(changes[1].home + " - " + changes[1].away, "Lecco - Varese");
  EXPECT_EQ(changes[2].kind, GameChange::changed);
  EXPECT_TRUE(changes[2].swapped);
  EXPECT_FALSE(changes[2].moved);
  EXPECT_EQ(changes[2].round, 2);
  EXPECT_EQ(changes[3].kind, GameChange::removed);
  EXPECT_EQ(changes[3].home + " - " + changes[3].away, "Lecco - Bari");
  EXPECT_EQ(changes[3].before, (DateTime{{2026, 10, 25}, 15, 0, 0}));
}

// Two games gone from one round are listed by their times, whatever order their UIDs sort in.
TEST(Publication, ListsTheGamesRemovedFromARoundEarliestFirst) {
  const IcalFile before = calendar({
      {"a", "Como - Bari", "20261025T180000", "", 2},
      {"b", "Lecco - Varese", "20261025T150000", "", 2},
      {"c", "Bari - Lecco", "20261024T203000", "", 2},
      {"d", "Varese - Como", "20261101T150000", "", 3},
  });
  const IcalFile now = calendar({{"d", "Varese - Como", "20261101T150000", "", 3}});
  const std::vector<GameChange> changes = compare_publications(before, now);
  ASSERT_EQ(changes.size(), 3u);
  const char* const order[] = {"Bari - Lecco", "Lecco - Varese", "Como - Bari"};
  for (size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].kind, GameChange::removed) << i;
    EXPECT_EQ(changes[i].home + " - " + changes[i].away, order[i]) << i;
  }
}

TEST(Publication, SeesNoChangeInTheSameGames) {
  const IcalFile one = calendar({{"a", "A - B", "20261003T150000", "", 1}});
  EXPECT_TRUE(compare_publications(one, one).empty());
}

// A game at another ground is changed, as a moved one is: the grounds read unescaped into
// Windows-1252; one given where there was none, or brought by a swap, is no change of ground.
TEST(Publication, FindsTheGamesPlayedAtAnotherGround) {
  const IcalFile before = calendar({
      {"a", "Cant\xC3\xB9 - Varese", "20261003T150000", "", 1, "PalaCant\xC3\xB9\\, Via Roma 1"},
      {"b", "Como - Bari", "20261004T180000", "", 1},
      {"c", "Varese - Como", "20261024T150000", "", 2, "PalaWhirlpool"},
      {"d", "Lecco - Bari", "20261025T150000", "", 2, "Bione"},
  });
  const IcalFile now = calendar({
      {"a", "Cant\xC3\xB9 - Varese", "20261003T150000", "", 1, "Palasport\\; campo 2"},
      {"b", "Como - Bari", "20261004T180000", "", 1, "PalaSpecchi"},
      {"c", "Como - Varese", "20261024T150000", "", 2, "PalaSpecchi"},
      {"d", "Lecco - Bari", "20261025T150000", "", 2},
  });
  const std::vector<GameChange> changes = compare_publications(before, now);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_TRUE(changes[0].relocated);
  EXPECT_FALSE(changes[0].moved);
  EXPECT_EQ(changes[0].ground_before, "PalaCant\xF9, Via Roma 1");
  EXPECT_EQ(changes[0].ground_after, "Palasport; campo 2");
  EXPECT_TRUE(changes[1].swapped);
  EXPECT_FALSE(changes[1].relocated);
  EXPECT_TRUE(changes[2].relocated);
  EXPECT_EQ(changes[2].ground_before, "Bione");
  EXPECT_EQ(changes[2].ground_after, "");
}

// A result at the title's end is no part of the away team: a result added, changed or taken away
// is a change of its game, one written otherwise is not; only one that was a score and is no
// longer the same is a result corrected.
TEST(Publication, TellsAResultAddedCorrectedOrTakenAway) {
  struct Case {
    std::string before, after;  // the titles' results, empty for none
    bool rescored, corrected;
  };
  const Case cases[] = {
      {"", "2-1", true, false},       {"2-1", "2-1", false, false},
      {"2-1", "2 - 1", false, false}, {"0-3 tav.", "0-3 a tavolino", false, false},
      {"2-1", "1-1", true, true},     {"2-1", "1-2", true, true},
      {"2-1", "", true, true},        {"0-3", "0-3 tav.", true, true},
      {"2-1", "sosp.", true, true},   {"", "rinv.", true, false},
      {"rinv.", "2-1", true, false},  {"sosp.", "", true, false},
  };
  const std::pair<std::string, std::string> teams[] = {{"A", "B"},
                                                       {"Pro Sesto 1913", "Italia U-21"}};
  for (const auto& names : teams) {
    const std::string &home = names.first, &away = names.second;
    for (const Case& c : cases) {
      const auto titled = [&](const std::string& result) {
        return home + " - " + away + (result.empty() ? "" : " " + result);
      };
      const IcalFile before = calendar({{"a", titled(c.before), "20261003T150000", "", 1}});
      const IcalFile now = calendar({{"a", titled(c.after), "20261003T150000", "", 1}});
      const std::vector<GameChange> changes = compare_publications(before, now);
      const std::string what = titled(c.before) + " / " + c.after;
      ASSERT_EQ(changes.size(), c.rescored ? 1u : 0u) << what;
      if (!c.rescored) continue;
      const GameChange& change = changes[0];
      EXPECT_EQ(change.kind, GameChange::changed) << what;
      EXPECT_TRUE(change.rescored) << what;
      EXPECT_FALSE(change.moved || change.swapped || change.relocated) << what;
      EXPECT_EQ(change.home, home) << what;
      EXPECT_EQ(change.away, away) << what;
      EXPECT_EQ(change.result_before, c.before) << what;
      EXPECT_EQ(change.result_after, c.after) << what;
      EXPECT_EQ(result_corrected(change), c.corrected) << what;
    }
  }
}

// A game moved as its result comes is both; one removed or added is named without its result.
TEST(Publication, AGameWithAResultIsNamedWithoutIt) {
  const IcalFile before = calendar({
      {"a", "A - B", "20261003T150000", "", 1},
      {"b", "C - D 1-0", "20261003T150000", "", 1},
  });
  const IcalFile now = calendar({
      {"a", "A - B 2-1", "20261004T150000", "", 1},
      {"c", "E - F 0-0", "20261003T150000", "", 1},
  });
  const std::vector<GameChange> changes = compare_publications(before, now);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_TRUE(changes[0].moved);
  EXPECT_TRUE(changes[0].rescored);
  EXPECT_EQ(changes[0].away, "B");
  EXPECT_EQ(changes[1].kind, GameChange::added);
  EXPECT_EQ(changes[1].away, "F");
  EXPECT_EQ(changes[2].kind, GameChange::removed);
  EXPECT_EQ(changes[2].away, "D");
  PublishedGame g;
  ASSERT_TRUE(published_game(*now.in_order()[1], g));
  EXPECT_EQ(g.result_text, "0-0");
  EXPECT_EQ(g.result.kind, GameResult::score);
}

}  // namespace
