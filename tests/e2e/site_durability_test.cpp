// What a republication of the site leaves when it is killed or signalled at any of its system
// calls, on a file system with second names and on one without, when its folder's flush fails,
// and with a second run meanwhile: every file of one publication, old or new, and the next run
// puts back what a kill left mixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e.hpp"
#include "io/hash.hpp"
#include "site_support.hpp"

namespace {

bool no_tracer() {
  return emulated() || std::string(FAULTEXEC).empty();
}

const char* const kNoTracer = "needs the ptrace injector and the native program";

const std::string kLock = "sito/.calendario.lock";
const std::string kJournal = "sito/.calendario.journal";

// The old league and the new: Lecce's pages go, Modena's come, every other file changes.
const std::string kOldList = season_list({"Ancona", "Bari", "Como", "Lecce"});
const std::string kNewList = season_list({"Ancona", "Bari", "Como", "Modena"});

// A committee of two gironi sharing two club names, each girone changed as the league is: every
// folder of the committee's site moves, and each has pages to remove.
const std::string kGironi = "Girone A\ta.txt\r\nGirone B\tb.txt\r\n";
const std::string kOldB = season_list({"Ancona", "Bari", "Udine", "Zara"});
const std::string kNewB = season_list({"Ancona", "Bari", "Udine", "Verona"});

// What is published: one league's site, or a committee's.
enum class Kind { site, committee };

// The inputs of the old publication or of the new.
Files inputs(Kind kind, bool fresh) {
  if (kind == Kind::site) return {{"originale.txt", fresh ? kNewList : kOldList}};
  return {{"gironi.txt", kGironi},
          {"a.txt", fresh ? kNewList : kOldList},
          {"b.txt", fresh ? kNewB : kOldB}};
}

// The site of the inputs published into sito/ over before, under wrapper, after setup.
Outcome publish_as(Kind kind, Files before, bool fresh, const std::string& wrapper = "",
                   const std::string& setup = "") {
  for (const auto& [name, bytes] : inputs(kind, fresh)) before[name] = bytes;
  Wiring wiring;
  wiring.setup = setup;
  wiring.wrapper = wrapper.empty() ? "" : std::string(FAULTEXEC) + " " + wrapper;
  wiring.limits = "export SOURCE_DATE_EPOCH=1797552000 LC_ALL=C;";
  wiring.args = {"--sito", "sito"};
  if (kind == Kind::committee) wiring.args.insert(wiring.args.end(), {"--gironi", "gironi.txt"});
  wiring.into_folders = true;
  return run_wired(before, "", wiring);
}

// The site of the list in originale.txt published into sito/ over before, under wrapper, after
// setup.
Outcome publish(Files before, const std::string& list, const std::string& wrapper = "",
                const std::string& setup = "") {
  before["originale.txt"] = list;
  Wiring wiring;
  wiring.setup = setup;
  wiring.wrapper = wrapper.empty() ? "" : std::string(FAULTEXEC) + " " + wrapper;
  wiring.limits = "export SOURCE_DATE_EPOCH=1797552000 LC_ALL=C;";
  wiring.args = {"--sito", "sito"};
  wiring.into_folders = true;
  return run_wired(before, "", wiring);
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What a run leaves besides the site: temporaries, old copies and the journal of its moves (a
// committee's one, in its root, for all its folders).
bool leftover(const std::string& name) {
  return name == kJournal || ends_with(name, ".tmp") || ends_with(name, ".old");
}

// The files of the site's publication: the pages and calendars, nothing a run left besides them.
Files site_of(const Files& files) {
  Files site;
  for (const auto& [name, bytes] : files)
    if (name.rfind("sito/", 0) == 0 && name != kLock && !leftover(name)) site[name] = bytes;
  return site;
}

Files leftovers_of(const Files& files) {
  Files left;
  for (const auto& [name, bytes] : files)
    if (leftover(name)) left[name] = bytes;
  return left;
}

long calls_of(const Outcome& counted) {
  const size_t at = counted.err.rfind("calls ");
  return at == std::string::npos ? 0 : std::atol(counted.err.c_str() + at + 6);
}

// The old site in place, the new list to publish, and the new site as a whole run makes it.
struct Republication {
  Files before;
  Outcome whole;
  explicit Republication(Kind kind = Kind::site) {
    before = publish_as(kind, {}, false).files;
    whole = publish_as(kind, before, true);
  }
};

const Republication& republication(Kind kind = Kind::site) {
  static const Republication site(Kind::site), committee(Kind::committee);
  return kind == Kind::site ? site : committee;
}

// Whether each file of the site is its old bytes, its new ones, or missing where one of the two
// publications has none.
void each_file_old_or_new(const Files& old_site, const Files& new_site, const Files& site,
                          const std::string& at) {
  std::set<std::string> names;
  for (const Files* f : {&old_site, &new_site, &site})
    for (const auto& [name, bytes] : *f) names.insert(name);
  for (const std::string& name : names) {
    const auto in = [&name](const Files& f) {
      const auto it = f.find(name);
      return it == f.end() ? std::string("<none>") : it->second;
    };
    const std::string now = in(site);
    EXPECT_TRUE(now == in(old_site) || now == in(new_site)) << at << ": " << name;
  }
}

// Whether site is the new publication whole, beside pages of the old one that it no longer
// has and that a run killed before their removal left (the next run removes them).
bool new_among_stale(const Files& new_site, const Files& old_site, const Files& site) {
  for (const auto& [name, bytes] : site) {
    const auto now = new_site.find(name);
    const auto was = old_site.find(name);
    if (now != new_site.end() ? now->second != bytes
                              : was == old_site.end() || was->second != bytes)
      return false;
  }
  return std::all_of(new_site.begin(), new_site.end(),
                     [&site](const auto& file) { return site.count(file.first) != 0; });
}

// The links the file system makes (the errno every link fails with, 0 where they are made), and
// what is published.
class KillAtEveryCall : public testing::TestWithParam<std::tuple<int, Kind>> {};

std::string wrapped(int link_fault, const std::string& mode) {
  return link_fault == 0 ? mode : "nolinks " + std::to_string(link_fault) + " " + mode;
}

// The first call a case stops the run at: any of a site's; of a committee's, whose run is many
// times longer, any from the opening that starts (from) on: every move of every folder, the
// removals and the flushes after them among them. A recorded call's line is its number, the
// program telling nothing.
long first_call(Kind kind, const Republication& r, int link_fault, const std::string& from) {
  if (kind == Kind::site) return 1;
  const Outcome recorded = publish_as(kind, r.before, true, wrapped(link_fault, "record"));
  std::istringstream in(recorded.err);
  long k = 1;
  for (std::string line; std::getline(in, line); ++k)
    if (line.rfind("open " + from, 0) == 0) return k;
  ADD_FAILURE() << "no opening of " << from;
  return 1;
}

// Killed at any call, the site is old or new file by file, and mixed only with the journal of
// its moves beside it; the next run, whatever it publishes, first puts the folder back to one
// whole publication and says so, so that it finds the earlier publication it would have found
// after a whole run or none.
TEST_P(KillAtEveryCall, NextRunFindsOnePublicationWhole) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const auto [link_fault, kind] = GetParam();
  const Republication& r = republication(kind);
  const Files old_site = site_of(r.before), new_site = site_of(r.whole.files);
  ASSERT_EQ(r.whole.status, 0);
  ASSERT_NE(old_site, new_site);
  const Outcome from_old = publish_as(kind, r.before, false),
                from_new = publish_as(kind, r.whole.files, false);
  const long calls = calls_of(publish_as(kind, r.before, true, wrapped(link_fault, "count")));
  ASSERT_GT(calls, 50);
  std::set<std::string> seen;
  for (long k = first_call(kind, r, link_fault, kJournal); k <= calls; ++k) {
    const std::string at = "killed at call " + std::to_string(k) + " of " + std::to_string(calls);
    const Outcome killed =
        publish_as(kind, r.before, true, wrapped(link_fault, "kill " + std::to_string(k)));
    const Files site = site_of(killed.files);
    each_file_old_or_new(old_site, new_site, site, at);
    const bool mixed = site != old_site && !new_among_stale(new_site, old_site, site);
    seen.insert(mixed ? "mixed" : site == old_site ? "old" : "new");
    EXPECT_TRUE(!mixed || killed.files.count(kJournal) != 0) << at << ": mixed, no journal";
    const Outcome next = publish_as(kind, killed.files, false);
    const bool old_back = site_of(next.files) == site_of(from_old.files);
    const Outcome& expected = old_back ? from_old : from_new;
    EXPECT_EQ(site_of(next.files), site_of(expected.files)) << at;
    EXPECT_EQ(next.out, expected.out) << at;
    EXPECT_EQ(next.status, 0) << at;
    const std::string recovered =
        old_back ? "calendario: La pubblicazione interrotta in sito/ \xE8 stata annullata: il "
                   "sito \xE8 di nuovo quello di prima.\n"
                 : "calendario: La pubblicazione interrotta in sito/ era completa: tolte le copie "
                   "dei file di prima.\n";
    EXPECT_EQ(next.err, killed.files.count(kJournal) != 0 ? recovered : "") << at;
    // What the killed run left, its journal aside, stays; the next run leaves nothing of its own.
    Files left = leftovers_of(killed.files);
    left.erase(kJournal);
    Files left_after = leftovers_of(next.files);
    for (auto it = left_after.begin(); it != left_after.end();)
      it = left.count(it->first) != 0 ? left_after.erase(it) : std::next(it);
    EXPECT_EQ(left_after, Files{}) << at;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"old", "mixed", "new"}));
}

