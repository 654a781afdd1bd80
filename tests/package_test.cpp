// The release as a user downloads it: each archive unpacked into a fresh folder, its files, its
// program run there on the sample it bundles, its guide, and what the .deb and the .exe declare.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "e2e.hpp"

namespace fs = std::filesystem;

namespace {

const std::string kVersion = CALENDARIO_VERSION;

struct Archive {
  const char* label;
  std::string file;  ///< in the packages folder
  std::string root;  ///< the folder the program runs in, within the unpacked tree
  std::string program, guide, sample, readme;  ///< relative to root; readme may be empty
  bool windows;
};

const Archive kArchives[] = {
    {"zip", "calendario-" + kVersion + "-windows-x64.zip", "", "calendario.exe", "LEGGIMI.txt",
     "esempio/originale.txt", "", true},
    {"tarball", "calendario-" + kVersion + "-linux-x86_64.tar.gz",
     "calendario-" + kVersion + "-linux-x86_64", "bin/calendario",
     "share/doc/calendario/LEGGIMI.txt", "share/calendario/esempio/originale.txt",
     "share/doc/calendario/README.md", false},
    {"deb", "calendario_" + kVersion + "_amd64.deb", "usr", "bin/calendario",
     "share/doc/calendario/LEGGIMI.txt", "share/calendario/esempio/originale.txt",
     "share/doc/calendario/README.md", false},
};

void PrintTo(const Archive& a, std::ostream* os) {
  *os << a.file;
}

fs::path package(const std::string& file) {
  return fs::path(CALENDARIO_PACKAGES) / file;
}

// A command's standard output; its exit status in `status`.
std::string capture(const std::string& cmd, int* status = nullptr) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int raw = pclose(p);
  if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

// Every regular file below dir, by its path relative to dir.
Files tree(const fs::path& dir) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files[fs::relative(e.path(), dir).generic_string()] = slurp(e.path());
  return files;
}

// The archive unpacked as a user unpacks it, into a fresh folder; beside it the console's files of
// a run. All removed at the end.
struct Unpacked {
  ScratchFolder base{"package"};
  fs::path dir = base / "unpacked";
  explicit Unpacked(const Archive& a) {
    fs::create_directory(dir);
    std::string file = quoted(package(a.file).string());
    std::string cmd =
        fs::path(a.file).extension() == ".deb"
            ? "dpkg-deb -x " + file + " " + quoted(dir.string())
            : "cd " + quoted(dir.string()) + " && " CALENDARIO_CMAKE " -E tar xf " + file;
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("cannot unpack " + a.file);
  }
  fs::path root(const Archive& a) const { return a.root.empty() ? dir : dir / a.root; }
};

class ArchiveTest : public ::testing::TestWithParam<Archive> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(package(GetParam().file)))
        << package(GetParam().file) << " is missing: scripts/package makes it";
  }
};

TEST_P(ArchiveTest, HoldsTheProgramTheGuideAndTheSampleAndNothingElse) {
  const Archive& a = GetParam();
  Unpacked u(a);
  std::set<std::string> expected;
  for (const std::string& f : {a.program, a.guide, a.sample, a.readme})
    if (!f.empty()) expected.insert((fs::path(a.root) / f).generic_string());
  std::set<std::string> got;
  for (const auto& [name, bytes] : tree(u.dir)) got.insert(name);
  EXPECT_EQ(got, expected);

  fs::path root = u.root(a);
  EXPECT_EQ(slurp(root / a.guide), slurp(CALENDARIO_GUIDE));
  EXPECT_EQ(slurp(root / a.sample), sample_league());
  if (!a.readme.empty()) {
    EXPECT_EQ(slurp(root / a.readme), slurp(CALENDARIO_README));
  }
  fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  if (!a.windows) {
    EXPECT_EQ(fs::status(root / a.program).permissions() & exec, exec);
  }
}

// Every format in one run, an accented name among them.
const std::string kInput = "t\nCant\xF9\ny\nw\nCant\xF9\ny\nx\nGenova\ny\nh\nGenova\nn\n";

