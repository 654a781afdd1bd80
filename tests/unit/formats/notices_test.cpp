/*
 * Checks how long a notice of a changed game stays in force and how notices are written to text
 * lines and read back. Small builders make changes with fixed times and names. A table of cases
 * runs them through notices_in_force, which joins earlier notices with new changes as of a given
 * day. One shared list of notices goes through notice_lines and read_notice_lines, and its lines
 * are also the stock from which spoilt lines are made. Those tests pick lines by position, so the
 * order of that list matters to all of them.
 */
#include "formats/notices.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr Date kOct3{2026, 10, 3}, kOct4{2026, 10, 4}, kOct10{2026, 10, 10}, kOct11{2026, 10, 11},
    kOct24{2026, 10, 24}, kDec18{2026, 12, 18};

// The start goes from 15:00 to 20:30 whatever the days, so a change built with the same day twice
// still has two different times. The home name ends in byte F9, which is one byte in Windows-1252
// and two in UTF-8, so the written lines also test the conversion.
GameChange moved(const std::string& uid, Date from, Date to) {
  GameChange c;
  c.moved = true;
  c.round = 1;
  c.uid = uid;
  c.home = "Cant\xF9";
  c.away = "Varese";
  c.before = {from, 15, 0, 0};
  c.after = {to, 20, 30, 0};
  return c;
}

// Starts from moved() with one day on both sides, then trades the moved flag for swapped, so that
// the notice is told as a swap alone.
GameChange swapped(const std::string& uid, Date on) {
  GameChange c = moved(uid, on, on);
  c.moved = false;
  c.swapped = true;
  c.before.hour = c.after.hour;
  return c;
}

// Fills one side only: a removed game has just its old time, an added one just its new time. The
// side left at its default is written as an empty field.
GameChange of_kind(GameChange::Kind kind, const std::string& uid, Date on) {
  GameChange c;
  c.kind = kind;
  c.round = 4;
  c.uid = uid;
  c.home = "Lecco";
  c.away = "Como";
  (kind == GameChange::removed ? c.before : c.after) = {on, 15, 0, 0};
  return c;
}

// A game on that day whose result was before and is after, as the titles write them.
GameChange rescored(const std::string& uid, Date on, const std::string& before,
                    const std::string& after) {
  GameChange c = moved(uid, on, on);
  c.moved = false;
  c.rescored = true;
  // Copies the whole start, not just the day, so the game stands at 20:30 on both sides and only
  // its result differs.
  c.before = c.after;
  c.result_before = before;
  c.result_after = after;
  return c;
}

// A notice as the test names it: its publication's day, its game and the day it says it was on.
std::string told(const Notice& n) {
  // Month and day without padding, so the expected texts stay short: a notice published on 20
  // September for a game that was on 3 October reads "9/20 a 10/3". An added game has no earlier
  // day and shows "+". The old day is what tells apart two notices of one game moved twice.
  const auto day = [](Date d) { return std::to_string(d.month) + '/' + std::to_string(d.day); };
  return day(n.published) + ' ' + n.change.uid + ' ' +
         (n.change.kind == GameChange::added ? "+" : day(n.change.before.date));
}

