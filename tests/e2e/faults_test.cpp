// Faults injected into the built program, run in a folder that holds the calendars of an earlier
// pass: a missing or failing fixture list, a full disk, a failing close, folders in the way, a
// console that ends or cannot be written, and hostile bytes. The user is told, and nothing that
// was there is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e.hpp"

namespace {

const std::string NONE = "<none>";  // in a table of files: the file is not there

// The reason as the user reads it: in Italian for the errors a user meets, on every platform;
// any other in the C library's words.
std::string reason(int code) {
  static const std::map<int, std::string> italian = {
      {ENOENT, "file o cartella inesistente"},
      {EACCES, "permesso negato"},
      {EISDIR, "al suo posto c'\xE8 una cartella"},
      {ENOSPC, "spazio su disco esaurito"},
      {EDQUOT, "quota del disco superata"},
      {EIO, "errore del disco"},
      {EFBIG, "file troppo grande"},
      {EPERM, "permesso negato"},
      {EROFS, "disco protetto da scrittura"},
      {EBUSY, "file in uso da un altro programma"},
      {EBADF, "descrittore di file non valido"},
      {EPIPE, "chi leggeva ha chiuso la pipe"},
  };
  auto it = italian.find(code);
  return it != italian.end() ? it->second : std::strerror(code);
}

std::string message(const char* verb, const std::string& file, int code) {
  return std::string("Impossibile ") + verb + " il file " + file + ": " + reason(code) + "\n";
}

// The injector: the first opening of file gets `bytes` bytes of `op`, then fails with code.
std::string inject(const std::string& file, const char* op, int bytes, int code) {
  return std::string(FAULTEXEC) + " " + file + " " + op + " " + std::to_string(bytes) + " " +
         std::to_string(code);
}

// The injector: closing the first temporary of target fails with code.
std::string fail_close(const std::string& target, int code) {
  return std::string(FAULTEXEC) + " " + quoted(target + "*.tmp") + " close " + std::to_string(code);
}

// The trap keeps SIGXFSZ from the program, as some shells do; file_faults() runs each case
// without it too, as most shells start the program.
const std::string kTrapXfsz = "trap '' XFSZ; ";

std::string limit_blocks(int blocks) {
  return kTrapXfsz + "ulimit -f " + std::to_string(blocks) + ";";  // blocks of 512 bytes
}

// The injector: the first opening of file, or the first move onto it, fails with code.
std::string fail_call(const std::string& file, const char* op, int code) {
  return std::string(FAULTEXEC) + " " + quoted(file) + " " + op + " " + std::to_string(code);
}

std::string not_a_file(const std::string& file) {
  return "Impossibile leggere il file " + file + ": non \xE8 un file\n";
}

std::string folder_refuses(const std::string& file, int code) {
  return "Impossibile scrivere il file " + file + ": la cartella non consente di creare file (" +
         reason(code) + ")\n";
}

// 120 lines of 40 bytes, all holding Genova: 5040 bytes, more than one block of the program's
// buffers. Under a limit of 10 blocks (5120 bytes) temp.txt fits and every calendar does not;
// under 9 blocks temp.txt does not either.
std::string long_list() {
  std::string list;
  for (int n = 1; n <= 120; ++n) {
    std::string line = std::to_string(n) + " Sab 15:00 Genova - Roma ";
    line.resize(40, '.');
    list += line + "\r\n";
  }
  return list;
}

Files with(Files files, const Files& changes) {
  for (const auto& [name, bytes] : changes) {
    if (bytes == NONE)
      files.erase(name);
    else
      files[name] = bytes;
  }
  return files;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A file step that fails: one line on stderr, no summary, every earlier calendar as it was.

namespace {

struct FileFault {
  std::string name;
  char format;
  Wiring wiring;
  std::string err;
  Files changes;  // what differs afterwards from the earlier pass over the long list
  bool posix_only = true;
};

// The fixture list missing, a folder, or failing part way; the disk full, a flush to the disk that
// fails, a folder at temp.txt or temp.txt made read-only.
std::vector<FileFault> list_and_stage_faults() {
  const std::string no_list = "rm originale.txt";
  const std::string list_folder = "rm originale.txt && mkdir originale.txt";
  const std::string read_fault = inject("originale.txt", "read", 3000, EIO);
  const std::string html_full = inject("'calendario.html.*.tmp'", "write", 6000, ENOSPC);
  const std::string stage_folder = "rm temp.txt && mkdir temp.txt";
  const std::string list = "originale.txt";
  // clang-format off
  return {
      {"ListMissingText", 't', {no_list},
       "Impossibile aprire il file originale.txt: file o cartella inesistente\n", {{list, NONE}},
       false},
      {"ListMissingPage", 'h', {no_list},
       "Impossibile aprire il file originale.txt: file o cartella inesistente\n", {{list, NONE}},
       false},
      {"ListIsAFolderText", 't', {list_folder}, message("leggere", list, EISDIR),
       {{list, "<folder>"}}},
      {"ListIsAFolderSheet", 'x', {list_folder}, message("leggere", list, EISDIR),
       {{list, "<folder>"}}},
      {"ListUnreadableMidwayWord", 'w', {"", "", read_fault}, message("leggere", list, EIO), {}},
      {"ListUnreadableMidwayPage", 'h', {"", "", read_fault}, message("leggere", list, EIO), {}},
      {"DiskFullMidwayInjectedPage", 'h', {"", "", html_full},
       message("scrivere", "calendario.html", ENOSPC), {}},
      {"StageFillsMidwaySheet", 'x', {"", limit_blocks(9)}, message("scrivere", "temp.txt", EFBIG),
       {}},
      {"StageFillsMidwayPage", 'h', {"", limit_blocks(9)}, message("scrivere", "temp.txt", EFBIG),
       {}},
      {"FolderAtStageSheet", 'x', {stage_folder},
       "Impossibile scrivere il file temp.txt: al suo posto c'\xE8 una cartella\n",
       {{"temp.txt", "<folder>"}}},
      {"StageCloseFailsSheet", 'x', {"", "", fail_close("temp.txt", EIO)},
       "Impossibile scrivere il file temp.txt: errore del disco\n", {}},
      {"FolderAtStagePage", 'h', {stage_folder}, message("scrivere", "temp.txt", EISDIR),
       {{"temp.txt", "<folder>"}}},
      {"StageFlushFailsSheet", 'x', {"", "", inject("'temp.txt.*.tmp'", "fsync", 0, EIO)},
       message("scrivere", "temp.txt", EIO), {}},
      {"CalendarFlushFailsPage", 'h', {"", "", inject("'calendario.html.*.tmp'", "fsync", 0, EIO)},
       message("scrivere", "calendario.html", EIO), {}},
      {"CalendarFlushFailsWord", 'w', {"", "", inject("'calendario.doc.*.tmp'", "fsync", 0, EIO)},
       message("scrivere", "calendario.doc", EIO), {}},
      {"ReadOnlyStageSheet", 'x', {"chmod a-w temp.txt"}, message("scrivere", "temp.txt", EACCES),
       {}, false},
      {"ReadOnlyStagePage", 'h', {"chmod a-w temp.txt"}, message("scrivere", "temp.txt", EACCES),
       {}, false},
  };
  // clang-format on
}

// Every format: no room at all, a disk that fills midway, a folder where the calendar goes, a
// disk that fails only when the calendar's temporary is closed, a calendar made read-only.
std::vector<FileFault> format_faults() {
  const struct {
    char format;
    const char* letter_name;
    std::string calendar, first_file;
    int close_code;
    std::string close_reason;
  } formats[] = {
      {'t', "Text", "calendario.txt", "calendario.txt", EIO, "errore del disco"},
      {'w', "Word", "calendario.doc", "calendario.doc", ENOSPC, "spazio su disco esaurito"},
      {'x', "Sheet", "calendario.xls", "temp.txt", EDQUOT, "quota del disco superata"},
      {'h', "Page", "calendario.html", "temp.txt", EIO, "errore del disco"}};
  std::vector<FileFault> cases;
  for (const auto& f : formats) {
    std::string folder = "rm " + f.calendar + " && mkdir " + f.calendar;
    cases.push_back({std::string("NoRoom") + f.letter_name,
                     f.format,
                     {"", limit_blocks(0)},
                     message("scrivere", f.first_file, EFBIG),
                     {}});
    cases.push_back({std::string("DiskFillsMidway") + f.letter_name,
                     f.format,
                     {"", limit_blocks(10)},
                     message("scrivere", f.calendar, EFBIG),
                     {}});
    cases.push_back({std::string("FolderAtCalendar") + f.letter_name,
                     f.format,
                     {folder},
                     message("scrivere", f.calendar, EISDIR),
                     {{f.calendar, "<folder>"}},
                     false});
    cases.push_back({std::string("CloseFails") + f.letter_name,
                     f.format,
                     {"", "", fail_close(f.calendar, f.close_code)},
                     "Impossibile scrivere il file " + f.calendar + ": " + f.close_reason + "\n",
                     {}});
    // Made read-only by the user: kept as it is, even when the program runs as root.
    cases.push_back({std::string("ReadOnlyCalendar") + f.letter_name,
                     f.format,
                     {"chmod a-w " + f.calendar},
                     message("scrivere", f.calendar, EACCES),
                     {},
                     false});
  }
  return cases;
}

// What is no file where a file is read (a FIFO with no writer, a device), a folder that refuses
// new files, and a calendar's move that fails after temp.txt's succeeded.
std::vector<FileFault> placement_faults() {
  const std::string list = "originale.txt";
  // Once temp.txt's temporary is written, a FIFO takes its place before it is read back.
  const std::string stage_fifo =
      std::string(FAULTEXEC) + " hold 'temp.txt.*.tmp' " +
      quoted("for f in temp.txt.*.tmp; do rm \"$f\" && mkfifo \"$f\"; done");
  const std::string html = "calendario.html";
  // clang-format off
  return {
      {"ListIsAFifoText", 't', {"rm originale.txt && mkfifo originale.txt"}, not_a_file(list),
       {{list, "<special>"}}, false},
      {"ListLinksToDevZeroPage", 'h', {"rm originale.txt && ln -s /dev/zero originale.txt"},
       not_a_file(list), {{list, "<link to /dev/zero>"}}, false},
      {"ListLinksToDevUrandomWord", 'w', {"rm originale.txt && ln -s /dev/urandom originale.txt"},
       not_a_file(list), {{list, "<link to /dev/urandom>"}}, false},
      {"StageReadBackIsAFifoPage", 'h', {"", "", stage_fifo}, not_a_file("temp.txt"), {}},
      {"FolderRefusesStagePage", 'h', {"", "", fail_call("temp.txt.*.tmp", "open", EACCES)},
       folder_refuses("temp.txt", EACCES), {}},
      {"FolderRefusesCalendarText", 't',
       {"", "", fail_call("calendario.txt.*.tmp", "open", EPERM)},
       folder_refuses("calendario.txt", EPERM), {}},
      {"ReadOnlyDiskAtCalendarPage", 'h',
       {"", "", fail_call("calendario.html.*.tmp", "open", EROFS)},
       folder_refuses(html, EROFS), {}},
      {"CalendarMoveBusyPage", 'h', {"", "", fail_call(html, "rename", EBUSY)},
       message("scrivere", html, EBUSY), {}},
      {"CalendarMoveRefusedPage", 'h', {"", "", fail_call(html, "rename", EPERM)},
       message("scrivere", html, EPERM), {}},
      {"CalendarMoveRefusedSheet", 'x', {"", "", fail_call("calendario.xls", "rename", EPERM)},
       message("scrivere", "calendario.xls", EPERM), {}},
      {"CalendarMoveBusyNoStageBeforePage", 'h',
       {"rm temp.txt", "", fail_call(html, "rename", EBUSY)}, message("scrivere", html, EBUSY),
       {{"temp.txt", NONE}}},
  };
  // clang-format on
}

// Every case, and each one under a file-size limit once more without the trap.
std::vector<FileFault> file_faults() {
  std::vector<FileFault> cases = list_and_stage_faults();
  for (const auto& more : {format_faults(), placement_faults()})
    cases.insert(cases.end(), more.begin(), more.end());
  for (size_t i = 0, n = cases.size(); i < n; ++i) {
    if (cases[i].wiring.limits.rfind(kTrapXfsz, 0) != 0) continue;
    FileFault bare = cases[i];
    bare.name += "Untrapped";
    bare.wiring.limits.erase(0, kTrapXfsz.size());
    cases.push_back(bare);
  }
  return cases;
}

// Keeps ctest's names of the cases short.
void PrintTo(const FileFault& c, std::ostream* os) {
  *os << c.name;
}

class FileFaults : public testing::TestWithParam<FileFault> {};

TEST_P(FileFaults, ReportedWithNoSuccessAndNothingLost) {
  const FileFault& c = GetParam();
  if (c.posix_only && emulated()) GTEST_SKIP() << "needs POSIX files, limits or ptrace";
  if (!c.wiring.wrapper.empty() && std::string(FAULTEXEC).empty())
    GTEST_SKIP() << "no fault injector on this platform";
  const Files before = with(earlier_pass(), {{"originale.txt", long_list()}});
  Outcome r = run_wired(before, std::string(1, c.format) + "\nGenova\nn\n", c.wiring);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.out, Q + NQ + AGAIN) << "neither the summary nor the success message";
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.files, with(before, c.changes)) << "earlier calendars kept, no temporary left";
}

INSTANTIATE_TEST_SUITE_P(Faults, FileFaults, testing::ValuesIn(file_faults()),
                         [](const testing::TestParamInfo<FileFault>& c) { return c.param.name; });

}  // namespace

