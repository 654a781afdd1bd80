#include "league/list.hpp"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <vector>

#include "memory.hpp"

namespace {

// The lines of a whole list as the program reads a list: from a source, in small chunks.
std::vector<std::string> list_of(std::string bytes) {
  MemorySource src(std::move(bytes), 7);
  ListBytes text;
  std::vector<std::string_view> views;
  EXPECT_EQ(text.read(src), 0);
  list_lines(text, views);
  return {views.begin(), views.end()};
}

}  // namespace

TEST(ListLines, SplitsLinesAndLongLinesIntoPieces) {
  const std::string long_line = std::string(kLineBuffer, 'a') + std::string(5, 'b') + "\r\n";
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"uno\r\ndue\n\r\n", {"uno\n", "due\n", "\n"}},
      {"ultima", {"ultima\n"}},
      {"a\rb\r\n", {"a\rb\n"}},
      {long_line, {std::string(kLineBuffer, 'a'), "bbbbb\n"}},
      {std::string(kLineBuffer - 1, 'c'), {std::string(kLineBuffer - 1, 'c') + "\n"}},
      {std::string(kLineBuffer, 'c'), {std::string(kLineBuffer, 'c')}},
      {std::string(kLineBuffer, 'c') + "\n", {std::string(kLineBuffer, 'c'), "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(list_of(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// A sheet saved as text has a tab between its cells: each run of blanks that holds one is a
// space, and none at a line's ends; blanks without a tab stay as they are.
TEST(ListLines, ReadsASheetSavedAsTextAsTheListsOwnSpaces) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"1\tSab\t26/09\t15:00\tViterbo - Roma\r\n", {"1 Sab 26/09 15:00 Viterbo - Roma\n"}},
      {"\t1 \t Sab\t\t26/09 \t\r\n", {"1 Sab 26/09\n"}},
      {"Giornata 3\tRiposa\tGenova\t\t", {"Giornata 3 Riposa Genova\n"}},
      {"  1  Sab   Bari - Como  \n", {"  1  Sab   Bari - Como  \n"}},
      {" \t \r\n\t\nx", {"\n", "\n", "x\n"}},
      {"\t", {"\n"}},
      {"a\t\rb\n", {"a \rb\n"}},
      {"\t" + std::string(kLineBuffer, 'a') + "\t\tb\n", {std::string(kLineBuffer, 'a'), " b\n"}},
      {std::string(kLineBuffer - 2, 'a') + "\t\tb\n",
       {std::string(kLineBuffer - 2, 'a') + " b", "\n"}},
  };
  for (const Case& c : cases) EXPECT_EQ(list_of(c.bytes), c.lines) << c.bytes.substr(0, 20);
}

// Whatever the list was saved as, the whole of it decides, and every line is read.
TEST(ListLines, DecodesTheWholeListAndReadsEveryLine) {
  std::string list;
  for (int i = 0; i < 2000; ++i) list += std::string(39, 'a') + "\n";
  const std::vector<std::string> lines = list_of(list + "Cant\xC3\xB9\n");
  ASSERT_EQ(lines.size(), 2001U);
  EXPECT_EQ(lines.back(), "Cant\xF9\n") << "an accent after 64 KB";
  const std::string utf16 = std::string(
      "\xFF\xFE"
      "1\0\t\0"
      "B\0\xE0\0\r\0\n\0",
      14);
  EXPECT_EQ(list_of(utf16), std::vector<std::string>{"1 B\xE0\n"}) << "tabs in UTF-16";
}

TEST(ListBytes, KeepsAReadErrorAndRefusesAListOverItsMost) {
  ListBytes text;
  MemorySource failing("1 Sab Bari - Como\n", 4096, EIO);
  EXPECT_EQ(text.read(failing), EIO);
  for (size_t size : {kMaxList, kMaxList + 1}) {
    MemorySource big(std::string(size, 'a'), 1 << 20);
    ListBytes bytes;
    EXPECT_EQ(bytes.read(big), 0) << size;
    EXPECT_EQ(bytes.too_large(), size > kMaxList) << size;
  }
}

// Lines without end, made as they are asked for: a list that costs no memory of its own.
class EndlessList final : public Source {
 public:
  Result<long> fill(char* buf, long cap) override {
    for (long i = 0; i < cap; ++i) buf[i] = kLine[(at_ + static_cast<size_t>(i)) % kLine.size()];
    at_ += static_cast<size_t>(cap);
    return {cap, 0};
  }

 private:
  static constexpr std::string_view kLine = "1 Sab 05/09 15:00 Bari - Como\r\n";
  size_t at_ = 0;
};

// Memory that runs out as the list's buffer grows is a failed read, never the list's end: a
// calendar cut to the lines that fit would be written with status 0. In a child whose address
// space ends 24 MiB on, the buffer's growth from 16 MiB to 32 MiB fails.
TEST(ListBytes, AFailedGrowthIsNoEndOfTheList) {
#if defined(_WIN32)
  GTEST_SKIP() << "an address space bounded by setrlimit";
#elif defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory takes no limit on the address space";
#else
  const auto read_within_limit = [] {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) std::_Exit(2);
    std::fclose(statm);
    const rlim_t in_use = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{in_use + (rlim_t{24} << 20), in_use + (rlim_t{24} << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    EndlessList list;
    ListBytes bytes;
    std::_Exit(bytes.read(list) == ENOMEM ? 0 : 1);
  };
  EXPECT_EXIT(read_within_limit(), testing::ExitedWithCode(0), "");
#endif
}
