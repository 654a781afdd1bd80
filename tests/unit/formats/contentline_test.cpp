/*
 * Checks how iCalendar content lines are written: TEXT values escaped, Windows-1252 bytes turned
 * into UTF-8, long lines folded and ended with CRLF. Tables fix the exact bytes at the edges; the
 * last two tests then sweep over lengths, unfold each result and compare it with the value it came
 * from.
 */
#include "formats/contentline.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ical_support.hpp"

namespace {

std::string line(std::string_view name, std::string_view value) {
  std::string out;
  append_line(out, name, value);
  return out;
}

TEST(ContentLine, TextEscapedAndControlsLeftOut) {
  struct Case {
    std::string value, escaped;
  };
  // The length 10 takes in the literal's closing NUL, so a control stands right before the "!"
  // too. A backslash followed by n gives two backslashes and n, which keeps it distinct from a
  // real newline.
  const Case cases[] = {
      {"Bari - Cant\xF9", "Bari - Cant\xF9"},
      {"Giornata 2, riposa Como", "Giornata 2\\, riposa Como"},
      {"a\\b;c,d", "a\\\\b\\;c\\,d"},
      {"due\nrighe", "due\\nrighe"},
      {"tab\tkept", "tab\tkept"},
      {std::string("n\0u\x01l\rl\x1F\x7F", 10) + "!", "null!"},
      {"\\n", "\\\\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escaped_text(c.value), c.escaped) << c.value;
}

TEST(ContentLine, Utf8WithCrLf) {
  EXPECT_EQ(line("SUMMARY", "Cant\xF9 - Forl\xEC \x80"),
            "SUMMARY:Cant\xC3\xB9 - Forl\xC3\xAC \xE2\x82\xAC\r\n");
  EXPECT_EQ(line("BEGIN", "VEVENT"), "BEGIN:VEVENT\r\n");
}

// "SUMMARY:" takes 8 octets: 67 more fill the line.
TEST(ContentLine, FoldedAtSeventyFiveOctetsNeverInsideACharacter) {
  struct Case {
    std::string value, written;
  };
  // With 66 letters the line is at 74 octets, so a two-octet character moves down whole; with 65
  // it ends exactly at 75. A continuation's leading space counts, leaving 74 octets for the value.
  const std::string a66(66, 'a'), a67(67, 'a'), a65(65, 'a');
  const Case cases[] = {
      {a67, "SUMMARY:" + a67 + "\r\n"},
      {a67 + "b", "SUMMARY:" + a67 + "\r\n b\r\n"},
      {a66 + "\xE8", "SUMMARY:" + a66 + "\r\n \xC3\xA8\r\n"},
      {a65 + "\xE8", "SUMMARY:" + a65 + "\xC3\xA8\r\n"},
      {a65 + "\x80", "SUMMARY:" + a65 + "\r\n \xE2\x82\xAC\r\n"},
      {a67 + std::string(74, 'c') + "d",
       "SUMMARY:" + a67 + "\r\n " + std::string(74, 'c') + "\r\n d\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(line("SUMMARY", c.value), c.written) << c.value.size();
}

TEST(ContentLine, EveryLengthFoldsWithinTheLimitAndUnfoldsBack) {
  for (size_t n = 0; n < 300; ++n) {
    std::string value;
    // Mixes characters of one, two and three octets. The first line holds 12 octets of name and
    // colon and 63 of value; the next stops at 73, since the three-octet character due there would
    // make 76.
    for (size_t i = 0; i < n; ++i) value += "a\xE8\x80"[i % 3];
    const std::string out = line("DESCRIPTION", value);
    for (const std::string& l : physical_lines(out)) EXPECT_LE(l.size(), kLineOctets) << n;
    std::string utf8 = "DESCRIPTION:";
    for (char c : value) utf8 += c == 'a' ? "a" : c == '\xE8' ? "\xC3\xA8" : "\xE2\x82\xAC";
    EXPECT_EQ(unfolded_lines(out), std::vector<std::string>{utf8}) << n;
  }
}

// Every byte escaped or three octets long, at every length, as a TEXT value and as a plain one:
// the line fits the room made for it and unfolds back to the value.
TEST(ContentLine, TheCostliestBytesFitTheirRoomAndUnfoldBack) {
  for (const bool text : {false, true}) {
    const std::string_view costly = text ? ",\x80;\\\n" : ",\x80;\\";
    for (size_t n = 0; n < 200; ++n) {
      std::string value;
      for (size_t i = 0; i < n; ++i) value += costly[i % costly.size()];
      std::string out;
      if (text) {
        append_text_line(out, "DESCRIPTION", value);
      } else {
        append_line(out, "DESCRIPTION", value);
      }
      // 11 is the name's length without its colon. The value is measured before escaping, so the
      // bound itself must cover escapes, UTF-8 growth and folds.
      EXPECT_LE(out.size(), line_bound(11, value.size())) << n;
      std::string utf8 = "DESCRIPTION:";
      // Escaping leaves \x80 a single byte, so it can be widened afterwards.
      for (char c : text ? escaped_text(value) : value)
        utf8 += c == '\x80' ? std::string("\xE2\x82\xAC") : std::string(1, c);
      EXPECT_EQ(unfolded_lines(out), std::vector<std::string>{utf8}) << text << ' ' << n;
    }
  }
}

}  // namespace
