// The release as a user downloads it: each archive unpacked into a fresh folder, its files, its
// program run there on the sample it bundles, its guide, manual and licence, and what the .deb
// and the .exe declare.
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
  std::string program, guide, sample, licence;  ///< relative to root
  std::string readme, manual;                   ///< relative to root; empty in the zip
  bool windows;
};

const std::string kDoc = "share/doc/calendario/";
const std::string kManual = "share/man/man1/calendario.1.gz";

const Archive kArchives[] = {
    {"zip", "calendario-" + kVersion + "-windows-x64.zip", "", "calendario.exe", "LEGGIMI.txt",
     "esempio/originale.txt", "LICENSE", "", "", true},
    {"tarball", "calendario-" + kVersion + "-linux-x86_64.tar.gz",
     "calendario-" + kVersion + "-linux-x86_64", "bin/calendario", kDoc + "LEGGIMI.txt",
     kDoc + "examples/originale.txt", kDoc + "LICENSE", kDoc + "README.md", kManual, false},
    {"deb", "calendario_" + kVersion + "_amd64.deb", "usr", "bin/calendario", kDoc + "LEGGIMI.txt",
     kDoc + "examples/originale.txt", kDoc + "LICENSE", kDoc + "README.md", kManual, false},
};
const Archive& kTarball = kArchives[1];
const Archive& kDeb = kArchives[2];
// What Debian asks of the .deb alone, beside the guide.
const std::string kDebOnly[] = {kDoc + "copyright", kDoc + "changelog.gz"};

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

TEST_P(ArchiveTest, HoldsTheProgramTheGuideTheSampleTheManualAndTheLicenceAndNothingElse) {
  const Archive& a = GetParam();
  Unpacked u(a);
  std::set<std::string> expected;
  for (const std::string& f : {a.program, a.guide, a.sample, a.licence, a.readme, a.manual})
    if (!f.empty()) expected.insert((fs::path(a.root) / f).generic_string());
  if (std::string(a.label) == kDeb.label)
    for (const std::string& f : kDebOnly) expected.insert((fs::path(a.root) / f).generic_string());
  std::set<std::string> got;
  for (const auto& [name, bytes] : tree(u.dir)) got.insert(name);
  EXPECT_EQ(got, expected);

  fs::path root = u.root(a);
  EXPECT_EQ(slurp(root / a.guide), slurp(a.windows ? CALENDARIO_GUIDE : CALENDARIO_LINUX_GUIDE));
  EXPECT_EQ(slurp(root / a.sample), sample_league());
  EXPECT_EQ(slurp(root / a.licence), slurp(CALENDARIO_LICENCE));
  EXPECT_NE(slurp(root / a.licence).find("Copyright (c) 2026 calendario maintainers"),
            std::string::npos);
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
  auto at = [&](size_t i) { return static_cast<unsigned char>(i < text.size() ? text[i] : '\0'); };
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
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      return "a byte Windows-1252 lacks at byte " + std::to_string(i);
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

// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t utf8_length(const std::string& text, size_t i) {
  auto at = [&](size_t j) { return static_cast<unsigned char>(j < text.size() ? text[j] : '\0'); };
  unsigned char c = at(i);
  if (c < 0x80) return 1;
  size_t tail = c >= 0xC2 && c <= 0xDF   ? 1
                : c >= 0xE0 && c <= 0xEF ? 2
                : c >= 0xF0 && c <= 0xF4 ? 3
                                         : 0;
  if (tail == 0) return 0;
  // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
  unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (size_t k = 2; k <= tail; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return tail + 1;
}

// The first fault that keeps a Linux terminal or editor from showing the text as UTF-8 with LF
// in 80 columns; empty when there is none.
std::string linux_guide_fault(const std::string& text) {
  size_t lines = 0, column = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8_length(text, i);
    if (n == 0) return "no UTF-8 at byte " + std::to_string(i);
    if (text[i] == '\r') return "a CR at byte " + std::to_string(i);
    if (text[i] == '\n')
      ++lines, column = 0;
    else if (++column > 80)
      return "line " + std::to_string(lines + 1) + " past 80 columns";
    i += n;
  }
  if (text.empty() || text.back() != '\n') return "no line end at the end";
  return "";
}

