#include "e2e.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The program's command line: CALENDARIO_EMULATOR (such as wine) before the program, if set.
std::string program() {
  const char* path = std::getenv("CALENDARIO_PROGRAM");
  std::string cmd = quoted(path != nullptr ? path : CALENDARIO_PROGRAM);
  if (emulated()) cmd = emulator() + " " + cmd;
  return cmd;
}

Files listing(const fs::path& dir, bool into_folders, const std::string& prefix = "") {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = prefix + e.path().filename().string();
    if (into_folders && fs::is_directory(e.symlink_status())) {
      Files inside = listing(e.path(), true, name + "/");
      files.insert(inside.begin(), inside.end());
    }
    if (fs::is_symlink(e.symlink_status()))
      files[name] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    else if (fs::is_directory(e.symlink_status()))
      files[name] = "<folder>";
    else if (!fs::is_regular_file(e.symlink_status()))
      files[name] = "<special>";  // a FIFO would never end a read
    else
      files[name] = slurp(e.path());
  }
  return files;
}

}  // namespace

std::string sample_league() {
  return slurp(CALENDARIO_SAMPLE);
}

const Files& earlier_pass() {
  static const Files files = [] {
    Outcome r = run_program({{"originale.txt", sample_league()}},
                            "t\nBari\ny\nw\nBari\ny\nx\nBari\ny\nh\nBari\nn\n");
    if (r.status != 0 || r.files.size() != 6) {
      throw std::runtime_error("earlier pass failed: status " + std::to_string(r.status) + ", " +
                               std::to_string(r.files.size()) + " files, stderr: " + r.err);
    }
    return r.files;
  }();
  return files;
}

namespace {

// Fills root with the folder work/ holding `before`, beside the scripted standard input; a name
// "folder/name" goes into that folder, and "<folder>" is a folder, as listings give them.
void fill(const ScratchFolder& root, const Files& before, std::string_view input) {
  fs::create_directory(root / "work");
  for (const auto& [name, bytes] : before) {
    const fs::path p = root / "work" / name;
    fs::create_directories(bytes == "<folder>" ? p : p.parent_path());
    if (bytes != "<folder>") spill(p, bytes);
  }
  spill(root / "stdin", input);
}

// What the run left in root: console, status and every file.
Outcome collect(const ScratchFolder& root, int status, bool into_folders) {
  Outcome run;
  run.status = status;
  run.out = slurp(root / "stdout");
  run.err = slurp(root / "stderr");
  if (emulated()) {
    run.out = lf(run.out);
    run.err = lf(run.err);
  }
  fs::path work = root / "work";
  std::system(("chmod -R u+rwX " + quoted(work.string()) + " 2>/dev/null").c_str());
  run.files = listing(work, into_folders);
  return run;
}

}  // namespace

// The program's status is kept in a file, as the shell's own is that of the last pipe stage.
Outcome run_wired(const Files& before, std::string_view input, const Wiring& wiring) {
  ScratchFolder root("e2e");
  fill(root, before, input);
  std::string args;
  for (const std::string& arg : wiring.args) args += " " + quoted(arg);
  std::string run = "(" + wiring.limits + " exec timeout -k 5 30 " + wiring.wrapper + " " +
                    program() + args + (wiring.closed_stdin ? " <&-" : " <../stdin") + ")";
  std::string out = wiring.stdout_to.empty() ? "&3" : wiring.stdout_to;
  // The command line speaks the locale's character set: a run has none unless its setup gives
  // one. Wine takes the arguments through the locale, so there it stays as it is.
  const std::string locale = emulated() ? "" : "unset LC_ALL LC_CTYPE LANG;";
  std::string cmd = "cd " + quoted((root / "work").string()) + " && { :;" + locale + wiring.setup +
                    "\n} && { { (" + run + "; echo $? >../status) 2>&1 >" + out +
                    " 3>&- | cat >../stderr; } 3>&1 | cat >../stdout; }";
  std::system(cmd.c_str());
  std::string status = slurp(root / "status");
  int code = status.empty() ? -1 : std::atoi(status.c_str());
  return collect(root, code == 124 || code > 128 ? -1 : code, wiring.into_folders);
}

void spill(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!f.flush()) throw std::runtime_error("cannot write " + p.string());
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome run_dated(std::string_view epoch, const Files& before, Wiring wiring) {
  wiring.limits = "export SOURCE_DATE_EPOCH=" + quoted(std::string(epoch)) + ";" + wiring.limits;
  wiring.into_folders = true;
  return run_wired(before, "", wiring);
}

Outcome run_program(const Files& before, std::string_view input, std::string_view setup) {
  return run_wired(before, input, Wiring{std::string(setup)});
}

std::string done(size_t righe, const std::string& file) {
  return "\nL'espressione cercata \xE8 presente in " + std::to_string(righe) +
         " righe\n- Tornivo successfully executed - Congratulations by Brunaldo -\n"
         "Complimenti! Il tuo calendario si trova nel file " +
         file + "\n";
}

std::string program_command() {
  return program();
}

