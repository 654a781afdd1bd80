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

TEST(Encodings, EveryEncodingOfTheListGivesTheSameCalendars) {
  const std::string league = sample_league();
  ASSERT_NE(league.find(kTeam), std::string::npos);
  const Saved saved[] = {
      {"UTF-8", saved_as_utf8(league, false)},
      {"UTF-8 with BOM", saved_as_utf8(league, true)},
      {"UTF-16 LE", saved_as_utf16le(league)},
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

}  // namespace