// Windows-1252 text of the Latin-1 range as UTF-8, as the Linux guide quotes the messages.
std::string utf8(const std::string& text) {
  std::string out;
  for (char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Windows-1252 with CR LF in the zip, for Notepad; UTF-8 with LF in the Linux archives.
TEST_P(ArchiveTest, GuideIsInTheTextOfItsPlatform) {
  const Archive& a = GetParam();
  Unpacked u(a);
  std::string guide = slurp(u.root(a) / a.guide);
  ASSERT_FALSE(guide.empty());
  EXPECT_EQ(a.windows ? guide_fault(guide) : linux_guide_fault(guide), "");
  auto text = [&](const std::string& cp1252) { return a.windows ? cp1252 : utf8(cp1252); };
  for (const char* letter : {"\xE0", "\xE8", "\xEC", "\xF2", "\xF9"})  // à è ì ò ù
    EXPECT_NE(guide.find(text(letter)), std::string::npos)
        << "no " << std::hex << (static_cast<unsigned char>(*letter) + 0);
  // The messages it explains, as the program writes them.
  for (const std::string& message :
       {BAD, LONG, std::string("Nessuna riga dell'elenco contiene questo nome")})
    EXPECT_NE(guide.find(text(message.substr(0, message.find('\n')))), std::string::npos)
        << message;
  EXPECT_EQ(guide.find("120 righe"), std::string::npos) << "every line of the list is read";
  // The letter i is the command line's alone, and the guide says how to reach it; many files go
  // into a folder of their own, and -s Roma takes Virtus Roma's games as -t does not.
  EXPECT_NE(guide.find("-f hi -s"), std::string::npos);
  EXPECT_NE(guide.find("-t -f twxhi"), std::string::npos);
  EXPECT_NE(guide.find("-d calendari"), std::string::npos);
  EXPECT_NE(guide.find("Virtus Roma"), std::string::npos);
  if (!a.windows) return;
  // The wording a native reader asked for where the earlier guide tripped them up.
  for (const char* phrase :
       {"il campionato di esempio (esempio\\originale.txt)",
        "un semplice file di testo con l'estensione di Office",
        "lunghe al\r\nmassimo 199 caratteri", "la scelta predefinita",
        "da cui i formati x e h ricavano la tabella", "inuscole fanno differenza"})
    EXPECT_NE(guide.find(phrase), std::string::npos) << phrase;
}

INSTANTIATE_TEST_SUITE_P(Release, ArchiveTest, ::testing::ValuesIn(kArchives),
                         [](const auto& c) { return std::string(c.param.label); });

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
      {"Citt\x81\r\n", "a byte Windows-1252 lacks at byte 4"},
  };
  for (const auto& c : cases) EXPECT_EQ(guide_fault(c.text), c.fault) << c.text;
  std::string screens;
  for (int i = 0; i < 51; ++i) screens += "riga\r\n";
  EXPECT_EQ(guide_fault(screens), "51 lines, more than two screens");
}

TEST(LinuxGuideFault, CatchesWhatATerminalShowsWrong) {
  const struct {
    std::string text, fault;
  } cases[] = {
      {"Citt\xC3\xA0\n", ""},
      {"\xE2\x80\x99\xF0\x9F\x98\x80\n", ""},
      {"Citt\xE0\n", "no UTF-8 at byte 4"},
      {"Citt\xC3\n", "no UTF-8 at byte 4"},
      {"Citt\xC0\xA0\n", "no UTF-8 at byte 4"},      // overlong
      {"Citt\xED\xA0\x80\n", "no UTF-8 at byte 4"},  // a surrogate
      {"Citt\xC3\xA0\r\n", "a CR at byte 6"},
      {"Citt\xC3\xA0", "no line end at the end"},
      {std::string(80, 'x') + "\n", ""},
      {std::string(79, 'x') + "\xC3\xA0\n", ""},
      {std::string(81, 'x') + "\n", "line 1 past 80 columns"},
  };
  for (const auto& c : cases) EXPECT_EQ(linux_guide_fault(c.text), c.fault) << c.text;
}

// The shared libraries a program asks for, from its dynamic section.
std::set<std::string> needed(const fs::path& program) {
  std::istringstream lines(capture("readelf -d " + quoted(program.string())));
  std::set<std::string> libraries;
  for (std::string line; std::getline(lines, line);) {
    size_t open = line.find("Shared library: [");
    if (open == std::string::npos) continue;
    open += 17;
    libraries.insert(line.substr(open, line.find(']', open) - open));
  }
  return libraries;
}

TEST(Deb, DeclaresWhatDpkgNeedsAndDependsOnTheCLibraryAlone) {
  fs::path deb = package(kDeb.file);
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
  // Both what it makes, the calendars and the league's website, so a search finds either.
  EXPECT_NE(description.find("website"), std::string::npos) << description;
  EXPECT_NE(description.find("\n With --sito"), std::string::npos) << description;
  // The C library at the version the program was linked against, found by dpkg-shlibdeps.
  EXPECT_EQ(field("Depends").rfind("libc6 (>= ", 0), 0u) << field("Depends");
  EXPECT_EQ(field("Depends").find(','), std::string::npos) << field("Depends");
  std::string control = "\n" + capture("dpkg-deb --field " + quoted(deb.string()));
  for (const char* none : {"\nPre-Depends:", "\nRecommends:"})
    EXPECT_EQ(control.find(none), std::string::npos) << control;

  // Loaded by the system's loader with the system's C library; the C++ runtime is inside.
  Unpacked u(kDeb);
  fs::path program = u.dir / "usr/bin/calendario";
  EXPECT_NE(capture("readelf -l " + quoted(program.string())).find("INTERP"), std::string::npos);
  EXPECT_EQ(needed(program), (std::set<std::string>{"libc.so.6", "ld-linux-x86-64.so.2"}));
  // Installed files belong to root, whoever built the package.
  std::istringstream contents(capture("dpkg-deb --contents " + quoted(deb.string())));
  int entries = 0;
  for (std::string mode, owner, rest; contents >> mode >> owner && std::getline(contents, rest);
       ++entries)
    EXPECT_EQ(owner, "root/root") << rest;
  EXPECT_GT(entries, 0);
}

