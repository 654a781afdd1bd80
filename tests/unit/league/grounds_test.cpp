/*
 * Pins how a tab-separated file of teams and their grounds is read, searched, compared with a
 * match list and reported. Bytes come from a MemorySource through read_grounds, or from disk
 * through read_grounds_file, into a Grounds that holds Windows-1252 text whatever the input's
 * encoding. check_grounds then sets that Grounds against the listed teams and fills NameCounts,
 * the same type the note functions turn into Italian messages. Tables of cases drive most tests,
 * and the constants for two accented teams are shared between them, so a change to one constant
 * moves several expectations together.
 */
#include "league/grounds.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "memory.hpp"
#include "run/messages.hpp"
#include "support.hpp"

namespace {

// Windows-1252 text as an editor saves it in UTF-8.
std::string utf8(const std::string& text) {
  return utf8_of_cp1252(text);
}

// Windows-1252 text as Excel's "Testo Unicode" saves it: UTF-16 little-endian after its mark.
std::string utf16le(const std::string& text) {
  // The bytes FF FE are the little-endian mark that tells the reader the encoding.
  std::string s = "\xFF\xFE";
  for (char c : text) {
    // The cast keeps an accented byte from reaching the conversion as a negative number where char
    // is signed.
    const char32_t u = from_cp1252(static_cast<unsigned char>(c));
    // Low byte first, and one 16-bit unit is enough because no Windows-1252 character lies above
    // U+FFFF: \xF9 becomes F9 00, and \x92, which is U+2019, becomes 19 20.
    s += static_cast<char>(u & 0xFF);
    s += static_cast<char>(u >> 8);
  }
  return s;
}

// Expected values are spelled in Windows-1252 bytes, so the same constants serve for input in
// UTF-8 and UTF-16 too: the reader has to bring them all back to this form.
const std::string kCantu = "Cant\xF9";
const std::string kPalaCantu = "PalaCant\xF9, Via Roma 1, 22063 Cant\xF9 CO";
const std::string kCastello = "Citt\xE0 di Castello";
const std::string kBernicchi = "Stadio Bernicchi, Via Engels, 06012 Citt\xE0 di Castello PG";
const std::string kTwoTeams =
    kCantu + "\t" + kPalaCantu + "\r\n" + kCastello + "\t" + kBernicchi + "\r\n";
// The line count is left out here, as for any team written on a single line; repeated teams in the
// cases below give it as a third value.
const std::vector<Ground> kTwoGrounds = {{kCantu, kPalaCantu}, {kCastello, kBernicchi}};

// Excel's sheet saved as text: a cell that holds a comma is quoted.
const std::string kSheet = kCantu + "\t\"PalaCant\xF9, Via Roma 1\"\t\t22063 Cant\xF9 CO\t\r\n" +
                           kCastello +
                           "\tStadio Bernicchi\tVia Engels\t06012 Citt\xE0 di Castello PG\r\n";

// One input and what must come of it: teams in the order of their first lines, how many distinct
// teams have more than one line, and the names told for them.
struct ReadCase {
  const char* what;
  std::string bytes;
  std::vector<Ground> teams;
  size_t repeated;
  std::vector<std::string> first_repeated;
};

// The first entry must stay the plain two-team case, since FileReadLikeTheList compares its own
// file with kReadCases[0]. In the last entry five spellings make one team with 5 lines: the team
// keeps the first line's spelling, while the repeated name is told as the second line writes it.
const ReadCase kReadCases[] = {
    {"Windows-1252 with CR LF", kTwoTeams, kTwoGrounds, 0, {}},
    {"UTF-8 with LF",
     utf8(kCantu + "\t" + kPalaCantu + "\n" + kCastello + "\t" + kBernicchi + "\n"),
     kTwoGrounds,
     0,
     {}},
    {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8(kTwoTeams), kTwoGrounds, 0, {}},
    {"Excel's Unicode text, cells and quotes", utf16le(kSheet), kTwoGrounds, 0, {}},
    {"a sheet's cells, empty ones skipped", kSheet, kTwoGrounds, 0, {}},
    {"doubled quotes inside a quoted cell",
     "Roma\t\"Stadio \"\"Flaminio\"\"\"\t\"Viale Tiziano, 00196 Roma\"\r\n"
     "\"Lazio\"\t\" Olimpico \"\r\n",
     {{"Roma", "Stadio \"Flaminio\", Viale Tiziano, 00196 Roma"}, {"Lazio", "Olimpico"}},
     0,
     {}},
    {"quotes that do not wrap a whole cell are as typed",
     "\"Juve\" Stabia\tStadio \"Menti\"\r\nRoma\t\"a\"b\"\r\n",
     {{"\"Juve\" Stabia", "Stadio \"Menti\""}, {"Roma", "\"a\"b\""}},
     0,
     {}},
    {"comments, empty and blank lines skipped",
     "# campi della stagione\r\n\r\n   \r\n\t\t\r\n  # Roma\tnessuno\r\nRoma\tFlaminio\r\n\r\n",
     {{"Roma", "Flaminio"}},
     0,
     {}},
    {"names and cells trimmed",
     "  Roma \t  Flaminio \t Roma  \r\n",
     {{"Roma", "Flaminio, Roma"}},
     0,
     {}},
    {"a team without a ground", "Roma\r\nLazio\t\t \t\r\n", {{"Roma", ""}, {"Lazio", ""}}, 0, {}},
    {"a row without a name names nobody", "\tFlaminio\r\n \tOlimpico\r\n", {}, 0, {}},
    {"control bytes left out of a ground",
     "Roma\tFla\x01minio\x7F\t\x02\r\n",
     {{"Roma", "Flaminio"}},
     0,
     {}},
    {"names matched exactly",
     "Roma\tA\r\nROMA\tB\r\nRoma \tC\r\n",
     {{"Roma", "A", 2}, {"ROMA", "B"}},
     1,
     {"Roma"}},
    {"the first line of a team counts, each team told once",
     "Roma\tFlaminio\r\nLazio\tOlimpico\r\nRoma\tOlimpico\r\nRoma\r\nLazio\tFlaminio\r\n",
     {{"Roma", "Flaminio", 3}, {"Lazio", "Olimpico", 2}},
     2,
     {"Roma", "Lazio"}},
    {"a first line without a ground counts too",
     "Roma\r\nRoma\tFlaminio\r\n",
     {{"Roma", "", 2}},
     1,
     {"Roma"}},
    {"the last line without its end",
     "Roma\tFlaminio\r\nLazio\tOlimpico",
     {{"Roma", "Flaminio"}, {"Lazio", "Olimpico"}},
     0,
     {}},
    {"a row longer than the reader's pieces",
     "Roma\t" + std::string(3000, 'a') + "\t" + std::string(2000, 'b') + "\r\nLazio\tOlimpico\r\n",
     {{"Roma", std::string(3000, 'a') + ", " + std::string(2000, 'b')}, {"Lazio", "Olimpico"}},
     0,
     {}},
    {"an empty file", "", {}, 0, {}},
    {"a CR alone ends a line, as an old Mac or a sheet saves it",
     kCantu + "\tPalaCant\xF9\rRoma\tOlimpico\r\rTerni\tLibero\r",
     {{kCantu, "PalaCant\xF9"}, {"Roma", "Olimpico"}, {"Terni", "Libero"}},
     0,
     {}},
    {"the five apostrophes name one team",
     "Sant'Elia\tA\r\nSant\x92"
     "Elia\tB\r\nSant`Elia\r\nSant\xB4"
     "Elia\r\nSant\x91"
     "Elia\r\n",
     {{"Sant'Elia", "A", 5}},
     1,
     {"Sant\x92"
      "Elia"}},
};

// Returns void because ASSERT_EQ leaves the function with a bare return. The size is asserted
// first so that the loop cannot index past the teams read.
void expect_read(const ReadCase& c, const Grounds& grounds) {
  ASSERT_EQ(grounds.teams().size(), c.teams.size());
  for (size_t i = 0; i < c.teams.size(); ++i) {
    EXPECT_EQ(grounds.teams()[i].team, c.teams[i].team) << i;
    EXPECT_EQ(grounds.teams()[i].place, c.teams[i].place) << i;
    EXPECT_EQ(grounds.teams()[i].lines, c.teams[i].lines) << i;
    // The lookup by name must agree with the stored row, so the index is tested along with the
    // list.
    EXPECT_EQ(grounds.ground(c.teams[i].team), c.teams[i].place) << i;
  }
  EXPECT_EQ(grounds.repeated().count, c.repeated);
  EXPECT_EQ(grounds.repeated().first, c.first_repeated);
}

}  // namespace

