// The byte helpers the modules share, at the edges where a wrong one would change what a file or
// a message holds.
#include "io/ascii.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "io/hash.hpp"

TEST(Ascii, LowerCaseTouchesOnlyAsciiCapitals) {
  EXPECT_EQ(ascii_lower('T'), 't');
  EXPECT_EQ(ascii_lower('t'), 't');
  EXPECT_EQ(ascii_lower('@'), '@');
  EXPECT_EQ(ascii_lower('['), '[');
  EXPECT_EQ(ascii_lower('\xC8'), '\xC8') << "a capital of Windows-1252 stays";
}

TEST(Ascii, ControlBytesAreShownAsQuestionMarks) {
  EXPECT_EQ(controls_shown(std::string_view("a\tb\x1F\x7F\x80\xE8 ", 8)), "a?b??\x80\xE8 ");
  EXPECT_EQ(controls_shown(std::string_view("\0z", 2)), "?z");
}

TEST(Ascii, LineEndsComeOffAsEachCallerWants) {
  const struct {
    std::string_view line, one, all;
  } cases[] = {
      {"Bari\n", "Bari", "Bari"},
      {"Bari\r\n", "Bari", "Bari"},
      {"Bari\r\r\n", "Bari\r", "Bari"},
      {"Bari\n\r", "Bari\n", "Bari"},
      {"Bari", "Bari", "Bari"},
      {"\r\n", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(without_line_end(c.line), c.one) << c.line;
    EXPECT_EQ(without_line_ends(c.line), c.all) << c.line;
  }
}

// What an address holds as a query value: the unreserved characters as they are, every other
// byte, high ones and the separators of an address among them, as %XX in capitals.
TEST(Ascii, PercentEncodingKeepsOnlyTheUnreservedCharacters) {
  const struct {
    std::string_view bytes, encoded;
  } cases[] = {
      {"AZaz09-._~", "AZaz09-._~"},
      {"webcal://x.it/a b.ics", "webcal%3A%2F%2Fx.it%2Fa%20b.ics"},
      {"?&=#%+", "%3F%26%3D%23%25%2B"},
      {"\xC3\xB9\x7F\xFF", "%C3%B9%7F%FF"},
      {std::string_view("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "lead=";
    append_percent_encoded(out, c.bytes);
    EXPECT_EQ(out, "lead=" + std::string(c.encoded)) << c.bytes;
  }
}

// The published values of 32-bit FNV-1a: a calendar's UIDs are made from them.
TEST(Fnv1a, GivesThePublishedValuesWhateverTheFeeding) {
  EXPECT_EQ(Fnv1a().value(), 0x811C9DC5u);
  Fnv1a a;
  a.add('a');
  EXPECT_EQ(a.value(), 0xE40C292Cu);
  Fnv1a whole, bytes;
  whole.add("foobar");
  for (char c : std::string("foobar")) bytes.add(c);
  EXPECT_EQ(whole.value(), 0xBF9CF968u);
  EXPECT_EQ(bytes.value(), whole.value());
  Fnv1a high;
  high.add('\xE8');
  EXPECT_EQ(high.value(), 0x6D0B6DD7u) << "a byte over 0x7F taken as unsigned";
  Fnv1a mixed;
  mixed.mix(0xE8);
  EXPECT_EQ(mixed.value(), high.value()) << "a whole value mixed in as a byte is";
}
