// What a run leaves when it is killed at any of its system calls, the order in which a pass puts
// its files on the disk, leftovers of killed runs, and two runs sharing one folder: every file is
// always its old bytes or its new ones, whole.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e.hpp"

namespace {

const char* const kNoTracer = "needs the ptrace injector and the native program";

bool no_tracer() {
  return emulated() || std::string(FAULTEXEC).empty();
}

const std::string kTargets[] = {"temp.txt", "calendario.txt", "calendario.doc", "calendario.xls",
                                "calendario.html"};

// Whether name is a temporary as a run makes them for target, TARGET.XXXXXXXXXXXX.tmp, or (when
// old) the old copy of target's old bytes, TARGET.XXXXXXXXXXXX.old.
bool temporary_of(const std::string& name, const std::string& target, bool old = false) {
  const size_t digits = target.size() + 1;
  return name.size() == digits + 12 + 4 && name.compare(0, digits, target + ".") == 0 &&
         name.compare(digits + 12, 4, old ? ".old" : ".tmp") == 0 &&
         name.find_first_not_of("0123456789abcdef", digits) == digits + 12;
}

// 150 temporaries that killed runs left for each of names, in the old naming (NAME.tmp,
// NAME.1.tmp, ...) and in the present one.
Files with_leftovers(Files files, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (int i = 0; i < 150; ++i) {
      char digits[16];
      std::snprintf(digits, sizeof digits, "%012x", 0x5eed000 + i * 7919);
      files[i == 0 ? name + ".tmp" : name + "." + std::to_string(i) + ".tmp"] = "killed\r\n";
      files[name + "." + digits + ".tmp"] = "killed " + std::to_string(i);
    }
  }
  return files;
}

// The files before, with the pass's own replaced by those of a whole run.
Files replaced(Files files, const std::vector<std::string>& names, const Files& run) {
  for (const std::string& name : names) files[name] = run.at(name);
  return files;
}

struct Pass {
  std::string name;
  char format;                     // the dialogue's answer; 0 for a run of the command line
  std::vector<std::string> files;  // the files the pass writes, in the order they are moved
  bool leftovers = false;
  std::vector<std::string> args = {};  // the command line's, with the league below
};

std::string input(const Pass& p, const std::string& team = "Genova") {
  if (p.format == 0) return "";
  return std::string(1, p.format) + "\n" + team + "\nn\n";
}

// The pass's arguments, under the injector in mode when one is given.
Wiring wired(const Pass& p, const std::string& mode = "") {
  Wiring wiring;
  if (!mode.empty()) wiring.wrapper = std::string(FAULTEXEC) + " " + mode;
  wiring.args = p.args;
  return wiring;
}

// Three teams, one of them resting: every team's files written in one run.
const std::string kSmallLeague = "1 Sab 13/10 15:00 Bari - Como\r\nGiornata 1 Riposa Lecce\r\n";

const Pass kPasses[] = {
    {"Text", 't', {"calendario.txt"}},
    {"Word", 'w', {"calendario.doc"}},
    {"Sheet", 'x', {"temp.txt", "calendario.xls"}},
    {"Page", 'h', {"temp.txt", "calendario.html"}},
    {"PageAmongLeftovers", 'h', {"temp.txt", "calendario.html"}, true},
    {"EveryTeam",
     0,
     {"calendario-bari.txt", "calendario-bari.html", "calendario-como.txt", "calendario-como.html",
      "calendario-lecce.txt", "calendario-lecce.html"},
     false,
     {"-t", "-f", "th"}},
};

// The kills of a pass: of every one of its system calls, or of the part-th of parts equal ranges
// of them, for a pass whose runs take long (a folder of leftovers to make and read each time).
struct Kills {
  Pass pass;
  long part = 1;
  long parts = 1;
};

constexpr long kLeftoverParts = 4;

std::vector<Kills> every_kill() {
  std::vector<Kills> kills;
  for (const Pass& p : kPasses) {
    const long parts = p.leftovers ? kLeftoverParts : 1;
    for (long part = 1; part <= parts; ++part) kills.push_back({p, part, parts});
  }
  return kills;
}

void PrintTo(const Kills& k, std::ostream* os) {
  *os << k.pass.name;
  if (k.parts > 1) *os << " part " << k.part << " of " << k.parts;
}

std::string kills_name(const testing::TestParamInfo<Kills>& info) {
  const Kills& k = info.param;
  if (k.parts == 1) return k.pass.name;
  return k.pass.name + "_" + std::to_string(k.part) + "of" + std::to_string(k.parts);
}

Files start_folder(const Pass& p) {
  Files files = p.leftovers ? with_leftovers(earlier_pass(), p.files) : earlier_pass();
  if (p.format == 0) files["originale.txt"] = kSmallLeague;
  return files;
}

