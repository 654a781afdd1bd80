// The sample league saved as today's editors save it (UTF-8 with and without a byte-order mark,
// UTF-16 LE): every format gives, byte for byte, what the Windows-1252 list gives.
#include <gtest/gtest.h>

#include <string>

#include "e2e.hpp"

namespace {

const std::string kTeam = "Cant\xF9";  // typed on a Windows-1252 console, or through a pipe

struct Saved {
  const char* what;
  std::string list;
};

// Lines of no team of the league, ASCII, beyond the first 64 KB.
std::string filler() {
  std::string lines;
  while (lines.size() <= 65536) lines += "0 Sab 01/09 15:00 Squadra A - Squadra B\r\n";
  return lines;
}

// The list as a sheet saved as text: a tab between its cells, and two empty cells at each end.
std::string as_sheet(const std::string& league) {
  std::string sheet;
  for (size_t at = 0, end; at < league.size(); at = end + 2) {
    end = league.find("\r\n", at);
    std::string line = league.substr(at, end - at);
    for (size_t i = 0, space = 0; i < 4 && (space = line.find(' ', space)) != std::string::npos;
         ++i)
      line[space] = '\t';
    sheet += "\t \t" + line + "\t\t\r\n";
  }
  return sheet;
}

TEST(Encodings, EveryEncodingOfTheListGivesTheSameCalendars) {
  const std::string league = sample_league();
  ASSERT_NE(league.find(kTeam), std::string::npos);
  const Saved saved[] = {
      {"UTF-8", saved_as_utf8(league, false)},
      {"UTF-8 with BOM", saved_as_utf8(league, true)},
      {"UTF-16 LE", saved_as_utf16le(league)},
      {"UTF-8, its first accent after 64 KB", saved_as_utf8(filler() + league, false)},
      {"a sheet saved as text", as_sheet(league)},
      {"a sheet saved as Unicode text (UTF-16 LE)", saved_as_utf16le(as_sheet(league))},
  };
  for (char format : {'t', 'w', 'x', 'h'}) {
    std::string answers = std::string(1, format) + "\n" + kTeam + "\nn\n";
    Outcome want = run_program({{"originale.txt", league}}, answers);
    ASSERT_EQ(want.status, 0) << want.err;
    ASSERT_NE(want.out.find("presente in 15 righe"), std::string::npos) << want.out;
    for (const Saved& s : saved) {
      Outcome got = run_program({{"originale.txt", s.list}}, answers);
      EXPECT_EQ(got.out, want.out) << s.what << ", " << format;
      EXPECT_EQ(got.err, "") << s.what << ", " << format;
      EXPECT_EQ(got.status, 0) << s.what << ", " << format;
      got.files["originale.txt"] = league;
      EXPECT_EQ(got.files, want.files) << s.what << ", " << format;
    }
  }
}

// On the command line too, under -t, in every format: the sheet's teams are the list's, and so
// are their files.
TEST(Encodings, ASheetSavedAsTextGivesTheListsFilesOnTheCommandLine) {
  const std::string league = sample_league();
  Wiring wiring;
  wiring.limits = "export SOURCE_DATE_EPOCH=1797811200;";
  wiring.args = {"-t", "-f", "twxhi", "--stagione", "2026"};
  Outcome want = run_wired({{"originale.txt", league}}, "", wiring);
  ASSERT_EQ(want.status, 0) << want.err;
  ASSERT_EQ(want.files.size(), 1 + 15 * 5U) << "15 teams, 5 files each";
  for (const std::string& sheet : {as_sheet(league), saved_as_utf16le(as_sheet(league))}) {
    Outcome got = run_wired({{"originale.txt", sheet}}, "", wiring);
    EXPECT_EQ(got.out, want.out);
    EXPECT_EQ(got.err, want.err);
    EXPECT_EQ(got.status, 0);
    got.files["originale.txt"] = league;
    EXPECT_EQ(got.files, want.files);
  }
}

}  // namespace
