// The platform's file calls that the safe replacement rests on: a name that is taken is never
// written through, and only a file is read as one.
#include "sys/fileops.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "support.hpp"

TEST(CreateNew, ATakenNameGivesEexistAndKeepsItsBytes) {
  ScratchFolder dir("fileops");
  const std::string taken = (dir / "temp.txt.0123456789ab.tmp").string();
  // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed and the
  // file closed before create_new meets the name.
  std::ofstream(taken, std::ios::binary) << "planted\r\n";
  EXPECT_EQ(create_new(taken.c_str()).err, EEXIST);
  EXPECT_EQ(slurp(taken), "planted\r\n");
  const std::string free_name = (dir / "temp.txt.ba9876543210.tmp").string();
  const Result<int> made = create_new(free_name.c_str());
  ASSERT_TRUE(made.ok());
  // A plain int closes nothing by itself, so the test has to hand it to close_descriptor.
  const int fd = made.value;
  ASSERT_GE(fd, 0);
  EXPECT_EQ(write_all(fd, "new", 3), 0);
  EXPECT_EQ(close_descriptor(fd), 0);
  EXPECT_EQ(slurp(free_name), "new");
}

TEST(KeepAs, ASecondNameHoldsTheBytesAndATakenOneIsRefused) {
  ScratchFolder dir("fileops");
  const std::string target = (dir / "temp.txt").string();
  const std::string keep = (dir / "temp.txt.0123456789ab.old").string();
  std::ofstream(target, std::ios::binary) << "old\r\n";
  // Asserted, since the checks below need the kept name: the first reads it, the second expects it
  // to be taken by this very call.
  ASSERT_EQ(keep_as(target.c_str(), keep.c_str()), 0);
  EXPECT_EQ(slurp(keep), "old\r\n");
  EXPECT_EQ(keep_as(target.c_str(), keep.c_str()), EEXIST);
  EXPECT_EQ(keep_as((dir / "missing").string().c_str(), (dir / "other").string().c_str()), ENOENT);
}

TEST(OpenToRead, AFolderIsNoFile) {
  ScratchFolder dir("fileops");
  const OpenedFile folder = open_to_read(dir.path().string().c_str());
  EXPECT_EQ(folder.fd.err, EISDIR);
  // A folder is told by its error alone; the flag stays false, as it does for a missing name.
  EXPECT_FALSE(folder.not_a_file);
  const OpenedFile missing = open_to_read((dir / "missing").string().c_str());
  EXPECT_EQ(missing.fd.err, ENOENT);
  EXPECT_FALSE(missing.not_a_file);
#ifndef _WIN32
  // The null device sets the flag with err 0 and a negative descriptor, so err 0 alone doesn't
  // mean there is something to read: callers must look at not_a_file too.
  const OpenedFile device = open_to_read("/dev/null");
  EXPECT_TRUE(device.not_a_file);
  EXPECT_EQ(device.fd.err, 0);
  EXPECT_LT(device.fd.value, 0);
#endif
}
