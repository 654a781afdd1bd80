// The league a run prepares once, the notes it tells before its files and the faults told with
// what failed: run/league and the lines of run/messages the front ends share.
#include "run/league.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "formats/formats.hpp"
#include "io/input.hpp"
#include "io/path.hpp"
#include "memory.hpp"
#include "run/messages.hpp"
#include "support.hpp"

namespace {

// Five teams, one resting each round, under a title; its weekdays fit 2026 alone.
const std::string kList =
    "Serie C 2026/27\r\n"
    "1 Sab 03/10 15:00 Cant\xF9 - Varese\r\n"
    "1 Dom 04/10 18:00 Como - Bari\r\n"
    "Giornata 1 Riposa Lecco\r\n"
    "2 Dom 20/12 20:30 Bari - Cant\xF9\r\n"
    "2 Dom 20/12 15:00 Lecco - Como\r\n"
    "Giornata 2 Riposa Varese\r\n"
    "3 Dom 10/01 15:00 Varese - Como\r\n"
    "3 Dom 10/01 18:00 Cant\xF9 - Lecco\r\n"
    "Giornata 3 Riposa Bari\r\n";

// Como's and Varese's grounds, and one of a team the list never names.
const std::string kGrounds = "Como\tSinigaglia\r\nVarese\tFranco Ossola\r\nLazio\tOlimpico\r\n";

// The stream closes as the statement ends, so a later read finds all the bytes; binary mode keeps
// the CRLF as given.
void save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A league read from standard input as the request asks, prepared.
Fault prepared(const LeagueRequest& request, const std::string& list, League& league) {
  // A fault in the reading returns at once, so prepare_league is not run on a list that could not
  // be read. A fault tests as true only when something failed.
  MemorySource in(list);
  if (Fault f = read_league_list(request, in, league)) return f;
  return prepare_league(request, league);
}

TEST(League, PreparedAsTheRunAsks) {
  ScratchFolder scratch("league");
  const std::string grounds = (scratch / "campi.txt").string();
  save(grounds, kGrounds);
  std::string off = kList;
  // Both strings are five characters long, so only the weekday changes. The other line of round 3
  // still has 10/01 as a Sunday, so no year can satisfy both.
  off.replace(off.find("3 Dom 10/01 15:00"), 5, "3 Mar");  // no season has this Tuesday
  // A season of 0 means none was given, so it has to be found from the weekdays. The first row
  // names a grounds file and still expects none read, since an undated run stops at the list. In
  // the last row the missing season is a doubt, not a fault: prepared still succeeds.
  const struct {
    const char* what;
    bool dated;
    std::string grounds;
    int season;
    std::string list;
    SeasonDoubt doubt;
    bool season_made, grounds_read;
  } cases[] = {
      {"undated: nothing but the list", false, grounds, 0, kList, SeasonDoubt::none, false, false},
      {"dated, found by the weekdays", true, "", 0, kList, SeasonDoubt::none, true, false},
      {"dated, given, with grounds", true, grounds, 2026, kList, SeasonDoubt::none, true, true},
      {"dated, no season fits", true, "", 0, off, SeasonDoubt::no_year, false, false},
  };
  for (const auto& c : cases) {
    LeagueRequest request;
    // The dash asks for standard input. Each file of a request is a pair: the path to open, then
    // the name told to the user.
    request.list = {"-", "-"};
    request.grounds = {c.grounds, "campi.txt"};
    request.season = c.season;
    request.dated = c.dated;
    League league;
    EXPECT_FALSE(prepared(request, c.list, league)) << c.what;
    // The title counts too: one line, then three rounds of two games and a rest, 1 + 3 * 3 = 10.
    EXPECT_EQ(league.list.lines.size(), 10u) << c.what;
    EXPECT_EQ(league.doubt, c.doubt) << c.what;
    EXPECT_EQ(league.season.has_value(), c.season_made) << c.what;
    EXPECT_EQ(league.grounds != nullptr, c.grounds_read) << c.what;
    if (c.dated) {
      EXPECT_EQ(league.packed().size(), 10u) << c.what << ": parsed once, kept";
    }
    // The season is an optional, read only in the rows that expect one. The year is 2026 whether
    // it was found or given.
    if (c.season_made) {
      EXPECT_EQ(league.season->first_year(), 2026) << c.what;
      EXPECT_EQ(league.event_budget, kept_bytes(league.list.lines)) << c.what;
    }
  }
}

TEST(League, AFaultNamesWhatCouldNotBeRead) {
  LeagueRequest request;
  request.list = {"-", "-"};
  League league;
  // The source fails with EIO, and that code must reach the fault unchanged.
  MemorySource failing("1 Dom 04/10 18:00 Como - Bari\r\n", 4, EIO);
  Fault f = read_league_list(request, failing, league);
  EXPECT_EQ(f.step, Fault::reading);
  EXPECT_EQ(f.subject, Fault::standard_input);
  EXPECT_EQ(f.code, EIO);

  // The list now reads well, so the fault can only come from the grounds, whose folder does not
  // exist. It must carry the short name, not the path that was tried.
  request.grounds = {"no-such-folder/campi.txt", "campi.txt"};
  League with_grounds;
  f = prepared(request, kList, with_grounds);
  EXPECT_EQ(f.step, Fault::opening);
  EXPECT_EQ(f.subject, Fault::grounds);
  EXPECT_STREQ(f.file, "campi.txt");
  EXPECT_EQ(f.code, ENOENT);
}

TEST(League, TheNotesAreOfTheScopeAsked) {
  ScratchFolder scratch("league-notes");
  const std::string grounds = (scratch / "campi.txt").string();
  save(grounds, kGrounds);
  LeagueRequest request;
  request.list = {"-", "-"};
  request.grounds = {grounds, "campi.txt"};
  League league;
  ASSERT_FALSE(prepared(request, kList, league));
  const std::string title = "; \xE8 la riga 1: Serie C 2026/27";
  // Expected in all three scopes: a grounds team that the list never names is told even when only
  // one team's lines are asked for.
  const std::string unknown =
      "campi.txt: 1 squadra non \xE8 nell'elenco delle partite (il nome va scritto come "
      "nell'elenco): Lazio";
  const std::vector<size_t> varese = {1, 6, 7};  // Cantù - Varese, a rest, Varese - Como
  // The scopes keep pointers to this and to varese, so both must outlive the loop.
  const OtherLines none;
  // The first flag of a scope brings in the words on teams, the second those on .ics events; with
  // both off the note of the lines is empty. Only home teams need a ground: the whole list has
  // Cantù, Como, Bari, Lecco and Varese at home, and without Como and Varese, which the file
  // covers, three are left. Varese's own lines have just Cantù and Varese at home, so one is left.
  const struct {
    const char* what;
    NoteScope scope;
    std::string others;
    std::vector<std::string> grounds;
  } cases[] = {
      {"the site: every line",
       {},
       "1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non nomina nessuna "
       "squadra e non d\xE0 eventi nei file .ics" +
           title,
       {unknown,
        "campi.txt: 3 squadre non hanno il campo nel file, cos\xEC le loro partite in casa "
        "restano senza luogo: Cant\xF9, Bari, Lecco"}},
      {"-s with .ics: Varese's lines",
       {false, true, nullptr, &varese},
       "1 riga dell'elenco non \xE8 n\xE9 una partita n\xE9 un riposo: non d\xE0 eventi nei "
       "file .ics" +
           title,
       {unknown,
        "campi.txt: 1 squadra non ha il campo nel file, cos\xEC le sue partite in casa restano "
        "senza luogo: Cant\xF9"}},
      {"neither teams nor events: no note of the lines",
       {false, false, &none, &varese},
       "",
       {unknown,
        "campi.txt: 1 squadra non ha il campo nel file, cos\xEC le sue partite in casa restano "
        "senza luogo: Cant\xF9"}},
  };
  for (const auto& c : cases) {
    const LeagueNotes notes = league_notes(league, request, c.scope);
    EXPECT_EQ(notes.others, c.others) << c.what;
    EXPECT_TRUE(notes.folded.empty()) << c.what;
    EXPECT_EQ(notes.grounds, c.grounds) << c.what;
  }
}

// What failed is told as the user knows it: standard input by its name, which is no file's, and
// a file too large as the list or as the grounds file, with the most from its constant.
TEST(FaultsTold, NameWhatFailed) {
  // Members left out of a fault take their defaults, and a fault without a subject is told as the
  // list's. The too_large rows have code 0, as no system call failed and the text comes from the
  // kind instead. Voice::command puts the program's name before the message; Voice::dialogue does
  // not.
  const struct {
    Fault fault;
    Voice voice;
    std::string line;
  } cases[] = {
      {{Fault::reading, "originale.txt", 0, Fault::too_large},
       Voice::command,
       "calendario: Impossibile leggere il file originale.txt: l'elenco \xE8 troppo grande (pi\xF9 "
       "di 64 MB)\n"},
      {{Fault::reading, "campi.txt", 0, Fault::too_large, Fault::grounds},
       Voice::command,
       "calendario: Impossibile leggere il file campi.txt: il file dei campi \xE8 troppo grande "
       "(pi\xF9 di 64 MB)\n"},
      {{Fault::reading, kStandardInput, EIO, Fault::from_system, Fault::standard_input},
       Voice::command,
       "calendario: Impossibile leggere lo standard input: errore del disco\n"},
      {{Fault::opening, "originale.txt", ENOENT},
       Voice::dialogue,
       "Impossibile aprire il file originale.txt: file o cartella inesistente\n"},
  };
  for (const auto& c : cases) {
    std::string told;
    StringSink sink(told);
    TextWriter err(sink, LineEnds::lf);
    // The text is compared while err is still alive, so report must have passed the whole line to
    // the sink by the time it returns.
    report(err, c.voice, c.fault);
    EXPECT_EQ(told, c.line);
  }
}

// No separator is added after an empty folder, which would turn a bare name into a path from the
// root, nor after one that already ends in a slash or a backslash.
TEST(Paths, AFolderItsSeparatorAndAName) {
  const std::string sep(kFolderSeparator);
  const struct {
    std::string folder, name, extension, path;
  } cases[] = {
      {"", "calendario.ics", "", "calendario.ics"},
      {"out", "roma", ".html", "out" + sep + "roma.html"},
      {"out/", "roma", ".ics", "out/roma.ics"},
      {"C:\\sito\\", "index.html", "", "C:\\sito\\index.html"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_in(c.folder, c.name, c.extension), c.path) << c.folder;
    // The separator is expected only where the path is longer than its parts. For "out" the parts
    // make 3 + 4 + 5 = 12 and the path has the separator besides; for "out/" they make 4 + 4 + 4 =
    // 12, the whole path.
    EXPECT_EQ(path_separator(c.folder),
              c.path.size() > c.folder.size() + c.name.size() + c.extension.size() ? sep : "")
        << c.folder;
  }
}

// A read at a place leaves the file's stream where it was: a calendar read back where each event
// lies while the same file stays open.
TEST(InputFiles, ReadAtAPlaceLeavesTheStreamWhereItIs) {
  ScratchFolder scratch("input");
  const std::string path = (scratch / "f.txt").string();
  save(path, "abcdef");
  InputFile file;
  ASSERT_FALSE(file.open(path.c_str()));
  EXPECT_EQ(file.size(), 6u);
  char buf[8];
  // Offset 2 and length 3 give bytes 2 to 4. The value is the count read and buf gets no
  // terminator, so the string is built from that count.
  const Result<long> middle = file.read_at(2, buf, 3);
  ASSERT_TRUE(middle.ok());
  EXPECT_EQ(std::string(buf, static_cast<size_t>(middle.value)), "cde");
  // Offset 10 lies past the six bytes: the read succeeds with a count of 0 and is no fault.
  const Result<long> past = file.read_at(10, buf, 3);
  ASSERT_TRUE(past.ok());
  EXPECT_EQ(past.value, 0);
  // Asks for eight bytes and gets the six there are, from the first one on, so neither read_at
  // moved the stream.
  const Result<long> start = file.source().fill(buf, sizeof buf);
  ASSERT_TRUE(start.ok());
  EXPECT_EQ(std::string(buf, static_cast<size_t>(start.value)), "abcdef");
}

}  // namespace
