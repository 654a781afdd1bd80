/*
 * Each run gets a scratch folder made by make_folder, with work/ as the program's current folder
 * and its stdin, stdout and stderr as files beside it, so that they do not show up among the files
 * it left. run_program and run_wired build one shell command line from setup, limits and program,
 * start it with std::system, and pass the status to collect. collect reads everything back as raw
 * bytes and then deletes the folder, so the Outcome is all that remains of a run.
 */
#include "e2e.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// The program's command line: CALENDARIO_EMULATOR (such as wine) before the program, if set.
std::string program() {
  const char* path = std::getenv("CALENDARIO_PROGRAM");
  std::string cmd = quoted(path != nullptr ? path : CALENDARIO_PROGRAM);
  if (emulated()) cmd = emulator() + " " + cmd;
  return cmd;
}

Files listing(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // symlink_status does not follow links and this test comes first, so a link is told by its
    // destination, even a dangling one, and is not read as the file it points to.
    if (fs::is_symlink(e.symlink_status()))
      files[name] = "<link to " + fs::read_symlink(e.path()).string() + ">";
    else if (fs::is_directory(e.symlink_status()))
      files[name] = "<folder>";
    else
      files[name] = slurp(e.path());
  }
  return files;
}

}  // namespace

std::string crlf(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

std::string lf(std::string_view text) {
  std::string s;
  // A CR is dropped only when an LF follows at once: "a\r\r\nb" becomes "a\r\nb", and a CR at the
  // very end stays.
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) s += text[i];
  return s;
}

std::string sample_league() {
  return slurp(CALENDARIO_SAMPLE);
}

namespace {

// A fresh folder work/ holding `before`, beside the scripted standard input; returns its parent.
fs::path make_folder(const Files& before, std::string_view input) {
  std::string tmpl = (fs::temp_directory_path() / "calendario-e2e-XXXXXX").string();
  // mkdtemp writes the name it made over the X's of tmpl, which is why tmpl is the folder's path
  // from here on.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  fs::path root = tmpl;
  fs::create_directory(root / "work");
  for (const auto& [name, bytes] : before) spill(root / "work" / name, bytes);
  spill(root / "stdin", input);
  return root;
}

// What the run left: console, status and every file; the folder is removed.
Outcome collect(const fs::path& root, int status) {
  Outcome run;
  run.status = status;
  run.out = slurp(root / "stdout");
  run.err = slurp(root / "stderr");
  if (emulated()) {
    run.out = lf(run.out);
    run.err = lf(run.err);
  }
  fs::path work = root / "work";
  // A setup may have taken permissions away. They are given back before listing reads the files
  // and remove_all deletes them, as either would fail on a locked folder.
  std::system(("chmod -R u+rwX " + quoted(work.string()) + " 2>/dev/null").c_str());
  run.files = listing(work);
  fs::remove_all(root);
  return run;
}

}  // namespace

// The program's status is kept in a file, as the shell's own is that of the last pipe stage.
Outcome run_wired(const Files& before, std::string_view input, const Wiring& wiring) {
  fs::path root = make_folder(before, input);
  std::string run = "(" + wiring.limits + " exec timeout -k 5 30 " + wiring.wrapper + " " +
                    program() + (wiring.closed_stdin ? " <&-" : " <../stdin") + ")";
  std::string out = wiring.stdout_to.empty() ? "&3" : wiring.stdout_to;
  // Redirections apply from left to right: stderr takes the inner pipe, to ../stderr, before
  // stdout is sent to descriptor 3, the outer pipe to ../stdout, or to wiring.stdout_to.
  std::string cmd = "cd " + quoted((root / "work").string()) + " && { :;" + wiring.setup +
                    "\n} && { { (" + run + "; echo $? >../status) 2>&1 >" + out +
                    " 3>&- | cat >../stderr; } 3>&1 | cat >../stdout; }";
  std::system(cmd.c_str());
  std::string status = slurp(root / "status");
  int code = status.empty() ? -1 : std::atoi(status.c_str());
  // timeout exits with 124 when the time is up, and a shell reports death by signal n as 128 + n;
  // both become -1.
  return collect(root, code == 124 || code > 128 ? -1 : code);
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void spill(const fs::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream buffers, so without this flush a failed write would go unnoticed until the
  // destructor, which reports nothing.
  if (!f.flush()) throw std::runtime_error("cannot write " + p.string());
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
  // quote added and the string opened again: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Outcome run_program(const Files& before, std::string_view input, std::string_view setup,
                    std::string_view limits) {
  fs::path root = make_folder(before, input);
  std::string cmd = "cd " + quoted((root / "work").string()) + " && { :;" + std::string(setup) +
                    "\n} && (" + std::string(limits) + " exec timeout -k 5 30 " + program() +
                    " <../stdin >../stdout 2>../stderr)";
  int raw = std::system(cmd.c_str());
  return collect(root, WIFEXITED(raw) && WEXITSTATUS(raw) != 124 ? WEXITSTATUS(raw) : -1);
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
