// The native program on a terminal (tmux's): with a UTF-8 locale what is typed and shown is
// UTF-8, turned into Windows-1252 and back; with any other locale the bytes pass as they are.
#include "terminal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e.hpp"

namespace fs = std::filesystem;

namespace {

class PosixTerminal : public testing::Test {
 protected:
  void SetUp() override {
    if (emulated()) GTEST_SKIP() << "for the native program";
    if (std::system("command -v tmux >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "not installed; apt-get install tmux";
  }
  // The program started with only these locale variables set.
  std::string command(const std::string& locale) {
    return "env -u LC_ALL -u LC_CTYPE -u LANG " + locale + " " + quoted(CALENDARIO_PROGRAM);
  }

  ScratchFolder dir_{"terminal"};
};

const std::string kAccent = "\xC3\xA0";  // "à" typed on a UTF-8 terminal

TEST_F(PosixTerminal, Utf8LocaleTakesAndShowsAccentedNames) {
  const std::string league = sample_league();
  spill(dir_ / "originale.txt", league);
  Outcome piped = run_program({{"originale.txt", league}}, "h\nCant\xF9\nn\n");
  ASSERT_EQ(piped.status, 0);
  Terminal term(dir_.path(), command("LANG=C.UTF-8"));
  auto screen = [&] { return term.screen(); };
  ASSERT_TRUE(wait_for(screen, "premi invio)")) << screen();
  term.type("h");
  ASSERT_TRUE(wait_for(screen, "nome della tua squadra")) << screen();
  term.type("Cant\xC3\xB9");
  ASSERT_TRUE(wait_for(screen, "Voui ricominciare")) << screen();
  EXPECT_NE(screen().find("L'espressione cercata \xC3\xA8 presente in 15 righe"), std::string::npos)
      << screen();
  EXPECT_EQ(slurp(dir_ / "temp.txt"), piped.files["temp.txt"]);
  EXPECT_EQ(slurp(dir_ / "calendario.html"), piped.files["calendario.html"]);
  // The limit of 19 counts characters, not the bytes that the terminal sends for them.
  term.type("y");
  ASSERT_TRUE(wait_for(screen, "premi invio)", 2)) << screen();
  term.type("t");
  ASSERT_TRUE(wait_for(screen, "nome della tua squadra", 2)) << screen();
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += kAccent;
  term.type(twenty);
  ASSERT_TRUE(wait_for(screen, "troppo lungo")) << screen();
  term.type(twenty.substr(kAccent.size()));
  ASSERT_TRUE(wait_for(screen, "Voui ricominciare", 2)) << screen();
  EXPECT_NE(screen().find("presente in 0 righe"), std::string::npos) << screen();
  term.type("n");
}

TEST_F(PosixTerminal, LcAllOverridesAUtf8LangAndBytesPassAsTheyAre) {
  // The line holds the bytes that a UTF-8 terminal sends for "Cantù"; the list stays
  // Windows-1252, as the sample's own accents are not UTF-8.
  const std::string line = "0 Dom 01/09 15:00 Cant\xC3\xB9 - Roma\r\n";
  spill(dir_ / "originale.txt", line + sample_league());
  Terminal term(dir_.path(), command("LANG=C.UTF-8 LC_ALL=C"));
  auto screen = [&] { return term.screen(); };
  ASSERT_TRUE(wait_for(screen, "premi invio)")) << screen();
  term.type("x");
  ASSERT_TRUE(wait_for(screen, "nome della tua squadra")) << screen();
  term.type("Cant\xC3\xB9");
  ASSERT_TRUE(wait_for(screen, "Voui ricominciare")) << screen();
  term.type("n");
  std::string shown = screen();
  EXPECT_NE(shown.find("presente in 1 righe"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("cercata \xC3\xA8 presente"), std::string::npos)
      << "the byte 0xE8 goes out as it is";
  EXPECT_EQ(slurp(dir_ / "temp.txt"), line);
}

// Only what a terminal shows is turned into UTF-8: answers from a file are matched as their bytes
// are, even when the locale names UTF-8.
TEST_F(PosixTerminal, AnswersFromAFileAreNotDecodedWhenOnlyOutputIsATerminal) {
  const std::string line = "0 Dom 01/09 15:00 Cant\xC3\xB9 - Roma\r\n";
  const std::string league = line + sample_league();
  ASSERT_NE(league.find("Cant\xF9"), std::string::npos);
  spill(dir_ / "originale.txt", league);
  spill(dir_ / "answers", "x\nCant\xC3\xB9\nn\n");
  Terminal term(dir_.path(), command("LANG=C.UTF-8") + " <answers");
  auto screen = [&] { return term.screen(); };
  ASSERT_TRUE(wait_for(screen, "Voui ricominciare")) << screen();
  EXPECT_NE(screen().find("cercata \xC3\xA8 presente in 1 righe"), std::string::npos) << screen();
  EXPECT_EQ(slurp(dir_ / "temp.txt"), line);
}

}  // namespace