TEST(Recovery, ReadFaultThenGoodPassGivesTheCleanCalendarAndStatusOne) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  const Files before = with(earlier_pass(), {{"originale.txt", long_list()}});
  Wiring once{"", "", inject("originale.txt", "read", 3000, EIO)};
  Outcome r = run_wired(before, "h\nGenova\ny\nh\nGenova\nn\n", once);
  Outcome clean = run_wired(before, "h\nGenova\nn\n", {});
  EXPECT_EQ(r.err, message("leggere", "originale.txt", EIO));
  EXPECT_EQ(r.out, Q + NQ + AGAIN + Q + NQ + done(120, "calendario.html") + AGAIN);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(r.files, clean.files);
}

TEST(Recovery, TemporaryNameTakenByAFolderIsPassedOver) {
  if (emulated()) GTEST_SKIP() << "Windows may refuse a name held by a folder as access denied";
  const Files before = earlier_pass();
  Outcome r = run_wired(before, "h\nBari\nn\n", {"mkdir calendario.html.tmp"});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files, with(before, {{"calendario.html.tmp", "<folder>"}}));
}

// ---------------------------------------------------------------------------------------------
// The console: standard input closed, empty or cut anywhere; standard output that fails.

namespace {

// What a run that stops at the end of its input takes at most, in seconds: a run takes a few
// milliseconds, but on a machine loaded by the other suites one can take a second.
constexpr double kPromptly = 5.0;

Outcome timed(const Files& before, const std::string& input, const Wiring& wiring, double& secs) {
  auto start = std::chrono::steady_clock::now();
  Outcome r = run_wired(before, input, wiring);
  secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// A closed standard input cannot be read: that is told, unlike an empty one's end.
// The folder's flush, after every move, fails: the files are in place but may not outlast a power
// cut, so the run fails, naming the last file moved, in the dialogue and on the command line.
TEST(Recovery, FolderFlushThatFailsIsReported) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  const Files& before = earlier_pass();
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> args;
    std::string out, last;
  } cases[] = {
      {"dialogue", "h\nGenova\nn\n", {}, Q + NQ + AGAIN, "calendario.html"},
      {"command line",
       "",
       {"-f", "th", "-s", "Genova", "-s", "Bari"},
       "calendario-genova.txt: 15 righe\ncalendario-genova.html: 15 righe\n"
       "calendario-bari.txt: 15 righe\ncalendario-bari.html: 15 righe\n",
       "calendario-bari.html"},
  };
  for (const auto& c : cases) {
    Wiring clean;
    clean.args = c.args;
    Wiring failing = clean;
    failing.wrapper = inject(".", "fsync", 0, EIO);
    const Outcome whole = run_wired(before, c.input, clean);
    const Outcome r = run_wired(before, c.input, failing);
    const std::string voice = c.args.empty() ? "" : "calendario: ";  // the command line's name
    EXPECT_EQ(r.err, voice + message("scrivere", c.last, EIO)) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.files, whole.files) << c.what << ": every file moved, no temporary left";
  }
}

