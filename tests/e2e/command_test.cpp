// The built program given arguments: the calendars it writes, what it says, its exit status, and
// that it never asks anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.hpp"
#include "options/options.hpp"
#include "options/usage.hpp"
#include "run/messages.hpp"

namespace {

using Args = std::vector<std::string>;

// A league the dialogue reads as the command line does: accented names, a rest line, markup,
// apostrophes of two kinds, a line of more than 200 bytes and a last line without its line end.
const std::string LONG_LINE = "4 Dom 04/11 15:00 Genova - " + std::string(400, 'x') + " Lecce";
// The last literal is split after \x92 because a hex escape takes in every hex digit that follows,
// and the E of Elpidio is one. LONG_LINE has to be defined above this, since the globals of one
// file are initialised in the order they are written.
const std::string LEAGUE = crlf(
    "1 Sab 13/10 15:00 Genova - Roma\n"
    "1 Sab 13/10 18:00 Cant\xF9 - Forl\xEC\n"
    "Giornata 1 Riposa Lecce\n"
    "2 Sab 20/10 15:00 Roma - Lecce\n"
    "2 Sab 20/10 20:45 Forl\xEC - Genova\n"
    "Giornata 2 Riposa Cant\xF9\n"
    "3 Dom 28/10 15:00 Sant'Elpidio - A&B <b>Lecce</b>\n"
    "Giornata 4 turno libero Parma\n" +
    LONG_LINE +
    "\n"
    "5 Sab 10/11 15:00 Lecce - Sant\x92"
    "Elpidio");

// Two teams whose names one holds the other's: by team, Roma's games are not Virtus Roma's.
const std::string ROMA_LINES[] = {
    "1 Sab 13/10 15:00 Roma - Lazio\n",
    "1 Sab 13/10 18:00 Virtus Roma - Latina\n",
    "Giornata 1 Riposa Rieti\n",
    "2 Sab 20/10 15:00 Latina - Roma\n",
    "2 Sab 20/10 18:00 Lazio - Virtus Roma\n",
    "Giornata 2 Riposa Virtus Roma\n",
};

std::string roma_league() {
  std::string text;
  for (const std::string& line : ROMA_LINES) text += line;
  return crlf(text);
}

// A text calendar of the Roma league's lines with these indices: each line, then an empty one.
std::string roma_txt(std::initializer_list<int> lines) {
  // Indices count from 0, and each ROMA_LINES entry already ends in LF, so one more LF makes the
  // empty line: roma_txt({2}) is "Giornata 1 Riposa Rieti\r\n\r\n".
  std::string text;
  for (int i : lines) text += ROMA_LINES[i] + "\n";
  return crlf(text);
}

// Runs the program with arguments. With input left empty, a program that asked a question would
// meet the end of standard input at once, so the run cannot hang waiting for an answer.
Outcome run_args(const Files& before, const Args& args, const std::string& setup = "",
                 const std::string& input = "", bool into_folders = false) {
  Wiring wiring;
  wiring.setup = setup;
  wiring.args = args;
  wiring.into_folders = into_folders;
  return run_wired(before, input, wiring);
}

// The files a user gets from the dialogue for the team in each format, one pass after another.
Files dialogue_files(const Files& before, const std::string& team) {
  // One run of the program serves the four formats: each pass gives the letter, then the team,
  // then the answer to the question whether to begin again.
  std::string input;
  for (const char* f : {"t", "w", "x", "h"}) input += std::string(f) + "\n" + team + "\ny\n";
  input.back() = 'n';
  input += '\n';
  Outcome r = run_program(before, input);
  // EXPECT and not ASSERT: an ASSERT returns without a value, which does not compile in a function
  // that returns Files.
  EXPECT_EQ(r.status, 0) << r.err;
  Files calendars;
  // Only the calendars are copied, so a temp.txt that the dialogue leaves behind does not enter
  // the comparison. operator[] turns a calendar that was not written into an empty string, which
  // then differs from a calendar with lines in it.
  for (const char* name : {"calendario.txt", "calendario.doc", "calendario.xls", "calendario.html"})
    calendars[name] = r.files[name];
  return calendars;
}

// What the command line prints after writing the four formats for one team. The order is that of
// this list, whatever the order of the letters after -f, and a count of 1 takes the singular
// "riga".
std::string written(size_t righe) {
  std::string list;
  for (const char* name : {"calendario.txt", "calendario.doc", "calendario.xls", "calendario.html"})
    list +=
        std::string(name) + ": " + std::to_string(righe) + (righe == 1 ? " riga\n" : " righe\n");
  return list;
}

// On a name both hold, the entry of more wins. files is taken by value, so the caller's map stays
// as it was.
Files with(Files files, const Files& more) {
  for (const auto& [name, bytes] : more) files[name] = bytes;
  return files;
}

// A setup fragment. The setup runs in braces and not in a subshell, so the exported variable is
// still set when the program starts.
constexpr const char* kUtf8Locale = "export LC_ALL=C.UTF-8";

// A team and the number of lines selected for it in LEAGUE. The label becomes part of the test's
// name, where GoogleTest takes letters, digits and underscores.
struct SameAsDialogue {
  const char* label;
  std::string team;  // Windows-1252, given as UTF-8 in a UTF-8 locale
  size_t righe;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const SameAsDialogue& c, std::ostream* os) {
  *os << c.label;
}

class CommandLineTeam : public testing::TestWithParam<SameAsDialogue> {};

// Lecce: a rest line, markup, the last piece of the long line, the last line without its end;
// Genova: the first piece of the long line, without a line end; the apostrophes matched as one.
INSTANTIATE_TEST_SUITE_P(Teams, CommandLineTeam,
                         testing::Values(SameAsDialogue{"rest_markup_pieces", "Lecce", 5},
                                         SameAsDialogue{"a_piece_without_line_end", "Genova", 3},
                                         SameAsDialogue{"apostrophes", "Sant'Elpidio", 2},
                                         SameAsDialogue{"accented", "Cant\xF9", 2}),
                         [](const auto& c) { return std::string(c.param.label); });

// The dialogue is the reference here: both ways of running the program get the same list and team,
// and their calendars must match byte for byte.
TEST_P(CommandLineTeam, WritesTheDialoguesFilesForOneTeam) {
  const Files before = {{"originale.txt", LEAGUE}};
  // The dialogue gets the team as Windows-1252 bytes, while the command line takes it in the
  // locale's character set, here UTF-8. The same name therefore goes in under two encodings.
  const std::string utf8_team = saved_as_utf8(GetParam().team, false);
  // The letters are given in the reverse of the order that written() lists, so the test also shows
  // that the printed order does not depend on them.
  Outcome r = run_args(before, {"-f", "hxwt", "-s", utf8_team}, kUtf8Locale);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, written(GetParam().righe));
  // The whole folder is compared and not just the calendars, so a temporary or a temp.txt left
  // behind by the command line fails the test.
  EXPECT_EQ(r.files, with(before, dialogue_files(before, GetParam().team)));
}

