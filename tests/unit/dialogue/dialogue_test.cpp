/*
 * Runs run_dialogue on scripted answers held in memory and checks its status, its error text and
 * the files it leaves. The InFolder tests work in a scratch folder, where talk joins the streams
 * and hands back what reached them. The last test swaps in a console that refuses each write, to
 * see how every error code is worded.
 */
#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "memory.hpp"
#include "support.hpp"

namespace fs = std::filesystem;

namespace {

// A console that refuses every write with the given errno.
class FailingSink final : public Sink {
 public:
  explicit FailingSink(int fail_with) : fail_with_(fail_with) {}
  // The code is the return value, errno itself is not set, so the reason told has to come from
  // what write returns.
  int write(const char*, long) override { return fail_with_; }

 private:
  int fail_with_;
};

struct Session {
  int status;
  std::string out, err;
};

// Each test's dialogue reads a one-line league in a folder of the test's own and writes there.
class InFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Binary mode keeps the \r\n as given on systems that translate line ends.
    std::FILE* f = std::fopen(list_.c_str(), "wb");
    std::fputs("1 Sab 13/10 15:00 Bari - Como\r\n", f);
    std::fclose(f);
  }
  // console_room limits the bytes the console takes, npos meaning no limit. The error sink has no
  // limit, so a full console can still be reported there.
  Session talk(std::string input, size_t console_room = std::string::npos) const {
    MemorySource src(std::move(input), 1);
    TextReader in(src);
    MemorySink out_sink(console_room), err_sink;
    TextWriter out(out_sink, LineEnds::lf), err(err_sink, LineEnds::lf);
    ConsoleText con{in, out, err};
    // Nothing is flushed here: the bytes compared are those run_dialogue has itself pushed through
    // the writers when it returns.
    int status = run_dialogue(con, {list_.c_str(), folder_.c_str()});
    return {status, out_sink.bytes, err_sink.bytes};
  }
  bool made(const char* name) const { return fs::exists(dir_ / name); }
  // Counts the folder's direct entries, the league included, so 1 means that a run added nothing.
  long entries() const {
    return static_cast<long>(std::distance(fs::directory_iterator(dir_.path()), {}));
  }

  // Declared before the two paths, which are built from it: members are initialised in this order.
  ScratchFolder dir_{"dialogue"};
  const std::string list_ = (dir_ / "originale.txt").string();
  const std::string folder_ = dir_.path().string();
};

}  // namespace

TEST_F(InFolder, ConsoleThatCannotBeWrittenEndsTheRunWithStatusOne) {
  Session none = talk("t\nBari\nn\n", 0);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "Impossibile scrivere sulla console: spazio su disco esaurito\n");
  EXPECT_FALSE(made("calendario.txt")) << "the run ends before asking anything";

  // Room for the two questions: the pass is done, its report cannot be shown.
  Session late = talk("t\nBari\ny\nt\nBari\n", 200);
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.err, none.err);
  // A report that cannot be shown makes the status 1 but does not undo the calendar already
  // written.
  EXPECT_TRUE(made("calendario.txt"));
}

TEST_F(InFolder, InputEndingBeforeANameAbandonsTheRun) {
  Session s = talk("x\n");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "");
  EXPECT_FALSE(made("temp.txt"));
  EXPECT_EQ(entries(), 1);
}

// Neither the calendar nor temp.txt is made, and no temporary is left on this system's files.
TEST_F(InFolder, PassThatSelectsNothingWritesNothingAndGivesStatusOne) {
  // The league has only Bari and Como, so Roma selects no line. In the third script a good pass
  // follows the failed one, and the status must stay 1.
  for (const char* script : {"t\nRoma\nn\n", "h\nRoma\nn\n", "x\nRoma\ny\nx\nBari\nn\n"}) {
    Session s = talk(script);
    EXPECT_EQ(s.status, 1) << script;
    EXPECT_EQ(s.err, "") << script;
  }
  EXPECT_FALSE(made("calendario.txt"));
  EXPECT_FALSE(made("calendario.html"));
  EXPECT_TRUE(made("calendario.xls")) << "the good pass after it is done";
  // The scripts share one folder, so this counts what all three left: the league, calendario.xls
  // and one entry more.
  EXPECT_EQ(entries(), 3);
}

TEST_F(InFolder, EveryPassGoodGivesStatusZero) {
  Session s = talk("x\nBari\ny\nh\nComo\nn\n");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.err, "");
  EXPECT_TRUE(made("calendario.xls"));
  EXPECT_TRUE(made("calendario.html"));
}

TEST(Reasons, ConsoleFaultIsToldInItalianOrInTheLibrarysWords) {
  const struct {
    int code;
    // A string, not a pointer: strerror's buffer may be overwritten by a later call.
    std::string reason;
  } reasons[] = {
      {ENOENT, "file o cartella inesistente"},
      {EACCES, "permesso negato"},
      {EPERM, "permesso negato"},
      {EISDIR, "al suo posto c'\xE8 una cartella"},
      {ENOSPC, "spazio su disco esaurito"},
#ifdef EDQUOT
      {EDQUOT, "quota del disco superata"},
#endif
      {EROFS, "disco protetto da scrittura"},
      {EIO, "errore del disco"},
      {EFBIG, "file troppo grande"},
      {EMFILE, "troppi file aperti"},
      {ENFILE, "troppi file aperti"},
      {EBUSY, "file in uso da un altro programma"},
#ifdef ETXTBSY
      {ETXTBSY, "file in uso da un altro programma"},
#endif
      {ENAMETOOLONG, "nome troppo lungo"},
      {ENOMEM, "memoria insufficiente"},
      {EBADF, "descrittore di file non valido"},
      {EPIPE, "chi leggeva ha chiuso la pipe"},
      {ELOOP, strerror(ELOOP)},
  };
  for (const auto& r : reasons) {
    MemorySource src("t\nBari\nn\n");
    TextReader in(src);
    FailingSink out_sink(r.code);
    MemorySink err_sink;
    TextWriter out(out_sink, LineEnds::lf), err(err_sink, LineEnds::lf);
    ConsoleText con{in, out, err};
    // This test makes no league: the console's refusal must be the one fault told, whatever the
    // list's state.
    EXPECT_EQ(run_dialogue(con, {"originale.txt", "."}), 1) << r.code;
    EXPECT_EQ(err_sink.bytes, "Impossibile scrivere sulla console: " + r.reason + "\n") << r.code;
  }
}