TEST(Grounds, ReadInEveryEncodingAndShape) {
  for (const ReadCase& c : kReadCases) {
    // With chunks of 1 byte, every CR LF, UTF-8 sequence and UTF-16 unit is split between two
    // reads; 7 splits them at shifting places. The long row takes 5008 bytes, so even 4096 cannot
    // hold it whole.
    for (long chunk : {1L, 7L, 4096L}) {
      SCOPED_TRACE(std::string(c.what) + ", chunks of " + std::to_string(chunk));
      MemorySource raw(c.bytes, chunk);
      Grounds grounds;
      EXPECT_EQ(read_grounds(raw, grounds), 0);
      expect_read(c, grounds);
    }
  }
}

TEST(Grounds, FoundOnlyByTheExactName) {
  MemorySource raw(kTwoTeams + "Roma\tFlaminio\r\n");
  Grounds grounds;
  ASSERT_EQ(read_grounds(raw, grounds), 0);
  EXPECT_EQ(grounds.ground("Roma"), "Flaminio");
  EXPECT_EQ(grounds.ground(kCastello), kBernicchi);
  // Names in the file are trimmed but the name asked for is not, so " Roma" finds nothing. Case, a
  // missing accent and part of a name count as differences too, and a name not found gives an
  // empty ground.
  for (const char* other : {"roma", "ROMA", " Roma", "Rom", "Virtus Roma", "Cantu", ""})
    EXPECT_EQ(grounds.ground(other), "") << other;
}