TEST(CommandLine, WritesUtf8FilesWhoseHeadSaysSo) {
  const Files before = {{"originale.txt", LEAGUE}};
  Files expected = dialogue_files(before, "Cant\xF9");
  std::string& page = expected["calendario.html"];
  // The name of the character set is changed while the page is still in one-byte text; 12 is the
  // length of "windows-1252". If the page did not hold that name, find would give npos and replace
  // would throw, which fails the test.
  page.replace(page.find("windows-1252"), 12, "utf-8");
  // Apart from the name in the page, the UTF-8 files must be the dialogue's files recoded: the
  // 0xF9 of the team's name becomes the two bytes 0xC3 0xB9.
  for (auto& [name, bytes] : expected) bytes = saved_as_utf8(bytes, false);
  Outcome r = run_args(
      before, {"-c", "utf-8", "-f", "twxh", "-s", saved_as_utf8("Cant\xF9", false)}, kUtf8Locale);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files, with(before, expected));
}

// Outside a UTF-8 locale a name is its bytes. Under wine the arguments pass through the locale's
// conversion to UTF-16, which a C locale leaves without these bytes, so the cases run natively.
TEST(CommandLine, TakesTheNameAsBytesOutsideAUtf8Locale) {
  if (emulated()) GTEST_SKIP() << "wine turns a C locale's bytes above 0x7F into no letter";
  const Files before = {{"originale.txt", LEAGUE}};
  Outcome r = run_args(before, {"-f", "t", "-s", "Cant\xF9"}, "export LC_ALL=C");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.files["calendario.txt"], dialogue_files(before, "Cant\xF9")["calendario.txt"]);

  // The same name in UTF-8 under a C locale stays two separate bytes, 0xC3 and 0xB9. The list
  // holds the single byte 0xF9, so no line matches, the status is 1 and the folder stays as it
  // was.
  r = run_args(before, {"-f", "t", "-s", "Cant\xC3\xB9"}, "export LC_ALL=C");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.err,
      "calendario: Nessuna riga dell'elenco contiene Cant\xC3\xB9: nessun calendario scritto.\n");
  EXPECT_EQ(r.files, before);
}

// One command line with the folder it starts from and everything it should leave. The input comes
// last and has a default, so the rows that read nothing from standard input can leave it out.
struct Invocation {
  const char* name;
  Args args;
  Files before;
  std::string setup;
  int status;
  std::string out;
  std::string err;
  Files after;  // besides what was there before, unless a name is given again
  std::string input = "";
};

