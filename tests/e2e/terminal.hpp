// A terminal for the tests: a tmux server of their own, whose screen can be read back.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "e2e.hpp"

/// A tmux server of our own with one UTF-8 window running `command` in `dir`; gone with the
/// object.
class Terminal {
 public:
  Terminal(const std::filesystem::path& dir, const std::string& command)
      : tmux_("LC_ALL=C.UTF-8 tmux -u -f /dev/null -L calendario-console-" +
              std::to_string(getpid()) + " ") {
    // The window stays after the command ends, so its last lines can still be read.
    run("new-session -d -x 200 -y 50 -c " + quoted(dir.string()) + " " +
        quoted("LC_ALL=C.UTF-8 " + command) + " \\; set-option remain-on-exit on");
  }
  ~Terminal() { run("kill-server"); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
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

/// Waits up to 30 s for what() to hold `text` `times` times; false if it never does.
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