// One publication day: the notices already held, the changes found that day, and what must remain,
// newest first.
struct Merge {
  const char* name;
  std::vector<Notice> earlier;
  std::vector<GameChange> changes;
  Date today;
  std::vector<std::string> kept;  // told(), in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Merge.
// Without it a failure would print the raw bytes of the case.
void PrintTo(const Merge& m, std::ostream* os) {
  *os << m.name;
}

std::vector<Merge> merges() {
  const Notice a_moved{{2026, 9, 20}, moved("a", kOct3, kOct4)};
  const Notice b_swapped{{2026, 9, 20}, swapped("b", kOct24)};
  // A removed game has no new day, so its old one, 10 October, decides: listed on the 10th, gone
  // on the 11th.
  const Notice r_removed{{2026, 9, 20}, of_kind(GameChange::removed, "r", kOct10)};
  // Lasts by its publication and not by its game, which was played on 3 October: published on the
  // 10th, it is still listed on the 16th and gone on the 17th.
  const Notice corrected{kOct10, rescored("s", kOct3, "2-1", "1-1")};
  // result_before stays empty, so the result is merely added; the change must still be listed
  // because the game moved.
  GameChange moved_scored = moved("a", kOct3, kOct4);
  moved_scored.rescored = true;
  moved_scored.result_after = "2-1";
  // Days are inclusive: the move from 3 to 4 October is listed on the 4th and gone on the 5th. A
  // notice is judged by the day its game has now, so once the game goes on to the 11th, the first
  // notice is still listed on the 6th.
  return {
      {"FirstChangesListed", {}, {moved("a", kOct3, kOct4)}, {2026, 9, 20}, {"9/20 a 10/3"}},
      {"AMoveKeptUntilItsGame", {a_moved}, {}, kOct4, {"9/20 a 10/3"}},
      {"AMoveDroppedTheDayAfterItsGame", {a_moved}, {}, {2026, 10, 5}, {}},
      // The old day has passed, the game's new one has not: kept.
      {"AMoveKeptByTheGamesNewDay",
       {{{2026, 9, 20}, moved("a", kOct3, kOct11)}},
       {},
       {2026, 10, 5},
       {"9/20 a 10/3"}},
      {"AGameMovedTwiceShowsEachChangeNewestFirst",
       {a_moved},
       {moved("a", kOct4, kOct11)},
       {2026, 9, 27},
       {"9/27 a 10/4", "9/20 a 10/3"}},
      // Moved again after its first new day: the earlier notice lasts as long as the game.
      {"AnEarlierNoticeFollowsTheGamesDayNow",
       {a_moved},
       {moved("a", kOct4, kOct11)},
       {2026, 10, 6},
       {"10/6 a 10/4", "9/20 a 10/3"}},
      {"AChangeOfAGameAlreadyPlayedNotListed",
       {},
       {moved("a", kOct3, kOct4), swapped("b", kOct4)},
       kOct10,
       {}},
      // Moved back into a day already past: played, so its earlier notice goes too.
      {"AGameMovedIntoThePastTakesItsNoticesAlong",
       {a_moved},
       {moved("a", kOct4, kOct3)},
       kOct4,
       {}},
      {"ARemovedGameKeptUntilItsOldDay", {r_removed}, {}, kOct10, {"9/20 r 10/10"}},
      {"ARemovedGameDroppedAfterItsOldDay", {r_removed}, {}, kOct11, {}},
      {"AnAddedGameKeptUntilItsDay",
       {},
       {of_kind(GameChange::added, "n", kOct11)},
       kOct11,
       {"10/11 n +"}},
      {"TheSameListAgainKeepsEveryNotice",
       {a_moved, b_swapped, r_removed},
       {},
       {2026, 9, 27},
       {"9/20 a 10/3", "9/20 b 10/24", "9/20 r 10/10"}},
      {"NewestFirst",
       {b_swapped, r_removed},
       {of_kind(GameChange::added, "n", kOct11), moved("a", kOct3, kOct4)},
       {2026, 9, 27},
       {"9/27 n +", "9/27 a 10/3", "9/20 b 10/24", "9/20 r 10/10"}},
      {"OnlyWhatIsStillToBePlayed", {a_moved, b_swapped, r_removed}, {}, kOct11, {"9/20 b 10/24"}},
      {"NothingLeftAtTheSeasonsEnd", {a_moved, b_swapped, r_removed}, {}, kDec18, {}},
      // Results come every week: one added is no notice, on a game played or (a typo) to be.
      {"AResultAddedIsNone",
       {},
       {rescored("s", kOct3, "", "2-1"), rescored("t", kOct11, "", "2-1"),
        rescored("u", kOct3, "rinv.", "2-1")},
       kOct4,
       {}},
      {"AResultCorrectedOrTakenAwayListedThoughItsGameWasPlayed",
       {},
       {rescored("s", kOct3, "2-1", "1-1"), rescored("t", kOct3, "2-1", "")},
       kOct10,
       {"10/10 s 10/3", "10/10 t 10/3"}},
      {"ACorrectedResultKeptForAWeek", {corrected}, {}, {2026, 10, 16}, {"10/10 s 10/3"}},
      {"ACorrectedResultDroppedAWeekOn", {corrected}, {}, {2026, 10, 17}, {}},
      {"AGameMovedAsItsResultComesIsAMove", {}, {moved_scored}, {2026, 9, 27}, {"9/27 a 10/3"}},
  };
}

class NoticesInForce : public testing::TestWithParam<Merge> {};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, NoticesInForce, testing::ValuesIn(merges()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(NoticesInForce, KeepsEachChangeUntilItsGame) {
  const Merge& m = GetParam();
  std::vector<std::string> kept;
  // Comparing the told texts as a vector checks the order and the number of notices as well as
  // which ones remain.
  for (const Notice& n : notices_in_force(m.earlier, m.changes, m.today)) kept.push_back(told(n));
  EXPECT_EQ(kept, m.kept);
}

// Every kind of notice, names with the bytes a field or line cannot hold as they are and the
// Windows-1252 letters and signs that are several bytes in UTF-8.
std::vector<Notice> every_kind() {
  // Three kinds at once, to show them joined by commas in their fixed order.
  GameChange relocated = moved("2026-27-serie-c-g2-como-varese-1a2b@calendario", kOct3, kOct4);
  relocated.relocated = true;
  relocated.swapped = true;
  // A tab would split the field, CR or LF would end the line, and a backslash starts an escape, so
  // each has to be written escaped. Bytes 80 and 92 become three bytes each in UTF-8.
  relocated.ground_before = "Stadio \"Ossola\"\tMasnago \\ nord\r\n\x80\x92";
  relocated.ground_after = "PalaCant\xF9, Via Roma 1";
  GameChange gone = of_kind(GameChange::removed, "r", kOct10);
  gone.ground_before = "Palazzetto";
  GameChange added = of_kind(GameChange::added, "n", kOct11);
  // Bytes 81 and 9D have no character in Windows-1252. They are written as U+0081 and U+009D, so
  // reading gives the same bytes back.
  added.home = "Forl\xEC \x81\x9D";
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
  // letter A would become part of the escape.
  added.ground_after =
      "Campo \xAB"
      "A\xBB";
  // Both a move and a corrected result, with tabs inside the new result so that the result fields
  // are tested for escaping too.
  GameChange moved_rescored = rescored("m", kOct3, "0-3 a tavolino", "1\t-\t1");
  moved_rescored.moved = true;
  moved_rescored.before.hour = 15;
  // Other tests use these by index: 1 is the removed game, 2 the added one, 4 the corrected
  // result. Put a new notice at the end, or change those indexes with it.
  return {{kDec18, relocated},
          {{2026, 9, 20}, gone},
          {{2026, 2, 28}, added},
          {kOct3, swapped("b", kOct24)},
          {kOct11, rescored("s", kOct3, "2-1", "1-1")},
          {kOct11, rescored("t", kOct3, "2-1", "")},
          {kOct11, moved_rescored}};
}

// Leaves out the publication day, which belongs to the notice and is compared by the caller. A
// field added to GameChange must be added here, or the reading test may miss its loss.
bool same(const GameChange& a, const GameChange& b) {
  return a.kind == b.kind && a.moved == b.moved && a.swapped == b.swapped &&
         a.relocated == b.relocated && a.round == b.round && a.uid == b.uid && a.home == b.home &&
         a.away == b.away && a.before == b.before && a.after == b.after &&
         a.ground_before == b.ground_before && a.ground_after == b.ground_after &&
         a.rescored == b.rescored && a.result_before == b.result_before &&
         a.result_after == b.result_after;
}

TEST(NoticeLines, ReadBackAsTheyWereWritten) {
  const std::vector<Notice> notices = every_kind();
  const std::vector<std::string> lines = notice_lines(notices);
  ASSERT_EQ(lines.size(), notices.size());
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  std::vector<Notice> read;
  ASSERT_TRUE(read_notice_lines(lines, read));
  ASSERT_EQ(read.size(), notices.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].published, notices[i].published) << i;
    EXPECT_TRUE(same(read[i].change, notices[i].change)) << lines[i];
  }
  // Writing again what was read also catches a field that is written but that same() does not
  // compare.
  EXPECT_EQ(notice_lines(read), lines);
}

