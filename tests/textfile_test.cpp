/*
 * Checks over in-memory sources and sinks that the reader folds CR LF into LF, that the writer
 * expands LF to CR LF only on request, and that both keep an I/O error for the caller.
 */
#include "textfile.hpp"

#include <gtest/gtest.h>

#include "memory.hpp"

TEST(TextReader, TakesCrLfAsOneLineEndAndKeepsLoneCr) {
  // In "\r\r\n" only the second CR pairs with the LF, so the first one survives.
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
  TextWriter f(file, true), c(console, false);
  for (TextWriter* w : {&f, &c}) {
    w->write("a\nb\r");
    // Zero must still give one digit; with no separator, 0 and 120 come out as "0120".
    w->number(0);
    w->number(120);
    w->put('\n');
    EXPECT_TRUE(w->flush());
  }
  EXPECT_EQ(file.bytes, "a\r\nb\r0120\r\n");
  EXPECT_EQ(console.bytes, "a\nb\r0120\n");
}

TEST(TextWriter, KeepsTheFirstErrorAndStopsWriting) {
  MemorySink sink(5000);
  TextWriter w(sink, true);
  // 6000 bytes overrun the sink's 5000, so some write fails by the flush at the latest.
  for (int i = 0; i < 3000; ++i) w.write("ab");
  EXPECT_FALSE(w.flush());
  EXPECT_EQ(w.error(), ENOSPC);
  w.write("more");
  EXPECT_FALSE(w.flush());
  EXPECT_EQ(sink.bytes.size(), 5000u) << "nothing is written after the failure";
}