long calls_of(const Outcome& counted) {
  size_t at = counted.err.rfind("calls ");
  return at == std::string::npos ? 0 : std::atol(counted.err.c_str() + at + 6);
}

// "old" or "new" for each of the pass's files after a kill; a failure for a file that is
// neither, for a file of before that is gone, and for a new file that is no temporary nor one of
// the pass's own, whole.
std::string states_after(const Pass& p, const Files& before, const Files& after, const Files& whole,
                         const std::string& at) {
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end()) {
      ADD_FAILURE() << at << ": " << name << " is gone";
    } else if (it->second != bytes && it->second != whole.at(name)) {
      ADD_FAILURE() << at << ": " << name << " is neither its old bytes nor its new ones";
    }
  }
  for (const auto& file : after) {
    // Named apart from the pair: C++17 lets no lambda capture a structured binding.
    const std::string& name = file.first;
    bool ours = std::any_of(p.files.begin(), p.files.end(), [&](const std::string& f) {
      return temporary_of(name, f) || temporary_of(name, f, true) ||
             (name == f && file.second == whole.at(f));
    });
    EXPECT_TRUE(before.count(name) != 0 || ours) << at << ": " << name << " was made";
  }
  std::string states;
  for (const std::string& name : p.files) {
    auto it = after.find(name);
    states += it != after.end() && it->second == whole.at(name) ? " new" : " old";
  }
  return states;
}

// The number of the system call that moves each of the pass's files into place, in the record of
// a whole run (0 for one never moved): a run killed as call k starts has moved those below k.
std::vector<long> moves_of(const Pass& p, const std::string& record) {
  std::vector<long> moves(p.files.size(), 0);
  std::istringstream lines(record);
  long call = 0;
  for (std::string line; std::getline(lines, line);) {
    ++call;
    std::istringstream words(line);
    std::string kind, from, to;
    words >> kind >> from >> to;
    auto it = std::find(p.files.begin(), p.files.end(), to);
    if (kind == "rename" && it != p.files.end())
      moves[static_cast<size_t>(it - p.files.begin())] = call;
  }
  return moves;
}

// What states_after must say of a run killed as call k starts.
std::string states_when_killed_at(const std::vector<long>& moves, long k) {
  std::string states;
  for (long move : moves) states += move != 0 && move < k ? " new" : " old";
  return states;
}

class KillAtEveryCall : public testing::TestWithParam<Kills> {};

// The sanitizers' runtime makes system calls of its own, not the same ones from run to run: there
// a kill's files are one of the states a pass goes through, not always the recorded run's at
// that call.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCallsRepeat = false;
#else
constexpr bool kCallsRepeat = true;
#endif

