#include "site/clubs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "site/committee_pages.hpp"

namespace {

const std::string kHead =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//calendario//calendario 1.0.0//IT\r\n"
    "X-WR-CALNAME:Bari - Serie C Girone A con un nome lungo che va piegato su un'altra\r\n"
    " riga\r\nX-WR-TIMEZONE:Europe/Rome\r\n";

// An event of a team's calendar starting at start, its UID uid.
std::string event(const std::string& uid, const std::string& start) {
  return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART;TZID=Europe/Rome:" + start +
         "\r\nSEQUENCE:2\r\nSUMMARY:Bari - Como\r\nEND:VEVENT\r\n";
}

Club bari() {
  Club club;
  club.name = "Bari";
  club.slug = "bari";
  return club;
}

// The club's calendar holds every event of its teams' calendars as they are, by their start; its
// head is the first calendar's, its name the club's, a folded name replaced whole.
TEST(ClubCalendar, EveryTeamsEventByItsStartUnderTheClubsName) {
  const std::vector<std::string> teams = {
      kHead + event("c1", "20261004T150000") + event("c2", "20261018T150000") + "END:VCALENDAR\r\n",
      kHead + event("u1", "20261003T103000") + event("u2", "20261011T103000") +
          "END:VCALENDAR\r\n"};
  std::string out;
  ASSERT_TRUE(club_calendar(bari(), teams, out));
  EXPECT_EQ(out,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//calendario//calendario 1.0.0//IT\r\n"
            "X-WR-CALNAME:Bari\r\nX-WR-TIMEZONE:Europe/Rome\r\n" +
                event("u1", "20261003T103000") + event("c1", "20261004T150000") +
                event("u2", "20261011T103000") + event("c2", "20261018T150000") +
                "END:VCALENDAR\r\n");
}

// A team's calendar without events gives the head alone; one that is not a whole calendar, or
// none at all, gives no club calendar.
TEST(ClubCalendar, WithoutEventsOrWithACalendarNotWhole) {
  std::string out;
  ASSERT_TRUE(club_calendar(bari(), {kHead + "END:VCALENDAR\r\n"}, out));
  EXPECT_EQ(out.find("BEGIN:VEVENT"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 15), "END:VCALENDAR\r\n");
  const struct {
    const char* what;
    std::vector<std::string> calendars;
  } cases[] = {{"none", {}},
               {"cut short", {kHead + event("c1", "20261004T150000")}},
               {"not a calendar", {"<html>\r\n", kHead + "END:VCALENDAR\r\n"}}};
  for (const auto& c : cases) EXPECT_FALSE(club_calendar(bari(), c.calendars, out)) << c.what;
}

// The club's page lists its rows in their order, under its escaped name; undated, it has no
// date of publication, so its bytes say only whether its games changed.
TEST(ClubPage, RowsInOrderAndTheDateOnlyWhenDated) {
  Committee committee;
  committee.published = {2026, 12, 18};
  Club club;
  club.name = "Citt\xE0 & Co";
  club.slug = "citta-co";
  club.games = {{202610031030, 0, "<tr><td>primo</td></tr>\r\n"},
                {202610041500, 1, "<tr><td>secondo</td></tr>\r\n"}};
  const std::string page = club_page(committee, club);
  EXPECT_NE(page.find("<h1>Citt\xC3\xA0 &amp; Co</h1>"), std::string::npos) << page;
  EXPECT_LT(page.find("primo"), page.find("secondo"));
  EXPECT_NE(page.find("href=\"citta-co.ics\""), std::string::npos);
  EXPECT_NE(page.find("Pubblicato il"), std::string::npos);
  const std::string undated = club_page(committee, club, true);
  EXPECT_EQ(undated.find("Pubblicato il"), std::string::npos);
  committee.published = {2027, 1, 8};
  EXPECT_EQ(club_page(committee, club, true), undated);
}

}  // namespace