// What a person reads in the record: UTF-8, its fields between tabs.
TEST(NoticeLines, AreUtf8TextAPersonCanRead) {
  const std::vector<std::string> lines = notice_lines(every_kind());
  EXPECT_EQ(lines[0],
            "2026-12-18\t2026-27-serie-c-g2-como-varese-1a2b@calendario\tspostata,invertita,luogo"
            "\t1\tCant\xC3\xB9\tVarese\t2026-10-03 15:00:00\t2026-10-04 20:30:00\t"
            "Stadio \"Ossola\"\\tMasnago \\\\ nord\\r\\n\xE2\x82\xAC\xE2\x80\x99\t"
            "PalaCant\xC3\xB9, Via Roma 1");
  // A line has ten fields even when some are empty: the new time is the empty one between two
  // tabs, and the last tab stands before an empty new ground.
  EXPECT_EQ(lines[1], "2026-09-20\tr\ttolta\t4\tLecco\tComo\t2026-10-10 15:00:00\t\tPalazzetto\t");
  EXPECT_EQ(lines[2],
            "2026-02-28\tn\taggiunta\t4\tForl\xC3\xAC \xC2\x81\xC2\x9D\tComo\t\t"
            "2026-10-11 15:00:00\t\tCampo \xC2\xAB"
            "A\xC2\xBB");
  // A corrected result's line adds the two results; the others are as earlier versions read.
  EXPECT_EQ(lines[4],
            "2026-10-11\ts\trisultato\t1\tCant\xC3\xB9\tVarese\t2026-10-03 20:30:00\t"
            "2026-10-03 20:30:00\t\t\t2-1\t1-1");
  // The result was taken away, so the twelfth field is empty and the line ends in a tab.
  EXPECT_EQ(lines[5].substr(lines[5].size() - 5), "\t2-1\t");
  EXPECT_EQ(lines[6].substr(lines[6].find("\tspostata")).substr(0, 20), "\tspostata,risultato\t");
  // The tabs inside the result are written as a backslash and a t, so the last real tab still
  // separates the two results.
  EXPECT_EQ(lines[6].substr(lines[6].rfind("\t0-3")), "\t0-3 a tavolino\t1\\t-\\t1");
}

