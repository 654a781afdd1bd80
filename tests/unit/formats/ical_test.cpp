#include "formats/ical.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/contentline.hpp"
#include "formats/icalread.hpp"
#include "ical_bytes.hpp"
#include "ical_calendar.hpp"
#include "ical_support.hpp"
#include "io/streams.hpp"
#include "io/text.hpp"
#include "league/grounds.hpp"
#include "support.hpp"

namespace {

using Lines = std::vector<std::string_view>;

constexpr int64_t kDecember18 = 1797552000;  // 2026-12-18 00:00:00 UTC

const Lines kLeague = {
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\n",  // 0
    "1 Dom 04/10 18:00 Como - Bari\n",        // 1
    "Giornata 1 Riposa Lecco\n",              // 2
    "2 Dom 20/12 23:00 Bari - Cant\xF9\n",    // 3: ends past midnight
    "Giornata 2 Riposa Cant\xF9\n",           // 4
    "3 Dom 10/01 15:00 Cant\xF9 - Como\n",    // 5: 2027
    "Giornata 4 Riposa Cant\xF9\n",           // 6: a round with no game
    "Cant\xF9; note, a\\b\n",                 // 7: free text
    "3 Dom 10/01 15:00 Cant\xF9 - Como\n",    // 8: listed twice
};
const std::vector<size_t> kCantu = {0, 3, 4, 5, 6, 7, 8};

std::string calendar(const Season& season, const std::vector<size_t>& selected,
                     int64_t now = kDecember18) {
  CalendarReport report;
  return ical_calendar("Cant\xF9", season, selected, now, report);
}

const std::string kHead = expected_ical_head("Cant\xC3\xB9");

const std::string kEvents =
    expected_event(kCantuVarese) +
    expected_event({"2026-27-g2-bari-cantu-0b48865a@calendario", "20261220T230000",
                    "20261221T010000", "Bari - Cant\xC3\xB9", "Giornata 2"}) +
    expected_event({"2026-27-g2-riposo-cantu-24ad32ec@calendario", "20261220", "20261221", "Riposo",
                    "Giornata 2\\, riposa Cant\xC3\xB9"}) +
    expected_event({"2026-27-g3-cantu-como-d55d128a@calendario", "20270110T150000",
                    "20270110T170000", "Cant\xC3\xB9 - Como", "Giornata 3"}) +
    "END:VCALENDAR\n";

TEST(Ical, AWholeCalendarByteForByte) {
  ASSERT_EQ(fitting_years(kLeague, 2026), std::vector<int>{2026});
  const Season season(kLeague, 2026);
  CalendarReport report;
  const std::string ics = ical_calendar("Cant\xF9", season, kCantu, kDecember18, report);
  EXPECT_EQ(ics, crlf(kHead + kEvents));
  EXPECT_EQ(report.events, 4u);
  EXPECT_EQ(report.left_out, 1u);  // the round without a game; the free text is the run's to tell
  EXPECT_EQ(report.first_left_out, 6u);
  EXPECT_EQ(report.wrong_weekday, 0u);
}

TEST(Ical, NoEventsStillMakeACalendar) {
  const Season season(kLeague, 2026);
  CalendarReport report;
  report.left_out = 9;
  EXPECT_EQ(ical_calendar("Cant\xF9", season, {}, kDecember18, report),
            crlf(kHead + "END:VCALENDAR\n"));
  EXPECT_EQ(report.events, 0u);
  EXPECT_EQ(report.left_out, 0u);
}

TEST(Ical, UidsStayAcrossRunsAndTheStampMoves) {
  const Season season(kLeague, 2026);
  const std::string today = calendar(season, kCantu);
  const std::string tomorrow = calendar(season, kCantu, kDecember18 + 86400 + 3723);
  const std::vector<std::string> uids = values_of(today, "UID");
  EXPECT_EQ(uids.size(), 4u);
  EXPECT_EQ(values_of(tomorrow, "UID"), uids);
  EXPECT_EQ(values_of(today, "DTSTAMP"), std::vector<std::string>(4, "20261218T000000Z"));
  EXPECT_EQ(values_of(tomorrow, "DTSTAMP"), std::vector<std::string>(4, "20261219T010203Z"));
  EXPECT_EQ(values_of(calendar(Season(kLeague, 2025), kCantu), "UID")[0],
            "2025-26-g1-cantu-varese-072888ec@calendario");
}

TEST(Ical, AGivenYearKeepsGamesOffTheirWeekdayAndLeavesOutDaysItLacks) {
  const Lines lines = {"1 Dom 10/10 15:00 A - B\n", "1 Dom 11/10 15:00 C - D\n",
                       "2 Mar 29/02 15:00 B - A\n", "Giornata 2 Riposa C\n"};
  CalendarReport report;
  const std::string ics = ical_calendar("A", Season(lines, 2026), {0, 1, 2, 3}, 0, report);
  EXPECT_EQ(values_of(ics, "DTSTART;TZID=Europe/Rome"),
            (std::vector<std::string>{"20261010T150000", "20261011T150000"}));
  EXPECT_EQ(report.wrong_weekday, 1u);  // 10/10/2026 is a Saturday
  EXPECT_EQ(report.first_wrong_weekday, 0u);
  EXPECT_EQ(report.left_out, 2u);  // no 29/02 in 2027, so round 2 has no day
  EXPECT_EQ(report.first_left_out, 2u);
  const std::string leap = ical_calendar("A", Season(lines, 2027), {0, 1, 2, 3}, 0, report);
  EXPECT_EQ(values_of(leap, "DTSTART;VALUE=DATE"), std::vector<std::string>{"20280229"});
  EXPECT_EQ(report.wrong_weekday, 1u);  // 11/10/2027 is a Monday
  EXPECT_EQ(report.first_wrong_weekday, 1u);
  EXPECT_EQ(report.left_out, 0u);
}

TEST(Ical, TheSameGameTwiceIsOneEventAndARestCoversItsRoundsDays) {
  const Lines lines = {"5 Dom 01/11 15:00 A - B\n",    "5 Sab 31/10 20:30 C - D\n",
                       "5 Dom 01/11 15:00 A  -  B \n", "Giornata 5 Riposa E\n",
                       "Giornata 5 Riposa E\n",        "6 Gio 31/12 23:30 A - C\n"};
  CalendarReport report;
  const std::string ics = ical_calendar("A", Season(lines, 2026), {0, 1, 2, 3, 4, 5}, 0, report);
  EXPECT_EQ(report.events, 4u);
  EXPECT_EQ(report.left_out, 0u);
  EXPECT_EQ(values_of(ics, "SUMMARY"),
            (std::vector<std::string>{"A - B", "C - D", "Riposo", "A - C"}));
  EXPECT_EQ(values_of(ics, "DTSTART;VALUE=DATE"), std::vector<std::string>{"20261031"});
  EXPECT_EQ(values_of(ics, "DTEND;VALUE=DATE"), std::vector<std::string>{"20261102"});
  EXPECT_EQ(values_of(ics, "TRANSP"), std::vector<std::string>{"TRANSPARENT"});
  EXPECT_EQ(values_of(ics, "DTEND;TZID=Europe/Rome")[2], "20270101T013000");
}

// Names one slug stands for are different teams: each game its own event and UID. Only the same
// bytes (after trimming) are the same game.
TEST(Ical, NamesThatShareASlugKeepTheirOwnEventsAndUids) {
  const Lines lines = {"1 Dom 04/10 15:00 Roma - Lazio\n", "1 Dom 04/10 15:00 ROMA - Lazio\n",
                       "1 Dom 04/10 15:00 Roma  -  Lazio\t\n", "Giornata 1 Riposa Roma\n",
                       "Giornata 1 Riposa ROMA\n"};
  CalendarReport report;
  const std::string ics = ical_calendar("Roma", Season(lines, 2026), {0, 1, 2, 3, 4}, 0, report);
  EXPECT_EQ(report.events, 4u);
  EXPECT_EQ(values_of(ics, "SUMMARY"),
            (std::vector<std::string>{"Roma - Lazio", "ROMA - Lazio", "Riposo", "Riposo"}));
  const std::vector<std::string> uids = values_of(ics, "UID");
  ASSERT_EQ(uids.size(), 4u);
  EXPECT_EQ(uids[0], "2026-27-g1-lazio-roma-de40995f@calendario");
  EXPECT_EQ(uids[1], "2026-27-g1-lazio-roma-62f7ad7f@calendario");
  EXPECT_EQ(uids[2], "2026-27-g1-riposo-roma-b2635266@calendario");
  EXPECT_EQ(uids[3], "2026-27-g1-riposo-roma-5510eb06@calendario");
}

TEST(Ical, NamesEscapedAndFoldedInEveryProperty) {
  const std::string team = "Societ\xE0 Sportiva Dilettantistica Polisportiva; Virtus, Lungo\\Nome";
  const std::string game = "1 Sab 03/10 15:00 " + team + " - B\n";
  const Lines lines = {game};
  CalendarReport report;
  const std::string ics = ical_calendar(team, Season(lines, 2026), {0}, 0, report);
  for (const std::string& l : physical_lines(ics)) EXPECT_LE(l.size(), kLineOctets) << l;
  const std::string shown =
      "Societ\xC3\xA0 Sportiva Dilettantistica Polisportiva\\; Virtus\\, Lungo\\\\Nome";
  EXPECT_EQ(values_of(ics, "X-WR-CALNAME"), std::vector<std::string>{shown});
  EXPECT_EQ(values_of(ics, "SUMMARY"), std::vector<std::string>{shown + " - B"});
  EXPECT_EQ(values_of(ics, "UID"),
            std::vector<std::string>{"2026-27-g1-b-societa-sportiva-dilettantistica-polisportiva-"
                                     "virtus-lungo-n-937863d0@calendario"});
}

// Two leagues of the same clubs: the league in the calendar's name, in each description and in
// each UID, so that importing one never replaces the other's games.
TEST(Ical, ALeagueNamesTheCalendarItsEventsAndTheirUids) {
  const Lines lines = {"5 Dom 01/11 15:00 Cant\xF9 - Varese\n", "Giornata 5 Riposa Cant\xF9\n"};
  const Season season(lines, 2026);
  CalendarReport report;
  const auto make = [&](std::string_view league) {
    return ical_calendar("Cant\xF9", season, {0, 1}, 0, report, {league, nullptr});
  };
  const std::string serie_c = make("Serie C Girone A"), under = make("Under 17"), none = make("");
  const std::vector<std::string> name = {"Cant\xC3\xB9 \xC2\xB7 Serie C Girone A 2026/27"};
  EXPECT_EQ(values_of(serie_c, "X-WR-CALNAME"), name);
  EXPECT_EQ(values_of(serie_c, "NAME"), name);
  EXPECT_EQ(values_of(serie_c, "DESCRIPTION"),
            (std::vector<std::string>{"Serie C Girone A\\, giornata 5",
                                      "Serie C Girone A\\, giornata 5\\, riposa Cant\xC3\xB9"}));
  EXPECT_EQ(
      values_of(serie_c, "UID"),
      (std::vector<std::string>{"2026-27-serie-c-girone-a-g5-cantu-varese-f13870fe@calendario",
                                "2026-27-serie-c-girone-a-g5-riposo-cantu-44ae5aea@calendario"}));
  EXPECT_EQ(values_of(under, "UID")[0], "2026-27-under-17-g5-cantu-varese-aee5ba7e@calendario");
  EXPECT_EQ(values_of(none, "X-WR-CALNAME"), std::vector<std::string>{"Cant\xC3\xB9"});
  EXPECT_EQ(values_of(none, "NAME"), std::vector<std::string>{});
  EXPECT_EQ(values_of(none, "DESCRIPTION")[0], "Giornata 5");
  EXPECT_EQ(values_of(none, "UID")[0], "2026-27-g5-cantu-varese-072888ec@calendario");
}

// A UID is the round and the pair, home and away in either order: one event per round and pair,
// the first line listed, and a pair listed again at another date or time counted once.
TEST(Ical, OneEventPerRoundAndPair) {
  struct Case {
    const char* what;
    Lines lines;
    std::vector<std::string> summaries;
    size_t same_pair, first, second;
  };
  const Case cases[] = {
      {"a home and away swap in one round is one game",
       {"1 Dom 04/10 15:00 A - B\n", "1 Dom 04/10 15:00 B - A\n"},
       {"A - B"},
       0,
       0,
       0},
      {"one pair in two rounds is two games",
       {"1 Dom 04/10 15:00 A - B\n", "3 Dom 18/10 15:00 A - B\n"},
       {"A - B", "A - B"},
       0,
       0,
       0},
      {"the return leg is a game of its own",
       {"1 Dom 04/10 15:00 A - B\n", "3 Dom 18/10 15:00 B - A\n"},
       {"A - B", "B - A"},
       0,
       0,
       0},
      {"names that differ in case are two teams",
       {"1 Dom 04/10 15:00 Roma - Lazio\n", "1 Dom 04/10 18:00 ROMA - Lazio\n"},
       {"Roma - Lazio", "ROMA - Lazio"},
       0,
       0,
       0},
      {"pairs listed again at another time or date",
       {"1 Dom 04/10 15:00 A - B\n", "1 Dom 04/10 18:00 B - A\n", "1 Dom 04/10 20:00 A - B\n",
        "2 Dom 11/10 15:00 A - C\n", "2 Mer 14/10 15:00 C - A\n"},
       {"A - B", "A - C"},
       2,
       0,
       1},
  };
  for (const Case& c : cases) {
    std::vector<size_t> all(c.lines.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    CalendarReport report;
    const std::string ics = ical_calendar("A", Season(c.lines, 2026), all, 0, report);
    EXPECT_EQ(values_of(ics, "SUMMARY"), c.summaries) << c.what;
    EXPECT_EQ(report.same_pair, c.same_pair) << c.what;
    EXPECT_EQ(report.first_pair_line, c.first) << c.what;
    EXPECT_EQ(report.second_pair_line, c.second) << c.what;
  }
  CalendarReport report;
  const Lines home = {"1 Dom 04/10 15:00 A - B\n"}, away = {"1 Dom 04/10 15:00 B - A\n"};
  EXPECT_EQ(values_of(ical_calendar("A", Season(home, 2026), {0}, 0, report), "UID"),
            values_of(ical_calendar("A", Season(away, 2026), {0}, 0, report), "UID"));
}

// The calendars of one run share each line's event: kept while the cache has room, made again
// past it, the same bytes and counts as a calendar made alone.
TEST(Ical, CalendarsThatShareTheirEventsAreAsEachMadeAlone) {
  const Season season(kLeague, 2026);
  const std::vector<std::vector<size_t>> teams = {kCantu, {1, 5, 8}, {1, 3}, {0}, {2}, kCantu};
  const auto counts = [](const CalendarReport& r) {
    return std::vector<size_t>{r.events,    r.left_out, r.first_left_out,  r.wrong_weekday,
                               r.same_pair, r.odd_hour, r.first_pair_line, r.second_pair_line};
  };
  for (const size_t budget : {size_t{1} << 20, size_t{300}, size_t{0}}) {
    IcalCache cache(budget);
    for (const std::vector<size_t>& lines : teams) {
      CalendarReport alone, shared;
      const std::string expected = ical_calendar("A", season, lines, kDecember18, alone);
      EXPECT_EQ(ical_calendar("A", season, lines, kDecember18, shared, {}, &cache), expected)
          << budget;
      EXPECT_EQ(counts(shared), counts(alone)) << budget;
    }
    EXPECT_LE(cache.kept(), budget);
  }
}

// Each event of a publication as "SUMMARY SEQUENCE LAST-MODIFIED STATUS", in the file's order.
std::vector<std::string> revisions(const std::string& ics) {
  IcalFile file;
  EXPECT_TRUE(read_ical(ics, file));
  std::vector<std::string> shown;
  for (const IcalEvent* e : file.in_order()) {
    shown.push_back(e->summary + ' ' + std::to_string(e->sequence) + ' ' + e->last_modified + ' ' +
                    e->status);
  }
  return shown;
}

// Publications in turn, each made against the one before as the program reads it back: what
// changed raises its sequence, what stayed keeps it, what went stays cancelled.
TEST(Ical, ARepublishedCalendarRaisesWhatChangedAndCancelsWhatWent) {
  const Lines first = {"1 Sab 03/10 15:00 A - B\n", "2 Dom 11/10 15:00 C - A\n",
                       "3 Dom 18/10 15:00 B - C\n", "Giornata 3 Riposa A\n",
                       "4 Dom 25/10 15:00 A - D\n"};
  // Round 2 moved to a Wednesday with home and away swapped, round 4 gone, round 5 new.
  const Lines second = {"1 Sab 03/10 15:00 A - B\n", "2 Mer 14/10 20:30 A - C\n",
                        "3 Dom 18/10 15:00 B - C\n", "Giornata 3 Riposa A\n",
                        "5 Dom 01/11 15:00 E - A\n"};
  const std::vector<size_t> of_a = {0, 1, 3, 4};
  constexpr int64_t kDay = 86400;
  const auto publish = [&](const Lines& lines, int64_t day, const std::string& before,
                           CalendarReport& report) {
    IcalFile earlier;
    const bool has = !before.empty() && read_ical(before, earlier);
    return ical_calendar("A", Season(lines, 2026), of_a, kDecember18 + day * kDay, report,
                         {"", has ? &earlier : nullptr});
  };
  CalendarReport report;
  const std::string one = publish(first, 0, "", report);
  EXPECT_EQ(revisions(one), (std::vector<std::string>{
                                "A - B 0 20261218T000000Z CONFIRMED",
                                "C - A 0 20261218T000000Z CONFIRMED",
                                "Riposo 0 20261218T000000Z CONFIRMED",
                                "A - D 0 20261218T000000Z CONFIRMED",
                            }));
  const std::string two = publish(second, 1, one, report);
  EXPECT_EQ(report.changed, 2u);  // the moved game and the cancelled one; not the new one
  EXPECT_EQ(revisions(two), (std::vector<std::string>{
                                "A - B 0 20261218T000000Z CONFIRMED",
                                "A - C 1 20261219T000000Z CONFIRMED",
                                "Riposo 0 20261218T000000Z CONFIRMED",
                                "E - A 0 20261219T000000Z CONFIRMED",
                                "A - D 1 20261219T000000Z CANCELLED",
                            }));
  // Each DTSTAMP is its event's last revision.
  EXPECT_EQ(values_of(two, "DTSTAMP"), values_of(two, "LAST-MODIFIED"));
  EXPECT_EQ(values_of(two, "DTSTART;TZID=Europe/Rome"),
            (std::vector<std::string>{"20261003T150000", "20261014T203000", "20261101T150000",
                                      "20261025T150000"}));
  const std::string three = publish(second, 2, two, report);
  EXPECT_EQ(report.changed, 0u);
  EXPECT_EQ(three, two);  // nothing changed: the same bytes a day later
  const std::string four = publish(first, 3, three, report);  // round 4 back, round 5 gone
  EXPECT_EQ(report.changed, 3u);
  EXPECT_EQ(revisions(four), (std::vector<std::string>{
                                 "A - B 0 20261218T000000Z CONFIRMED",
                                 "C - A 2 20261221T000000Z CONFIRMED",
                                 "Riposo 0 20261218T000000Z CONFIRMED",
                                 "A - D 2 20261221T000000Z CONFIRMED",
                                 "E - A 1 20261221T000000Z CANCELLED",
                             }));
}

// Only a game gone from the list is cancelled: the earlier file's events of games still listed
// but not this calendar's (a file written for another team, or by text for more lines) are left
// out, since they are still on.
TEST(Ical, AnEarlierFilesGamesStillListedAreNotCancelled) {
  const Lines list = {"1 Sab 03/10 15:00 A - B\n", "1 Sab 03/10 18:00 C - D\n",
                      "Giornata 1 Riposa E\n", "2 Dom 11/10 15:00 C - A\n",
                      "2 Dom 11/10 18:00 D - E\n"};
  const Lines shorter = {list[0], list[1], list[2], list[3]};  // D - E gone
  struct Case {
    const char* what;
    std::vector<size_t> before, now;
    const Lines* list_now;
    std::vector<std::string> events;
    size_t changed;
  };
  const Case cases[] = {
      {"another team's file",
       {1, 3, 4},
       {0, 2, 3},
       &list,
       {"A - B 0 20261219T000000Z CONFIRMED", "Riposo 0 20261219T000000Z CONFIRMED",
        "C - A 0 20261218T000000Z CONFIRMED"},
       0},
      {"another team's file, one of its games gone",
       {1, 3, 4},
       {0, 2, 3},
       &shorter,
       {"A - B 0 20261219T000000Z CONFIRMED", "Riposo 0 20261219T000000Z CONFIRMED",
        "C - A 0 20261218T000000Z CONFIRMED", "D - E 1 20261219T000000Z CANCELLED"},
       1},
      {"fewer lines of the same team",
       {0, 1, 2, 3, 4},
       {0, 3},
       &list,
       {"A - B 0 20261218T000000Z CONFIRMED", "C - A 0 20261218T000000Z CONFIRMED"},
       0},
  };
  for (const Case& c : cases) {
    CalendarReport report;
    const std::string old = ical_calendar("C", Season(list, 2026), c.before, kDecember18, report);
    IcalFile earlier;
    ASSERT_TRUE(read_ical(old, earlier)) << c.what;
    const std::string again = ical_calendar("A", Season(*c.list_now, 2026), c.now,
                                            kDecember18 + 86400, report, {"", &earlier});
    EXPECT_EQ(revisions(again), c.events) << c.what;
    EXPECT_EQ(report.changed, c.changed) << c.what;
  }
}

// A file of a version that wrote no SEQUENCE nor LAST-MODIFIED: its events at sequence 0, last
// changed when it was stamped.
TEST(Ical, AnEarlierFileWithoutSequencesCountsFromZero) {
  const Lines lines = {"1 Sab 03/10 15:00 A - B\n", "2 Dom 11/10 15:00 C - A\n"};
  CalendarReport report;
  std::string old = ical_calendar("A", Season(lines, 2026), {0, 1}, kDecember18, report);
  for (std::string_view gone :
       {"SEQUENCE:0\r\n", "LAST-MODIFIED:20261218T000000Z\r\n", "STATUS:CONFIRMED\r\n"})
    for (size_t at; (at = old.find(gone)) != std::string::npos;) old.erase(at, gone.size());
  IcalFile earlier;
  ASSERT_TRUE(read_ical(old, earlier));
  const Lines moved = {"1 Sab 03/10 15:00 A - B\n", "2 Dom 11/10 18:00 C - A\n"};
  const std::string again =
      ical_calendar("A", Season(moved, 2026), {0, 1}, kDecember18 + 60, report, {"", &earlier});
  EXPECT_EQ(report.changed, 1u);
  EXPECT_EQ(revisions(again), (std::vector<std::string>{"A - B 0 20261218T000000Z CONFIRMED",
                                                        "C - A 1 20261218T000100Z CONFIRMED"}));
}

}  // namespace

namespace {

// In 2026 the clock skips 02:00-02:59 on Sunday 29 March and runs it twice on Sunday 25 October.
// Every game lasts two real hours from the instant its listed time is read as. A start or an end
// in the hour skipped or repeated is written in UTC, at the instant RFC 5545 reads its wall-clock
// time as: a skipped one with the offset before the gap (02:30 is 01:30Z, 03:30 in summer time),
// a repeated one at its first run (02:30 is 00:30Z, still summer time).
TEST(Ical, AGameEndsTwoRealHoursAfterItsStartAcrossTheChangesOfTheClock) {
  struct Case {
    const char* line;
    const char* start;  // as written, with its parameters
    const char* end;
    bool odd;
    int year = 2026;  // the season's: a list of March alone is the second year's
  };
  constexpr const char* kLocal = "DTSTART;TZID=Europe/Rome:";
  const Case cases[] = {
      {"1 Dom 29/03 01:30 A - B\n", "DTSTART;TZID=Europe/Rome:20260329T013000",
       "DTEND;TZID=Europe/Rome:20260329T043000", false, 2025},
      // skipped: the start in UTC, the end past the gap in Italy's time
      {"1 Dom 29/03 02:00 A - B\n", "DTSTART:20260329T010000Z",
       "DTEND;TZID=Europe/Rome:20260329T050000", true, 2025},
      {"1 Dom 29/03 02:30 A - B\n", "DTSTART:20260329T013000Z",
       "DTEND;TZID=Europe/Rome:20260329T053000", true, 2025},
      {"1 Dom 29/03 02:59 A - B\n", "DTSTART:20260329T015900Z",
       "DTEND;TZID=Europe/Rome:20260329T055900", true, 2025},
      {"1 Dom 29/03 03:00 A - B\n", "DTSTART;TZID=Europe/Rome:20260329T030000",
       "DTEND;TZID=Europe/Rome:20260329T050000", false, 2025},
      {"1 Sab 28/03 23:30 A - B\n", "DTSTART;TZID=Europe/Rome:20260328T233000",
       "DTEND;TZID=Europe/Rome:20260329T013000", false, 2025},
      // ends in the hour's first run, then in its second: both only UTC names
      {"1 Dom 25/10 00:00 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T000000",
       "DTEND:20261025T000000Z", false},
      {"1 Dom 25/10 00:30 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T003000",
       "DTEND:20261025T003000Z", false},
      {"1 Dom 25/10 01:00 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T010000",
       "DTEND:20261025T010000Z", false},
      {"1 Dom 25/10 01:30 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T013000",
       "DTEND:20261025T013000Z", false},
      // repeated: the start at its first run in UTC, the end after the hour in Italy's time
      {"1 Dom 25/10 02:00 A - B\n", "DTSTART:20261025T000000Z",
       "DTEND;TZID=Europe/Rome:20261025T030000", true},
      {"1 Dom 25/10 02:30 A - B\n", "DTSTART:20261025T003000Z",
       "DTEND;TZID=Europe/Rome:20261025T033000", true},
      {"1 Dom 25/10 03:00 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T030000",
       "DTEND;TZID=Europe/Rome:20261025T050000", false},
      {"1 Dom 25/10 15:00 A - B\n", "DTSTART;TZID=Europe/Rome:20261025T150000",
       "DTEND;TZID=Europe/Rome:20261025T170000", false},
      {"1 Sab 24/10 23:30 A - B\n", "DTSTART;TZID=Europe/Rome:20261024T233000",
       "DTEND;TZID=Europe/Rome:20261025T013000", false},
      // 2029's summer time begins on the earliest day it can, Sunday 25 March
      {"1 Sab 24/03 23:30 A - B\n", "DTSTART;TZID=Europe/Rome:20290324T233000",
       "DTEND;TZID=Europe/Rome:20290325T013000", false, 2028},
      {"1 Dom 25/03 01:30 A - B\n", "DTSTART;TZID=Europe/Rome:20290325T013000",
       "DTEND;TZID=Europe/Rome:20290325T043000", false, 2028},
      {"1 Dom 25/03 02:30 A - B\n", "DTSTART:20290325T013000Z",
       "DTEND;TZID=Europe/Rome:20290325T053000", true, 2028},
  };
  for (const Case& c : cases) {
    const Lines lines = {c.line, "Giornata 1 Riposa C\n"};
    CalendarReport report;
    const std::string ics = ical_calendar("A", Season(lines, c.year), {0, 1}, 0, report);
    const std::vector<std::string> lines_out = unfolded_lines(ics);
    const bool local = std::string_view(c.start).rfind(kLocal, 0) == 0;
    EXPECT_EQ(values_of(ics, "DTSTART;TZID=Europe/Rome").size(), local ? 1u : 0u) << c.line;
    EXPECT_EQ(std::count(lines_out.begin(), lines_out.end(), c.start), 1) << c.line << ics;
    EXPECT_EQ(std::count(lines_out.begin(), lines_out.end(), c.end), 1) << c.line << ics;
    EXPECT_EQ(report.odd_hour, c.odd ? 1u : 0u) << c.line;
    EXPECT_EQ(values_of(ics, "DTSTART;VALUE=DATE").size(), 1u) << c.line;
  }
}

TEST(Ical, GamesAtAnHourTheClockSkipsOrRepeatsAreCountedOnce) {
  const Lines lines = {"1 Dom 25/10 02:00 A - B\n", "1 Dom 25/10 02:00 A - B\n",
                       "1 Dom 25/10 02:59 C - A\n", "1 Dom 25/10 03:00 A - D\n"};
  CalendarReport report;
  ical_calendar("A", Season(lines, 2026), {0, 1, 2, 3}, 0, report);
  EXPECT_EQ(report.events, 3u);
  EXPECT_EQ(report.odd_hour, 2u);
  EXPECT_EQ(report.first_odd_hour, 0u);
}

}  // namespace

namespace {

// A calendar of two games and a rest, first published on 2026-12-18.
const Lines kTwoGames = {"1 Sab 03/10 15:00 A - B\n", "3 Dom 18/10 15:00 C - A\n",
                         "Giornata 3 Riposa D\n"};

std::string first_of_a() {
  CalendarReport report;
  return ical_calendar("A", Season(kTwoGames, 2026), {0, 1, 2}, kDecember18, report);
}

// The calendar republished a day later over earlier (read back as the program reads it), from
// lines.
std::string republished(const std::string& earlier, const Lines& lines, CalendarReport& report,
                        std::string_view league = "") {
  IcalFile file;
  EXPECT_TRUE(read_ical(earlier, file));
  std::vector<size_t> all(lines.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return ical_calendar("A", Season(lines, 2026), all, kDecember18 + 86400, report, {league, &file});
}

// The text with its first `from` replaced by `to`.
std::string forged(std::string text, std::string_view from, std::string_view to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// A value of an earlier file passes into the new one only in the form the program writes: an
// event with any line of another form is not taken, so its game is new again (SEQUENCE 0, stamped
// now) and, gone from the list, it is not carried as cancelled.
TEST(Ical, AnEarlierEventInAnyFormButTheProgramsCountsAsNew) {
  const std::string first = first_of_a();
  const std::string game = "UID:2026-27-g1-a-b-";
  const std::string long_summary = "SUMMARY:A - B" + std::string(kMostCarriedText, 'x');
  struct Case {
    const char* what;
    std::string_view from, to;
  };
  const Case cases[] = {
      {"a bare CR in the UID", "@calendario\r\nDTSTAMP:20261218T000000Z\r\nSEQUENCE:0\r\n",
       "@calendario\rBEGIN:VALARM\r\nDTSTAMP:20261218T000000Z\r\nSEQUENCE:0\r\n"},
      {"a UTF-8 UID", "UID:2026-27-g1-a-b", "UID:2026-27-g1-\xC3\xA0-b"},
      {"a UID of another season", "UID:2026-27-g1", "UID:2025-26-g1"},
      {"a UID not the program's", "@calendario", "@altro"},
      {"a quoted TZID", "DTSTART;TZID=Europe/Rome", "DTSTART;TZID=\"Europe/Rome\""},
      {"another zone", "DTEND;TZID=Europe/Rome", "DTEND;TZID=Europe/Paris"},
      {"a bare CR in the TZID", "DTSTART;TZID=Europe/Rome", "DTSTART;TZID=Europe/Rome\r"},
      {"a time that is none", "20261003T150000", "20261003T156000"},
      {"the end before the start", "DTEND;TZID=Europe/Rome:20261003T170000",
       "DTEND;TZID=Europe/Rome:20261003T140000"},
      {"no DTSTART", "DTSTART;TZID=Europe/Rome:20261003T150000\r\n", ""},
      {"a SEQUENCE of leading zeros", "SEQUENCE:0", "SEQUENCE:007"},
      {"a LAST-MODIFIED of another form", "LAST-MODIFIED:20261218T000000Z",
       "LAST-MODIFIED:20261218T000000"},
      {"a DTSTAMP with a bare CR", "DTSTAMP:20261218T000000Z", "DTSTAMP:20261218T000000Z\rX"},
      {"a STATUS the program never writes", "STATUS:CONFIRMED", "STATUS:TENTATIVE"},
      {"a TRANSP on a game", "SUMMARY:A - B\r\n", "SUMMARY:A - B\r\nTRANSP:TRANSPARENT\r\n"},
      {"a SUMMARY escaped otherwise", "SUMMARY:A - B", "SUMMARY:A \\- B"},
      {"a SUMMARY with a bare CR", "SUMMARY:A - B", "SUMMARY:A\r - B"},
      {"a SUMMARY of a character Windows-1252 lacks", "SUMMARY:A - B", "SUMMARY:A \xC5\x81 B"},
      {"a SUMMARY twice", "SUMMARY:A - B\r\n", "SUMMARY:A - B\r\nSUMMARY:A - B\r\n"},
      {"a parameter on the UID", "UID:", "UID;X-A=1:"},
      {"a property the program never writes", "SUMMARY:A - B\r\n",
       "SUMMARY:A - B\r\nCLASS:PUBLIC\r\n"},
      {"a URL twice", "SUMMARY:A - B\r\n",
       "SUMMARY:A - B\r\nURL:https://a.it/a.html\r\nURL:https://a.it/a.html\r\n"},
      {"a URL with a parameter", "SUMMARY:A - B\r\n",
       "SUMMARY:A - B\r\nURL;VALUE=URI:https://a.it/a.html\r\n"},
      {"a SUMMARY longer than a list makes", "SUMMARY:A - B", long_summary},
  };
  const Lines moved = {"1 Sab 03/10 18:00 A - B\n", kTwoGames[1], kTwoGames[2]};
  const Lines gone = {kTwoGames[1], kTwoGames[2]};
  for (const Case& c : cases) {
    // The forged line in the game's event only.
    const size_t at = first.find(game);
    ASSERT_NE(at, std::string::npos);
    std::string earlier = first;
    const size_t end = earlier.find("END:VEVENT", at);
    std::string event = earlier.substr(at, end - at);
    event = forged(event, c.from, c.to);
    earlier.replace(at, end - at, event);
    CalendarReport report;
    const std::string again = republished(earlier, moved, report);
    EXPECT_EQ(report.changed, 0u) << c.what;
    EXPECT_EQ(revisions(again)[0], "A - B 0 20261219T000000Z CONFIRMED") << c.what;
    const std::string after = republished(earlier, gone, report);
    EXPECT_EQ(revisions(after), (std::vector<std::string>{"C - A 0 20261218T000000Z CONFIRMED",
                                                          "Riposo 0 20261218T000000Z CONFIRMED"}))
        << c.what << after;
    for (const std::string& text : {again, after}) {
      EXPECT_EQ(text.find("VALARM"), std::string::npos) << c.what;
      EXPECT_EQ(text.find("Paris"), std::string::npos) << c.what;
      for (size_t cr = text.find('\r'); cr != std::string::npos; cr = text.find('\r', cr + 1))
        EXPECT_EQ(text[cr + 1], '\n') << c.what;
    }
  }
  // Unforged, the same two republications raise the moved game and cancel the gone one.
  CalendarReport report;
  EXPECT_EQ(revisions(republished(first, moved, report))[0], "A - B 1 20261219T000000Z CONFIRMED");
  EXPECT_EQ(revisions(republished(first, gone, report)).back(),
            "A - B 1 20261219T000000Z CANCELLED");
}

// A forged earlier file of many events the list never gave: the calendar carries no more
// cancelled events than a calendar of its list holds, and again no more the next time.
TEST(Ical, AForgedEarlierFileCannotGrowTheCalendar) {
  const std::string first = first_of_a();
  const size_t at = first.find("BEGIN:VEVENT");
  const size_t end = first.find("BEGIN:VEVENT", at + 1);
  const std::string game = first.substr(at, end - at);
  std::string many = first.substr(0, at);
  for (int round = 10; round < 2010; ++round)
    many += forged(game, "g1-", "g" + std::to_string(round) + "-");
  many += first.substr(end);
  CalendarReport report;
  const std::string again = republished(many, kTwoGames, report);
  const size_t events = revisions(again).size();
  EXPECT_LE(events, most_events(kTwoGames.size()));
  EXPECT_LE(again.size(), most_ical_bytes(kTwoGames.size(), nullptr));
  EXPECT_EQ(republished(again, kTwoGames, report).size(), again.size());
}

// SEQUENCE stays within what the reader reads back: at its highest it is not raised further.
TEST(Ical, ASequenceAtItsHighestIsNotRaisedPastWhatIsReadBack) {
  const std::string top = std::to_string(kMostSequence);
  std::string earlier = first_of_a();
  for (size_t at; (at = earlier.find("SEQUENCE:0\r\n")) != std::string::npos;)
    earlier.replace(at, 10, "SEQUENCE:" + top);
  const Lines moved = {"1 Sab 03/10 18:00 A - B\n", kTwoGames[1]};  // the rest gone
  CalendarReport report;
  const std::string again = republished(earlier, moved, report);
  EXPECT_EQ(report.changed, 2u);
  EXPECT_EQ(values_of(again, "SEQUENCE"), std::vector<std::string>(3, top));
  IcalFile back;
  EXPECT_TRUE(read_ical(again, back));
  EXPECT_EQ(revisions(republished(again, moved, report)), revisions(again));
}

// The league's calendar names the team that rests; a team's own says only "Riposo", and the two
// share the rest's UID.
TEST(Ical, TheLeaguesCalendarTitlesEachRestWithItsTeam) {
  const Lines lines = {"1 Sab 03/10 15:00 A - B\n", "Giornata 1 Riposa Cant\xF9; Como\n"};
  IcalCache cache;
  CalendarReport report;
  Publication league;
  league.every_team = true;
  const std::string all =
      ical_calendar("Tutte", Season(lines, 2026), {0, 1}, kDecember18, report, league, &cache);
  const std::string own =
      ical_calendar("Cant\xF9; Como", Season(lines, 2026), {1}, kDecember18, report, {}, &cache);
  EXPECT_EQ(values_of(all, "SUMMARY"),
            (std::vector<std::string>{"A - B", "Riposo: Cant\xC3\xB9\\; Como"}));
  EXPECT_EQ(values_of(own, "SUMMARY"), std::vector<std::string>{"Riposo"});
  EXPECT_EQ(values_of(all, "UID")[1], values_of(own, "UID")[0]);
  // Made in either order from one cache, and alone, the same bytes.
  IcalCache other;
  EXPECT_EQ(
      ical_calendar("Cant\xF9; Como", Season(lines, 2026), {1}, kDecember18, report, {}, &other),
      own);
  EXPECT_EQ(
      ical_calendar("Tutte", Season(lines, 2026), {0, 1}, kDecember18, report, league, &other),
      all);
}

// An event of the earlier file keeps its UID when its round and pair are the same, whatever the
// league its UID was made with: a league named, renamed or dropped doubles nothing, and the
// changed texts raise SEQUENCE once.
TEST(Ical, ALeagueRenamedKeepsEveryUidAndRaisesEachEventOnce) {
  struct Case {
    const char* what;
    std::string_view before, after;
  };
  const Case cases[] = {
      {"named", "", "Serie C"},
      {"renamed", "Serie C", "Serie B Girone g3"},
      {"dropped", "Serie B Girone g3", ""},
  };
  for (const Case& c : cases) {
    CalendarReport report;
    const std::string first =
        ical_calendar("A", Season(kTwoGames, 2026), {0, 1, 2}, kDecember18, report, {c.before});
    const std::string again = republished(first, kTwoGames, report, c.after);
    EXPECT_EQ(values_of(again, "UID"), values_of(first, "UID")) << c.what;
    EXPECT_EQ(report.changed, 3u) << c.what;
    EXPECT_EQ(values_of(again, "SEQUENCE"), std::vector<std::string>(3, "1")) << c.what;
    EXPECT_EQ(values_of(again, "STATUS"), std::vector<std::string>(3, "CONFIRMED")) << c.what;
    const std::string third = republished(again, kTwoGames, report, c.after);
    EXPECT_EQ(report.changed, 0u) << c.what;
    EXPECT_EQ(third, again) << c.what;
  }
}

// A game's result after its names in the title, as the line writes it: each publication that
// brings a result or another raises the sequence once, one that brings none keeps it, and the UID
// stays with the round and pair.
TEST(Ical, AResultInTheTitleRaisesTheSequenceOnceEachTimeItComesOrChanges) {
  struct Step {
    const char* end;  // round 1's line after the names
    const char* summary;
    const char* sequence;
  };
  const Step steps[] = {
      {"", "Cant\xC3\xB9 - A", "0"},
      {" 2-1", "Cant\xC3\xB9 - A 2-1", "1"},
      {" 2-1", "Cant\xC3\xB9 - A 2-1", "1"},  // the same: the same bytes a day later
      {" 2 - 1", "Cant\xC3\xB9 - A 2 - 1", "2"},
      {" 1-1", "Cant\xC3\xB9 - A 1-1", "3"},
      {" 0-3 a tavolino", "Cant\xC3\xB9 - A 0-3 a tavolino", "4"},
      {" 0-3 tav.", "Cant\xC3\xB9 - A 0-3 tav.", "5"},
      {" rinv.", "Cant\xC3\xB9 - A rinv.", "6"},
      {" sosp.", "Cant\xC3\xB9 - A sosp.", "7"},
      {" 3\t-\t1", "Cant\xC3\xB9 - A 3\t-\t1", "8"},  // tabs kept, as in a name
      {"", "Cant\xC3\xB9 - A", "9"},
  };
  std::string before;
  std::string uid;
  for (size_t day = 0; day < std::size(steps); ++day) {
    const Step& step = steps[day];
    const std::string line = std::string("1 Sab 03/10 15:00 Cant\xF9 - A") + step.end + "\n";
    const Lines lines = {line, "2 Dom 11/10 15:00 A - B 1-0\n"};
    IcalFile earlier;
    ASSERT_TRUE(before.empty() || read_ical(before, earlier)) << day;
    CalendarReport report;
    const std::string now =
        ical_calendar("A", Season(lines, 2026), {0, 1}, kDecember18 + int64_t{86400} * day, report,
                      {"", before.empty() ? nullptr : &earlier});
    const std::vector<std::string> uids = values_of(now, "UID");
    ASSERT_EQ(uids.size(), 2u) << day;
    if (uid.empty()) uid = uids[0];
    EXPECT_EQ(uids[0], uid) << step.end;
    EXPECT_EQ(values_of(now, "SUMMARY"), (std::vector<std::string>{step.summary, "A - B 1-0"}))
        << step.end;
    EXPECT_EQ(values_of(now, "SEQUENCE"), (std::vector<std::string>{step.sequence, "0"}))
        << step.end;
    if (day == 2) {
      EXPECT_EQ(now, before);
    }
    before = now;
  }
}

// A result that comes as the league is renamed: the earlier event is found by its round and pair
// though neither its UID nor its title is the same, and raised once.
TEST(Ical, AResultComingAsTheLeagueIsRenamedKeepsTheEarlierUid) {
  CalendarReport report;
  const std::string first =
      ical_calendar("A", Season(kTwoGames, 2026), {0, 1, 2}, kDecember18, report, {"Serie C"});
  const Lines scored = {"1 Sab 03/10 15:00 A - B 2-1\n", kTwoGames[1], kTwoGames[2]};
  const std::string again = republished(first, scored, report, "Serie B");
  EXPECT_EQ(values_of(again, "UID"), values_of(first, "UID"));
  EXPECT_EQ(values_of(again, "SEQUENCE"), std::vector<std::string>(3, "1"));
  EXPECT_EQ(values_of(again, "SUMMARY")[0], "A - B 2-1");
  EXPECT_EQ(report.changed, 3u);
}

// A site's pages: each team's at an address, none for D.
const IcalPages kPages = [](std::string_view team) {
  return team == "D" ? std::string()
                     : "https://lega.example.org/serie-c/" + std::string(team) + ".html";
};

// The calendar with each of its events' END line after the URL given for it, in order, and the
// polling hint after the scale: what a site's address adds to a calendar's bytes.
std::string with_pages(std::string ics, const std::vector<std::string>& urls) {
  const std::string scale = "CALSCALE:GREGORIAN\r\n";
  ics.insert(ics.find(scale) + scale.size(),
             "REFRESH-INTERVAL;VALUE=DURATION:PT6H\r\nX-PUBLISHED-TTL:PT6H\r\n");
  size_t at = 0;
  for (const std::string& url : urls) {
    at = ics.find("END:VEVENT\r\n", at);
    EXPECT_NE(at, std::string::npos) << url;
    if (at == std::string::npos) break;
    const std::string line = url.empty() ? "" : "URL:" + url + "\r\n";
    ics.insert(at, line);
    at += line.size() + 1;
  }
  EXPECT_EQ(ics.find("END:VEVENT\r\n", at), std::string::npos) << "more events than URLs";
  return ics;
}

// A site's calendar leads each event to a team's page: a team's to its own, whichever side it
// plays, the league's to the home team's (a rest's to the team resting); a team without a page
// gets no URL. The head asks to be polled every six hours. Nothing else differs, in any order
// of the calendars sharing a cache.
TEST(Ical, ASitesCalendarLeadsEachEventToItsTeamsPage) {
  const Lines lines = {"1 Sab 03/10 15:00 A - B\n", "3 Dom 18/10 15:00 C - A\n",
                       "Giornata 3 Riposa D\n", "4 Dom 25/10 15:00 D - A\n"};
  const Season season(lines, 2026);
  const std::string page = "https://lega.example.org/serie-c/";
  CalendarReport report;
  Publication league{"Serie C"}, league_paged{"Serie C"}, paged{"Serie C"};
  league.every_team = league_paged.every_team = true;
  league_paged.pages = paged.pages = &kPages;
  IcalCache cache;
  const std::string all =
      ical_calendar("Tutte", season, {0, 1, 2, 3}, 0, report, league_paged, &cache);
  const std::string a = ical_calendar("A", season, {0, 1, 3}, 0, report, paged, &cache);
  const std::string d = ical_calendar("D", season, {2, 3}, 0, report, paged, &cache);
  EXPECT_EQ(a, with_pages(ical_calendar("A", season, {0, 1, 3}, 0, report, {"Serie C"}),
                          {page + "A.html", page + "A.html", page + "A.html"}));
  EXPECT_EQ(d, with_pages(ical_calendar("D", season, {2, 3}, 0, report, {"Serie C"}), {"", ""}));
  EXPECT_EQ(all, with_pages(ical_calendar("Tutte", season, {0, 1, 2, 3}, 0, report, league),
                            {page + "A.html", page + "C.html", "", ""}));
  EXPECT_EQ(ical_calendar("A", season, {0, 1, 3}, 0, report, paged), a);
}

// A URL past a line's 75 octets is folded, and read back whole.
TEST(Ical, ALongPagesAddressIsFoldedAndReadBackWhole) {
  const std::string url = "https://lega.example.org/" + std::string(120, 'x') + "/A.html";
  const IcalPages pages = [&url](std::string_view) { return url; };
  Publication paged;
  paged.pages = &pages;
  CalendarReport report;
  const std::string ics =
      ical_calendar("A", Season(kTwoGames, 2026), {0, 1}, kDecember18, report, paged);
  for (size_t at = 0, end; (end = ics.find("\r\n", at)) != std::string::npos; at = end + 2)
    EXPECT_LE(end - at, kLineOctets) << ics.substr(at, end - at);
  IcalFile back;
  ASSERT_TRUE(read_ical(ics, back));
  for (const IcalEvent* e : back.in_order()) {
    const auto link = std::find_if(e->properties.begin(), e->properties.end(),
                                   [](const IcalProperty& p) { return p.first == "URL"; });
    ASSERT_NE(link, e->properties.end());
    EXPECT_EQ(link->second, url);
  }
}

// An event's URL is where to read more of the game, not the game: an address given, changed or
// dropped revises no event (SEQUENCE, DTSTAMP and LAST-MODIFIED kept, no event counted as
// changed), and a game gone is cancelled without one.
TEST(Ical, AnAddressGivenChangedOrDroppedRevisesNoEvent) {
  const IcalPages moved = [](std::string_view team) {
    return "https://example.org/c/" + std::string(team) + ".html";
  };
  const auto publish = [](const std::string& before, const Lines& lines, const IcalPages* pages,
                          CalendarReport& report) {
    IcalFile file;
    EXPECT_TRUE(before.empty() || read_ical(before, file));
    Publication p;
    p.previous = before.empty() ? nullptr : &file;
    p.pages = pages;
    std::vector<size_t> all(lines.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return ical_calendar("A", Season(lines, 2026), all, kDecember18 + 86400, report, p);
  };
  CalendarReport report;
  const std::string plain = first_of_a();
  const std::string given = publish(plain, kTwoGames, &kPages, report);
  EXPECT_EQ(report.changed, 0u);
  EXPECT_EQ(values_of(given, "URL"),
            std::vector<std::string>(3, "https://lega.example.org/serie-c/A.html"));
  const std::string changed = publish(given, kTwoGames, &moved, report);
  EXPECT_EQ(report.changed, 0u);
  EXPECT_EQ(values_of(changed, "URL"), std::vector<std::string>(3, "https://example.org/c/A.html"));
  const std::string dropped = publish(changed, kTwoGames, nullptr, report);
  EXPECT_EQ(report.changed, 0u);
  EXPECT_EQ(dropped, plain);
  for (const std::string* ics : {&given, &changed}) EXPECT_EQ(revisions(*ics), revisions(plain));
  // A - B gone: cancelled, raised once, with no URL; the others kept as they were.
  const std::string gone = publish(changed, {kTwoGames[1], kTwoGames[2]}, &kPages, report);
  EXPECT_EQ(report.changed, 1u);
  EXPECT_EQ(revisions(gone), (std::vector<std::string>{"C - A 0 20261218T000000Z CONFIRMED",
                                                       "Riposo 0 20261218T000000Z CONFIRMED",
                                                       "A - B 1 20261219T000000Z CANCELLED"}));
  EXPECT_EQ(values_of(gone, "URL"),
            std::vector<std::string>(2, "https://lega.example.org/serie-c/A.html"));
}

// The program reads back the largest calendar it writes: the league's of 51,000 lines, over the
// 16 MiB it once read at most.
TEST(Ical, TheLargestCalendarIsReadBackWithinItsBound) {
  std::vector<std::string> text;
  for (int round = 1; round <= 3000; ++round)
    for (int pair = 0; pair < 17; ++pair)
      text.push_back(std::to_string(round) + " Sab 03/10 15:00 Polisportiva Squadra " +
                     std::to_string(pair) + " - Societ\xE0 Sportiva Avversaria " +
                     std::to_string(pair) + "\n");
  const Lines lines(text.begin(), text.end());
  std::vector<size_t> all(lines.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  CalendarReport report;
  Publication league{"Campionato Regionale Serie C Girone A"};
  league.every_team = true;
  const std::string ics =
      ical_calendar("Tutte", Season(lines, 2026), all, kDecember18, report, league);
  EXPECT_GT(ics.size(), size_t{16} << 20);
  EXPECT_LE(ics.size(), most_ical_bytes(lines.size(), nullptr));
  IcalFile back;
  ASSERT_TRUE(read_ical(ics, back));
  EXPECT_EQ(back.events.size(), lines.size());
}

}  // namespace

namespace {

// What a reader learns of an event: every field reading the file back fills but its lines.
std::string read_fields(const IcalEvent& e) {
  const auto moment = [](const IcalMoment& m) {
    return m.value + (m.date ? ";day" : "") + ";" + m.zone;
  };
  return e.uid + "|" + moment(e.start) + "|" + moment(e.end) + "|" + e.summary + "|" +
         e.description + "|" + e.location + "|" + std::to_string(e.sequence) + "|" + e.status +
         "|" + e.stamp + "|" + e.last_modified;
}

// Each event the league's calendar holds on is told as it is written, as reading the whole file
// back gives it, in its order: a first publication and one revised a day later, its league
// renamed (the earlier UIDs kept), a game moved and a game gone (cancelled, so not told); texts
// to escape, a ground, a rest and a game in the hour the clock skips (in UTC).
TEST(Ical, EachEventHeldOnIsToldAsTheFileReadsItBack) {
  const Lines before = {"1 Sab 03/10 15:00 Cant\xF9 - Bari\n", "1 Dom 04/10 18:00 Como - Varese\n",
                        "Giornata 1 Riposa Lecco\n", "2 Dom 28/03 02:30 Bari - Como\n"};
  const Lines now = {"1 Sab 03/10 16:00 Cant\xF9 - Bari\n", "Giornata 1 Riposa Lecco\n",
                     "2 Dom 28/03 02:30 Bari - Como\n"};
  Grounds grounds;
  grounds.add("Cant\xF9", "Palazzetto, via Roma 1; Cant\xF9");
  CalendarReport report;
  const std::string first = ical_calendar("Tutte", Season(before, 2026), {0, 1, 2, 3}, kDecember18,
                                          report, {"Serie C", nullptr, &grounds, true});
  IcalFile earlier;
  ASSERT_TRUE(read_ical(first, earlier));
  struct Case {
    const char* what;
    const Lines& lines;
    std::vector<size_t> selected;
    Publication publication;
    size_t told;
  };
  const Case cases[] = {
      {"first", before, {0, 1, 2, 3}, {"Serie C", nullptr, &grounds, true}, 4},
      {"revised", now, {0, 1, 2}, {"Serie C, girone A", &earlier, &grounds, true}, 3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> told;
    const IcalEventSeen seen = [&told](const IcalEvent& e) { told.push_back(read_fields(e)); };
    const Season season(c.lines, 2026);
    IcalCache cache;
    IcalContext run{season, kDecember18 + 86400, c.publication.league, &grounds, cache};
    std::string bytes;
    StringSink sink(bytes);
    TextWriter to(sink, LineEnds::crlf);
    write_ical(to, run, {"Tutte", c.selected, c.publication.previous, true, &seen});
    ASSERT_TRUE(to.flush());
    IcalFile back;
    ASSERT_TRUE(read_ical(bytes, back)) << c.what;
    std::vector<std::string> read;
    for (const IcalEvent* e : back.in_order())
      if (e->status != "CANCELLED") read.push_back(read_fields(*e));
    EXPECT_EQ(told, read) << c.what;
    EXPECT_EQ(told.size(), c.told) << c.what;
  }
}

}  // namespace
