// The Windows program on a console (wine's, in a tmux terminal) that starts in code page 850, as
// an Italian one does: what the user types and sees is Windows-1252 while the program runs, and
// the code page is 850 again afterwards. CALENDARIO_PROGRAM and CALENDARIO_EMULATOR as for the
// end-to-end suites.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e.hpp"

namespace fs = std::filesystem;

namespace {

// A tmux server of our own with one window running `command` in `dir`; gone with the object.
class Terminal {
 public:
  Terminal(const fs::path& dir, const std::string& command)
      : tmux_("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L calendario-console-" +
              std::to_string(getpid()) + " ") {
    // The window stays after the command ends, so its last lines can still be read.
    run("new-session -d -x 200 -y 50 -c " + quoted(dir.string()) + " " +
        quoted("LC_ALL=C.UTF-8 " + command) + " \\; set-option remain-on-exit on");
  }
  ~Terminal() { run("kill-server"); }
  /// Types the text as it is, then Enter.
  void type(const std::string& text) {
    run("send-keys -l " + quoted(text));
    run("send-keys Enter");
  }
  std::string screen() {
    std::string text;
    if (FILE* p = popen((tmux_ + "capture-pane -p -J -S -100").c_str(), "r")) {
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
      pclose(p);
    }
    return text;
  }

 private:
  void run(const std::string& args) { std::system((tmux_ + args + " >/dev/null 2>&1").c_str()); }
  std::string tmux_;
};

// Waits up to 30 s for what() to hold `text` `times` times; false if it never does.
template <typename Text>
bool wait_for(Text what, const std::string& text, int times = 1) {
  for (int tries = 0; tries < 300; ++tries) {
    std::string now = what();
    int seen = 0;
    for (size_t at = now.find(text); at != std::string::npos; at = now.find(text, at + 1)) ++seen;
    if (seen >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string getenv_or_empty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

class WindowsConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (!emulated()) GTEST_SKIP() << "for the Windows program under an emulator";
    std::string tmpl = (fs::temp_directory_path() / "calendario-console-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::copy_file(getenv_or_empty("CALENDARIO_PROGRAM"), dir_ / "calendario.exe");
    std::ofstream(dir_ / "originale.txt", std::ios::binary)
        << "Giornata 1 Citt\xE0 - Genova\r\nGiornata 2 Roma - Genova\r\nGiornata 3 Bari - "
           "Citt\xE0\r\n";
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // cmd sets the console to 850, runs the program, then shows the code page it left.
  std::string command(const std::string& program) {
    return emulator() + " cmd /c " + quoted("chcp 850 & " + program + " & chcp");
  }

  fs::path dir_;
};

const char kSummary[] = "L'espressione cercata \xC3\xA8 presente in 2 righe";  // UTF-8 on tmux
const char kCodePage[] = "Active code page: 850";
const char kSelected[] = "Giornata 1 Citt\xE0 - Genova\r\nGiornata 3 Bari - Citt\xE0\r\n";

TEST_F(WindowsConsole, DialogueInWindows1252ThenTheOldCodePage) {
  Terminal term(dir_, command("calendario.exe"));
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
  Terminal term(dir_, command("calendario.exe > dialogo.txt"));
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