// A list of 13 MB under an address space of 16 MB: memory runs out as it is read. The run says so
// in Italian, as for any fault of the list, and every earlier file stays. A team of a few lines of
// a list of 4 MB needs little more than the list: its tables keep rows for its own lines only.
TEST(Recovery, MemoryThatRunsOutIsReported) {
  if (emulated()) GTEST_SKIP() << "needs a POSIX limit on the address space";
  const std::string limit = "ulimit -v 16384;";
  Wiring probe;
  probe.limits = limit;
  probe.args = {"--version"};
  if (run_wired({}, "", probe).status != 0)
    GTEST_SKIP() << "this build cannot start in 16 MB (a sanitizer's shadow memory)";
  std::string list;
  for (int i = 0; i < 400000; ++i) list += "1 Sab 13/10 15:00 Genova - Roma\r\n";
  const Files before = with(earlier_pass(), {{"originale.txt", list}});
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-s", "Genova", "-f", "h"}, {"-t", "-f", "twxh"}}) {
    Wiring wiring;
    wiring.limits = limit;
    wiring.args = args;
    Outcome r = run_wired(before, "", wiring);
    EXPECT_EQ(r.err,
              "calendario: Impossibile leggere il file originale.txt: memoria insufficiente\n")
        << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_TRUE(r.files == before) << args[0] << ": every file as it was, no temporary";
  }
  std::string few;
  for (int i = 0; i < 120000; ++i)
    few += std::to_string(i % 100 + 1) + " Sab 13/10 15:00 " + (i % 1000 ? "Bari" : "Genova") +
           " - Roma\r\n";
  Wiring team;
  team.args = {"-s", "Genova", "-f", "h"};
  const Outcome whole = run_wired({{"originale.txt", few}}, "", team);
  team.limits = "ulimit -v 18432;";
  const Outcome r = run_wired({{"originale.txt", few}}, "", team);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "calendario.html: 120 righe\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.files == whole.files);
}