// A signal at any call ends the run with the folder holding one publication whole, old or new,
// and nothing else of the run's: no temporary, no old copy, no journal.
TEST_P(KillAtEveryCall, SignalAtAnyCallLeavesOnePublicationAndNoTemporary) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const auto [link_fault, kind] = GetParam();
  const Republication& r = republication(kind);
  const Files old_site = site_of(r.before), new_site = site_of(r.whole.files);
  const long calls = calls_of(publish_as(kind, r.before, true, wrapped(link_fault, "count")));
  std::set<std::string> seen;
  // From the committee's index on: a signal before the moves leaves the old site.
  for (long k = first_call(kind, r, link_fault, "sito/index.html."); k <= calls; ++k) {
    const std::string at = "SIGTERM at call " + std::to_string(k) + " of " + std::to_string(calls);
    const Outcome signalled = publish_as(
        kind, r.before, true, wrapped(link_fault, "signal-at " + std::to_string(k) + " 15"));
    const Files site = site_of(signalled.files);
    EXPECT_TRUE(site == old_site || site == new_site) << at;
    seen.insert(site == old_site ? "old" : "new");
    EXPECT_EQ(leftovers_of(signalled.files), Files{}) << at;
    EXPECT_TRUE(signalled.status == -1 || (signalled.status == 0 && site == new_site)) << at;
  }
  EXPECT_EQ(seen, (std::set<std::string>{"old", "new"}));
}