TEST(Tarball, ProgramIsStaticAndRunsOnAnyLinux) {
  ASSERT_TRUE(fs::exists(package(kTarball.file))) << "scripts/package makes it";
  Unpacked u(kTarball);
  fs::path program = u.root(kTarball) / kTarball.program;
  std::string headers = capture("readelf -l " + quoted(program.string()));
  EXPECT_NE(headers.find("LOAD"), std::string::npos);
  EXPECT_EQ(headers.find("INTERP"), std::string::npos) << headers;
  EXPECT_EQ(needed(program), std::set<std::string>{});
}

// A file gzip'ed as Debian wants it: best compression, and no name or time that would make two
// builds of the same text differ.
void expect_reproducible_gzip(const std::string& bytes, const std::string& name) {
  ASSERT_GE(bytes.size(), 10u) << name;
  EXPECT_EQ(bytes.substr(0, 3), "\x1F\x8B\x08") << name << " is no gzip file";
  EXPECT_EQ(bytes[3], '\0') << name << " holds its file name";
  EXPECT_EQ(bytes.substr(4, 4), std::string(4, '\0')) << name << " holds a time";
  EXPECT_EQ(bytes[8], '\x02') << name << " is not compressed with -9";
}

TEST(Manual, InstalledGzipedInTheLinuxArchivesAndRenderedWithoutWarnings) {
  for (const Archive* a : {&kTarball, &kDeb}) {
    SCOPED_TRACE(a->file);
    ASSERT_TRUE(fs::exists(package(a->file))) << "scripts/package makes it";
    Unpacked u(*a);
    fs::path manual = u.root(*a) / a->manual;
    expect_reproducible_gzip(slurp(manual), a->manual);
    EXPECT_TRUE(capture("gzip -dc " + quoted(manual.string())) == slurp(CALENDARIO_MANUAL))
        << "not packaging/calendario.1";
    int status = -1;
    std::string warnings = capture("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                                       quoted(manual.string()) + " 2>&1 >/dev/null",
                                   &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(warnings, "");
    std::string page = capture("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + quoted(manual.string()));
    for (const char* says :
         {"NOME", "SINTESI", "OPZIONI", "STATO DI USCITA", "AMBIENTE", "ESEMPI", "--formato",
          "--squadra", "--tutte", "--lista", "--cartella", "--codifica", "--stagione", "--help",
          "--version", "SOURCE_DATE_EPOCH", "LC_CTYPE", "/usr/share/doc/calendario/examples"})
      EXPECT_NE(page.find(says), std::string::npos) << says;
  }
}

TEST(Deb, CarriesTheMachineReadableCopyrightAndTheChangelogOfANativePackage) {
  ASSERT_TRUE(fs::exists(package(kDeb.file))) << "scripts/package makes it";
  Unpacked u(kDeb);
  fs::path doc = u.root(kDeb) / kDoc;
  std::string copyright = slurp(doc / "copyright");
  EXPECT_EQ(copyright, slurp(CALENDARIO_COPYRIGHT));
  EXPECT_EQ(copyright.rfind("Format: https://", 0), 0u);
  EXPECT_NE(copyright.find("\nCopyright: 2026 calendario maintainers\n"), std::string::npos);
  EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"), std::string::npos);

  fs::path changelog = doc / "changelog.gz";
  expect_reproducible_gzip(slurp(changelog), "changelog.gz");
  fs::path unpacked = u.base / "changelog";
  ASSERT_EQ(
      std::system(
          ("gzip -dc " + quoted(changelog.string()) + " >" + quoted(unpacked.string())).c_str()),
      0);
  auto entry = [&](const std::string& field) {
    return capture("dpkg-parsechangelog -l " + quoted(unpacked.string()) + " -S " + field);
  };
  EXPECT_EQ(entry("Source"), "calendario\n");
  EXPECT_EQ(entry("Version"), kVersion + "\n");
  EXPECT_EQ(entry("Maintainer"),
            capture("dpkg-deb --field " + quoted(package(kDeb.file).string()) + " Maintainer"));
}

TEST(Deb, PassesLintianWithNoErrorAndNoWarning) {
  ASSERT_TRUE(fs::exists(package(kDeb.file))) << "scripts/package makes it";
  int status = -1;
  std::string report = capture(CALENDARIO_LINTIAN " --fail-on error,warning " +
                                   quoted(package(kDeb.file).string()) + " 2>&1",
                               &status);
  EXPECT_EQ(status, 0) << report;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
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
