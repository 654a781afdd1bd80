// The Windows program on a console (wine's, in a tmux terminal) that starts in code page 850, as
// an Italian one does: what the user types and sees is Windows-1252 while the program runs, and
// the code page is 850 again afterwards. CALENDARIO_PROGRAM and CALENDARIO_EMULATOR as for the
// end-to-end suites.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e.hpp"
#include "terminal.hpp"

namespace fs = std::filesystem;

namespace {

std::string getenv_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

class WindowsConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (!emulated()) GTEST_SKIP() << "for the Windows program under an emulator";
    fs::copy_file(getenv_or_empty("CALENDARIO_PROGRAM"), dir_ / "calendario.exe");
    std::ofstream(dir_ / "originale.txt", std::ios::binary)
        << "Giornata 1 Citt\xE0 - Genova\r\nGiornata 2 Roma - Genova\r\nGiornata 3 Bari - "
           "Citt\xE0\r\n";
  }
  // cmd sets the console to 850, runs the program, then shows the code page it left.
  std::string command(const std::string& program) {
    return emulator() + " cmd /c " + quoted("chcp 850 & " + program + " & chcp");
  }

  ScratchFolder dir_{"console"};
};

const char kSummary[] = "L'espressione cercata \xC3\xA8 presente in 2 righe";  // UTF-8 on tmux
const char kCodePage[] = "Active code page: 850";
const char kSelected[] = "Giornata 1 Citt\xE0 - Genova\r\nGiornata 3 Bari - Citt\xE0\r\n";

TEST_F(WindowsConsole, DialogueInWindows1252ThenTheOldCodePage) {
  Terminal term(dir_.path(), command("calendario.exe"));
  auto screen = [&] { return term.screen(); };
  ASSERT_TRUE(wait_for(screen, "premi invio)")) << screen();
  term.type("h");
  ASSERT_TRUE(wait_for(screen, "nome della tua squadra")) << screen();
  term.type("Citt\xC3\xA0");  // typed as "Città"
  ASSERT_TRUE(wait_for(screen, "Voui ricominciare")) << screen();
  term.type("n");
  ASSERT_TRUE(wait_for(screen, kCodePage, 2)) << screen();
  std::string shown = screen();
  EXPECT_NE(shown.find(kSummary), std::string::npos) << shown;
  EXPECT_EQ(slurp(dir_ / "temp.txt"), kSelected);
}

// Only standard input is the console: the typed name is still read as Windows-1252.
TEST_F(WindowsConsole, InputAloneOnTheConsole) {
  Terminal term(dir_.path(), command("calendario.exe > dialogo.txt"));
  auto dialogue = [&] { return slurp(dir_ / "dialogo.txt"); };
  ASSERT_TRUE(wait_for(dialogue, "premi invio)")) << dialogue();
  term.type("h");
  ASSERT_TRUE(wait_for(dialogue, "nome della tua squadra")) << dialogue();
  term.type("Citt\xC3\xA0");
  ASSERT_TRUE(wait_for(dialogue, "Voui ricominciare")) << dialogue();
  term.type("n");
  ASSERT_TRUE(wait_for([&] { return term.screen(); }, kCodePage, 2)) << term.screen();
  EXPECT_NE(dialogue().find("\xE8 presente in 2 righe"), std::string::npos) << dialogue();
  EXPECT_EQ(slurp(dir_ / "temp.txt"), kSelected);
}

}  // namespace