// The program started in the folder it was unpacked into, by its full path, as a double-click
// starts it; the Windows one under wine in the tests' own fresh prefix.
Outcome run_unpacked(const Archive& a, const Unpacked& u) {
  fs::path root = u.root(a), folder = u.base.path();
  spill(folder / "stdin", kInput);
  std::string program = quoted((root / a.program).string());
  if (a.windows) program = std::string(CALENDARIO_PACKAGE_WINE) + " " + program;
  std::string cmd = "cd " + quoted(root.string()) + " && timeout -k 5 60 " + program + " <" +
                    quoted((folder / "stdin").string()) + " >" +
                    quoted((folder / "stdout").string()) + " 2>" +
                    quoted((folder / "stderr").string());
  int raw = std::system(cmd.c_str());
  Outcome run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = slurp(folder / "stdout");
  run.err = slurp(folder / "stderr");
  if (a.windows) {
    run.out = lf(run.out);
    run.err = lf(run.err);
  }
  return run;
}

TEST_P(ArchiveTest, ProgramWritesOnTheBundledSampleWhatTheBuildTreesProgramWrites) {
  const Archive& a = GetParam();
  Unpacked u(a);
  fs::path root = u.root(a);
  // What the guide says to do: the list beside the program.
  fs::copy_file(root / a.sample, root / "originale.txt");
  Files before = tree(u.dir);
  Outcome got = run_unpacked(a, u);
  Outcome want = run_program({{"originale.txt", sample_league()}}, kInput);
  ASSERT_EQ(want.status, 0) << want.err;

  EXPECT_EQ(got.status, want.status);
  EXPECT_EQ(got.out, want.out);
  EXPECT_EQ(got.err, want.err);
  Files made;
  for (const auto& [name, bytes] : tree(u.dir)) {
    auto old = before.find(name);
    if (old == before.end())
      made[fs::relative(u.dir / name, root).generic_string()] = bytes;
    else
      EXPECT_EQ(bytes, old->second) << name << " changed";
  }
  want.files.erase("originale.txt");
  EXPECT_EQ(made, want.files);
}

// The first fault that keeps Notepad from showing the text as Windows-1252 with CR LF, in at
// most two screens; empty when there is none.
std::string guide_fault(const std::string& text) {
  auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
  size_t lines = 0, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = at(i);
    size_t tail = c >= 0xC2 && c <= 0xDF   ? 1
                  : c >= 0xE0 && c <= 0xEF ? 2
                  : c >= 0xF0 && c <= 0xF4 ? 3
                                           : 0;
    size_t k = 1;
    while (k <= tail && at(i + k) >= 0x80 && at(i + k) <= 0xBF) ++k;
    if (tail > 0 && k > tail) return "a UTF-8 sequence at byte " + std::to_string(i);
    if (c == '\r' && at(i + 1) != '\n') return "a CR without LF at byte " + std::to_string(i);
    if (c == '\n' && (i == 0 || text[i - 1] != '\r'))
      return "an LF without CR at byte " + std::to_string(i);
    if (c == '\n') ++lines, column = 0;
    if (c != '\r' && c != '\n' && ++column > 80)
      return "line " + std::to_string(lines + 1) + " past 80 columns";
  }
  if (text.size() < 2 || text.substr(text.size() - 2) != "\r\n") return "no line end at the end";
  if (lines > 50) return std::to_string(lines) + " lines, more than two screens";
  return "";
}

