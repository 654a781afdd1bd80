// The site's record read back exactly as written, and a damaged one refused whole.
#include "site/record.hpp"

#include <gtest/gtest.h>

namespace {

Record sample() {
  Record r;
  r.league = "Serie C \xB7 Girone A";
  r.uid_league = "Serie C";
  r.address = "https://lega.it/c/";
  r.grounds = "campi.txt";
  r.season_given = true;
  r.first_year = 2026;
  r.published = {2026, 10, 5};
  r.teams = {{RecordTeam::present, "forli-fc", 0x0123456789abcdefULL, "Forl\xEC FC", "Forl\xEC"},
             {RecordTeam::follows, "forli", 0x0123456789abcdefULL, "Forl\xEC FC", "Forl\xEC"},
             {RecordTeam::departed, "lecco", 7, "Lecco", "Lecco"}};
  r.files = {{"forli-fc.html", 1}, {"campionato.ics", 0xffffffffffffffffULL}};
  r.notices = {"2026-10-05\tspostata\t5\tForl\xC3\xAC - Lecco", ""};
  return r;
}

bool same(const Record& a, const Record& b) {
  return record_text(a) == record_text(b);
}

}  // namespace

TEST(Record, ReadBackAsWritten) {
  const Record r = sample();
  const std::string text = record_text(r);
  EXPECT_EQ(text.substr(text.find("squadra\t")).substr(0, 52),
            "squadra\tforli-fc\t0123456789abcdef\tForl\xC3\xAC FC\tForl\xC3\xAC\r\n");
  Record back;
  ASSERT_TRUE(read_record(text, back));
  EXPECT_TRUE(same(back, r));
  EXPECT_EQ(back.league, r.league);
  EXPECT_EQ(back.teams[1].state, RecordTeam::follows);
  EXPECT_EQ(back.notices, r.notices);
  std::string lf = text;
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  Record from_lf;
  ASSERT_TRUE(read_record(lf, from_lf));
  EXPECT_TRUE(same(from_lf, r));
}

TEST(Record, RefusesADamagedRecordWhole) {
  const std::string text = record_text(sample());
  const auto replaced = [&text](std::string_view from, std::string_view to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  const std::string cases[] = {
      "",
      text.substr(0, text.size() - 6),                   // cut before its last line
      text.substr(0, text.size() - 1),                   // its last line unended
      replaced("# calendario", "# altro"),               // not its first line
      replaced("campi\t", "campo\t"),                    // a setting misnamed
      replaced("2026\tdata", "26\tdata"),                // a season of two digits
      replaced("2026-10-05", "2026-13-05"),              // no such month
      replaced("0123456789abcdef", "0123456789ABCDEF"),  // a hash not as written
      replaced("file\t0000000000000001\tforli-fc.html", "file\t0000000000000001\t../x.html"),
      replaced("uscita\tlecco", "partita\tlecco"),  // a line of no kind
      replaced("\tLecco\tLecco", "\tLecco"),        // a team short of a field
      replaced("\r\ncodici\t", "\r\ncodice\t"),     // a setting misnamed among the first
      replaced("indirizzo\thttps://lega.it/c/\r\ncampi\tcampi.txt",
               "campi\tcampi.txt\r\nindirizzo\thttps://lega.it/c/"),  // settings out of order
      replaced("\tdata con --stagione", "\tdata"),       // a season's source of no kind
      replaced("2026\tdata", "0000\tdata"),              // no season 0
      replaced("\r\nfine\r\n", "\r\n"),                  // no end line
      replaced("\r\nfine\r\n", "\r\nfine\r\nfine\r\n"),  // a line after its end
      replaced("squadra\tforli-fc", "squadra\t.."),      // a slug that leads out of the folder
      replaced("\tForl\xC3\xAC FC\tForl\xC3\xAC\r\nsegue", "\t\tForl\xC3\xAC\r\nsegue"),  // no name
      replaced("0123456789abcdef", "0123456789abcde"),  // a hash short of a digit
      replaced("\tcampionato.ics", "\t"),               // a file of no name
  };
  for (const std::string& damaged : cases) {
    Record r = sample();
    r.league = "untouched";
    EXPECT_FALSE(read_record(damaged, r)) << damaged;
    EXPECT_EQ(r.league, "untouched");
  }
}