// Word and Excel turn ' into \x92 by themselves: a name is found with any of the five
// apostrophes, as -s finds it, and the list's team is no stranger to the file.
TEST(Grounds, FoundWithAnyOfTheFiveApostrophes) {
  const char* const apostrophes[] = {"'", "`", "\x91", "\x92", "\xB4"};
  for (const char* in_file : apostrophes) {
    // Joining strings at run time keeps the apostrophe's escape apart from the A after it; in one
    // literal, \x92A would be read as a single longer escape.
    MemorySource raw("Sant" + std::string(in_file) +
                     "Antimo\tStadio Castaldo\r\nRoma\tFlaminio\r\n");
    Grounds grounds;
    ASSERT_EQ(read_grounds(raw, grounds), 0);
    for (const char* in_list : apostrophes) {
      const std::string team = "Sant" + std::string(in_list) + "Antimo";
      EXPECT_EQ(grounds.ground(team), "Stadio Castaldo") << in_file << ' ' << in_list;
      // Both teams play at home and both have a ground, so any spelling that failed to match would
      // show up twice: as unknown in the file and as missing from it.
      const GroundsCheck check = check_grounds(grounds, {{team, true}, {"Roma", true}});
      EXPECT_EQ(check.unknown.count, 0u) << in_file << ' ' << in_list;
      EXPECT_EQ(check.missing.count, 0u) << in_file << ' ' << in_list;
    }
    // Only a single apostrophe matches another: dropping it, doubling it or putting a space or a
    // double quote in its place makes a different name.
    for (const char* other : {"SantAntimo", "Sant Antimo", "Sant''Antimo", "Sant\"Antimo"})
      EXPECT_EQ(grounds.ground(other), "") << other;
  }
}