// The name is the test's name, so it must be unique. In the slug collision row three names reduce
// to "citta": CITTA! gets the plain slug though it comes last in the list, and the other two get
// -2 and -3, so the numbers do not follow the list's order. The name ***, which has no letter or
// digit to build a slug from, becomes "squadra".
std::vector<Invocation> runs() {
  const Files roma = {{"originale.txt", roma_league()}};
  // The folder stands where one of the ten calendars of five teams in two formats should go. The
  // other nine must still be written and listed, with one error line and status 1.
  const std::string lazio_folder = "mkdir calendario-lazio.txt";
  return {
      {"by_team_roma_lacks_virtus_roma",
       {"-t", "-f", "t"},
       roma,
       "",
       0,
       "calendario-roma.txt: 2 righe\ncalendario-lazio.txt: 2 righe\n"
       "calendario-virtus-roma.txt: 3 righe\ncalendario-latina.txt: 2 righe\n"
       "calendario-rieti.txt: 1 riga\n",
       "",
       {{"calendario-roma.txt", roma_txt({0, 3})},
        {"calendario-lazio.txt", roma_txt({0, 4})},
        {"calendario-virtus-roma.txt", roma_txt({1, 4, 5})},
        {"calendario-latina.txt", roma_txt({1, 3})},
        {"calendario-rieti.txt", roma_txt({2})}}},
      {"by_text_roma_has_virtus_roma",
       {"--squadra", "Roma", "--formato=T"},
       roma,
       "",
       0,
       "calendario.txt: 5 righe\n",
       "",
       {{"calendario.txt", roma_txt({0, 1, 3, 4, 5})}}},
      {"several_names_each_its_slug_the_same_name_once",
       {"-f", "w", "-s", " Rieti\t", "-s", "Latina", "-s", "Rieti"},
       roma,
       "",
       0,
       "calendario-rieti.doc: 1 riga\ncalendario-latina.doc: 2 righe\n",
       "",
       {{"calendario-rieti.doc", roma_txt({2})}, {"calendario-latina.doc", roma_txt({1, 3})}}},
      {"slug_collisions_take_the_next_number",
       {"-t", "-f", "t"},
       {{"originale.txt", crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\nGiornata 1 Riposa CITTA!\n"
                               "Giornata 2 Riposa ***\n")}},
       "",
       0,
       "calendario-citta-3.txt: 1 riga\ncalendario-citta-2.txt: 1 riga\n"
       "calendario-citta.txt: 1 riga\ncalendario-squadra.txt: 1 riga\n",
       "",
       {{"calendario-citta-3.txt", crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\n\n")},
        {"calendario-citta-2.txt", crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\n\n")},
        {"calendario-citta.txt", crlf("Giornata 1 Riposa CITTA!\n\n")},
        {"calendario-squadra.txt", crlf("Giornata 2 Riposa ***\n\n")}}},
      {"a_league_of_one_team_still_names_its_files_by_team",
       {"-t", "-f", "t"},
       {{"originale.txt", crlf("Giornata 1 Riposa Rieti\n")}},
       "",
       0,
       "calendario-rieti.txt: 1 riga\n",
       "",
       {{"calendario-rieti.txt", roma_txt({2})}}},
      {"list_from_standard_input",
       {"-l", "-", "-f", "t", "-s", "Rieti"},
       {},
       "",
       0,
       "calendario.txt: 1 riga\n",
       "",
       {{"calendario.txt", roma_txt({2})}},
       roma_league()},
      {"list_from_standard_input_in_utf16",
       {"-l", "-", "-t", "-f", "t"},
       {},
       "",
       0,
       "calendario-citta-2.txt: 1 riga\ncalendario-citta.txt: 1 riga\n",
       "",
       {{"calendario-citta.txt", crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\n\n")},
        {"calendario-citta-2.txt", crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\n\n")}},
       saved_as_utf16le(crlf("1 Sab 13/10 15:00 Citt\xE0 - Citta\n"))},
      {"list_named",
       {"--lista", "lega.txt", "-f", "t", "-s", "Rieti"},
       {{"lega.txt", roma_league()}},
       "",
       0,
       "calendario.txt: 1 riga\n",
       "",
       {{"calendario.txt", roma_txt({2})}}},
      {"list_missing",
       {"-l", "lega.txt", "-f", "t", "-s", "Rieti"},
       roma,
       "",
       1,
       "",
       "calendario: Impossibile aprire il file lega.txt: file o cartella inesistente\n",
       {}},
      {"folder_given",
       {"-d", "out", "-f", "t", "-s", "Rieti"},
       roma,
       "mkdir out",
       0,
       std::string(emulated() ? "out\\" : "out/") + "calendario.txt: 1 riga\n",
       "",
       {{"out", "<folder>"}, {"out/calendario.txt", roma_txt({2})}}},
      {"folder_given_with_its_slash",
       {"--cartella=out/", "-f", "t", "-s", "Rieti"},
       roma,
       "mkdir out",
       0,
       "out/calendario.txt: 1 riga\n",
       "",
       {{"out", "<folder>"}, {"out/calendario.txt", roma_txt({2})}}},
      {"folder_missing",
       {"-d", "out", "-f", "t", "-s", "Rieti"},
       roma,
       "",
       1,
       "",
       "calendario: Impossibile usare la cartella out: file o cartella inesistente\n",
       {}},
      {"folder_is_a_file",
       {"-d", "originale.txt", "-f", "t", "-s", "Rieti"},
       roma,
       "",
       1,
       "",
       "calendario: Impossibile usare la cartella originale.txt: non \xE8 una cartella\n",
       {}},
      {"a_name_that_selects_nothing",
       {"-f", "t", "-s", "Rieti", "-s", "Napoli"},
       roma,
       "",
       1,
       "calendario-rieti.txt: 1 riga\n",
       "calendario: Nessuna riga dell'elenco contiene Napoli: nessun calendario scritto.\n",
       {{"calendario-rieti.txt", roma_txt({2})}}},
      {"the_only_name_selects_nothing",
       {"-f", "twxh", "-s", "Napoli"},
       roma,
       "",
       1,
       "",
       "calendario: Nessuna riga dell'elenco contiene Napoli: nessun calendario scritto.\n",
       {}},
      {"a_list_that_names_no_team",
       {"-t", "-f", "t"},
       {{"originale.txt", crlf("Campionato di serie B\n\nGiornata 1\n")}},
       "",
       1,
       "",
       "calendario: 2 righe dell'elenco non sono n\xE9 partite n\xE9 riposi: non nominano nessuna "
       "squadra; la "
       "prima \xE8 la riga 1: Campionato di serie B\n"
       "calendario: L'elenco non nomina nessuna squadra: nessun calendario scritto.\n",
       {}},
      {"a_folder_in_the_way_of_one_file_the_others_written",
       {"-t", "-f", "tw"},
       roma,
       lazio_folder,
       1,
       "calendario-roma.txt: 2 righe\ncalendario-roma.doc: 2 righe\n"
       "calendario-lazio.doc: 2 righe\n"
       "calendario-virtus-roma.txt: 3 righe\ncalendario-virtus-roma.doc: 3 righe\n"
       "calendario-latina.txt: 2 righe\ncalendario-latina.doc: 2 righe\n"
       "calendario-rieti.txt: 1 riga\ncalendario-rieti.doc: 1 riga\n",
       "calendario: Impossibile scrivere il file calendario-lazio.txt: al suo posto c'\xE8 una "
       "cartella\n",
       {{"calendario-roma.txt", roma_txt({0, 3})},
        {"calendario-roma.doc", roma_txt({0, 3})},
        {"calendario-lazio.txt", "<folder>"},
        {"calendario-lazio.doc", roma_txt({0, 4})},
        {"calendario-virtus-roma.txt", roma_txt({1, 4, 5})},
        {"calendario-virtus-roma.doc", roma_txt({1, 4, 5})},
        {"calendario-latina.txt", roma_txt({1, 3})},
        {"calendario-latina.doc", roma_txt({1, 3})},
        {"calendario-rieti.txt", roma_txt({2})},
        {"calendario-rieti.doc", roma_txt({2})}}},
  };
}

void PrintTo(const Invocation& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineRun : public testing::TestWithParam<Invocation> {};

// The generator turns each row's name into the test's suffix, so that a single row can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Runs, CommandLineRun, testing::ValuesIn(runs()),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_P(CommandLineRun, WritesWhatItSays) {
  const Invocation& c = GetParam();
  // The setup runs after the files of before are in place and ahead of the program, so a row can
  // add a folder that before does not list.
  Outcome r = run_args(c.before, c.args, c.setup, c.input, true);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  Files before = c.before;
  // rfind at position 0 tests for a prefix, and 6 is the length of "mkdir ": "mkdir out" adds the
  // entry "out". A setup that starts this way must therefore name one unquoted folder and nothing
  // after it.
  if (c.setup.rfind("mkdir ", 0) == 0) before[c.setup.substr(6)] = "<folder>";
  // Comparing whole maps also catches files that the row does not mention, such as a stray
  // temporary or an input that was changed.
  EXPECT_EQ(r.files, with(before, c.after));
}

// A list twice the dialogue's limit, read to its last line, which is one of the team's.
TEST(CommandLine, ReadsAListOfAnyLength) {
  std::string list, expected;
  size_t righe = 0;
  for (int i = 0; i < 240; ++i) {
    // Sixteen home teams by fifteen away teams make the 240 lines, each ordered pair once. The
    // away letter comes from only fifteen values, and the next line moves it past the home letter
    // so that no team meets itself: i = 17 gives B at home and B away, which becomes C.
    char home = static_cast<char>('A' + i % 16), away = static_cast<char>('A' + (i / 16) % 15);
    if (away >= home) ++away;
    std::string line = std::to_string(i / 8 + 1) + " Dom 01/01 15:00 Squadra " + home +
                       " - Squadra " + away + "\n";
    list += line;
    // A text calendar puts an empty line after each game, hence the second line end. Squadra P
    // plays each of the 15 others at home and away, so righe ends at 30.
    if (line.find("Squadra P") != std::string::npos) expected += line + "\n", ++righe;
  }
  // For i = 239 the home team is P and the away team O. If a change to the loop ended the list on
  // a line without P, a program that lost the last line could still pass, so the test stops here.
  ASSERT_EQ(list.substr(list.size() - 10), "Squadra O\n") << "the last line is P's, at home";
  Outcome r = run_args({{"originale.txt", crlf(list)}}, {"-f", "t", "-s", "Squadra P"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "calendario.txt: " + std::to_string(righe) + " righe\n");
  EXPECT_EQ(r.files["calendario.txt"], crlf(expected));
}

// A list over 64 MB is refused, from a file or from standard input, and no file is written.
TEST(CommandLine, RefusesAListOverSixtyFourMegabytes) {
  // The %s is a mark for the replace below and is not meant for printf: what could not be read is
  // worded differently for a file and for standard input.
  const std::string too_large =
      "calendario: Impossibile leggere %s: l'elenco \xE8 troppo grande (pi\xF9 di 64 MB)\n";
  // 67108865 is 64 * 1024 * 1024 + 1, one byte over the limit. The first case has the shell make
  // the file in the folder; the second sends as many bytes through standard input.
  const struct {
    Args args;
    std::string setup, file;
  } cases[] = {
      {{"-f", "th", "-t"}, "head -c 67108865 /dev/zero > originale.txt", "il file originale.txt"},
      {{"-f", "t", "-s", "Bari", "-l", "-"}, "", "lo standard input"},
  };
  for (const auto& c : cases) {
    // An empty setup marks the standard input case. The file case gets no input, as its list is
    // made by head.
    const std::string input = c.setup.empty() ? std::string(67108865, 'a') : "";
    Outcome r = run_args({}, c.args, c.setup, input);
    std::string err = too_large;
    err.replace(err.find("%s"), 2, c.file);
    EXPECT_EQ(r.err, err) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.status, 1) << c.file;
    // The big file is the setup's work and not the program's. Erasing a name that is not there
    // does nothing, so the same line serves the standard input case, and after it the folder must
    // be empty.
    r.files.erase("originale.txt");
    EXPECT_EQ(r.files, Files{}) << c.file;
  }
}

// A grounds file over 64 MB is refused as the grounds file, not as the list, by the calendars and
// by the site; no file is written and no folder made.
TEST(CommandLine, RefusesAGroundsFileOverSixtyFourMegabytes) {
  // The words "il file dei campi" set this message apart from the one for a list that is too
  // large.
  const std::string told =
      "calendario: Impossibile leggere il file campi.txt: il file dei campi \xE8 troppo grande "
      "(pi\xF9 di 64 MB)\n";
  // Three ways to the same refusal: every team in two formats, of which the text one has no use
  // for the grounds, one team in iCalendar, and the site.
  const Args cases[] = {
      {"-f", "ti", "-t", "--campi", "campi.txt"},
      {"-f", "i", "-s", "Roma", "--campi", "campi.txt"},
      {"--sito", "sito", "--campi", "campi.txt"},
  };
  for (const Args& args : cases) {
    // The list itself is a good one, so the grounds file is the only reason to refuse, and any
    // calendar written before that file was checked would show in the folder.
    Outcome r = run_args({{"originale.txt", roma_league()}}, args,
                         "head -c 67108865 /dev/zero > campi.txt", "", true);
    EXPECT_EQ(r.err, told) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    EXPECT_EQ(r.status, 1) << args[0];
    // Once the oversized file is taken out, the list must be the only entry left, which also shows
    // that the folder "sito" was not made.
    r.files.erase("campi.txt");
    EXPECT_EQ(r.files, (Files{{"originale.txt", roma_league()}})) << args[0];
  }
}

// A folder path of n bytes, in components of at most 200.
std::string deep_folder(size_t n) {
  // Each round adds a slash and up to 200 copies of the next letter. For n = 602 that gives 200
  // a's, 200 b's and 200 c's with two slashes; for 3900 it gives nineteen full components and one
  // of 81. A component stays below the 255 bytes that common file systems allow for a name.
  std::string path;
  for (char c = 'a'; path.size() < n; ++c) {
    if (!path.empty()) path += '/';
    path += std::string(std::min<size_t>(200, n - path.size()), c);
  }
  return path;
}

// Paths as long as the system takes them; beyond, the system's own refusal is told. The longest
// is long only in its letters (./././a), as the test's own folder adds to every path.
TEST(CommandLine, WritesIntoFoldersOfAnyLengthTheSystemTakes) {
  if (emulated()) GTEST_SKIP() << "Windows paths are shorter";
  const Files before = {{"originale.txt", roma_league()}};
  std::string dots;
  while (dots.size() < 4080) dots += "./";
  // The dots make 4080 bytes, so the last folder is 4081 bytes long and is the same folder as "a".
  // With "/calendario.txt", 15 bytes more, the path is 4096 bytes, one over what Linux takes in
  // its 4096 with the closing zero. The folder alone still fits, so the refusal comes when the
  // file is opened.
  const struct {
    std::string folder;
    std::string made;  // the folder that mkdir makes, from the current one
    bool taken;
  } cases[] = {{deep_folder(602), deep_folder(602), true},
               {deep_folder(3900), deep_folder(3900), true},
               {dots + "a", "a", false}};
  for (const auto& c : cases) {
    // mkdir is given the short name, since the long spelling with dots leads to the same place.
    Outcome r = run_args(before, {"-d", c.folder, "-f", "t", "-s", "Rieti"},
                         "mkdir -p " + quoted(c.made), "", true);
    const std::string at = std::to_string(c.folder.size()) + " bytes";
    // The folders made by the setup and the list itself are left out, so this map holds what the
    // program wrote.
    Files written;
    for (const auto& [name, bytes] : r.files)
      if (bytes != "<folder>" && name != "originale.txt") written[name] = bytes;
    if (c.taken) {
      EXPECT_EQ(r.status, 0) << at;
      EXPECT_EQ(r.err, "") << at;
      EXPECT_EQ(r.out, c.folder + "/calendario.txt: 1 riga\n") << at;
      EXPECT_EQ(written, (Files{{c.made + "/calendario.txt", roma_txt({2})}})) << at;
    } else {
      EXPECT_EQ(r.status, 1) << at;
      // The message names the calendar without its folder, so it stays short even when the path is
      // thousands of bytes long.
      EXPECT_EQ(r.err, "calendario: Impossibile aprire il file calendario.txt: nome troppo lungo\n")
          << at;
      EXPECT_EQ(r.out, "") << at;
      EXPECT_EQ(written, Files{}) << at;
    }
  }
}

// A folder whose name has letters Windows-1252 lacks, in UTF-8 as the system names it, and that
// name as the program's messages show it, in Windows-1252.
const std::string kPolishFolder =
    "\xC5\x81\xC3\xB3"
    "d\xC5\xBA Dvo\xC5\x99\xC3\xA1k";
// Three letters of the name have no Windows-1252 byte and show as '?', while the two accented
// vowels become 0xF3 and 0xE1. Both literals are broken before the d, which would otherwise be
// read as one more digit of the hex escape.
const std::string kPolishShown =
    "?\xF3"
    "d? Dvo?\xE1k";

// A command line to be run in two folders that differ only in name. The status is the same for
// both, and for the second run where there is one.
struct FolderRun {
  const char* what;
  Args args;   // "F" stands for the folder
  bool twice;  // run again on what the first run left: the calendars read back
  int status;
};

// This suite is given no name generator, so its tests are numbered, and this text is what tells
// one case from another in the output.
void PrintTo(const FolderRun& c, std::ostream* os) {
  *os << c.what;
}

class CommandLineFolder : public testing::TestWithParam<FolderRun> {};

// An argument that begins with a capital F has that letter replaced by the folder, so no other
// argument of these rows may begin with one.
const FolderRun kFolderRuns[] = {
    {"EveryFormatWithTheListTheFolderAndTheGroundsInIt",
     {"-t", "-f", "twxhi", "-l", "F/originale.txt", "-d", "F", "--campi", "F/campi.txt"},
     true,
     0},
    {"OneTeamIntoAFolderInsideIt",
     {"-f", "i", "-s", "Como", "-l", "F/originale.txt", "-d", "F/cal/"},
     false,
     0},
    {"AListThatIsNotThere", {"-f", "t", "-s", "Como", "-l", "F/assente.txt"}, false, 1},
    {"AFolderThatIsNotThere",
     {"-f", "t", "-s", "Como", "-l", "F/originale.txt", "-d", "F/assente"},
     false,
     1},
    {"AGroundsFileThatIsNotThere",
     {"-f", "i", "-s", "Como", "-l", "F/originale.txt", "--campi", "F/assenti.txt"},
     false,
     1},
};

INSTANTIATE_TEST_SUITE_P(Paths, CommandLineFolder, testing::ValuesIn(kFolderRuns));

// The run of c with F the folder given: once, or twice on the same files.
std::vector<Outcome> run_in(const FolderRun& c, const std::string& folder) {
  Files before = {{folder + "/originale.txt", crlf("1 Sab 03/10 15:00 Cant\xF9 - Varese\n"
                                                   "1 Dom 04/10 18:00 Como - Bari\n"
                                                   "Giornata 1 Riposa Lecco\n")},
                  {folder + "/campi.txt", crlf("Cant\xF9\tPalaCant\xF9\nComo\tPalaSpecchi\n")},
                  {folder + "/cal", "<folder>"}};
  // The row is shared by both folders, so the replacement is done on a copy: "F/cal/" becomes
  // "plain/cal/" in one run and the Polish name with "/cal/" in the other.
  Args args = c.args;
  for (std::string& arg : args)
    if (arg[0] == 'F') arg.replace(0, 1, folder);
  // SOURCE_DATE_EPOCH is the usual variable for giving a program a fixed time. Without it, files
  // that record when they were made could differ between two runs that ought to match byte for
  // byte.
  const std::string setup = "export LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=1797552000";
  std::vector<Outcome> runs = {run_args(before, args, setup, "", true)};
  // The second run starts from all the files the first one left, calendars included, so it goes
  // over names that are already taken.
  if (c.twice) runs.push_back(run_args(runs[0].files, args, setup, "", true));
  return runs;
}

// Windows opens, reads, writes and moves in such a folder as in any other: the same files, byte
// for byte, as in a plain one, the same lines told with '?' for the letters Windows-1252 lacks.
TEST_P(CommandLineFolder, TakesAFolderOfAnyLetters) {
  // No expected file is written out here: the run in the plain folder is the reference for the run
  // in the Polish one, and only the status is checked against the row.
  const FolderRun& c = GetParam();
  const std::vector<Outcome> plain = run_in(c, "plain");
  const std::vector<Outcome> polish = run_in(c, kPolishFolder);
  // Under wine the program's bytes come as they are; natively the UTF-8 locale's.
  const std::string shown = emulated() ? kPolishShown : saved_as_utf8(kPolishShown, false);
  // The loop indexes both vectors by the same i, so the test must stop here if their lengths
  // differ.
  ASSERT_EQ(polish.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(plain[i].status, c.status) << i << plain[i].err;
    EXPECT_EQ(polish[i].status, c.status) << i << polish[i].err;
    // Paths are echoed in the output, so the plain folder's name is exchanged for the Polish one
    // as the messages show it. Everything else has to be equal.
    EXPECT_EQ(polish[i].out, replaced(plain[i].out, "plain", shown)) << i;
    EXPECT_EQ(polish[i].err, replaced(plain[i].err, "plain", shown)) << i;
    Files files;
    // The names of the files go the other way, back to "plain", so that the two maps can be
    // compared. The contents are left alone: a file that mentioned its folder would fail here.
    for (const auto& [name, bytes] : polish[i].files)
      files[replaced(name, kPolishFolder, "plain")] = bytes;
    EXPECT_EQ(files, plain[i].files) << i;
  }
}

// Every line that echoes a name or a path shows a control byte as '?', so none breaks its line or
// reaches the terminal. Windows folders' names hold no control byte.
TEST(CommandLine, ShowsWhatWasTypedWithControlBytesAsQuestionMarks) {
  if (emulated()) GTEST_SKIP() << "control bytes in Windows arguments and folders' names";
  const Files roma = {{"originale.txt", roma_league()}};
  const std::string none = ": nessun calendario scritto.\n";
  // Each control byte turns into one '?', and the printable rest stays: an escape followed by [2J,
  // which would clear a terminal, shows as "?[2J". The last row adds 0x9D, a byte to which
  // Windows-1252 gives no character, and it shows as '?' too.
  const struct {
    const char* what;
    Args args;
    std::string setup;
    int status;
    std::string out, err;
  } cases[] = {
      {"a name with a control byte",
       {"-f", "t", "-s", "Gen\x01ova"},
       "",
       1,
       "",
       "calendario: Nessuna riga dell'elenco contiene Gen?ova" + none},
      {"a name with a line end",
       {"-f", "t", "-s", "A\nB", "-s", "Rieti"},
       "",
       1,
       "calendario-rieti.txt: 1 riga\n",
       "calendario: Nessuna riga dell'elenco contiene A?B" + none},
      {"a folder with a line end",
       {"-d", "a\nb", "-f", "t", "-s", "Rieti"},
       "mkdir 'a\nb'",
       0,
       "a?b/calendario.txt: 1 riga\n",
       ""},
      {"a folder with an escape, missing",
       {"-d", "x\x1b[2J", "-f", "t", "-s", "Rieti"},
       "",
       1,
       "",
       "calendario: Impossibile usare la cartella x?[2J: file o cartella inesistente\n"},
      {"a list with a tab, missing",
       {"-l", "lega\t\x9D.txt", "-f", "t", "-s", "Rieti"},
       "",
       1,
       "",
       "calendario: Impossibile aprire il file lega??.txt: file o cartella inesistente\n"},
  };
  for (const auto& c : cases) {
    Outcome r = run_args(roma, c.args, c.setup);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
  // The iCalendar file's note names it by its path: 13/10/2026 is a Tuesday.
  Outcome r = run_args({{"originale.txt", crlf("1 Sab 13/10 15:00 Genova - Roma\n")}},
                       {"-d", "a\rb", "-f", "i", "-s", "Genova", "--stagione", "2026"},
                       "mkdir \"$(printf 'a\\rb')\"");
  // The list says Saturday for a day that is a Tuesday in 2026. That earns a note on stderr, but
  // the calendar is still written and the status stays 0.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "a?b/calendario.ics: 1 riga\n");
  EXPECT_EQ(r.err.rfind("calendario: a?b/calendario.ics: ", 0), 0u) << r.err;
  // The first line end is also the last byte, so the note is a single line. The test before it
  // uses rfind at 0 to check that the line begins with the path, its CR shown as '?'.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// Help, lines and messages in the locale's character set, pipe or not, the names typed taken from
// it and shown in it; the dialogue's bytes are its own off a terminal.
TEST(CommandLine, SpeaksTheLocalesCharacterSet) {
  if (emulated()) GTEST_SKIP() << "Windows programs speak the console's code page";
  const Files roma = {{"originale.txt", roma_league()}};
  const std::string utf8 = kUtf8Locale;
  const std::string c_locale = "export LC_ALL=C";
  // The team's name as it would be typed in a UTF-8 terminal; in the rows for a C locale the
  // single byte 0xF9 is written out instead.
  const std::string cantu = saved_as_utf8("Cant\xF9", false);
  const std::string usage_tail = saved_as_utf8(std::string(kTryHelp) + "\n", false);
  // Expected texts are kept in Windows-1252 and recoded in the loop when in_utf8 is set, so the
  // help is compared in both character sets from the one text that the program itself holds.
  const struct {
    const char* what;
    std::string locale;
    Args args;
    std::string setup;
    std::string out, err;  // as they are in the program, Windows-1252
    bool in_utf8;          // out and err come as UTF-8
  } cases[] = {
      {"help", utf8, {"--help"}, "", std::string(help_text()), "", true},
      {"help outside UTF-8", c_locale, {"--help"}, "", std::string(help_text()), "", false},
      {"a fault",
       utf8,
       {"-d", "originale.txt", "-f", "t", "-t"},
       "",
       "",
       "calendario: Impossibile usare la cartella originale.txt: non \xE8 una cartella\n",
       true},
      {"a name typed",
       utf8,
       {"-f", "t", "-s", cantu},
       "",
       "",
       "calendario: Nessuna riga dell'elenco contiene Cant\xF9: nessun calendario scritto.\n",
       true},
      {"a folder typed",
       utf8,
       {"-d", cantu, "-f", "t", "-s", "Rieti"},
       "mkdir " + cantu,
       "Cant\xF9/calendario.txt: 1 riga\n",
       "",
       true},
      {"a folder outside UTF-8",
       c_locale,
       {"-d", "Cant\xF9", "-f", "t", "-s", "Rieti"},
       "mkdir 'Cant\xF9'",
       "Cant\xF9/calendario.txt: 1 riga\n",
       "",
       false},
      {"a folder Windows-1252 lacks a letter of",
       utf8,
       {"-d", "\xCE\xA9", "-f", "t", "-s", "Rieti"},
       "mkdir '\xCE\xA9'",
       "?/calendario.txt: 1 riga\n",
       "",
       true},
  };
  for (const auto& c : cases) {
    // The locale goes first, so an empty setup leaves just a trailing "; ". That is valid shell,
    // because the runner adds a line end before its closing brace.
    Outcome r = run_args(roma, c.args, c.locale + "; " + c.setup);
    EXPECT_EQ(r.out, c.in_utf8 ? saved_as_utf8(c.out, false) : c.out) << c.what;
    EXPECT_EQ(r.err, c.in_utf8 ? saved_as_utf8(c.err, false) : c.err) << c.what;
  }
  // A second word after the team's name is a usage error, hence status 2. The message quotes the
  // stray word in UTF-8 as it was typed and also names the option before it.
  Outcome r = run_args(roma, {"-f", "t", "-s", "Roma", cantu}, utf8);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "calendario: argomento inatteso: '" + cantu +
                       "' dopo -s 'Roma': un nome con spazi va tra virgolette.\n" + usage_tail);
  // The dialogue on a pipe, in a UTF-8 locale: the bytes as they are.
  r = run_args(roma, {}, utf8, "t\nRieti\nn\n");
  // Without arguments the program holds its dialogue. The 0xE8 byte must arrive unconverted
  // although the locale is UTF-8, and the dialogue says "1 righe" where the command line would say
  // "1 riga".
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("L'espressione cercata \xE8 presente in 1 righe"), std::string::npos)
      << r.out;
}

// A command line that must be refused before any work is done. The text in says has to be found in
// the first line of the error, so a row can ask for a single word or for the full wording.
struct Usage {
  const char* name;
  Args args;
  std::string says;  // what the first line is about
};

// Names are limited to 199 bytes, so the 200-byte rows are one over. In the backslash row the
// argument is what Windows makes of -d "C:\calendari\" -c utf-8: the backslash escapes the closing
// quote, so the name runs on and swallows the next option. The "--form" row keeps out the habit of
// some option parsers of accepting any unique beginning of a long name.
std::vector<Usage> usages() {
  return {
      {"unknown_short_option", {"-x", "-f", "t", "-s", "Roma"}, "-x"},
      {"unknown_long_option", {"--squadre=Roma", "-f", "t"}, "--squadre"},
      {"long_options_not_abbreviated", {"--form=t", "-s", "Roma"}, "--form"},
      {"missing_value", {"-s", "Roma", "-f"}, "-f"},
      {"missing_long_value", {"-f", "t", "--squadra"}, "--squadra"},
      {"a_letter_that_is_no_format", {"-f", "tq", "-s", "Roma"}, "'q'"},
      {"squadra_with_tutte", {"-f", "t", "-s", "Roma", "-t"}, "-t"},
      {"no_format", {"-s", "Roma"}, "-f"},
      {"no_team", {"-f", "t"}, "-s"},
      {"an_empty_name", {"-f", "t", "-s", " \t "}, ""},
      {"a_name_of_200_bytes", {"-f", "t", "-s", std::string(200, 'R')}, ""},
      {"an_empty_list_name", {"-f", "t", "-s", "Roma", "-l", ""}, "lista"},
      {"an_empty_folder_name", {"-f", "t", "-s", "Roma", "--cartella="}, "cartella"},
      {"a_stray_argument", {"-f", "t", "-s", "Roma", "Lazio"}, "Lazio"},
      {"a_league_with_spaces_unquoted",
       {"-f", "i", "-s", "Roma", "--campionato", "Serie", "C", "Girone", "A"},
       "argomento inatteso: 'C' dopo --campionato 'Serie': un nome con spazi va tra virgolette."},
      {"a_team_with_spaces_unquoted",
       {"-f", "t", "-s", "Roma", "Nord"},
       "'Nord' dopo -s 'Roma': un nome con spazi va tra virgolette."},
      {"a_quoted_folder_ending_in_a_backslash",
       {"-f", "t", "-s", "Roma", "-d", "C:\\calendari\" -c utf-8"},
       "il nome dopo -d contiene una virgoletta: 'C:\\calendari\" -c utf-8'; su Windows una "
       "cartella tra virgolette non finisce con \\\" (scrivi \"C:\\calendari\")."},
      {"an_unknown_encoding", {"-f", "t", "-s", "Roma", "-c", "latin1"}, "latin1"},
      {"an_empty_league", {"-f", "i", "-s", "Roma", "--campionato", " "}, "campionato"},
      {"an_address_dropped_and_given",
       {"--sito", "sito", "--senza-indirizzo", "--indirizzo", "https://a.it"},
       "--senza-indirizzo e --indirizzo"},
      {"grounds_dropped_and_given",
       {"--sito", "sito", "--senza-campi", "--campi", "campi.txt"},
       "--senza-campi e --campi"},
      {"grounds_dropped_without_site", {"-f", "i", "-s", "Roma", "--senza-campi"}, "--sito"},
      {"an_address_dropped_without_site", {"-f", "t", "-s", "Roma", "--senza-indirizzo"}, "--sito"},
      {"a_league_of_200_bytes",
       {"-f", "i", "-s", "Roma", "--campionato", std::string(200, 'C')},
       "199"},
  };
}

void PrintTo(const Usage& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineUsage : public testing::TestWithParam<Usage> {};

INSTANTIATE_TEST_SUITE_P(Errors, CommandLineUsage, testing::ValuesIn(usages()),
                         [](const auto& c) { return std::string(c.param.name); });

// Two lines on stderr, nothing else: no answer read, no file touched, whatever the folder holds.
TEST_P(CommandLineUsage, SaysWhatIsWrongInTwoLines) {
  // An earlier calendar is put in the folder, and the input holds valid answers for the dialogue.
  // A program that fell back to asking would replace that file, and the last check would show it.
  const Files before = {{"originale.txt", roma_league()}, {"calendario.txt", "earlier"}};
  Outcome r = run_args(before, GetParam().args, "", "t\nRoma\nn\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  size_t first = r.err.find('\n');
  // The position is used below to cut the text in two, so the test cannot go on without a line
  // end.
  ASSERT_NE(first, std::string::npos);
  // 12 is the length of "calendario: ", the prefix that error lines carry.
  EXPECT_EQ(r.err.substr(0, 12), "calendario: ") << r.err;
  EXPECT_NE(r.err.substr(0, first).find(GetParam().says), std::string::npos) << r.err;
  // An exact match on everything after the first line end, so a third line or a missing final line
  // end fails.
  EXPECT_EQ(r.err.substr(first + 1), std::string(kTryHelp) + "\n");
  EXPECT_EQ(r.files, before);
}

// Lines the help must hold whole, in this order: the command's forms, each option with what it
// does, the exit statuses and the examples.
const std::vector<std::string> HELP_LINES = {
    "Uso: calendario",
    "     calendario -f LETTERE (-s NOME... | -t) [-l FILE] [-d CARTELLA]",
    "                [-c CODIFICA] [--stagione AAAA] [--campionato NOME]",
    "                [--campi FILE]",
    "                [--stagione AAAA] [--indirizzo URL] [--campi FILE]",
    "     calendario -h | -V",
    "Opzioni:",
    "  -f, --formato LETTERE    i formati da scrivere, una o pi\xF9 lettere fra",
    "                           t (testo), w (Word), x (Excel), h (pagina web),",
    "                           i (iCalendar)",
    "  -s, --squadra NOME       una squadra, scelta come nel dialogo: ogni riga",
    "  -t, --tutte              ogni squadra nominata nell'elenco, col suo nome",
    "  -l, --lista FILE         l'elenco delle partite (predefinito: originale.txt);",
    "                           - lo legge dallo standard input",
    "  -d, --cartella CARTELLA  dove scrivere i calendari (predefinita: quella",
    "  -c, --codifica CODIFICA  windows-1252 (predefinita) o utf-8, per i file",
    "      --stagione AAAA      l'anno in cui comincia la stagione, per il formato i",
    "      --campionato NOME    il campionato, per il formato i e il sito: nel nome",
    "      --campi FILE         i campi delle squadre, per il formato i e il sito:",
    "  -h, --help               mostra questo aiuto ed esce",
    "  -V, --version            mostra la versione ed esce",
    "Stato di uscita:",
    "  0  tutto fatto",
    "  1  un errore su un file o sulla console, una squadra senza partite, o per il",
    "  2  un errore negli argomenti",
    "Esempi:",
    "  calendario -f h -s Genova",
    "  calendario -t -f hi -d calendari",
    "  calendario -f i -s Genova --stagione 2026",
    "  calendario -f i -t -d calendari --campionato \"Serie C Girone A\"",
    "  calendario --sito sito --campionato \"Serie C\" --campi campi.txt",
    "  calendario --sito sito",
};

// Each of the help's lines within the 80 columns of a terminal, and HELP_LINES among them.
void expect_help(const std::string& help) {
  ASSERT_FALSE(help.empty());
  // The loop below sees a line only when it finds the line end after it, so a last line without
  // one would go unchecked.
  EXPECT_EQ(help.back(), '\n');
  // The iterator moves on only when the line it points to turns up. Other lines may come in
  // between, but a missing or misplaced one stops it there for good.
  auto wanted = HELP_LINES.begin();
  for (size_t at = 0, end; (end = help.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = help.substr(at, end - at);
    // size() counts bytes, which are columns as long as each letter takes one byte. In UTF-8 an
    // accented letter would count as two.
    EXPECT_LE(line.size(), 80u) << line;
    if (wanted != HELP_LINES.end() && line == *wanted) ++wanted;
  }
  // GoogleTest evaluates what follows << only when the check fails, and then wanted is not at the
  // end. That is why reading *wanted here is allowed.
  EXPECT_EQ(wanted, HELP_LINES.end()) << "missing or out of order: " << *wanted;
}

TEST(CommandLine, ShowsHelpAndVersionBeforeAnyError) {
  const Files before = {{"originale.txt", roma_league()}};
  // This first run provides the text that every help case below is compared with, so expect_help
  // needs to look at it just once.
  const std::string help = run_args(before, {"--help"}).out;
  expect_help(help);
  // The version the build gives the project.
  const std::string version = "calendario " CALENDARIO_VERSION "\n";
  struct Shown {
    Args args;
    std::string out;
  };
  // The third help row has a letter that is no format and an unknown option ahead of -h, and help
  // must still win with status 0. The last row does the same for --version after -s and -t, which
  // exclude each other.
  const Shown shown[] = {
      {{"--help"}, help}, {{"-h"}, help},           {{"-f", "q", "-x", "-h"}, help},
      {{"-V"}, version},  {{"--version"}, version}, {{"-s", "Roma", "-t", "--version"}, version},
  };
  for (const Shown& s : shown) {
    Outcome r = run_args(before, s.args);
    EXPECT_EQ(r.status, 0) << s.args[0];
    EXPECT_EQ(r.out, s.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.files, before);
  }
}

}  // namespace