// A league of `teams` teams (Squadra 00001 on) by the circle method, `lines` games in rounds of
// teams / 2, each round on one day: a list of any size for the site's memory.
std::string circle_league(int teams, int lines) {
  std::string list;
  char line[96];
  for (int r = 0, n = 0; n < lines; ++r) {
    for (int g = 0; g < teams / 2 && n < lines; ++g, ++n) {
      const int a = (r + g) % (teams - 1);
      const int b = g == 0 ? teams - 1 : (r + teams - 1 - g) % (teams - 1);
      std::snprintf(line, sizeof line, "%d Sab %02d/%02d 15:00 Squadra %05d - Squadra %05d\r\n",
                    r + 1, r % 28 + 1, r / 28 % 12 + 1, a + 1, b + 1);
      list += line;
    }
  }
  return list;
}

// The site is written a file at a time, each let go once in its temporary: the run's peak
// (resident, as GNU time tells it) stays within three lists and the largest file, with room
// for the program itself, where holding the site took 45 lists. Measured, it writes the same.
// Published again over that site, the last rounds gone, every earlier calendar is read back,
// its games compared and the missing ones cancelled: the earlier campionato.ics is read again an
// event at a time, never held whole, so the run keeps the same bound.
TEST(SiteMemory, PeakWithinThreeListsAndTheLargestFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer's shadow memory and quarantine are no measure of the program's";
#endif
  if (emulated() || access("/usr/bin/time", X_OK) != 0)
    GTEST_SKIP() << "needs GNU time, on the native program";
  const std::string list = circle_league(500, 80000);  // 4 MB, its campionato.ics 26 MB
  Wiring plain;
  plain.args = {"--sito", "sito", "--stagione", "2026"};
  plain.limits = "export SOURCE_DATE_EPOCH=1797552000;";
  plain.into_folders = true;
  const Outcome first = run_wired({{"originale.txt", list}}, "", plain);
  ASSERT_EQ(first.status, 0) << first.err;
  Files again = first.files;
  again["originale.txt"] = circle_league(500, 78000);
  const struct {
    const char* what;
    Files before;
  } cases[] = {{"first", {{"originale.txt", list}}}, {"again", again}};
  for (const auto& c : cases) {
    const Outcome whole = run_wired(c.before, "", plain);
    ASSERT_EQ(whole.status, 0) << c.what << ": " << whole.err;
    Wiring measured = plain;
    measured.wrapper = "/usr/bin/time -f %M -o peak";
    Outcome r = run_wired(c.before, "", measured);
    const long peak_kib = std::atol(r.files["peak"].c_str());
    r.files.erase("peak");
    EXPECT_EQ(r.out, whole.out) << c.what;
    EXPECT_EQ(r.err, whole.err) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_TRUE(r.files == whole.files) << c.what;
    size_t largest = 0;
    for (const auto& [name, bytes] : whole.files)
      if (name.rfind("sito/", 0) == 0) largest = std::max(largest, bytes.size());
    const size_t list_size = c.before.at("originale.txt").size();
    constexpr size_t kProgramRoom = 16u << 20;  // the program, its buffers, a file's writing
    EXPECT_GT(peak_kib, 0) << c.what << ": " << r.files.count("peak");
    EXPECT_LE(static_cast<size_t>(peak_kib) * 1024, 3 * list_size + largest + kProgramRoom)
        << c.what << ": list " << list_size << ", largest file " << largest;
  }
}

// Memory that runs out at any step of a site's run, from reading the list to writing the
// record: under every limit the run either publishes the whole new site or says "memoria
// insufficiente", status 1, with the earlier site whole and no temporary left.
TEST(SiteMemory, RunningOutAtAnyStepLeavesTheEarlierSiteWhole) {
  if (emulated()) GTEST_SKIP() << "needs a POSIX limit on the address space";
  Wiring probe;
  probe.limits = "ulimit -v 12288;";
  probe.args = {"--version"};
  if (run_wired({}, "", probe).status != 0)
    GTEST_SKIP() << "this build cannot start in 12 MB (a sanitizer's shadow memory)";
  Wiring first;
  first.args = {"--sito", "sito", "--stagione", "2026"};
  first.limits = "export SOURCE_DATE_EPOCH=1797552000;";
  first.into_folders = true;
  Files before = run_wired({{"originale.txt", circle_league(40, 200)}}, "", first).files;
  ASSERT_EQ(before.count("sito/squadra-00001.html"), 1u);
  before["originale.txt"] = circle_league(60, 30000);
  const Outcome whole = run_wired(before, "", first);
  ASSERT_EQ(whole.status, 0) << whole.err;
  bool failed = false, published = false;
  for (int kib = 12288; kib <= 61440; kib += 2048) {
    Wiring limited = first;
    limited.limits += "ulimit -v " + std::to_string(kib) + ";";
    const Outcome r = run_wired(before, "", limited);
    if (r.status == 0) {
      published = true;
      EXPECT_EQ(r.out, whole.out) << kib;
      EXPECT_TRUE(r.files == whole.files) << kib << ": the new site whole";
      continue;
    }
    failed = true;
    EXPECT_EQ(r.err,
              "calendario: Impossibile leggere il file originale.txt: memoria insufficiente\n")
        << kib;
    EXPECT_EQ(r.out, "") << kib;
    EXPECT_EQ(r.status, 1) << kib;
    EXPECT_TRUE(r.files == before) << kib << ": the earlier site whole, no temporary";
  }
  EXPECT_TRUE(failed && published) << "the limits span the run's steps";
}

