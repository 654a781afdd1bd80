// The built program, run in a fresh folder with scripted answers: console, status and files.
#include "e2e.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A small league: accented names in Windows-1252, a rest line, markup, a 19-byte team name, and
// a match line with "Gio" inside it, as real leagues have (Giovinazzo, Gioiese).
const std::string LEAGUE = crlf(
    "1 Sab 13/10 15:00 Genova - Roma\n"
    "1 Sab 13/10 18:00 Cant\xF9 - Forl\xEC\n"
    "Giornata 1 Riposa Lecce\n"
    "2 Sab 20/10 15:00 Roma - Lecce\n"
    "2 Sab 20/10 20:45 Forl\xEC - Genova\n"
    "Giornata 2 Riposa Cant\xF9\n"
    "3 Dom 28/10 15:00 Pro Vercelli 1892 A - A&B <b>Lecce</b>\n"
    "Giornata 4 turno libero Parma\n"
    "5 Sab 03/11 15:00 Giovinazzo - Gioiese\n");

// A list of n games, all of them Bari's.
std::string numbered(int n) {
  // The list starts at matchday 1 and every line ends with CR LF, so spaced() can split the
  // result. The number in front is also the line's position: numbered(120) ends with the line "120
  // Sab 13/10 15:00 Bari - Como".
  std::string list;
  for (int i = 1; i <= n; ++i) list += std::to_string(i) + " Sab 13/10 15:00 Bari - Como\r\n";
  return list;
}

// The text calendar of a list's lines: each one followed by an empty line.
std::string spaced(const std::string& lines) {
  std::string txt;
  // The input must end with CR LF. On a miss find() gives npos, end + 2 wraps round to 1, and the
  // loop would start over from byte 1 without ending. With "a\r\nb\r\n", end is 1, then at is 3,
  // end is 4, and at becomes 6, the size, which stops it. An empty input gives an empty text.
  for (size_t at = 0, end; at < lines.size(); at = end + 2) {
    end = lines.find("\r\n", at);
    txt += lines.substr(at, end - at) + "\r\n\r\n";
  }
  return txt;
}

// HEAD, the rows and TAIL use a bare LF here because the cases join them first and pass the whole
// page through crlf() once. Converting a part on its own as well would put its line ends through
// crlf() twice.
const std::string HEAD =
    "<HTML>\n<HEAD>\n<META charset=windows-1252>\n</HEAD>\n<BODY>\n<TABLE border=1>\n";
// A row already ends with a line end, so the one in front leaves an empty line between the last
// row and the end of the table. Nothing follows the last tag, not even a line end.
const std::string TAIL = "\n</TABLE>\n</BODY>\n</HTML>";

// n is the row's place in the calendar, not the matchday, which is the first of the cells. A match
// found first but played on matchday 5 is page_row(1, {"5", "Sab", ...}). The last cell carries
// the line end of the list's line, so the closing tab and tag fall on a line of their own.
std::string page_row(int n, const std::vector<std::string>& cells) {
  std::string row = "<TR>\n\t<TD>" + std::to_string(n) + "</TD>\n\t<TD>";
  // The first cell's opening tag is already written above, so the separator goes before the second
  // cell and those after it. Empty strings still make cells: a rest line passes four of them to
  // bring its text under the matches.
  for (size_t i = 0; i < cells.size(); ++i) row += (i ? "</TD>\n\t<TD>" : "") + cells[i];
  return row + "\t</TD>\n</TR>\n";
}

// One scripted run and what must come of it. The rows of cases() are written by position, so a new
// field belongs at the end with a default value, or the rows would shift.
struct Case {
  const char* name;
  Files before;
  // out is the complete standard output, compared byte for byte: the questions in order with the
  // messages between them. The typed answers are not in it, since the input does not come from a
  // screen that echoes.
  std::string input, out;
  // One failed or abandoned pass is enough for 1, whatever the passes after it do.
  int status;
  Files after;  // besides what was there before, unless a name is given again
  // A row that leaves this out demands a silent standard error.
  std::string err = "";
};