// A result added is told by the publication, not by its notice: its line is a move's alone.
TEST(NoticeLines, AResultAddedIsNotWrittenWithTheChange) {
  GameChange c = moved("a", kOct3, kOct4);
  c.rescored = true;
  c.result_after = "2-1";
  const std::vector<Notice> in_force = notices_in_force({}, {c}, {2026, 9, 27});
  ASSERT_EQ(in_force.size(), 1u);
  EXPECT_FALSE(in_force[0].change.rescored);
  EXPECT_EQ(notice_lines(in_force), notice_lines({{{2026, 9, 27}, moved("a", kOct3, kOct4)}}));
}

struct Refused {
  const char* name;
  std::string line;
};

void PrintTo(const Refused& r, std::ostream* os) {
  *os << r.name;
}

// Builds its lines from ones the writer has just made, so they follow the format when it changes.
// The searches below expect certain texts in those lines; if one is not found, replace or substr
// throws and no case is made.
std::vector<Refused> refused() {
  const std::string good = notice_lines(every_kind())[1];  // removed
  std::string added = notice_lines(every_kind())[2];
  const std::string result = notice_lines(every_kind())[4];  // 2-1, then 1-1
  // All up to the two results, without the tab before them, which result_with puts back.
  const std::string head = result.substr(0, result.rfind("\t2-1\t1-1"));
  const auto result_with = [&head](const std::string& before, const std::string& after) {
    return head + '\t' + before + '\t' + after;
  };
  const auto result_kind = [&result](const std::string& kind) {
    std::string line = result;
    // 11 is the length of the kind with a tab on either side; the tabs keep the search from
    // matching part of another field.
    return line.replace(line.find("\trisultato\t"), 11, '\t' + kind + '\t');
  };
  // An added game's old time is empty, which leaves two tabs in a row before the new time. Putting
  // a time between them gives an added game that claims an earlier start.
  added.replace(added.find("\t\t2026"), 2, "\t2026-10-10 15:00:00\t");
  // Replaces one field, counted from 0: the day is 0, the kind 2, the old time 6, the new ground
  // 9. Nothing above 9 may be passed: the search would run out of tabs, npos plus 1 is 0, and the
  // day would be replaced instead.
  const auto with = [&good](size_t field, const std::string& text) {
    size_t at = 0;
    for (size_t i = 0; i < field; ++i) at = good.find('\t', at) + 1;
    const size_t end = good.find('\t', at);
    return good.substr(0, at) + text + (end == std::string::npos ? "" : good.substr(end));
  };
  // Ten fields make a line, twelve when the kind includes a result, and neither fewer nor more are
  // taken. Numbers have one spelling, so "04" is refused where "4" is read. A result line must
  // tell a correction: an old score, and a new result that differs from it.
  return {
      {"Empty", ""},
      {"AFieldShort", good.substr(0, good.rfind('\t'))},
      {"AFieldMore", good + "\t"},
      {"NoDay", with(0, "2026-02-30")},
      {"DayWritten", with(0, "18/12/2026")},
      {"NoUid", with(1, "")},
      {"UnknownKind", with(2, "rinviata")},
      {"KindsOutOfOrder", with(2, "luogo,spostata")},
      {"KindTwice", with(2, "spostata,spostata")},
      {"KindTrailingComma", with(2, "spostata,")},
      {"KindCut", with(2, "spostat")},
      {"RoundZero", with(3, "0")},
      {"RoundLeadingZero", with(3, "04")},
      {"RoundSigned", with(3, "-4")},
      {"RoundHuge", with(3, "99999999999999999999")},
      {"TimeOutOfDay", with(6, "2026-10-10 24:00:00")},
      {"TimeWithoutSeconds", with(6, "2026-10-10 15:00")},
      {"RemovedWithAfter", with(7, "2026-10-10 15:00:00")},
      {"RemovedWithoutBefore", with(6, "")},
      {"RemovedWithGroundAfter", with(9, "Stadio")},
      {"AddedWithBefore", added},
      {"EscapeUnknown", with(4, "Lec\\co")},
      {"EscapeCut", with(4, "Lecco\\")},
      {"NotUtf8", with(4, "Lecc\xF2")},
      {"NoWindows1252", with(4,
                             "L\xC4\x81"
                             "cco")},  // U+0101
      {"RawCarriageReturn", with(4, "Lec\rco")},
      {"ResultsWithoutTheirKind", good + "\t2-1\t1-1"},
      {"ResultKindWithoutResults", with(2, "risultato")},
      {"ResultKindWithOneResult", result.substr(0, result.rfind('\t'))},
      {"ResultKindWithAFieldMore", result + "\t"},
      {"ResultNotAScoreBefore", result_with("rinv.", "1-1")},
      {"ResultNoneBefore", result_with("", "1-1")},
      {"ResultTheSame", result_with("2-1", "2-1")},
      {"ResultKindOutOfOrder", result_kind("risultato,spostata")},
  };
}