// The site runs out of memory after the list is read, when it holds its pages: the run says so
// in Italian, naming the list as the user typed it (lo standard input for -l -), status 1, and
// the earlier site stays whole with no temporary beside it.
TEST(Recovery, MemoryThatRunsOutUnderTheSiteIsReported) {
  if (emulated()) GTEST_SKIP() << "needs a POSIX limit on the address space";
  const std::string limit = "ulimit -v 16384;";
  Wiring probe;
  probe.limits = limit;
  probe.args = {"--version"};
  if (run_wired({}, "", probe).status != 0)
    GTEST_SKIP() << "this build cannot start in 16 MB (a sanitizer's shadow memory)";
  Wiring first;
  first.args = {"--sito", "sito"};
  first.limits = "export SOURCE_DATE_EPOCH=1797552000;";
  first.into_folders = true;
  Files before =
      run_wired({{"originale.txt", "1 Sab 10/10 15:00 Genova - Roma\r\n"}}, "", first).files;
  ASSERT_EQ(before.count("sito/genova.html"), 1u);
  std::string list;  // 3.4 MB: read whole within the limit, its site not
  for (int i = 0; i < 100000; ++i)
    list += std::to_string(i % 100 + 1) + " Sab 10/10 15:00 Genova - Roma\r\n";
  before["originale.txt"] = list;
  before["a\tb.txt"] = list;
  const struct {
    std::vector<std::string> args;
    std::string input, err;
  } cases[] = {
      {{"--sito", "sito"}, "", "il file originale.txt"},
      {{"-l", "-", "--sito", "sito"}, list, "lo standard input"},
      {{"-l", "a\tb.txt", "--sito", "sito"}, "", "il file a?b.txt"},  // as every message shows it
  };
  for (const auto& c : cases) {
    Wiring wiring;
    wiring.limits = limit;
    wiring.args = c.args;
    wiring.into_folders = true;
    const Outcome r = run_wired(before, c.input, wiring);
    EXPECT_EQ(r.err, "calendario: Impossibile leggere " + c.err + ": memoria insufficiente\n");
    EXPECT_EQ(r.out, "") << c.err;
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_TRUE(r.files == before) << c.err << ": every file as it was, no temporary";
  }
}

TEST(Input, ClosedOrEmptyEndsTheRunAtTheFirstQuestion) {
  for (bool closed : {true, false}) {
    if (closed && emulated()) continue;  // wine gives a closed handle a console of its own
    Wiring wiring;
    wiring.closed_stdin = closed;
    double secs = 0;
    Outcome r = timed(earlier_pass(), "", wiring, secs);
    EXPECT_EQ(r.out, Q) << closed;
    EXPECT_EQ(r.err, closed ? "Impossibile leggere dalla console: " + reason(EBADF) + "\n" : "")
        << closed;
    EXPECT_EQ(r.status, closed ? 1 : 0) << closed;
    EXPECT_EQ(r.files, earlier_pass()) << closed;
    if (!emulated()) {
      EXPECT_LT(secs, kPromptly) << closed;
    }
  }
}

// Every prefix of a two-pass dialogue: the end of the input at the name question before any byte
// abandons the pass (status 1); anywhere else it ends the run after the passes that were done.
TEST(Input, EndingAtEveryByteOfATwoPassDialogue) {
  const struct {
    std::string script, statuses, passes;  // status and passes done after each prefix length
  } dialogues[] = {
      {"x\nBari\ny\nh\nComo\nn\n", "0110000000110000000", "0001111111112222222"},
      // A CR that the end cuts off from its LF stays in the name, which then selects nothing.
      {"x\r\nBari\r\ny\r\nh\r\nComo\r\nn\r\n", "0111000010000111000010000",
       "0000111101111111222212222"},
      // Two letters, Enter alone at the name, yes, and Enter alone at the offer.
      {"tw\n\nBari\nyes\nh\nComo\n\n", "0111100000000011000000", "0000011111111111222222"},
  };
  const Files before = earlier_pass();
  for (const auto& d : dialogues) {
    ASSERT_EQ(d.statuses.size(), d.script.size() + 1);
    for (size_t k = 0; k <= d.script.size(); ++k) {
      double secs = 0;
      Outcome r = timed(before, d.script.substr(0, k), {}, secs);
      std::string at = "after " + std::to_string(k) + " bytes of " + crlf(d.script);
      EXPECT_EQ(r.status, d.statuses[k] - '0') << at;
      EXPECT_EQ(count(r.out, "Complimenti!"), static_cast<size_t>(d.passes[k] - '0')) << at;
      EXPECT_EQ(r.err, "") << at;
      EXPECT_EQ(r.files.size(), before.size()) << at << ": no temporary left";
      if (d.passes[k] < '2') {
        EXPECT_EQ(r.files["calendario.html"], before.at("calendario.html"));
      }
      if (!emulated()) {
        EXPECT_LT(secs, kPromptly) << at;
      }
    }
  }
}

