/*
 * Runs calendar passes in a scratch folder and checks both the result handed back and the bytes
 * left on disk. The fixture writes its list before each test, and three of the tests count the
 * folder's entries to show that no temporary file stays behind. Three go through make_calendar;
 * the last calls write_calendar_file itself, with a format whose writer throws, to reach a failure
 * once output has begun.
 */
#include "run/calendar.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "support.hpp"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, elsewhere than the current one, holding a two-line league.
class PassInFolder : public testing::Test {
 protected:
  void SetUp() override {
    list_ = (dir_ / "originale.txt").string();
    // The stream is a temporary, closed at the end of the statement, so the list is whole on disk
    // before a test reads it. Binary mode keeps the CRLF as written.
    std::ofstream(list_, std::ios::binary) << "1 Sab 13/10 15:00 Bari - Como\r\n"
                                              "1 Sab 13/10 15:00 Lecce - Roma\r\n";
  }
  std::string file(const char* name) const { return slurp(dir_ / name); }

  ScratchFolder scratch_{"pass"};
  // Refers into scratch_, which must stay declared before it: members are initialised in the order
  // of their declaration.
  const fs::path& dir_ = scratch_.path();
  std::string list_;
};

}  // namespace

TEST_F(PassInFolder, EveryFileGoesToTheFolderAndOnlyThere) {
  const std::string folder = dir_.string();
  PassResult r = make_calendar({"Bari", *dialogue_format('x'), list_.c_str(), folder.c_str()});
  ASSERT_FALSE(r.fault) << r.fault.file << ": " << r.fault.code;
  EXPECT_EQ(r.righe, 1);
  EXPECT_EQ(file("temp.txt"), "1 Sab 13/10 15:00 Bari - Como\r\n");
  EXPECT_EQ(file("calendario.xls"), "1\t1\tSab\t13/10\t15:00\tBari - Como\r\n");
  EXPECT_FALSE(fs::exists("calendario.xls")) << "nothing in the current folder";
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 3) << "the list and the two files, no temporary left";
}

// Faults name the file as the user knows it, without the folder it was looked for in.
TEST_F(PassInFolder, FaultsNameTheFileWithoutItsFolder) {
  const std::string missing = (dir_ / "none").string();
  const std::string folder = dir_.string();
  // The first row fails on the list itself; the second opens the list by its full path and fails
  // on the calendar, as its folder does not exist. The rows hold bare pointers into missing and
  // folder, which must outlive the loop.
  const struct {
    const char* list;
    const char* folder;
    Fault::Step step;
    const char* file;
  } cases[] = {
      {"no-such-list.txt", folder.c_str(), Fault::opening, "no-such-list.txt"},
      {list_.c_str(), missing.c_str(), Fault::opening, "calendario.txt"},
  };
  for (const auto& c : cases) {
    PassResult r = make_calendar({"Bari", *dialogue_format('t'), c.list, c.folder});
    EXPECT_EQ(r.fault.step, c.step) << c.file;
    EXPECT_STREQ(r.fault.file, c.file);
    EXPECT_EQ(r.fault.code, ENOENT) << c.file;
  }
}

// A pass that selects nothing moves nothing into place: the files there stay, and its temporary
// goes. The count is 0 with no fault, so each front end says it its own way.
TEST_F(PassInFolder, NothingSelectedLeavesEveryFileAsItWas) {
  std::ofstream(dir_ / "temp.txt", std::ios::binary) << "old selection\r\n";
  std::ofstream(dir_ / "calendario.html", std::ios::binary) << "old page";
  const std::string folder = dir_.string();
  for (char letter : {'t', 'h'}) {
    // Neither line of the list names Bary, so both formats select nothing.
    PassResult r = make_calendar({"Bary", *dialogue_format(letter), list_.c_str(), folder.c_str()});
    EXPECT_FALSE(r.fault) << letter;
    EXPECT_EQ(r.righe, 0) << letter;
  }
  EXPECT_EQ(file("temp.txt"), "old selection\r\n");
  EXPECT_EQ(file("calendario.html"), "old page");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 3) << "the list and the two old files, no temporary and no calendario.txt";
}

namespace {

// Writes a block, then finds no memory for the rest.
CalendarReport runs_out_of_memory(const TeamCalendar&, RunShared&, TextWriter& out) {
  // The block goes out before the throw, so the failure comes after the writer has begun its
  // output.
  out.raw(std::string(100000, 'x'));
  throw std::bad_alloc();
}

}  // namespace

TEST_F(PassInFolder, MemoryThatRunsOutFailsTheFileAndKeepsTheOldOne) {
  std::ofstream(dir_ / "calendario-bari.txt", std::ios::binary) << "old text";
  FixtureList list;
  ASSERT_FALSE(read_list_file(list_.c_str(), list));
  const std::vector<size_t> lines = {0};
  TeamCalendar calendar{"Bari", list, lines, PageCharset::windows1252};
  RunShared shared;
  const FileFormat failing{'t',   "txt",           runs_out_of_memory,
                           false, Stage::calendar, "calendario.txt"};
  const std::string folder = dir_.string();
  const Fault f =
      write_calendar_file(calendar, shared, failing, folder.c_str(), "calendario-bari.txt", false)
          .fault;
  // The exception does not leave write_calendar_file: it comes back as a writing fault with
  // ENOMEM.
  EXPECT_EQ(f.step, Fault::writing);
  EXPECT_EQ(f.code, ENOMEM);
  // The name is the one passed in the call, not the calendario.txt that the format carries.
  EXPECT_STREQ(f.file, "calendario-bari.txt");
  EXPECT_EQ(file("calendario-bari.txt"), "old text");
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) entries += entry.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2) << "the list and the old file, no temporary";
}