// Builds the table of runs. The expected files that several rows share are made first, so that the
// same selection in another format, or after a wrong answer, is held against the same bytes.
std::vector<Case> cases() {
  // Genova is in two lines of the list, once at home and once away. The text calendar copies them
  // unchanged and puts an empty line after each; the Word calendar is expected to hold the very
  // same bytes.
  const std::string genova_txt =
      crlf("1 Sab 13/10 15:00 Genova - Roma\n\n2 Sab 20/10 20:45 Forl\xEC - Genova\n\n");
  // The sheet and the page also leave the selected lines in temp.txt, as they stand in the list
  // and without empty lines between them. Lecce selects a rest line, a plain match and the match
  // with markup, which makes the 3 of done(3, ...).
  const std::string lecce_temp = crlf(
      "Giornata 1 Riposa Lecce\n2 Sab 20/10 15:00 Roma - Lecce\n"
      "3 Dom 28/10 15:00 Pro Vercelli 1892 A - A&B <b>Lecce</b>\n");
  // The columns are the row's count, matchday, day, date, time and match. A rest line fills the
  // count and the last column, hence five tabs in a row, and its "Giornata 1" is dropped. Count
  // and matchday agree here by chance; in the "Gio" case the fourth row begins "4\t5\t".
  const std::string lecce_xls = crlf(
      "1\t\t\t\t\tRiposa Lecce\n2\t2\tSab\t20/10\t15:00\tRoma - Lecce\n"
      "3\t3\tDom\t28/10\t15:00\tPro Vercelli 1892 A - A&B <b>Lecce</b>\n");
  // The same three lines as in the sheet, but here &, < and > must come out as entities. temp.txt
  // and the sheet keep them raw.
  const std::string lecce_html =
      crlf(HEAD + page_row(1, {"", "", "", "", "Riposa Lecce\n"}) +
           page_row(2, {"2", "Sab", "20/10", "15:00", "Roma - Lecce\n"}) +
           page_row(3, {"3", "Dom", "28/10", "15:00",
                        "Pro Vercelli 1892 A - A&amp;B &lt;b&gt;Lecce&lt;/b&gt;\n"}) +
           TAIL);
  const Files league = {{"originale.txt", LEAGUE}};
  // Three spellings of the apostrophe, bytes 0x92, 0x27 and 0xB4, and one name with none, which
  // must not be selected. The literals are split after \x92 and \xB4 because a hex escape takes in
  // every hex digit that follows, and the A of Angelo is one.
  const std::string saints = crlf(
      "1 Sab 13/10 15:00 Sant\x92"
      "Angelo - Roma\n"
      "2 Sab 20/10 15:00 Roma - Sant'Angelo\n"
      "3 Dom 28/10 15:00 SantAngelo - Bari\n"
      "Giornata 3 Riposa Sant\xB4"
      "Angelo\n");
  // Three of the four lines remain. The apostrophes are treated as equal for the search alone:
  // each line is written with the byte it had in the list, whichever one was typed.
  const std::string saints_temp = crlf(
      "1 Sab 13/10 15:00 Sant\x92"
      "Angelo - Roma\n"
      "2 Sab 20/10 15:00 Roma - Sant'Angelo\n"
      "Giornata 3 Riposa Sant\xB4"
      "Angelo\n");
  // 119 games, then one of 250 bytes: read in pieces of 200, its second is the list's 121st line.
  const std::string long_game = "120 Sab 13/10 15:00 Bari - Como " + std::string(218, '.');
  // The long line is 32 bytes of text and 218 dots. Its first 200 bytes hold Bari and are
  // selected; the other 50 are dots and are not, so 120 lines are counted. The first piece has no
  // line end of its own, which is why the expected calendar closes it with a single CR LF and no
  // empty line.
  const std::string long_tail = numbered(119) + long_game + "\r\n";
  // Each input is a format letter, a name and the answer to the offer of another pass, repeated
  // for further passes. A wrong letter brings BAD and Q again; a name over nineteen bytes brings
  // LONG and NQ, with the format kept. Input that ends at Q or at the offer leaves the status of
  // the passes done, while an end at NQ with nothing typed abandons the pass with status 1. An
  // empty list of files afterwards means the folder must be exactly as it was.
  return {
      {"TextCalendar",
       league,
       "t\nGenova\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"WordCalendarUpperCase",
       league,
       "W\nGenova\nN\n",
       Q + NQ + done(2, "calendario.doc") + AGAIN,
       0,
       {{"calendario.doc", genova_txt}}},
      {"SheetWithRestLine",
       league,
       "x\nLecce\nn\n",
       Q + NQ + done(3, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", lecce_temp}, {"calendario.xls", lecce_xls}}},
      {"PageWithRestLineAndMarkupShownAsText",
       league,
       "h\nLecce\nn\n",
       Q + NQ + done(3, "calendario.html") + AGAIN,
       0,
       {{"temp.txt", lecce_temp}, {"calendario.html", lecce_html}}},
      {"RestLineWithoutNoticeEndsItsSheetRow",
       league,
       "x\nParma\nn\n",
       Q + NQ + done(1, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", crlf("Giornata 4 turno libero Parma\n")},
        {"calendario.xls", crlf("1\t\t\t\t\t\n")}}},
      {"MatchWithGioInsideAmongRestLinesKeepsItsSheetCells",
       league,
       "x\nGio\nn\n",
       Q + NQ + done(4, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt",
         crlf("Giornata 1 Riposa Lecce\nGiornata 2 Riposa Cant\xF9\n"
              "Giornata 4 turno libero Parma\n5 Sab 03/11 15:00 Giovinazzo - Gioiese\n")},
        {"calendario.xls", crlf("1\t\t\t\t\tRiposa Lecce\n2\t\t\t\t\tRiposa Cant\xF9\n3\t\t\t\t\t\n"
                                "4\t5\tSab\t03/11\t15:00\tGiovinazzo - Gioiese\n")}}},
      {"MatchWithGioInsideKeepsItsPageCells",
       league,
       "h\nGiovinazzo\nn\n",
       Q + NQ + done(1, "calendario.html") + AGAIN,
       0,
       {{"temp.txt", crlf("5 Sab 03/11 15:00 Giovinazzo - Gioiese\n")},
        {"calendario.html",
         crlf(HEAD + page_row(1, {"5", "Sab", "03/11", "15:00", "Giovinazzo - Gioiese\n"}) +
              TAIL)}}},
      {"InvalidLetterAskedAgain",
       league,
       "q\nZ\nt\nRoma\nn\n",
       Q + BAD + Q + BAD + Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt",
         crlf("1 Sab 13/10 15:00 Genova - Roma\n\n2 Sab 20/10 15:00 Roma - Lecce\n\n")}}},
      {"TwoLetterAnswerIsItsFirstLetter",
       league,
       "tw\nGenova\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"WholeWordAnswerIsItsFirstLetter",
       league,
       "testo\nGenova\nno\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"TwoLettersStartingWrongAreOneWrongAnswer",
       league,
       "qt\nx\nLecce\nn\n",
       Q + BAD + Q + NQ + done(3, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", lecce_temp}, {"calendario.xls", lecce_xls}}},
      {"EnterAloneAtTheNameAsksAgain",
       {{"originale.txt", LEAGUE}, {"calendario.html", "old page"}},
       "h\n\n\nLecce\nn\n",
       Q + NQ + NQ + NQ + done(3, "calendario.html") + AGAIN,
       0,
       {{"temp.txt", lecce_temp}, {"calendario.html", lecce_html}}},
      {"EnterAloneAtTheNameThenTheEndKeepsTheOldCalendar",
       {{"originale.txt", LEAGUE}, {"calendario.html", "old page"}},
       "h\n\n",
       Q + NQ + NQ,
       1,
       {}},
      {"TwoLetterNameIsMatchedAnywhere",
       league,
       "t\nGe\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"BlanksAloneAtTheNameAskAgain",
       {{"originale.txt", "1 Sab Bari - Como\r\n2 Sab  Como - Bari\r\n"}},
       "t\n  \n \t \nComo\nn\n",
       Q + NQ + NQ + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", "1 Sab Bari - Como\r\n\r\n2 Sab  Como - Bari\r\n\r\n"}}},
      {"BlanksAloneThenTheEndKeepsTheOldCalendar",
       {{"originale.txt", LEAGUE}, {"calendario.txt", "old\r\n"}},
       "t\n \t \n",
       Q + NQ + NQ,
       1,
       {}},
      {"SpaceAndTabAfterTheNameAreDropped",
       league,
       "t\nGenova \t\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"TabAndSpacesAroundTheNameAreDropped",
       league,
       "x\n\t Lecce  \nn\n",
       Q + NQ + done(3, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", lecce_temp}, {"calendario.xls", lecce_xls}}},
      {"BlanksCountTowardTheNineteenBytesAsTyped",
       league,
       "t\n Pro Vercelli 1892 A\nRoma\nn\n",
       Q + NQ + LONG + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt",
         crlf("1 Sab 13/10 15:00 Genova - Roma\n\n2 Sab 20/10 15:00 Roma - Lecce\n\n")}}},
      {"TypedApostropheMatchesTheTypographicOnes",
       {{"originale.txt", saints}},
       "x\nSant'Angelo\nn\n",
       Q + NQ + done(3, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", saints_temp},
        {"calendario.xls", crlf("1\t1\tSab\t13/10\t15:00\tSant\x92"
                                "Angelo - Roma\n"
                                "2\t2\tSab\t20/10\t15:00\tRoma - Sant'Angelo\n"
                                "3\t\t\t\t\tRiposa Sant\xB4"
                                "Angelo\n")}}},
      {"TypographicApostropheMatchesTheTypedOne",
       {{"originale.txt", saints}},
       "t\nSant\x92"
       "Angelo\nn\n",
       Q + NQ + done(3, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", spaced(saints_temp)}}},
      {"NineteenByteNameWithSpaces",
       league,
       "t\nPro Vercelli 1892 A\nn\n",
       Q + NQ + done(1, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", crlf("3 Dom 28/10 15:00 Pro Vercelli 1892 A - A&B <b>Lecce</b>\n\n")}}},
      {"TwentyByteNameAskedAgain",
       league,
       "t\nPro Vercelli 1892 AB\nRoma\nn\n",
       Q + NQ + LONG + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt",
         crlf("1 Sab 13/10 15:00 Genova - Roma\n\n2 Sab 20/10 15:00 Roma - Lecce\n\n")}}},
      {"TooLongNameAskedAgain",
       league,
       "t\nPro Vercelli 1892 AB rest\nCant\xF9\nn\n",
       Q + NQ + LONG + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt",
         crlf("1 Sab 13/10 18:00 Cant\xF9 - Forl\xEC\n\nGiornata 2 Riposa Cant\xF9\n\n")}}},
      {"NameIsCaseSensitive", league, "t\ngenova\nn\n", Q + NQ + NOTHING + AGAIN, 1, {}},
      {"ListOfHundredTwentyLinesIsReadWhole",
       {{"originale.txt", numbered(120)}},
       "t\nBari\nn\n",
       Q + NQ + done(120, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", spaced(numbered(120))}}},
      {"SeasonOfThreeHundredSixLinesIsReadWhole",
       {{"originale.txt", numbered(306)}},
       "t\nBari\nn\n",
       Q + NQ + done(306, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", spaced(numbered(306))}}},
      {"PiecesOfALongLineAreLinesOfTheirOwn",
       {{"originale.txt", long_tail}},
       "t\nBari\nn\n",
       Q + NQ + done(120, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", spaced(numbered(119)) + long_game.substr(0, 200) + "\r\n"}}},
      {"NothingSelectedOnALongListSaysSo",
       {{"originale.txt", numbered(306)}, {"calendario.html", "old page"}},
       "h\nRoma\nn\n",
       Q + NQ + NOTHING + AGAIN,
       1,
       {}},
      {"YesAtTheOfferStartsAgainAndNoEnds",
       league,
       "t\nGenova\nyes\nx\nLecce\nno\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN + Q + NQ + done(3, "calendario.xls") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}, {"temp.txt", lecce_temp}, {"calendario.xls", lecce_xls}}},
      {"EnterAloneAtTheFormatQuestionIsAWrongAnswer",
       league,
       "\nt\nGenova\nn\n",
       Q + BAD + Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"EnterAloneAtTheOfferEndsAtOnce",
       league,
       "t\nGenova\n\ny\nt\nRoma\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"SameFormatAgainOverwrites",
       league,
       "t\nRoma\nY\nt\nGenova\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN + Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"TextLeavesAnEarlierTempAlone",
       {{"originale.txt", LEAGUE}, {"temp.txt", "earlier\r\n"}},
       "t\nGenova\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"CrLfAnswersAreOneLineEnd",
       league,
       "t\r\nGenova\r\nn\r\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"ShortListWithoutFinalLineEnd",
       {{"originale.txt", "1 Sab Bari - Como\r\n2 Sab Como - Bari"}},
       "t\nBari\nn\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", crlf("1 Sab Bari - Como\n\n2 Sab Como - Bari\n\n")}}},
      {"LastLineWithoutLineEndLongerThanTheFirst",
       {{"originale.txt", "1 Bari\r\n2 Sab 20/10 15:00 Como - Bari (recupero)"}},
       "x\nBari\nn\n",
       Q + NQ + done(2, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", crlf("1 Bari\n2 Sab 20/10 15:00 Como - Bari (recupero)\n")},
        {"calendario.xls", crlf("1\t1\tBari\n2\t2\tSab\t20/10\t15:00\tComo - Bari (recupero)\n")}}},
      {"LfOnlyListStillGivesCrLfFiles",
       {{"originale.txt", "1 Sab Bari - Como\n"}},
       "x\nComo\nn\n",
       Q + NQ + done(1, "calendario.xls") + AGAIN,
       0,
       {{"temp.txt", crlf("1 Sab Bari - Como\n")},
        {"calendario.xls", crlf("1\t1\tSab\tBari\t-\tComo\n")}}},
      {"NoInputAtAll", league, "", Q, 0, {}},
      {"InputEndsAtTheOffer",
       league,
       "t\nGenova\n",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"InputEndsInsideTheName",
       league,
       "t\nGenova",
       Q + NQ + done(2, "calendario.txt") + AGAIN,
       0,
       {{"calendario.txt", genova_txt}}},
      {"InputEndsAfterAWrongAnswer", league, "q\n", Q + BAD + Q, 0, {}},
      {"InputEndsRightAfterTheLetter",
       {{"originale.txt", LEAGUE}, {"calendario.txt", "old\r\n"}},
       "t",
       Q + NQ,
       1,
       {}},
      {"InputEndsInTheRestOfTheAnswer",
       {{"originale.txt", LEAGUE}, {"calendario.txt", "old\r\n"}},
       "testo",
       Q + NQ,
       1,
       {}},
      {"InputEndsInTheRestOfYes",
       league,
       "t\nGenova\nye",
       Q + NQ + done(2, "calendario.txt") + AGAIN + Q,
       0,
       {{"calendario.txt", genova_txt}}},
      {"InputEndsBeforeTheNameAbandonsThePass",
       {{"originale.txt", LEAGUE}, {"calendario.txt", "old\r\n"}},
       "t\n",
       Q + NQ,
       1,
       {}},
      {"MissingListFailsThePassAndKeepsTheCalendar",
       {{"calendario.html", "old page"}},
       "h\nGenova\nn\n",
       Q + NQ + AGAIN,
       1,
       {},
       "Impossibile aprire il file originale.txt: file o cartella inesistente\n"},
  };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a parameter would be printed as a dump of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state of its own: each run gets its folder from run_program(), so the cases can run in
// any order or alone.
class Dialogue : public testing::TestWithParam<Case> {};

TEST_P(Dialogue, ConsoleStatusAndEveryFile) {
  const Case& c = GetParam();
  // The checks below are EXPECT and not ASSERT, so a failing case shows the console, the status
  // and the files together.
  Outcome r = run_program(c.before, c.input);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  // Starting from the earlier files makes the check cover what must not change: a file left over,
  // lost or altered without being listed in the case breaks the equality. In
  // TextLeavesAnEarlierTempAlone the old temp.txt is expected because it comes in here.
  Files expected = c.before;
  // Assignment replaces an earlier entry, so "old page" gives way to the new calendar where the
  // case lists that name again.
  for (const auto& [name, bytes] : c.after) expected[name] = bytes;
  EXPECT_EQ(r.files, expected);
}

// The case's name becomes the last part of the test's name, so it must be unique in the table and
// made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Pass, Dialogue, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& c) { return c.param.name; });

}  // namespace

namespace {

// The sample's lines that hold the name, as an independent reading of the list.
std::vector<std::string> sample_lines_with(const std::string& name) {
  // The sample must end with CR LF, for the same reason as the input of spaced().
  std::string sample = sample_league();
  std::vector<std::string> lines;
  for (size_t start = 0, end; start < sample.size(); start = end + 2) {
    end = sample.find("\r\n", start);
    std::string line = sample.substr(start, end - start);
    // A plain search for the bytes, with regard to case and anywhere in the line, so rest lines
    // count too. A line is added once even if it holds the name twice, and without its line end.
    if (line.find(name) != std::string::npos) lines.push_back(line);
  }
  return lines;
}

}  // namespace

// For each team one run makes three calendars, so the passes are also checked for leaving each
// other's files alone. The expected text comes from sample_lines_with() and not from the program.
TEST(Sample, EveryTeamHasFifteenLinesInEachFormat) {
  const std::string teams[] = {"Ancona",   "Bari",   "Cant\xF9", "Cesena",    "Como",
                               "Forl\xEC", "Genova", "Lecce",    "Modena",    "Napoli",
                               "Padova",   "Parma",  "Pescara",  "Cefal\xF9", "Vicenza"};
  for (const std::string& team : teams) {
    std::vector<std::string> lines = sample_lines_with(team);
    // ASSERT stops the test here, since the summaries and row numbers expected below are all built
    // on fifteen.
    ASSERT_EQ(lines.size(), 15u) << team;
    std::string txt, temp;
    for (const std::string& l : lines) {
      txt += l + "\r\n\r\n";
      temp += l + "\r\n";
    }
    // Text, sheet and page in turn, joined by "y". The sheet's pass writes temp.txt and the page's
    // pass writes it again with the same lines, so one comparison further down serves for both.
    Outcome r = run_program({{"originale.txt", sample_league()}},
                            "t\n" + team + "\ny\nx\n" + team + "\ny\nh\n" + team + "\nn\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Q + NQ + done(15, "calendario.txt") + AGAIN + Q + NQ +
                         done(15, "calendario.xls") + AGAIN + Q + NQ + done(15, "calendario.html") +
                         AGAIN);
    EXPECT_EQ(r.files["calendario.txt"], txt) << team;
    EXPECT_EQ(r.files["temp.txt"], temp) << team;
    // The list, temp.txt and three calendars. The count is taken before the sheet and the page are
    // looked up, because [] on the map adds a missing name and would hide that the file is not
    // there.
    EXPECT_EQ(r.files.size(), 5u);
    const std::string& xls = r.files["calendario.xls"];
    // A sheet row is one line, so the line feeds count the rows.
    EXPECT_EQ(std::count(xls.begin(), xls.end(), '\n'), 15) << team;
    // Among the fifteen there must be a rest line with its text in the last column, after the
    // count and five tabs.
    EXPECT_NE(xls.find("\t\t\t\t\tRiposa " + team + "\r\n"), std::string::npos) << team;
    const std::string& html = r.files["calendario.html"];
    // Rows are numbered from 1, so a row 15 and no row 16 mean that the page has as many rows as
    // the team has lines.
    EXPECT_EQ(html.find("<TR>\r\n\t<TD>16</TD>"), std::string::npos);
    EXPECT_NE(html.find("<TR>\r\n\t<TD>15</TD>"), std::string::npos);
  }
}

TEST(Letters, UpperCaseGivesTheSameFilesAndMessages) {
  for (std::string lower : {"t", "w", "x", "h"}) {
    // Shifts an ASCII letter by the distance between the two alphabets: 't' is 116, less 97 plus
    // 65 is 84, 'T'. It holds for a to z.
    std::string upper(1, static_cast<char>(lower[0] - 'a' + 'A'));
    Outcome a = run_program({{"originale.txt", LEAGUE}}, lower + "\nRoma\nn\n");
    Outcome b = run_program({{"originale.txt", LEAGUE}}, upper + "\nRoma\nn\n");
    EXPECT_EQ(a.status, 0);
    // The messages name the calendar's file and not the letter typed, so the two consoles must be
    // equal byte for byte.
    EXPECT_EQ(a.out, b.out) << upper;
    EXPECT_EQ(a.files, b.files) << upper;
    // Text and Word leave the list and the calendar; the sheet and the page add temp.txt. This
    // also keeps two equally empty folders from passing as equal.
    EXPECT_EQ(a.files.size(), lower == "t" || lower == "w" ? 2u : 3u) << lower;
  }
}

// A typo in the name: every calendar and temp.txt of the earlier passes stays, in each format.
TEST(Failures, PassThatSelectsNothingKeepsEveryFileAndFails) {
  for (const char* letter : {"t", "w", "x", "h"}) {
    // The search respects case, so "bari" finds nothing in a list that writes the team with a
    // capital.
    Outcome r = run_program(earlier_pass(), std::string(letter) + "\nbari\nn\n");
    EXPECT_EQ(r.out, Q + NQ + NOTHING + AGAIN) << letter;
    EXPECT_EQ(r.err, "") << letter;
    // A selection of nothing is told on standard output and leaves standard error empty, yet it
    // counts as a failed pass for the status.
    EXPECT_EQ(r.status, 1) << letter;
    EXPECT_EQ(r.files, earlier_pass()) << letter << ": nothing written, no temporary left";
  }
}

TEST(Failures, FailedPassThenGoodPassEndsWithStatusOne) {
  // The last argument is a shell command that prepares the folder. A folder in the place of
  // calendario.txt makes the first pass fail, while the sheet and the page that follow have their
  // places free.
  Outcome r = run_program({{"originale.txt", LEAGUE}, {"calendario.xls", "old sheet"}},
                          "t\nGenova\ny\nx\nGenova\ny\nh\nRoma\nn\n", "mkdir calendario.txt");
  // The failed pass goes from the name straight to the offer, with no summary between them.
  EXPECT_EQ(r.out, Q + NQ + AGAIN + Q + NQ + done(2, "calendario.xls") + AGAIN + Q + NQ +
                       done(2, "calendario.html") + AGAIN);
  // rfind() with position 0 can match at the start alone, so this asks that the message begin this
  // way. The reason after the colon is left open, and the next check holds the message to one
  // line.
  EXPECT_EQ(r.err.rfind("Impossibile scrivere il file calendario.txt: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Two good passes do not wipe out the failure of the first.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.files["calendario.txt"], "<folder>");
  EXPECT_EQ(r.files["calendario.xls"],
            crlf("1\t1\tSab\t13/10\t15:00\tGenova - Roma\n2\t2\tSab\t20/10\t20:45\tForl\xEC - "
                 "Genova\n"));
  // The list, the folder, temp.txt, the sheet and the page make five.
  EXPECT_EQ(r.files.size(), 5u) << "no temporary file is left";
}

TEST(LongList, EveryLineIsRead) {
  std::string list;
  for (int i = 1; i <= 240; ++i) list += std::to_string(i) + " Sab Bari - Como\r\n";
  Outcome r = run_program({{"originale.txt", list}}, "x\nBari\nn\n");
  EXPECT_EQ(r.out, Q + NQ + done(240, "calendario.xls") + AGAIN);
  EXPECT_EQ(r.status, 0);
  // Every line holds Bari and ends with CR LF, so temp.txt must equal the list itself. That shows
  // a line lost, repeated or out of order, which the count of 240 alone would not.
  EXPECT_EQ(r.files["temp.txt"], list);
}

// A list over 64 MB is refused before anything is selected: the pass writes nothing.
TEST(LongList, AListOverSixtyFourMegabytesIsRefused) {
  // 64 MB is 64 * 1024 * 1024 = 67108864 bytes, so this list is one byte over. The shell makes it
  // in the folder, which spares the test from holding it as a string beforehand.
  Outcome r = run_program({{"calendario.txt", "old"}}, "t\nBari\nn\n",
                          "head -c 67108865 /dev/zero > originale.txt");
  // Both questions are asked before the refusal, so the list's size is no matter until the name
  // has been given.
  EXPECT_EQ(r.out, Q + NQ + AGAIN);
  EXPECT_EQ(r.err,
            "Impossibile leggere il file originale.txt: l'elenco \xE8 troppo grande (pi\xF9 di 64 "
            "MB)\n");
  EXPECT_EQ(r.status, 1);
  // The big list is taken out before the comparison, so the expected files need no copy of it and
  // a failure does not print it.
  r.files.erase("originale.txt");
  EXPECT_EQ(r.files, (Files{{"calendario.txt", "old"}}));
}

// Over an open pipe, each answer typed only once its question is on the screen: a question held
// in a buffer, or a console read in blocks, leaves the conversation stuck.
TEST(Conversation, EachAnswerFollowsItsQuestion) {
  const std::string genova_txt =
      crlf("1 Sab 13/10 15:00 Genova - Roma\n\n2 Sab 20/10 20:45 Forl\xEC - Genova\n\n");
  const struct {
    const char* what;
    // A turn's prompt is all that is printed since the answer before, messages included, such as
    // BAD + Q or done(...) + AGAIN. A prompt that leaves out a message would not add up to the
    // whole output checked below.
    std::vector<Turn> turns;
    Files after;
    // The default suits talks whose passes all succeed. The talk with a misspelled name sets 1,
    // although its second pass is good.
    int status = 0;
  } talks[] = {
      {"one letter and a name at a time",
       {{Q, "t\n"}, {NQ, "Genova\n"}, {done(2, "calendario.txt") + AGAIN, "n\n"}},
       {{"calendario.txt", genova_txt}}},
      {"a name that selects nothing, then the name put right",
       {{Q, "t\n"},
        {NQ, "genova\n"},
        {NOTHING + AGAIN, "y\n"},
        {Q, "t\n"},
        {NQ, "Genova\n"},
        {done(2, "calendario.txt") + AGAIN, "n\n"}},
       {{"calendario.txt", genova_txt}},
       1},
      {"stray keys at every question; Enter alone at the offer ends at once",
       {{Q, "\n"},
        {BAD + Q, "wx\n"},
        {NQ, "\n"},
        {NQ, "Pro Vercelli 1892 AB\n"},
        {LONG + NQ, "Genova\n"},
        {done(2, "calendario.doc") + AGAIN, "yes\n"},
        {Q, "T\n"},
        {NQ, "Genova\n"},
        {done(2, "calendario.txt") + AGAIN, "\n"}},
       {{"calendario.doc", genova_txt}, {"calendario.txt", genova_txt}}},
  };
  for (const auto& talk : talks) {
    Conversation c = converse({{"originale.txt", LEAGUE}}, talk.turns);
    std::string shown;
    // The prompts joined together must be the entire output, which also proves that nothing is
    // printed after the last answer.
    for (const Turn& turn : talk.turns) shown += turn.prompt;
    // heard counts the prompts that did appear. Fewer than the turns means the talk stopped at
    // that question, and the output so far is shown to tell which.
    EXPECT_EQ(c.heard, talk.turns.size()) << talk.what << "\n" << c.run.out;
    EXPECT_EQ(c.run.out, shown) << talk.what;
    EXPECT_EQ(c.run.err, "") << talk.what;
    EXPECT_EQ(c.run.status, talk.status) << talk.what;
    Files expected = talk.after;
    // The talks list the calendars alone, so the untouched list is added here. They use text and
    // Word, which leave no temp.txt.
    expected["originale.txt"] = LEAGUE;
    EXPECT_EQ(c.run.files, expected) << talk.what;
  }
}