TEST(Input, ConsoleThatCannotBeReadEndsWithStatusOne) {
  // Windows reads a folder's handle as an invalid call, which no Windows user can hand it.
  const struct {
    const char* what;
    std::string redirect;
    int code;
    bool posix_only;
  } consoles[] = {{"a folder", "<.", EISDIR, true},
                  {"opened for writing only", "0>>../sink", EBADF, false}};
  for (const auto& c : consoles) {
    if (c.posix_only && emulated()) continue;
    Wiring wiring{"", "", "sh -c " + quoted("exec \"$@\" " + c.redirect) + " sh"};
    Outcome r = run_wired(earlier_pass(), "t\nBari\nn\n", wiring);
    EXPECT_EQ(r.out, Q) << c.what;
    EXPECT_EQ(r.err, "Impossibile leggere dalla console: " + reason(c.code) + "\n") << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.files, earlier_pass()) << c.what;
  }
}

// Standard input left non-blocking by the parent, the answers half a second late: the program
// waits for them.
TEST(Input, NonBlockingConsoleWaitsForLateAnswers) {
  const std::string late =
      "{ sleep 0.5; cat; } | python3 -c 'import os, sys; os.set_blocking(0, False); "
      "os.execvp(sys.argv[1], sys.argv[1:])' \"$@\"";
  Wiring wiring{"", "", "sh -c " + quoted(late) + " sh"};
  Outcome clean = run_wired(earlier_pass(), "t\nGenova\nn\n", {});
  Outcome r = run_wired(earlier_pass(), "t\nGenova\nn\n", wiring);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, clean.out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files, clean.files);
}

TEST(Output, ConsoleThatCannotBeWrittenEndsWithStatusOne) {
  if (emulated()) GTEST_SKIP() << "needs /dev/full and closed descriptors";
  const struct {
    std::string to;
    int code;
  } consoles[] = {{"/dev/full", ENOSPC}, {"&-", EBADF}};
  for (const auto& c : consoles) {
    Wiring wiring;
    wiring.stdout_to = c.to;
    Outcome r = run_wired(earlier_pass(), "t\nBari\nn\n", wiring);
    EXPECT_EQ(r.err, "Impossibile scrivere sulla console: " + reason(c.code) + "\n") << c.to;
    EXPECT_EQ(r.status, 1) << c.to;
    EXPECT_EQ(r.files, earlier_pass()) << c.to;
  }
}

// The command line's console closed: told in Italian, and every calendar written all the same.
TEST(Output, CommandLineTellsAClosedConsoleAndWritesItsFiles) {
  if (emulated()) GTEST_SKIP() << "needs closed descriptors and a pipe with no reader";
  const std::string no_reader =
      "python3 -c 'import os, sys; r, w = os.pipe(); os.close(r); os.dup2(w, 1); "
      "os.execvp(sys.argv[1], sys.argv[1:])'";
  const Files before = {{"originale.txt", sample_league()}};
  const std::vector<std::string> from_file = {"-t", "-f", "h"};
  const std::vector<std::string> from_stdin = {"-l", "-", "-t", "-f", "h"};
  Wiring clean;
  clean.args = from_file;
  const Files written = run_wired(before, "", clean).files;
  ASSERT_GT(written.size(), 10u);
  const struct {
    const char* what;
    Wiring wiring;
    std::string err;
    Files after;
  } cases[] = {
      {"a pipe nobody reads",
       {"", "", no_reader, false, "", from_file},
       "calendario: Impossibile scrivere sulla console: " + reason(EPIPE) + "\n",
       written},
      {"standard output closed",
       {"", "", "", false, "&-", from_file},
       "calendario: Impossibile scrivere sulla console: " + reason(EBADF) + "\n",
       written},
      {"the list from a closed standard input",
       {"", "", "", true, "", from_stdin},
       "calendario: Impossibile leggere lo standard input: " + reason(EBADF) + "\n",
       before},
  };
  for (const auto& c : cases) {
    Outcome r = run_wired(before, "", c.wiring);
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.files, c.after) << c.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Hostile bytes in the fixture list and in the answers.

namespace {

std::string random_bytes(size_t n, unsigned seed, const std::string& banned = "") {
  std::mt19937 gen(seed);
  std::string s;
  s.reserve(n);
  while (s.size() < n) {
    char c = static_cast<char>(gen() & 0xFF);
    if (banned.find(c) == std::string::npos) s += c;
  }
  return s;
}

// A line's text with each run of blanks that holds a tab as one space, none at either end.
std::string sheet_spaces(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t end = std::min(text.find_first_not_of(" \t", at), text.size());
    std::string run = text.substr(at, end - at);
    if (run.empty())
      out += text[end++];
    else if (run.find('\t') == std::string::npos)
      out += run;
    else if (at != 0 && end != text.size())
      out += ' ';
    at = end;
  }
  return out;
}

// The list's lines as the rules read them: CR LF is one line end, a run of blanks with a tab is
// a space, a line is cut after 200 bytes, and a last line without a line end gets one.
std::vector<std::string> rule_lines(const std::string& list) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < list.size();) {
    size_t lf = list.find('\n', at);
    bool ended = lf != std::string::npos;
    std::string text = list.substr(at, ended ? lf - at : std::string::npos);
    at = ended ? lf + 1 : list.size();
    if (ended && !text.empty() && text.back() == '\r') text.pop_back();
    std::string line = sheet_spaces(text) + (ended ? "\n" : "");
    if (!ended && (line.empty() || line.size() % 200 != 0)) line += '\n';
    for (size_t p = 0; p < line.size(); p += 200) lines.push_back(line.substr(p, 200));
  }
  return lines;
}

bool rule_holds(const std::string& line, const std::string& name) {
  std::string body = line.back() == '\n' ? line.substr(0, line.size() - 1) : line;
  return body.find(name) != std::string::npos;
}

}  // namespace