class ReadNoticeLines : public testing::TestWithParam<Refused> {};

INSTANTIATE_TEST_SUITE_P(Refusals, ReadNoticeLines, testing::ValuesIn(refused()),
                         [](const auto& c) { return std::string(c.param.name); });

// A line the program does not write makes none of the lines taken.
TEST_P(ReadNoticeLines, TakesNoneWhenALineIsNotOneItWrites) {
  const std::vector<std::string> good = notice_lines(every_kind());
  std::vector<Notice> read;
  // Shows first that a good line is read on its own, so that the refusal below comes from the
  // inserted line.
  ASSERT_TRUE(read_notice_lines({good[1]}, read));
  std::vector<std::string> lines = good;
  // Goes in third, after two good lines, so the reader has already taken notices by then and must
  // not hand them over.
  lines.insert(lines.begin() + 2, GetParam().line);
  std::vector<Notice> none;
  EXPECT_FALSE(read_notice_lines(lines, none));
  EXPECT_TRUE(none.empty());
}

// Lines of any bytes, and good lines cut or with a byte changed, are read or refused, never a
// crash; whatever is read is written back as it was read.
TEST(NoticeLines, AnyBytesReadOrRefused) {
  // A fixed seed gives the same lines on every run, so a failure can be repeated.
  std::mt19937 random(29);
  const std::vector<std::string> good = notice_lines(every_kind());
  for (int round = 0; round < 20000; ++round) {
    std::string line = good[random() % good.size()];
    if (round % 2 == 0) {
      line[random() % line.size()] = static_cast<char>(random());
    } else {
      // The length runs from 0 to the full size, so both an empty line and an uncut one can come
      // up.
      line.resize(random() % (line.size() + 1));
    }
    std::vector<Notice> read;
    if (read_notice_lines({line}, read)) {
      // A changed line may still be a good one, say with another letter in a team's name, so being
      // read is no failure. It must then come back byte for byte, which means no notice can be
      // read from two different spellings.
      EXPECT_EQ(notice_lines(read), std::vector{line});
    }
  }
}

}  // namespace