// A test's name: its links, and the committee's when it publishes one.
std::string kill_case(const testing::TestParamInfo<std::tuple<int, Kind>>& c) {
  return std::string(std::get<0>(c.param) == 0 ? "Links" : "NoLinks") +
         (std::get<1>(c.param) == Kind::committee ? "Committee" : "");
}

INSTANTIATE_TEST_SUITE_P(Site, KillAtEveryCall,
                         testing::Combine(testing::Values(0, 1 /* EPERM, as vfat */),
                                          testing::Values(Kind::site, Kind::committee)),
                         kill_case);

// A move that fails after others: the files moved before it get their old bytes back, from
// second names or, where the file system has none, from copies.
TEST(SiteMoves, AFailedMoveLeavesTheOldSiteWhole) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Republication& r = republication();
  for (const int link_fault : {0, 1, 18 /* EXDEV */}) {
    for (const std::string target : {"giornate.html", "index.html"}) {
      const std::string at = target + ", links failing with " + std::to_string(link_fault);
      const Outcome failed =
          publish(r.before, kNewList, wrapped(link_fault, target + " rename 16"));
      EXPECT_EQ(failed.status, 1) << at;
      EXPECT_EQ(failed.out, "") << at;
      EXPECT_EQ(failed.err.rfind("calendario: Impossibile scrivere il file sito/" + target, 0), 0u)
          << at << ": " << failed.err;
      Files expected = r.before;
      expected["originale.txt"] = kNewList;
      EXPECT_EQ(failed.files, expected) << at;
    }
  }
}

// The folder is opened for each of its flushes: the journal's, the moves', the stale files'.
long folder_openings(const std::string& record) {
  std::istringstream lines(record);
  long n = 0;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("open sito ", 0) == 0) ++n;
  return n;
}