TEST(Hostile, MegabyteOfRandomBytesAsTheList) {
  const std::string list = random_bytes(1 << 20, 7);
  std::string txt, temp;
  size_t righe = 0;
  for (const std::string& line : rule_lines(list)) {
    if (!rule_holds(line, "A")) continue;
    txt += crlf(line) + "\r\n";
    temp += crlf(line);
    ++righe;
  }
  ASSERT_GT(righe, 0u);
  Outcome r = run_wired({{"originale.txt", list}}, "t\nA\ny\nh\nA\nn\n", {});
  EXPECT_EQ(r.out, Q + NQ + done(righe, "calendario.txt") + AGAIN + Q + NQ +
                       done(righe, "calendario.html") + AGAIN);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files["calendario.txt"], txt);
  EXPECT_EQ(r.files["temp.txt"], temp);
  EXPECT_EQ(r.files.size(), 4u);
}

TEST(Hostile, OddBytesAndHugeLinesInTheList) {
  const std::string x(1 << 20, 'x');
  const struct {
    const char* what;
    std::string list, calendar;
    size_t righe;
  } lists[] = {
      {"NUL, 0xFF and 0xE8", std::string("\0Genova\xff\xe8\r\nRoma\0\r\nGen\0ova\r\n", 27),
       std::string("\0Genova\xff\xe8\r\n\r\n", 13), 1},
      {"lone CRs", "Genova\rRoma\r\nX\rGenova\r", "Genova\rRoma\r\n\r\nX\rGenova\r\r\n\r\n", 2},
      {"a 1 MB line", "Genova" + x + "\r\nGenova\r\n",
       "Genova" + x.substr(0, 194) + "\r\nGenova\r\n\r\n", 2},
      {"a name across the cut at 200 bytes", x.substr(0, 197) + "Genova\r\n", "", 0},
      {"1 MB of CRs", std::string(1 << 20, '\r') + "Genova\r\n",
       std::string(176, '\r') + "Genova\r\n\r\n", 1},
      {"1 MB of tabs", std::string(1 << 20, '\t') + "Genova\t\t\r\n", "Genova\r\n\r\n", 1},
  };
  for (const auto& c : lists) {
    Outcome r = run_wired({{"originale.txt", c.list}}, "t\nGenova\nn\n", {});
    std::string said = c.righe > 0 ? done(c.righe, "calendario.txt") : NOTHING;
    EXPECT_EQ(r.out, Q + NQ + said + AGAIN) << c.what;
    EXPECT_EQ(r.status, c.righe > 0 ? 0 : 1) << c.what;
    Files expected = {{"originale.txt", c.list}};
    if (c.righe > 0) expected["calendario.txt"] = c.calendar;
    EXPECT_EQ(r.files, expected) << c.what << ": a pass that selects nothing writes nothing";
  }
}

TEST(Hostile, MegabyteOfRandomAnswers) {
  // No format letter among them: every line (CR LF being one line end) is a wrong answer.
  std::string junk = random_bytes(1 << 20, 11, "tTwWxXhH");
  std::string folded = lf(junk);
  size_t lines = count(folded, "\n") + (folded.back() != '\n' ? 1 : 0);
  Outcome r = run_wired(earlier_pass(), junk, {});
  std::string expected = Q;
  for (size_t i = 0; i < lines; ++i) expected += BAD + Q;
  EXPECT_TRUE(r.out == expected) << "a wrong answer is not one message and one question";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files, earlier_pass());
  // A megabyte-long name: the whole line is dropped, the question comes again, the input ends.
  r = run_wired(earlier_pass(), "h\n" + random_bytes(1 << 20, 12, "\n"), {});
  EXPECT_EQ(r.out, Q + NQ + LONG + NQ);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.files, earlier_pass());
}