std::string emulator() {
  const char* emu = std::getenv("CALENDARIO_EMULATOR");
  return emu != nullptr ? emu : "";
}

bool emulated() {
  return !emulator().empty();
}

namespace {

using Clock = std::chrono::steady_clock;

// The program's side of a conversation: its three pipes and its process group.
struct Talker {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
  std::string said, complained;
};

// Starts the program in work/ with its console on pipes, in a process group of its own.
Talker start_talker(const fs::path& work) {
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  const std::string cmd = "exec " + program();
  Talker t;
  t.pid = fork();
  if (t.pid < 0) throw std::runtime_error("fork failed");
  if (t.pid == 0) {
    setpgid(0, 0);
    if (dup2(in[0], 0) >= 0 && dup2(out[1], 1) >= 0 && dup2(err[1], 2) >= 0 &&
        chdir(work.c_str()) == 0)
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(t.pid, t.pid);
  close(in[0]);
  close(out[1]);
  close(err[1]);
  t.in = in[1];
  t.out = out[0];
  t.err = err[0];
  return t;
}

// Reads what the program has written, waiting until the deadline for some of it; false when
// nothing came in time or standard output has ended.
bool hear_more(Talker& t, Clock::time_point deadline) {
  while (t.out >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{t.out, POLLIN, 0}, {t.err, POLLIN, 0}};
    int ready = poll(fds, t.err >= 0 ? 2 : 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[4096];
    if (fds[1].revents != 0 && t.err >= 0) {
      ssize_t n = read(t.err, buf, sizeof buf);
      if (n > 0) t.complained.append(buf, static_cast<size_t>(n));
      if (n == 0) t.err = (close(t.err), -1);
    }
    if (fds[0].revents != 0) {
      ssize_t n = read(t.out, buf, sizeof buf);
      if (n > 0) return t.said.append(buf, static_cast<size_t>(n)), true;
      if (n == 0) t.out = (close(t.out), -1);
    }
  }
  return false;
}

// Waits for the program's end until the deadline, then stops it; its status, -1 when stopped.
int finish(Talker& t, Clock::time_point deadline) {
  while (hear_more(t, deadline)) {
  }
  if (t.in >= 0) close(t.in);
  int raw = 0;
  pid_t got = 0;
  while ((got = waitpid(t.pid, &raw, WNOHANG)) == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (got != t.pid) {
    kill(-t.pid, SIGKILL);
    waitpid(t.pid, &raw, 0);
  }
  for (char buf[4096]; t.err >= 0;) {
    ssize_t n = read(t.err, buf, sizeof buf);
    if (n <= 0) t.err = (close(t.err), -1);
    if (n > 0) t.complained.append(buf, static_cast<size_t>(n));
  }
  if (t.out >= 0) close(t.out);
  return got == t.pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The characters of the bytes 0x80 to 0x9F as the Windows code page has them; the rest are
// Latin-1.
char32_t character(unsigned char b) {
  static const char32_t high[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
}

}  // namespace

Conversation converse(const Files& before, const std::vector<Turn>& turns, double patience) {
  std::signal(SIGPIPE, SIG_IGN);  // an answer to a program that ended is not the test's death
  if (emulated()) patience *= 6;  // wine starts slowly
  auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(patience));
  ScratchFolder root("e2e");
  fill(root, before, "");
  Talker t = start_talker(root / "work");
  Conversation c;
  for (size_t mark = 0; c.heard < turns.size(); mark = t.said.size()) {
    const Turn& turn = turns[c.heard];
    auto shown = [&] { return emulated() ? lf(t.said.substr(mark)) : t.said.substr(mark); };
    Clock::time_point deadline = Clock::now() + wait;
    while (shown().size() < turn.prompt.size() && hear_more(t, deadline)) {
    }
    if (shown() != turn.prompt) break;
    ++c.heard;
    if (write(t.in, turn.answer.data(), turn.answer.size()) < 0) break;
  }
  // A conversation cut short stops the program at once; a whole one waits for its end.
  int status = finish(t, Clock::now() + (c.heard == turns.size() ? wait : Clock::duration{}));
  spill(root / "stdout", t.said);
  spill(root / "stderr", t.complained);
  c.run = collect(root, status, false);
  return c;
}

std::string saved_as_utf8(std::string_view text, bool bom) {
  std::string s = bom ? "\xEF\xBB\xBF" : "";
  for (char byte : text) {
    char32_t c = character(static_cast<unsigned char>(byte));
    if (c < 0x80) {
      s += static_cast<char>(c);
    } else if (c < 0x800) {
      s += static_cast<char>(0xC0 | (c >> 6));
      s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      s += static_cast<char>(0xE0 | (c >> 12));
      s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return s;
}

std::string saved_as_utf16le(std::string_view text) {
  std::string s = "\xFF\xFE";
  for (char byte : text) {
    char32_t c = character(static_cast<unsigned char>(byte));
    s += static_cast<char>(c & 0xFF);
    s += static_cast<char>(c >> 8);
  }
  return s;
}