TEST_P(ArchiveTest, GuideIsWindows1252WithCrLfInTwoScreens) {
  const Archive& a = GetParam();
  Unpacked u(a);
  std::string guide = slurp(u.root(a) / a.guide);
  ASSERT_FALSE(guide.empty());
  EXPECT_EQ(guide_fault(guide), "");
  for (const char* letter : {"\xE0", "\xE8", "\xEC", "\xF2", "\xF9"})  // à è ì ò ù
    EXPECT_NE(guide.find(letter), std::string::npos)
        << "no byte " << std::hex << (static_cast<unsigned char>(*letter) + 0);
  // The messages it explains, as the program writes them.
  for (const std::string& message : {BAD, LONG})
    EXPECT_NE(guide.find(message.substr(0, message.size() - 1)), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Release, ArchiveTest, ::testing::ValuesIn(kArchives),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(GuideFault, CatchesWhatNotepadShowsWrong) {
  const struct {
    std::string text, fault;
  } cases[] = {
      {"Citt\xE0\r\n", ""},
      {"Citt\xC3\xA0\r\n", "a UTF-8 sequence at byte 4"},
      {"Citt\xE0\n", "an LF without CR at byte 5"},
      {"Citt\xE0\r", "a CR without LF at byte 5"},
      {"Citt\xE0", "no line end at the end"},
      {std::string(81, 'x') + "\r\n", "line 1 past 80 columns"},
      {std::string(80, 'x') + "\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(guide_fault(c.text), c.fault) << c.text;
  std::string screens;
  for (int i = 0; i < 51; ++i) screens += "riga\r\n";
  EXPECT_EQ(guide_fault(screens), "51 lines, more than two screens");
}

TEST(Deb, DeclaresWhatDpkgNeedsAndDependsOnNothing) {
  fs::path deb = package(kArchives[2].file);
  ASSERT_TRUE(fs::exists(deb)) << deb << " is missing: scripts/package makes it";
  auto field = [&](const std::string& name) {
    return capture("dpkg-deb --field " + quoted(deb.string()) + " " + name);
  };
  EXPECT_EQ(field("Package"), "calendario\n");
  EXPECT_EQ(field("Version"), kVersion + "\n");
  EXPECT_EQ(field("Architecture"), "amd64\n");
  EXPECT_EQ(field("Section"), "utils\n");
  EXPECT_EQ(field("Priority"), "optional\n");
  EXPECT_NE(field("Installed-Size"), "");
  EXPECT_NE(field("Maintainer").find('<'), std::string::npos) << "no address in the Maintainer";
  // A synopsis, then a long description: lines that start with a space.
  std::string description = field("Description");
  EXPECT_GT(description.find('\n'), 10u);
  EXPECT_NE(description.find("\n "), std::string::npos) << description;
  std::string control = "\n" + capture("dpkg-deb --field " + quoted(deb.string()));
  for (const char* none : {"\nDepends:", "\nPre-Depends:", "\nRecommends:"})
    EXPECT_EQ(control.find(none), std::string::npos) << control;

  // Nothing to depend on: the program asks for no loader and no shared library.
  Unpacked u(kArchives[2]);
  std::string headers = capture("readelf -l " + quoted((u.dir / "usr/bin/calendario").string()));
  EXPECT_NE(headers.find("LOAD"), std::string::npos);
  EXPECT_EQ(headers.find("INTERP"), std::string::npos) << headers;
  // Installed files belong to root, whoever built the package.
  std::istringstream contents(capture("dpkg-deb --contents " + quoted(deb.string())));
  int entries = 0;
  for (std::string mode, owner, rest; contents >> mode >> owner && std::getline(contents, rest);
       ++entries)
    EXPECT_EQ(owner, "root/root") << rest;
  EXPECT_GT(entries, 0);
}

TEST(Exe, DeclaresTheProjectVersionAndRunsAsInvokerOnWindows7To11) {
  ASSERT_TRUE(fs::exists(package(kArchives[0].file))) << "scripts/package makes it";
  Unpacked u(kArchives[0]);
  int status = -1;
  std::string report = capture("/usr/bin/python3 " CALENDARIO_PE_REPORT " " +
                                   quoted((u.dir / "calendario.exe").string()) + " 2>&1",
                               &status);
  ASSERT_EQ(status, 0) << report;
  std::string four = kVersion + ".0";
  EXPECT_EQ(report, "fixed FileVersion " + four + "\nfixed ProductVersion " + four +
                        "\nfixed FileType 1\n"
                        "strings 041004E4\n"
                        "  FileDescription: Calendario della squadra\n"
                        "  FileVersion: " +
                        kVersion +
                        "\n"
                        "  InternalName: calendario\n"
                        "  OriginalFilename: calendario.exe\n"
                        "  ProductName: calendario\n"
                        "  ProductVersion: " +
                        kVersion +
                        "\n"
                        "var Translation: 0x0410 0x04e4\n"
                        "manifests [1]\n"
                        "level asInvoker uiAccess false\n"
                        "supportedOS {35138b9a-5d96-4fbd-8e2d-a2440225f93a}\n"
                        "supportedOS {4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\n"
                        "supportedOS {1f676c76-80e1-4239-95bb-83d0f6d0da78}\n"
                        "supportedOS {8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\n");
}

}  // namespace
