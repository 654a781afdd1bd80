// The calendars opened where club secretaries open them, compared with what they should see
// there: the sheet in Calc and the page in Chromium cell by cell, the Word text in Writer line by
// line. The fixture list is Windows-1252 with CR LF line ends; the team's lines hold accented
// names, a Windows-only character (the dash), a team with "&", a rest line and markup. Saved as
// UTF-8 or UTF-16 LE, it must give the same.
#include "consumers.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "e2e.hpp"

namespace {

// A consumer that is not installed skips its test and names its package; where every consumer
// must be there (CI sets CALENDARIO_REQUIRE_CONSUMERS) it fails instead.
#define USE_CONSUMER(consumer)                                             \
  if (std::string package = missing_package(consumer); !package.empty()) { \
    if (std::getenv("CALENDARIO_REQUIRE_CONSUMERS") != nullptr)            \
      FAIL() << "not installed: " << package;                              \
    GTEST_SKIP() << "not installed; apt-get install " << package;          \
  }

const std::string kTeam = "Forl\xEC";  // typed on a Windows-1252 console

// The team's lines as a user reads them.
const std::vector<std::string> kLines = {
    "1 Sab 05/10 15:00 Forlì - Cantù",
    "Giornata 2 Riposa Forlì",
    "3 Sab 19/10 15:00 Audace & Fortitudo - Forlì",
    "4 Sab 26/10 20:45 Forlì - Città di Castello <b>diretta TV</b>",
    "5 Dom 03/11 14:30 Paternò – Forlì",
};

// The same lines as the rows of a table: the row number, then the cells.
const Rows kRows = {
    {"1", "1", "Sab", "05/10", "15:00", "Forlì - Cantù"},
    {"2", "", "", "", "", "Riposa Forlì"},
    {"3", "3", "Sab", "19/10", "15:00", "Audace & Fortitudo - Forlì"},
    {"4", "4", "Sab", "26/10", "20:45", "Forlì - Città di Castello <b>diretta TV</b>"},
    {"5", "5", "Dom", "03/11", "14:30", "Paternò – Forlì"},
};

std::string league() {
  return slurp(CALENDARIO_FIXTURES "/consumers/originale.txt");
}

// One successful pass of the program on the fixture list, or on that list saved otherwise; the
// calendar it made.
std::string calendar(char letter, const std::string& name, const std::string& list = league()) {
  Outcome r =
      run_program({{"originale.txt", list}}, std::string(1, letter) + "\n" + kTeam + "\nn\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("presente in 5 righe\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Complimenti! Il tuo calendario si trova nel file " + name + "\n"),
            std::string::npos)
      << r.out;
  auto file = r.files.find(name);
  return file != r.files.end() ? file->second : "";
}

TEST(Consumers, CalcShowsTheSheetCellByCell) {
  USE_CONSUMER(Consumer::calc);
  std::string xls = calendar('x', "calendario.xls");
  ASSERT_FALSE(xls.empty());
  EXPECT_EQ(open_sheet_in_calc(xls), kRows);
}

TEST(Consumers, WriterShowsEachLineWithAnEmptyLineAfterIt) {
  USE_CONSUMER(Consumer::writer);
  std::string doc = calendar('w', "calendario.doc");
  ASSERT_FALSE(doc.empty());
  std::string seen = "\xEF\xBB\xBF";
  for (const std::string& line : kLines) seen += line + "\n\n";
  EXPECT_EQ(open_text_in_writer(doc), seen);
}

TEST(Consumers, ChromiumShowsThePageAsATableOfText) {
  USE_CONSUMER(Consumer::chromium);
  std::string html = calendar('h', "calendario.html");
  ASSERT_FALSE(html.empty());
  Page page = open_page_in_chromium(html);
  EXPECT_EQ(page.charset, "windows-1252");
  EXPECT_EQ(page.rows, kRows);
  // html, head, meta, body, table and the tbody the parser adds, then a row and its six cells
  // per line: markup shown as text adds nothing.
  EXPECT_EQ(page.elements, 6 + 7 * static_cast<int>(kRows.size()));
}

// The list as Notepad saves it (UTF-8) and as Excel's "Testo Unicode" does (UTF-16 LE).
struct Saved {
  const char* what;
  std::string list;
};

std::vector<Saved> saved_lists() {
  return {{"UTF-8", saved_as_utf8(league(), false)}, {"UTF-16 LE", saved_as_utf16le(league())}};
}

TEST(Consumers, CalcShowsTheSheetOfAListSavedAsUnicode) {
  USE_CONSUMER(Consumer::calc);
  for (const Saved& s : saved_lists()) {
    std::string xls = calendar('x', "calendario.xls", s.list);
    ASSERT_FALSE(xls.empty()) << s.what;
    EXPECT_EQ(open_sheet_in_calc(xls), kRows) << s.what;
  }
}

TEST(Consumers, ChromiumShowsThePageOfAListSavedAsUnicode) {
  USE_CONSUMER(Consumer::chromium);
  for (const Saved& s : saved_lists()) {
    std::string html = calendar('h', "calendario.html", s.list);
    ASSERT_FALSE(html.empty()) << s.what;
    Page page = open_page_in_chromium(html);
    EXPECT_EQ(page.charset, "windows-1252") << s.what;
    EXPECT_EQ(page.rows, kRows) << s.what;
  }
}

}  // namespace