TEST(Hostile, UnconstrainedRandomAnswersEndCleanly) {
  const std::string known[] = {"originale.txt",  "temp.txt",       "calendario.txt",
                               "calendario.doc", "calendario.xls", "calendario.html"};
  for (unsigned seed = 20; seed < 24; ++seed) {
    double secs = 0;
    Outcome r = timed({{"originale.txt", sample_league()}}, random_bytes(1 << 20, seed), {}, secs);
    EXPECT_TRUE(r.status == 0 || r.status == 1) << seed << ": " << r.status;
    EXPECT_EQ(r.err, "") << seed;
    EXPECT_EQ(r.out.rfind(Q, 0), 0u) << seed;
    for (const auto& [name, bytes] : r.files)
      EXPECT_NE(std::find(std::begin(known), std::end(known), name), std::end(known)) << name;
    if (!emulated()) {
      EXPECT_LT(secs, kPromptly) << seed;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// What the user set on the files and the run: modes and owners kept, an interrupt that cleans up.

// The mode and the owner of a replaced file are the old file's; a new file's mode is 0666 less
// the umask, its owner the user who runs the program.
TEST(Modes, ReplacedFilesKeepModeAndOwner) {
  if (emulated()) GTEST_SKIP() << "needs POSIX modes and owners";
  const std::string me = std::to_string(geteuid());
  const struct {
    const char* what;
    char format;
    std::string setup, umask, file, mode_owner;
  } cases[] = {
      {"a private calendar", 't', "chmod 600 calendario.txt", "umask 022;", "calendario.txt",
       "600 " + me},
      {"temp.txt under umask 000", 'h', "chmod 640 temp.txt && chmod 604 calendario.html",
       "umask 000;", "temp.txt", "640 " + me},
      {"the page under umask 000", 'h', "chmod 640 temp.txt && chmod 604 calendario.html",
       "umask 000;", "calendario.html", "604 " + me},
      {"another user's sheet", 'x', "chown 65534:65534 calendario.xls && chmod 664 calendario.xls",
       "umask 022;", "calendario.xls", "664 65534"},
      {"a new calendar", 'w', "rm calendario.doc", "umask 027;", "calendario.doc", "640 " + me},
  };
  for (const auto& c : cases) {
    if (c.mode_owner.find("65534") != std::string::npos && geteuid() != 0) continue;  // root's
    // The mode and the owner are told on standard error once the program has ended.
    const std::string after = "\"$@\"; s=$?; stat -c '%a %u' " + c.file + " >&2; exit $s";
    Wiring wiring{c.setup, c.umask, "sh -c " + quoted(after) + " sh"};
    Outcome r = run_wired(earlier_pass(), std::string(1, c.format) + "\nGenova\nn\n", wiring);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.err, c.mode_owner + "\n") << c.what;
    EXPECT_EQ(r.files.size(), earlier_pass().size()) << c.what << ": no temporary left";
  }
}

// On Windows what the user sets on a file is its attributes: a hidden calendar stays hidden.
TEST(Modes, ReplacedFilesStayHiddenOnWindows) {
  if (!emulated()) GTEST_SKIP() << "for the Windows program";
  for (const std::string file : {"calendario.txt", "temp.txt", "calendario.html"}) {
    const std::string attrib = emulator() + " attrib ";
    const std::string after = "\"$@\"; s=$?; " + attrib + file + " >&2; exit $s";
    Wiring wiring{attrib + "+h " + file, "", "sh -c " + quoted(after) + " sh"};
    Outcome r = run_wired(earlier_pass(),
                          file == "calendario.txt" ? "t\nGenova\nn\n" : "h\nGenova\nn\n", wiring);
    EXPECT_EQ(r.status, 0) << file;
    // attrib shows the letters, then the file's full name from its drive on.
    const std::string letters = r.err.substr(0, r.err.find(':'));
    EXPECT_NE(letters.find('H'), std::string::npos) << file << ": " << r.err;
    EXPECT_EQ(r.files.size(), earlier_pass().size()) << file << ": no temporary left";
  }
}

// SIGINT, SIGTERM or SIGHUP while temp.txt's temporary waits to be read back: the temporary goes,
// and the run ends as the signal ends it.
TEST(Interrupted, RunRemovesItsTemporariesAndEndsByTheSignal) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  const Files before = with(earlier_pass(), {{"originale.txt", long_list()}});
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    const std::string send = "kill -" + std::to_string(sig) + " $FAULTEXEC_PID";
    const std::string held = std::string(FAULTEXEC) + " hold 'temp.txt.*.tmp' " + quoted(send);
    // The status as the shell sees it, 128 + the signal, on standard error.
    Wiring wiring{"", "", "sh -c " + quoted("\"$@\"; echo ended $? >&2") + " sh " + held};
    Outcome r = run_wired(before, "h\nGenova\nn\n", wiring);
    EXPECT_EQ(r.err, "ended " + std::to_string(128 + sig) + "\n") << sig;
    EXPECT_EQ(r.out, Q + NQ) << sig;
    EXPECT_EQ(r.files, before) << sig << ": no temporary left";
  }
}

// The signal arrives just before a temporary is moved onto its file: the temporary is still on the
// handlers' list, and goes; the file keeps its old bytes.
TEST(Interrupted, AsAFileIsMovedLeavesNoTemporary) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> args;
    std::string moved;  // the file onto whose move the signal comes
  } cases[] = {
      {"the calendar", "t\nGenova\nn\n", {}, "calendario.txt"},
      {"a team's second file", "", {"-t", "-f", "tw"}, "calendario-*.doc"},
  };
  for (const auto& c : cases) {
    for (int sig : {SIGINT, SIGTERM}) {
      const std::string at = std::string(c.what) + ", signal " + std::to_string(sig);
      const std::string signal =
          std::string(FAULTEXEC) + " " + quoted(c.moved) + " interrupt " + std::to_string(sig);
      Wiring wiring{"", "", "sh -c " + quoted("\"$@\"; echo ended $? >&2") + " sh " + signal};
      wiring.args = c.args;
      Outcome r = run_wired(earlier_pass(), c.input, wiring);
      EXPECT_EQ(r.err, "ended " + std::to_string(128 + sig) + "\n") << at;
      for (const auto& [name, bytes] : r.files) {
        const bool left =
            name.find(".tmp") != std::string::npos || name.find(".old") != std::string::npos;
        EXPECT_FALSE(left) << at << ": " << name << " left";
      }
      if (c.args.empty()) {
        EXPECT_EQ(r.files, earlier_pass()) << at;
      }
    }
  }
}

// The signal arrives as the call that makes a temporary or an old copy returns, before the program
// has seen the call's result: the new file goes all the same.
TEST(Interrupted, AtTheMakingOfAFileLeavesNoTemporary) {
  if (emulated() || std::string(FAULTEXEC).empty()) GTEST_SKIP() << "needs the ptrace injector";
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> args;
    std::string made;  // the file at whose making the signal comes
  } cases[] = {
      {"temp.txt", "x\nGenova\nn\n", {}, "temp.txt.*.tmp"},
      {"the calendar", "h\nGenova\nn\n", {}, "calendario.html.*.tmp"},
      {"temp.txt's old bytes kept", "x\nGenova\nn\n", {}, "temp.txt.*.old"},
      {"a team's second file", "", {"-t", "-f", "tw"}, "calendario-*.doc.*.tmp"},
  };
  for (const auto& c : cases) {
    for (int sig : {SIGINT, SIGTERM}) {
      const std::string at = std::string(c.what) + ", signal " + std::to_string(sig);
      const std::string signal =
          std::string(FAULTEXEC) + " " + quoted(c.made) + " signal " + std::to_string(sig);
      Wiring wiring{"", "", "sh -c " + quoted("\"$@\"; echo ended $? >&2") + " sh " + signal};
      wiring.args = c.args;
      Outcome r = run_wired(earlier_pass(), c.input, wiring);
      EXPECT_EQ(r.err, "ended " + std::to_string(128 + sig) + "\n") << at;
      for (const auto& [name, bytes] : r.files) {
        const bool left =
            name.find(".tmp") != std::string::npos || name.find(".old") != std::string::npos;
        EXPECT_FALSE(left) << at << ": " << name << " left";
        if (earlier_pass().count(name) != 0) {
          EXPECT_EQ(bytes, earlier_pass().at(name)) << at;
        }
      }
    }
  }
}