// The file's names found as they come, in any order: a sheet sorted Z to A took time that grew
// with the square of its names.
TEST(Grounds, ReadInTimeThatGrowsWithTheNamesInAnyOrder) {
  constexpr int kNames = 250000;
  const auto file_of = [](bool descending) {
    std::string bytes;
    char line[32];
    for (int i = 0; i < kNames; ++i) {
      // The number is padded to 7 digits, so the order of the names as text is the order of the
      // numbers, and counting down gives a file sorted exactly backwards.
      const int n = descending ? kNames - 1 - i : i;
      // A line takes 22 bytes, which fits the buffer of 32 with its terminator; snprintf's result
      // is therefore the full length to append.
      bytes.append(
          line, static_cast<size_t>(std::snprintf(line, sizeof line, "Squadra %07d\tCampo\n", n)));
    }
    return bytes;
  };
  const auto seconds = [](const std::string& bytes) {
    MemorySource raw(bytes);
    Grounds grounds;
    // The clock starts once the source is built, so only the reading is timed.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(read_grounds(raw, grounds), 0);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(grounds.teams().size(), static_cast<size_t>(kNames));
    return took.count();
  };
  // The ascending time sets the limit for the other: 0.10 s here allows 0.65 s for the descending
  // file.
  const double ascending = seconds(file_of(false));
  const double descending = seconds(file_of(true));
  // As long as the same names in order, give or take what a loaded machine adds.
  EXPECT_LT(descending, 4 * ascending + 0.25) << ascending;
}

TEST(Grounds, FileReadLikeTheList) {
  ScratchFolder dir("grounds");
  const std::string name = (dir / "campi.txt").string();
  // The stream is a temporary, closed at the end of this statement and so flushed before the file
  // is read. Binary mode keeps Windows from adding a CR to the UTF-16 bytes.
  std::ofstream(name, std::ios::binary) << utf16le(kSheet);
  Grounds grounds;
  // A Fault converts to true when something failed, so false means that the file was read.
  ASSERT_FALSE(read_grounds_file(name.c_str(), grounds));
  expect_read(kReadCases[0], grounds);

  const std::string missing = (dir / "nessuno.txt").string();
  Grounds none;
  const Fault absent = read_grounds_file(missing.c_str(), none);
  EXPECT_EQ(absent.step, Fault::opening);
  EXPECT_EQ(absent.code, ENOENT);
  EXPECT_STREQ(absent.file, missing.c_str());
  EXPECT_TRUE(none.teams().empty());

  const std::string folder = dir.path().string();
  // A folder must be told as EISDIR with its own name; the step at which it failed is not
  // compared.
  const Fault not_file = read_grounds_file(folder.c_str(), none);
  EXPECT_TRUE(not_file);
  EXPECT_EQ(not_file.code, EISDIR);
  EXPECT_STREQ(not_file.file, folder.c_str());
}

TEST(Grounds, ReadErrorGivesItsErrno) {
  // The text holds a whole row, yet the result must be the source's error: a file read in part
  // must not pass for a complete one.
  MemorySource raw("Roma\tFlaminio\r\n", 4096, EIO);
  Grounds grounds;
  EXPECT_EQ(read_grounds(raw, grounds), EIO);
}

namespace {

// Unknown are the file's teams that the list never names; missing are the listed teams with a home
// game and no ground. The flag in each ListedTeam says whether it plays at home.
struct CheckCase {
  const char* what;
  std::string file;
  std::vector<ListedTeam> teams;
  size_t unknown;
  std::vector<std::string> first_unknown;
  size_t missing;
  std::vector<std::string> first_missing;
};

// Counts go on past three while the names stop there: four unknown teams give A, B, C. An empty
// ground counts as missing, so Roma is told beside Pisa, which has no row at all; Como has no home
// game and is left out.
const CheckCase kCheckCases[] = {
    {"the file and the list agree",
     "Roma\tFlaminio\nLazio\tOlimpico\n",
     {{"Roma", true}, {"Lazio", true}},
     0,
     {},
     0,
     {}},
    {"a team with no home game needs no ground",
     "Roma\tFlaminio\n",
     {{"Roma", true}, {"Lazio", false}},
     0,
     {},
     0,
     {}},
    {"teams the list never names, in the file's order",
     "Rma\tFlaminio\nRoma\tFlaminio\nCantu\tPalaCantu\n",
     {{"Roma", true}, {kCantu, false}},
     2,
     {"Rma", "Cantu"},
     0,
     {}},
    {"a team the list names only without home games is known",
     "Lazio\tOlimpico\n",
     {{"Roma", false}, {"Lazio", false}},
     0,
     {},
     0,
     {}},
    {"home teams without a ground, in the list's order, an empty ground among them",
     "Roma\nLazio\tOlimpico\n",
     {{"Pisa", true}, {"Roma", true}, {"Lazio", true}, {"Como", false}},
     0,
     {},
     2,
     {"Pisa", "Roma"}},
    {"many of both, the first three shown",
     "A\ta\nB\tb\nC\tc\nD\td\n",
     {{"E", true}, {"F", true}, {"G", true}, {"H", true}, {"I", true}},
     4,
     {"A", "B", "C"},
     5,
     {"E", "F", "G"}},
    {"an empty file: every home team lacks its ground", "", {{"Roma", true}}, 0, {}, 1, {"Roma"}},
};

}  // namespace