// The journal's flush failing: nothing moved, nothing told. The last flush failing: the files
// are in place, and told as a whole run tells them, before the fault.
TEST(SiteMoves, AFailedFolderFlushTellsTheFilesInPlace) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Republication& r = republication();
  const long last = folder_openings(publish(r.before, kNewList, "record").err);
  ASSERT_GE(last, 3);
  const Outcome first = publish(r.before, kNewList, "sito@1 fsync 0 5");
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(first.out, "");
  EXPECT_EQ(first.err,
            "calendario: Impossibile scrivere il file sito/.calendario.journal: errore "
            "del disco\n");
  EXPECT_EQ(site_of(first.files), site_of(r.before));
  EXPECT_EQ(leftovers_of(first.files), Files{});
  const Outcome final = publish(r.before, kNewList, "sito@" + std::to_string(last) + " fsync 0 5");
  EXPECT_EQ(final.status, 1);
  EXPECT_EQ(final.out, r.whole.out);
  EXPECT_EQ(final.err,
            "calendario: Impossibile scrivere il file sito/pubblicazione.txt: errore del "
            "disco\n");
  EXPECT_EQ(final.files, r.whole.files);
}

// A second run while the first holds the folder, its temporaries written: refused at once,
// nothing written; the first run's site is whole.
TEST(SiteLock, ASecondRunMeanwhileIsRefused) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Republication& r = republication();
  const std::string b_run = "SOURCE_DATE_EPOCH=1797552000 LC_ALL=C " + program_command() +
                            " --sito sito -l ../b.txt >&2; echo status $? >&2";
  Files before = r.before;
  const Outcome held = publish(before, kNewList,
                               "hold 'index.html.*.tmp' " + quoted("printf %s " + quoted(kOldList) +
                                                                   " >../b.txt; " + b_run));
  EXPECT_EQ(held.status, 0);
  EXPECT_EQ(held.out, r.whole.out);
  EXPECT_EQ(held.err,
            "calendario: Impossibile scrivere il sito: un'altra pubblicazione \xE8 in corso in "
            "sito/; riprova quando \xE8 finita.\nstatus 1\n");
  EXPECT_EQ(held.files, r.whole.files);
}

// Of a republication's calls: each temporary flushed before the journal, the journal and the
// folder flushed before the first move, the folder flushed after the last move, and again after
// the old copies and the stale files are gone.
TEST(SiteOrder, JournalBeforeTheMovesFlushAfterThemOldCopiesGoneBeforeTheLastFlush) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Outcome r = publish(republication().before, kNewList, "record");
  ASSERT_EQ(r.status, 0);
  std::vector<std::string> lines;
  std::istringstream in(r.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto first = [&lines](const std::string& start, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
  };
  const auto last = [&lines](const std::string& start) {
    for (size_t i = lines.size(); i-- > 0;)
      if (lines[i].rfind(start, 0) == 0) return i;
    return lines.size();
  };
  const size_t journal = first("rename sito/.calendario.journal.");
  const size_t first_move = first("rename sito/", journal + 1);
  const size_t last_move = last("rename sito/");
  const size_t last_unlink_old = last("unlink sito/index.html.");
  ASSERT_LT(journal, lines.size());
  EXPECT_LT(first("fsync"), journal) << "the temporaries flushed first";
  EXPECT_LT(first("open sito ", journal), first_move) << "the folder flushed after the journal";
  EXPECT_LT(first_move, last_move);
  const size_t after_moves = first("open sito ", last_move);
  EXPECT_LT(after_moves, first("unlink sito/.calendario.journal", last_move));
  EXPECT_LT(last_unlink_old, last("open sito "));
  EXPECT_LT(first("unlink sito/lecce.html", last_move), last("open sito "));
}

// More temporaries than any fixed list holds, and a signal as the last is made: none is left.
TEST(SiteSignals, AnyNumberOfTemporariesRemoved) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  std::string list;
  for (int g = 0; g < 600; ++g) {
    list += "1 Sab 05/09 15:00 Casa" + std::to_string(g) + " - Ospite" + std::to_string(g) + "\r\n";
  }
  for (const int sig : {2, 15}) {
    const Outcome r = publish({}, list, "'index.html.*.tmp' signal " + std::to_string(sig));
    EXPECT_EQ(r.status, -1) << "ended by the signal";
    EXPECT_EQ(r.files, (Files{{"originale.txt", list}, {"sito", "<folder>"}, {kLock, ""}}));
  }
}

}  // namespace

