#include "site/html.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Html, EscapesWhatMarkupWouldReadAndTurnsTheNameIntoUtf8) {
  struct Case {
    std::string text, html;
  };
  const Case cases[] = {
      {"Bari & \"Figli\" <1920>", "Bari &amp; &quot;Figli&quot; &lt;1920&gt;"},
      {"Sant'Elia", "Sant&#39;Elia"},
      {"Cant\xF9", "Cant\xC3\xB9"},
      {"Sant\x92"
       "Elia \x80",
       "Sant\xE2\x80\x99"
       "Elia \xE2\x82\xAC"},
      {"a\tb\rc\x7F", "abc"},  // control characters would break a line or an attribute
      // the five bytes Windows-1252 leaves undefined would be C1 controls; their neighbours are not
      {"\x80\x81\x8D\x8F\x90\x9D\x9F", "\xE2\x82\xAC?????\xC5\xB8"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    append_escaped(out, c.text);
    EXPECT_EQ(out, "x" + c.html) << c.text;
  }
}

// Pieces joined in order, whether they fit the room on the stack or run past it.
TEST(Html, JoinsPiecesInOrderPastTheirRoom) {
  const std::string long_piece(600, 'b'), half(300, 'c');
  struct Case {
    std::initializer_list<std::string_view> pieces;
    std::string joined;
  };
  const Case cases[] = {
      {{}, "<"},
      {{"a", "", "z"}, "<az"},
      {{"a", long_piece, "z"}, "<a" + long_piece + "z"},
      {{half, half, "z", half}, "<" + half + half + "z" + half},
  };
  for (const Case& c : cases) {
    std::string out = "<";
    append_pieces(out, c.pieces);
    EXPECT_EQ(out, c.joined) << c.joined.size();
  }
}

// Rows written through a pointer land after what the string held, past the room made at a time,
// and the string ends where the last row did.
TEST(Html, WritesRowsThroughRoomMadeAhead) {
  const std::string big(3000, 'b');
  struct Case {
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {{}},
      {{"<tr>", "", "x"}},
      {std::vector<std::string>(500, "<td>15:00</td>")},
      {{"a", big, "z", big}},
  };
  for (const Case& c : cases) {
    std::string out = "<head>", want = out;
    {
      StringRoom room(out);
      for (const std::string& row : c.rows) {
        Pen pen = room.room(row.size() + 2);
        room.wrote(pen << row << "" << std::string_view());
        want += row;
      }
    }
    EXPECT_EQ(out, want) << c.rows.size();
  }
}

TEST(Html, WritesDaysAsAReaderDoes) {
  EXPECT_EQ(day_text({2026, 10, 3}), "sab 03/10/2026");
  EXPECT_EQ(day_text({2027, 1, 10}), "dom 10/01/2027");
  EXPECT_EQ(time_text(9, 5), "09:05");
  EXPECT_EQ(days_text({2026, 10, 24}, {2026, 10, 25}),
            "sab 24/10\xE2\x80\x93"
            "dom 25/10/2026");
  EXPECT_EQ(days_text({2026, 12, 31}, {2027, 1, 1}),
            "gio 31/12/2026\xE2\x80\x93"
            "ven 01/01/2027");
  EXPECT_EQ(days_text({2026, 10, 24}, {2026, 10, 24}), "sab 24/10/2026");
}

TEST(Html, OpensEveryPageWithItsLanguageCharsetViewportAndMark) {
  std::string out;
  open_page(out, {"Cant\xF9 <A>", "p{}\r\n"});
  close_page(out);
  EXPECT_EQ(
      out.rfind("<!DOCTYPE html>\r\n<html lang=\"it\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n",
                0),
      0u);
  EXPECT_NE(out.find("<meta name=\"generator\" content=\"calendario " CALENDARIO_VERSION "\">"),
            std::string::npos);
  EXPECT_NE(out.find("<title>Cant\xC3\xB9 &lt;A&gt;</title>"), std::string::npos);
  EXPECT_NE(out.find("p{}\r\n</style>\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n"),
            std::string::npos);
  EXPECT_EQ(out.find("<script"), std::string::npos);
}

}  // namespace