// A killed run may leave its own temporary, or the old copy of temp.txt's old bytes, behind
// (nothing of it runs after SIGKILL to remove it); it is never in the way of a later run, which
// leaves it alone too.
TEST_P(KillAtEveryCall, EveryFileOldOrNewAndTheNextRunMakesTheCalendar) {
  const Pass& p = GetParam().pass;
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Files before = start_folder(p);
  Outcome whole = run_wired(before, input(p), wired(p));
  ASSERT_EQ(whole.status, 0);
  ASSERT_EQ(whole.files, replaced(before, p.files, whole.files)) << "no temporary left";
  const long calls = calls_of(run_wired(before, input(p), wired(p, "count")));
  ASSERT_GT(calls, 20);
  const std::vector<long> moves = moves_of(p, run_wired(before, input(p), wired(p, "record")).err);
  // Killed before, between and after the moves, and never a file before the one moved ahead of
  // it (the calendar before temp.txt): over all the calls, whichever part of them this case kills
  // at.
  std::set<std::string> over_all_calls;
  for (long k = 1; k <= calls; ++k) over_all_calls.insert(states_when_killed_at(moves, k));
  std::set<std::string> expected;
  for (size_t moved = 0; moved <= p.files.size(); ++moved) {
    std::string states;
    for (size_t i = 0; i < p.files.size(); ++i) states += i < moved ? " new" : " old";
    expected.insert(states);
  }
  EXPECT_EQ(over_all_calls, expected);
  const long first = (GetParam().part - 1) * calls / GetParam().parts + 1;
  const long last = GetParam().part * calls / GetParam().parts;
  for (long k = first; k <= last; ++k) {
    std::string at = "killed at call " + std::to_string(k) + " of " + std::to_string(calls);
    Outcome killed = run_wired(before, input(p), wired(p, "kill " + std::to_string(k)));
    EXPECT_EQ(killed.status, -1) << at;
    EXPECT_EQ(killed.files.at("originale.txt"), before.at("originale.txt")) << at;
    const std::string states = states_after(p, before, killed.files, whole.files, at);
    EXPECT_EQ(expected.count(states), 1u) << at << ":" << states;
    if (kCallsRepeat) {
      EXPECT_EQ(states, states_when_killed_at(moves, k)) << at;
    }
    Outcome next = run_wired(killed.files, input(p), wired(p));
    EXPECT_EQ(next.status, 0) << at;
    EXPECT_EQ(next.out, whole.out) << at;
    EXPECT_EQ(next.files, replaced(killed.files, p.files, whole.files)) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Durability, KillAtEveryCall, testing::ValuesIn(every_kill()), kills_name);

TEST(Leftovers, NeverInTheWayAndLeftAsTheyAre) {
  for (const Pass& p : kPasses) {
    const Files before = with_leftovers(start_folder(p), p.files);
    Outcome clean = run_wired(start_folder(p), input(p), wired(p));
    Outcome r = run_wired(before, input(p), wired(p));
    EXPECT_EQ(r.err, "") << p.name;
    EXPECT_EQ(r.status, 0) << p.name;
    EXPECT_EQ(r.out, clean.out) << p.name;
    EXPECT_EQ(r.files, replaced(before, p.files, clean.files)) << p.name;
  }
}

// ---------------------------------------------------------------------------------------------
// The order of the steps, from the system calls of a run.

struct Call {
  std::string kind;  // open, read, write, fsync, close, rename, unlink, call
  std::string name;  // the file it acts on, by the name it was opened with; the source of a move
  std::string to;    // the target of a move
  long flags = 0;    // an opening's flags
};

// The lines of faultexec's record, with each descriptor told by the name it was opened with.
std::vector<Call> parse_record(const std::string& record) {
  std::vector<Call> calls;
  std::map<long, std::string> open_files;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    Call c;
    std::string arg;
    long result = -1;
    words >> c.kind >> arg;
    if (c.kind == "open" && words >> result && result >= 0) {
      c.name = arg;
      words >> std::oct >> c.flags;
      open_files[result] = arg;
    } else if (c.kind == "read" || c.kind == "write" || c.kind == "fsync" || c.kind == "close") {
      auto it = open_files.find(std::atol(arg.c_str()));
      if (it != open_files.end()) c.name = it->second;
      if (c.kind == "close" && it != open_files.end()) open_files.erase(it);
    } else if (c.kind == "rename") {
      c.name = arg;
      words >> c.to;
    } else if (c.kind == "unlink") {
      c.name = arg;
    }
    calls.push_back(c);
  }
  return calls;
}

constexpr size_t kNever = std::string::npos;

// The index of the first call at or after from (the last one before end when last) that matches.
template <typename Match>
size_t find_call(const std::vector<Call>& calls, Match match, size_t from = 0, bool last = false) {
  size_t found = kNever;
  for (size_t i = from; i < calls.size(); ++i) {
    if (!match(calls[i])) continue;
    found = i;
    if (!last) break;
  }
  return found;
}

}  // namespace

TEST(Order, EachFileWrittenFlushedMovedThenTheFolderFlushedOnceAfterTheLastRead) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  for (const Pass& p : kPasses) {
    Outcome r = run_wired(start_folder(p), input(p), wired(p, "record"));
    ASSERT_EQ(r.status, 0) << p.name;
    const std::vector<Call> calls = parse_record(r.err);
    auto is = [](const char* kind, const std::string& name) {
      return [=](const Call& c) { return c.kind == kind && c.name == name; };
    };
    size_t last_read = find_call(
        calls, [](const Call& c) { return c.kind == "read" && !c.name.empty(); }, 0, true);
    size_t first_move = find_call(calls, [](const Call& c) { return c.kind == "rename"; });
    EXPECT_NE(last_read, kNever) << p.name;
    EXPECT_LT(last_read, first_move) << p.name << ": a file moved before the pass read all";
    size_t moved = 0;
    for (const std::string& target : p.files) {
      size_t move = find_call(calls, [&](const Call& c) { return c.to == target; });
      ASSERT_NE(move, kNever) << p.name << ": " << target << " never moved";
      EXPECT_GT(move, moved) << p.name << ": " << target << " moved out of order";
      moved = move;
      const std::string temp = calls[move].name;
      EXPECT_TRUE(temporary_of(temp, target)) << temp;
      // Made only where no file had its name, as a planted one would otherwise be written through.
      size_t made = find_call(calls, is("open", temp));
      ASSERT_NE(made, kNever) << temp;
      EXPECT_EQ(calls[made].flags & (O_CREAT | O_EXCL), O_CREAT | O_EXCL) << temp;
      size_t write = find_call(calls, is("write", temp), 0, true);
      size_t flush = find_call(calls, is("fsync", temp));
      size_t folder = find_call(calls, is("fsync", "."), move);
      EXPECT_NE(write, kNever) << temp;
      EXPECT_LT(write, flush) << temp << ": its last write, then its flush";
      EXPECT_LT(flush, move) << temp << ": its flush, then the move";
      EXPECT_NE(folder, kNever) << temp << ": the folder flushed after the move";
    }
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const Call& c) { return c.kind == "rename"; }),
        static_cast<long>(p.files.size()))
        << p.name;
    // Once, after the last move: a run of many files flushes its folder once.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), is("fsync", ".")), 1) << p.name;
    EXPECT_GT(find_call(calls, is("fsync", ".")), moved) << p.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Two runs in one folder: run A stopped right after its selection, run B from start to end.