namespace {

// A file at a site name that this user may not read is not the program's, as a club's own
// index.html is not: the run stops before it writes a page.
TEST(SiteForeign, AFileThatCannotBeReadIsNotReplaced) {
  if (no_tracer()) GTEST_SKIP() << kNoTracer;
  const Republication& r = republication();
  for (const std::string page :
       {"index.html", "giornate.html", "ancona.html", "ancona.ics", "campionato.ics"}) {
    const Outcome refused = publish(r.before, kNewList, page + " open 13");
    EXPECT_EQ(refused.status, 1) << page;
    EXPECT_EQ(refused.out, "") << page;
    EXPECT_EQ(refused.err, "calendario: Impossibile scrivere il sito: sito/" + page +
                               " non \xE8 un file di questo programma; spostalo o scegli un'altra "
                               "cartella.\n")
        << page;
    Files expected = r.before;
    expected["originale.txt"] = kNewList;
    EXPECT_EQ(refused.files, expected) << page;
  }
}

// A page whose name differs from the new one's only in case: on a file system that tells the two
// apart it is a stale page, removed; where they are one name, the new page takes its place.
TEST(SiteNames, APageRenamedInCaseIsNeverTheNewPagesLoss) {
  const Republication& r = republication();
  Files before = r.before;
  before["sito/Bari.html"] = before.at("sito/bari.html");
  before.erase("sito/bari.html");
  const Outcome again = publish(before, kNewList);
  EXPECT_EQ(again.status, 0);
  Files expected = r.whole.files;
  if (emulated()) {
    expected["sito/Bari.html"] = expected.at("sito/bari.html");
    expected.erase("sito/bari.html");
  } else {
    expected["sito/Bari.html"] = before.at("sito/Bari.html");  // no file of the record's
  }
  EXPECT_EQ(again.out, r.whole.out);
  EXPECT_EQ(again.files, expected);
}

}  // namespace

namespace {

// The earlier record with one more file of its publication: name, its bytes those given.
std::string recorded_too(std::string record, const std::string& name, const std::string& bytes) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(file_hash(bytes)));
  record.insert(record.rfind("fine\r\n"), "file\t" + std::string(hash) + "\t" + name + "\r\n");
  return record;
}

std::string bytes_of(const Files& files, const std::string& name) {
  const auto it = files.find(name);
  return it == files.end() ? "<none>" : it->second;
}

// Links in the folder to files outside it (under wine a Unix link looks like a plain file): at a
// stale page's name, at names of pages and calendars it writes, at the record's, the journal's
// and the lock's. The files outside keep their bytes, on every platform; a link at the lock's
// name, which the program cannot hold, stops the run before it writes.
TEST(SiteLinks, AFileOutsideTheFolderIsNeverRemovedNorWritten) {
  const Republication& r = republication();
  const std::string outside = "di un altro\n";
  const struct {
    std::vector<std::string> names;
    int status;
  } cases[] = {
      {{"vecchia.html"}, 0},      {{"ancona.html", "campionato.ics", "lecce.ics"}, 0},
      {{"pubblicazione.txt"}, 0}, {{".calendario.journal"}, 0},
      {{".calendario.lock"}, 1},
  };
  for (const auto& c : cases) {
    const std::string at = c.names.front();
    Files before = r.before;
    before["sito/pubblicazione.txt"] =
        recorded_too(before.at("sito/pubblicazione.txt"), "vecchia.html", outside);
    std::string setup;
    for (const std::string& name : c.names) {
      const auto page = before.find("sito/" + name);
      before["fuori/" + name] = page != before.end() ? page->second : outside;
      if (page != before.end()) before.erase(page);
      setup += "ln -s ../fuori/" + name + " sito/" + name + "; ";
    }
    const Outcome again = publish(before, kNewList, "", setup);
    for (const std::string& name : c.names)
      EXPECT_EQ(bytes_of(again.files, "fuori/" + name), before.at("fuori/" + name)) << at;
    EXPECT_EQ(again.status, c.status) << at << ": " << again.err;
    EXPECT_EQ(leftovers_of(again.files), Files{}) << at;
    if (c.status != 0) continue;
    for (const auto& [name, bytes] : site_of(r.whole.files))
      EXPECT_EQ(bytes_of(again.files, name), bytes) << at << ": " << name;
  }
}

}  // namespace
