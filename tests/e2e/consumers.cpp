#include "consumers.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "e2e.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Calc and Writer come as separate packages beside one soffice: each brings its own library.
bool office_has(const char* library) {
  fs::path soffice = on_path({"soffice"});
  if (soffice.empty()) return false;
  std::error_code ec;
  fs::path program = fs::canonical(soffice, ec).parent_path();
  return !ec && fs::exists(program / library, ec);
}

// One LibreOffice start on one file under its own name; soffice exits 0 even when it could not
// load the file, so only the converted file shows that it worked.
std::string convert_in_office(const std::string& name, std::string_view bytes,
                              const std::string& infilter, const std::string& convert_to,
                              const std::string& converted) {
  ScratchFolder s("consumer");  // the profile too
  spill(s / name, bytes);
  fs::create_directory(s / "out");
  int status = run_tool({"soffice", "-env:UserInstallation=file://" + (s / "profile").string(),
                         "--headless", "--norestore", "--infilter=" + infilter, "--convert-to",
                         convert_to, "--outdir", (s / "out").string(), (s / name).string()},
                        s / "log", s / "log.err");
  if (!fs::exists(s / "out" / converted))
    throw std::runtime_error("LibreOffice did not convert " + name + " (status " +
                             std::to_string(status) + "):\n" + slurp(s / "log") +
                             slurp(s / "log.err"));
  return slurp(s / "out" / converted);
}

// Tab-separated records with LF or CR LF line ends; a field may be quoted, "" standing for ".
Rows parse_tab_separated(std::string_view text) {
  Rows rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      row.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '\t') {
      row.emplace_back();
    } else if (!quoted && c == '\n') {
      rows.push_back(std::move(row));
      row.assign(1, "");
    } else if (quoted || c != '\r') {
      row.back() += c;
    }
  }
  if (row.size() > 1 || !row[0].empty()) rows.push_back(std::move(row));
  return rows;
}

// Opens the page in a frame of a probe page that reports what the browser built. The frame is
// parsed as the page opened alone, but for one thing: a page that declared no character set would
// take the probe's UTF-8, and fail the check as it should. Cells are percent-encoded so that the
// report passes through the probe's own markup unchanged.
constexpr std::string_view kProbe = R"probe(<!DOCTYPE html>
<meta charset=utf-8>
<pre id=report></pre>
<iframe src="calendario.html" onload="report(this.contentDocument)"></iframe>
<script>
function report(page) {
  const lines = [page.characterSet, page.getElementsByTagName('*').length];
  for (const row of page.querySelectorAll('tr'))
    lines.push(Array.from(row.cells, cell => encodeURIComponent(cell.innerText)).join('\t'));
  document.getElementById('report').textContent = lines.join('\n');
}
</script>
)probe";

// The bytes of encodeURIComponent's text: the cell as UTF-8.
std::string percent_decoded(std::string_view s) {
  std::string text;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      text += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      text += s[i];
    }
  }
  return text;
}

// The probe's report out of the probe's document as Chromium dumped it.
Page read_report(const std::string& dom) {
  const std::string open = "<pre id=\"report\">";
  size_t from = dom.find(open), to = dom.find("</pre>");
  if (from == std::string::npos || to == std::string::npos || to <= from + open.size())
    throw std::runtime_error("the page did not load in Chromium:\n" + dom);
  std::istringstream lines(dom.substr(from + open.size(), to - from - open.size()));
  Page page;
  std::string line;
  std::getline(lines, page.charset);
  std::getline(lines, line);
  page.elements = std::stoi(line);
  while (std::getline(lines, line)) {
    std::vector<std::string>& row = page.rows.emplace_back();
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(percent_decoded(cell));
  }
  return page;
}

}  // namespace

fs::path on_path(std::initializer_list<const char*> names) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    for (const char* name : names) {
      fs::path p = fs::path(dir.empty() ? "." : dir) / name;
      if (access(p.c_str(), X_OK) == 0) return p;
    }
  return {};
}

int run_tool(std::vector<std::string> argv, const fs::path& out, const fs::path& err,
             const std::vector<std::string>* env) {
  const std::string name = argv[0];
  argv.insert(argv.begin(), {"timeout", "-k", "5", "120"});
  std::vector<std::string> own_env = env != nullptr ? *env : std::vector<std::string>{};
  std::vector<char*> args, envp;
  for (std::string& a : argv) args.push_back(a.data());
  for (std::string& e : own_env) envp.push_back(e.data());
  args.push_back(nullptr);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid;
  int failed = posix_spawnp(&pid, args[0], &files, nullptr, args.data(),
                            env != nullptr ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&files);
  if (failed != 0) throw std::runtime_error("cannot start " + name);
  int status;
  if (waitpid(pid, &status, 0) != pid) throw std::runtime_error("lost " + name);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string missing_package(Consumer consumer) {
  switch (consumer) {
    case Consumer::calc:
      return office_has("libsclo.so") ? "" : "libreoffice-calc-nogui";
    case Consumer::writer:
      return office_has("libswlo.so") ? "" : "libreoffice-writer-nogui";
    case Consumer::chromium:
      return on_path({"chromium", "chromium-browser"}).empty() ? "chromium" : "";
  }
  return "";
}

Rows open_sheet_in_calc(std::string_view xls) {
  // Tab, quote, Windows-1252, from row 1, the six columns as text: otherwise Calc turns 13/10
  // and 15:00 into a date and a time. Saved back tab-separated in UTF-8.
  std::string csv = convert_in_office(
      "calendario.xls", xls, "Text - txt - csv (StarCalc):9,34,1,1,1/2/2/2/3/2/4/2/5/2/6/2",
      "csv:Text - txt - csv (StarCalc):9,34,76,1", "calendario.csv");
  return parse_tab_separated(csv);
}

std::string open_text_in_writer(std::string_view doc) {
  // Writer on Linux takes plain text for UTF-8 unless told otherwise.
  return convert_in_office("calendario.doc", doc, "Text (encoded):MS_1252,CRLF,,it-IT",
                           "txt:Text (encoded):UTF8,LF", "calendario.txt");
}

Page open_page_in_chromium(std::string_view html) {
  ScratchFolder s("consumer");  // the profile too
  spill(s / "calendario.html", html);
  spill(s / "probe.html", kProbe);
  std::vector<std::string> argv = {
      on_path({"chromium", "chromium-browser"}).string(), "--headless", "--disable-gpu",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--no-first-run", "--user-data-dir=" + (s / "profile").string(),
      // The probe reads the frame's document: two local files count as one origin.
      "--allow-file-access-from-files", "--dump-dom", "file://" + (s / "probe.html").string()};
  // Chromium's sandbox refuses to start as root.
  if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  int status = run_tool(argv, s / "dom", s / "log");
  if (status != 0)
    throw std::runtime_error("Chromium failed (status " + std::to_string(status) + "):\n" +
                             slurp(s / "log"));
  return read_report(slurp(s / "dom"));
}