TEST(TwoRuns, EachCalendarHoldsItsOwnTeamAndTheLastMoveIsOnDisk) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const struct {
    const char* what;
    std::string a, b;
  } cases[] = {
      {"B makes the page", "x\nGenova\nn\n", "h\nBari\nn\n"},
      {"B makes the sheet too", "x\nGenova\nn\n", "x\nBari\nn\n"},
      {"A makes the page, B the sheet", "h\nGenova\nn\n", "x\nLecce\nn\n"},
  };
  const Files before = earlier_pass();
  for (const auto& c : cases) {
    Outcome alone_a = run_wired(before, c.a, {});
    Outcome alone_b = run_wired(before, c.b, {});
    // B's console goes to A's standard error, which A itself leaves empty.
    std::string b_run = program_command() + " <../b.in >&2; echo status $? >&2";
    Wiring wiring{"printf %s " + ::quoted(c.b) + " >../b.in", "",
                  std::string(FAULTEXEC) + " hold 'temp.txt*' " + ::quoted(b_run)};
    Outcome r = run_wired(before, c.a, wiring);
    EXPECT_EQ(r.status, 0) << c.what;
    EXPECT_EQ(r.out, alone_a.out) << c.what << ": A's own count";
    EXPECT_EQ(r.err, alone_b.out + "status 0\n") << c.what << ": B's own count";
    // A moved last: its files are on disk, B's where A wrote none.
    Files expected = before;
    for (const Outcome* run : {&alone_b, &alone_a})
      for (const auto& [name, bytes] : run->files)
        if (bytes != before.at(name)) expected[name] = bytes;
    EXPECT_EQ(r.files, expected) << c.what << ": each calendar its own team's, no temporary";
  }
}

// A site republished with a game moved: every file moved into place, the folder flushed, and
// only then the old copies of their old bytes removed, before the folder's last flush, so that
// what the disk keeps after a power cut is the new site.
TEST(Order, ASitesFilesMovedTheFolderFlushedThenItsOldCopiesRemoved) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=1790294400;";  // 2026-09-25, before the games
  wiring.args = {"--sito", "sito"};
  wiring.into_folders = true;
  const std::string list = "1 Sab 03/10 15:00 Aosta - Biella\r\n";
  Files before =
      run_wired({{"originale.txt", list + "2 Sab 10/10 15:00 Biella - Aosta\r\n"}}, "", wiring)
          .files;
  ASSERT_EQ(before.count("sito/pubblicazione.txt"), 1u);
  before["originale.txt"] = list + "2 Dom 11/10 18:00 Biella - Aosta\r\n";
  wiring.wrapper = std::string(FAULTEXEC) + " record";
  const Outcome r = run_wired(before, "", wiring);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<Call> calls = parse_record(r.err);
  auto folder_flush = [](const Call& c) { return c.kind == "fsync" && c.name == "sito"; };
  auto old_copy = [](const Call& c) {
    return c.kind == "unlink" && c.name.size() > 4 &&
           c.name.compare(c.name.size() - 4, 4, ".old") == 0;
  };
  const size_t last_move = find_call(
      calls, [](const Call& c) { return c.kind == "rename"; }, 0, true);
  const size_t last_flush = find_call(calls, folder_flush, 0, true);
  const size_t first_old = find_call(calls, old_copy);
  ASSERT_NE(last_move, kNever);
  ASSERT_NE(last_flush, kNever) << "the folder never flushed";
  ASSERT_NE(first_old, kNever) << "no old copy removed";
  EXPECT_GT(last_flush, last_move) << "the folder flushed before the last move";
  EXPECT_LT(find_call(calls, folder_flush, last_move), first_old)
      << "the old copies removed before the folder was flushed after the moves";
  size_t old_copies = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (!old_copy(calls[i])) continue;
    ++old_copies;
    EXPECT_GT(i, last_move) << calls[i].name << " removed before the last move";
    EXPECT_LT(i, last_flush) << calls[i].name << " removed after the folder's last flush";
  }
  EXPECT_EQ(old_copies, 9u) << "an old copy of each of the nine files replaced";
}
