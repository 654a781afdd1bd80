#include "io/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "memory.hpp"

TEST(TextReader, TakesCrLfAsOneLineEndAndKeepsLoneCr) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"}, {"a\nb", "a\nb"},
      {"a\rb\r", "a\rb\r"},     {"\r\r\n", "\r\n"},
      {"\r\n\r\n", "\n\n"},     {std::string("x\0\xff\xe8", 4), std::string("x\0\xff\xe8", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_all(c.in), c.out);
    EXPECT_EQ(read_all(c.in, 1), c.out) << "CR and LF in separate chunks";
  }
}

TEST(TextReader, EndIsStickyAndErrorsAreKept) {
  MemorySource src("ab", 4096, EIO);
  TextReader in(src);
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), 'b');
  EXPECT_EQ(in.get(), EOF);
  EXPECT_EQ(in.get(), EOF);
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(in.error(), EIO);
}

TEST(TextWriter, StoresLineEndsAsCrLfOnlyWhenAsked) {
  MemorySink file, console;
  TextWriter f(file, LineEnds::crlf), c(console, LineEnds::lf);
  for (TextWriter* w : {&f, &c}) {
    w->write("a\nb\r");
    w->number(0);
    w->number(120);
    w->put('\n');
    EXPECT_TRUE(w->flush());
  }
  EXPECT_EQ(file.bytes, "a\r\nb\r0120\r\n");
  EXPECT_EQ(console.bytes, "a\nb\r0120\n");
}

// Blocks bigger than the buffer, raw or with line ends to store, come out in order after what
// the writer held.
TEST(TextWriter, WritesBigBlocksAfterWhatItHolds) {
  const std::string big(10000, 'x'), lines = std::string(3000, 'y') + "\n";
  MemorySink sink;
  TextWriter w(sink, LineEnds::crlf);
  w.raw("a");
  w.raw(big);
  w.write(lines + lines);
  w.raw(big);
  w.put('\n');
  EXPECT_TRUE(w.flush());
  const std::string stored = std::string(3000, 'y') + "\r\n";
  EXPECT_EQ(sink.bytes, "a" + big + stored + stored + big + "\r\n");
}

// Text made in place goes after what was held, the buffer handed over first when the room asked
// for is not left in it, the whole buffer included.
TEST(TextWriter, TakesTextMadeInPlaceAfterWhatItHolds) {
  MemorySink sink;
  TextWriter w(sink, LineEnds::crlf);
  const std::string held(TextWriter::kBuffer - 3, 'h'), whole(TextWriter::kBuffer, 'w');
  w.raw(held);
  for (const std::string& made : {std::string("abc"), std::string("defg"), whole}) {
    char* room = w.room(made.size());
    w.taken(std::copy(made.begin(), made.end(), room));
  }
  EXPECT_TRUE(w.flush());
  EXPECT_EQ(sink.bytes, held + "abcdefg" + whole);
}

TEST(TextWriter, KeepsTheFirstErrorAndStopsWriting) {
  MemorySink sink(5000);
  TextWriter w(sink, LineEnds::crlf);
  for (int i = 0; i < 3000; ++i) w.write("ab");
  EXPECT_FALSE(w.flush());
  EXPECT_EQ(w.error(), ENOSPC);
  w.write("more");
  EXPECT_FALSE(w.flush());
  EXPECT_EQ(sink.bytes.size(), 5000u) << "nothing is written after the failure";
}

// Lines are handed out from the reader's buffer: one cut by its end must come out whole, however
// the source splits its bytes and wherever a CR LF falls.
TEST(TextReader, LinesComeOutWholeAcrossFullBuffers) {
  std::string text, folded;
  for (int i = 0; i < 600; ++i) {
    std::string body(static_cast<size_t>(i * 7 % 61 + 1), static_cast<char>('a' + i % 26));
    if (i % 5 == 0) body.insert(0, "\r");  // a lone CR stays
    text += body + (i % 3 == 0 ? "\n" : "\r\n");
    folded += body + "\n";
  }
  text += std::string(300, 'z');  // a last line longer than cap, with no line end
  folded += std::string(300, 'z');
  constexpr int cap = 40;
  std::vector<std::string> expected;
  for (size_t at = 0; at < folded.size();) {
    size_t lf = folded.find('\n', at);
    size_t take = std::min<size_t>(lf == std::string::npos ? folded.size() - at : lf - at + 1, cap);
    expected.push_back(folded.substr(at, take));
    at += take;
  }
  for (long chunk : {4096L, 4095L, 1000L, 1L}) {
    MemorySource src(text, chunk);
    TextReader in(src);
    std::vector<std::string> lines;
    for (std::string_view l; !(l = in.line(cap)).empty();) lines.emplace_back(l);
    EXPECT_EQ(lines, expected) << "chunks of " << chunk;
  }
}

// At the end of the source the bytes held are still moved to the front of the buffer: a last line
// without a line end, longer than what came before it, must come out as it is.
TEST(TextReader, LastLineWithoutLineEndLongerThanWhatCameBefore) {
  const std::string last = "2 Sab 20/10 15:00 Roma - Lecce, ultima riga senza a capo";
  const struct {
    std::string before, lines;
  } cases[] = {{"a\n", "a\n|"}, {"1 Sab\r\n\n", "1 Sab\n|\n|"}};
  for (const auto& c : cases) {
    for (long chunk : {4096L, 7L, 1L}) {
      MemorySource src(c.before + last, chunk);
      TextReader in(src);
      std::string got;
      for (std::string_view l; !(l = in.line(200)).empty();) got += std::string(l) + "|";
      EXPECT_EQ(got, c.lines + last + "|") << "chunks of " << chunk;
    }
  }
}