TEST(Grounds, CheckedAgainstTheListsTeams) {
  for (const CheckCase& c : kCheckCases) {
    SCOPED_TRACE(c.what);
    MemorySource raw(c.file);
    Grounds grounds;
    ASSERT_EQ(read_grounds(raw, grounds), 0);
    const GroundsCheck check = check_grounds(grounds, c.teams);
    EXPECT_EQ(check.unknown.count, c.unknown);
    EXPECT_EQ(check.unknown.first, c.first_unknown);
    EXPECT_EQ(check.missing.count, c.missing);
    EXPECT_EQ(check.missing.first, c.first_missing);
  }
}

namespace {

// Names go in through add, as a list of three at most plus a full count, so the notes are tested
// on the state they really get.
NameCount names(const std::vector<std::string>& all) {
  NameCount n;
  for (const std::string& name : all) n.add(name);
  return n;
}

}  // namespace

TEST(Grounds, NotesCountAndNameTheTeams) {
  // The three notes have the same signature, so a function pointer lets one table cover them.
  struct Case {
    std::string (*note)(std::string_view, const NameCount&);
    std::vector<std::string> teams;
    std::string text;
  };
  // One name takes the singular, and more than three add "le prime" before the first three: with
  // four, Pisa is counted but not named. Control bytes show as question marks, and no names give
  // an empty note.
  const Case cases[] = {
      {repeated_grounds_note,
       {"Roma"},
       "campi.txt: 1 squadra ha pi\xF9 di una riga (conta la prima): Roma"},
      {repeated_grounds_note,
       {"Roma", "Lazio"},
       "campi.txt: 2 squadre hanno pi\xF9 di una riga (conta la prima di ognuna): Roma, Lazio"},
      {unknown_grounds_note,
       {"Rma"},
       "campi.txt: 1 squadra non \xE8 nell'elenco delle partite (il nome va scritto come "
       "nell'elenco): Rma"},
      {unknown_grounds_note,
       {"Rma", kCantu, "Lazzio", "Pisa"},
       "campi.txt: 4 squadre non sono nell'elenco delle partite (i nomi vanno scritti come "
       "nell'elenco); le prime: Rma, Cant\xF9, Lazzio"},
      {missing_grounds_note,
       {"Ro\x01ma\x7F"},
       "campi.txt: 1 squadra non ha il campo nel file, cos\xEC le sue partite in casa restano "
       "senza luogo: Ro?ma?"},
      {missing_grounds_note,
       {"Pisa", "Como", "Bari"},
       "campi.txt: 3 squadre non hanno il campo nel file, cos\xEC le loro partite in casa "
       "restano senza luogo: Pisa, Como, Bari"},
      {missing_grounds_note, {}, ""},
      {unknown_grounds_note, {}, ""},
      {repeated_grounds_note, {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.note("campi.txt", names(c.teams)), c.text);
}

TEST(Grounds, MapLinkPercentEncodesTheUtf8Ground) {
  const std::string search = "https://www.openstreetmap.org/search?query=";
  // Only ASCII letters, digits and -._~ stay as they are. Other characters are turned into UTF-8
  // first and then escaped byte by byte: \x80 is the euro sign, U+20AC, and so becomes %E2%82%AC.
  const struct {
    std::string ground, query;
  } cases[] = {
      {kPalaCantu, "PalaCant%C3%B9%2C%20Via%20Roma%201%2C%2022063%20Cant%C3%B9%20CO"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"&=+/?#'\"<>%:;@!$()*[]\\",
       "%26%3D%2B%2F%3F%23%27%22%3C%3E%25%3A%3B%40%21%24%28%29%2A%5B%5D%5C"},
      {"\x80\x92\xA0\xFF", "%E2%82%AC%E2%80%99%C2%A0%C3%BF"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(map_link(c.ground), search + c.query) << c.ground;
}
