#include "league/gironi.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "memory.hpp"
#include "scratch.hpp"

namespace {

GironiFile read(const std::string& bytes, bool utf8_names = true) {
  GironiFile file;
  MemorySource raw(bytes);
  EXPECT_EQ(read_gironi(raw, "lega/", utf8_names, file), 0);
  return file;
}

// Every cell as the file writes it: comments and blank lines skipped, the optional files given
// or not, quoted cells, a path from the root kept, names in any encoding; slugs clear of the
// site's own folder and of the devices' names.
TEST(Gironi, LinesAsTheFileWritesThem) {
  const GironiFile file = read(
      "\xEF\xBB\xBF# gironi 2026/27\r\n\r\n"
      "Serie C Girone A\tserie-c-a.txt\tcampi-a.txt\tpenalit\xC3\xA0-a.txt\r\n"
      "\"Under 17 \"\"Citt\xC3\xA0\"\"\"\tu17/lista.txt\r\n"
      "Societ\xC3\xA0\t/srv/liste/promo.txt\t\tpen.txt\r\n"
      "  Con \t con.txt \r\n");
  EXPECT_EQ(file.problem.fault, GironiFault::none);
  EXPECT_TRUE(file.extra_cells.empty());
  const std::vector<Girone> expected = {
      {"Serie C Girone A", "serie-c-girone-a", "lega/serie-c-a.txt", "lega/campi-a.txt",
       "lega/penalit\xC3\xA0-a.txt"},
      {"Under 17 \"Citt\xE0\"", "under-17-citta", "lega/u17/lista.txt", "", ""},
      {"Societ\xE0", "societa-2", "/srv/liste/promo.txt", "", "lega/pen.txt"},
      {"Con", "con-2", "lega/con.txt", "", ""},
  };
  ASSERT_EQ(file.gironi.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Girone& g = file.gironi[i];
    EXPECT_EQ(g.name, expected[i].name);
    EXPECT_EQ(g.slug, expected[i].slug) << g.name;
    EXPECT_EQ(g.list, expected[i].list) << g.name;
    EXPECT_EQ(g.grounds, expected[i].grounds) << g.name;
    EXPECT_EQ(g.penalties, expected[i].penalties) << g.name;
  }
}

// A Windows-1252 file's paths: in UTF-8 where the platform's names are, kept where they are not.
TEST(Gironi, PathsAsThePlatformNamesFiles) {
  const std::string line = "Prima Categoria\tcitt\xE0.txt\n";
  EXPECT_EQ(read(line, true).gironi.at(0).list, "lega/citt\xC3\xA0.txt");
  EXPECT_EQ(read(line, false).gironi.at(0).list, "lega/citt\xE0.txt");
}

TEST(Gironi, FaultsAndNotes) {
  struct Case {
    const char* text;
    GironiFault fault;
    std::string name, other;
    std::vector<std::string> extra;
  };
  const std::vector<Case> cases = {
      {"", GironiFault::no_girone, "", "", {}},
      {"# solo commenti\n\n  \t \n", GironiFault::no_girone, "", "", {}},
      {"Serie C\n", GironiFault::no_list, "Serie C", "", {}},
      {"Serie C\t \tcampi.txt\n", GironiFault::no_list, "Serie C", "", {}},
      {"\tlista.txt\n", GironiFault::empty_name, "lega/lista.txt", "", {}},
      {"\"\"\tlista.txt\n", GironiFault::empty_name, "lega/lista.txt", "", {}},
      // one slug, one folder: the second line is the fault
      {"Serie C Girone A\ta.txt\nPromozione\tp.txt\nSerie C - Girone A\tb.txt\n",
       GironiFault::same_slug,
       "Serie C - Girone A",
       "Serie C Girone A",
       {}},
      {"Eccellenza\te.txt\nEccellenza\te.txt\n",
       GironiFault::same_slug,
       "Eccellenza",
       "Eccellenza",
       {}},
      // the first fault in the file's order
      {"A\ta.txt\n\tb.txt\nC\n", GironiFault::empty_name, "lega/b.txt", "", {}},
      // cells after the penalties file: a note when they hold anything
      {"A\ta.txt\tc.txt\tp.txt\tx\nB\tb.txt\t\t\t\t\nC\tc.txt\t\t\t\t \"y\"\n",
       GironiFault::none,
       "",
       "",
       {"A", "C"}},
  };
  for (const Case& c : cases) {
    const GironiFile file = read(c.text);
    EXPECT_EQ(file.problem.fault, c.fault) << c.text;
    EXPECT_EQ(file.problem.name, c.name) << c.text;
    EXPECT_EQ(file.problem.other, c.other) << c.text;
    EXPECT_EQ(file.extra_cells, c.extra) << c.text;
  }
}

TEST(Gironi, PathsFromTheFilesFolder) {
  struct Case {
    const char* file;
    const char* folder;
    const char* path;
    const char* opened;
  };
  const std::vector<Case> cases = {
      {"gironi.txt", "", "a.txt", "a.txt"},
      {"comitato/gironi.txt", "comitato/", "liste/a.txt", "comitato/liste/a.txt"},
      {"/srv/gironi.txt", "/srv/", "/liste/a.txt", "/liste/a.txt"},
#ifdef _WIN32
      {"C:\\comitato\\gironi.txt", "C:\\comitato\\", "a.txt", "C:\\comitato\\a.txt"},
      {"C:gironi.txt", "C:", "a.txt", "C:a.txt"},
      {"comitato\\liste/gironi.txt", "comitato\\liste/", "D:\\a.txt", "D:\\a.txt"},
      {"x\\gironi.txt", "x\\", "\\\\server\\a.txt", "\\\\server\\a.txt"},
#else
      // a backslash is a name's character here, and "C:" a folder's name
      {"comitato\\gironi.txt", "", "C:a.txt", "C:a.txt"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folder_of(c.file), c.folder) << c.file;
    EXPECT_EQ(path_from(folder_of(c.file), c.path), c.opened) << c.file;
  }
}

// The file read from its folder, then each file it names opened in its order: the first that
// cannot be is told with its girone and which file it is.
TEST(Gironi, TheFirstFileThatCannotBeOpened) {
  ScratchFolder dir("gironi");
  const auto write = [&dir](const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  };
  write("gironi.txt", "A\ta.txt\tcampi.txt\nB\tb.txt\t\tpen.txt\n");
  write("a.txt", "");
  write("campi.txt", "");
  write("b.txt", "");
  GironiFile file;
  const std::string name = (dir / "gironi.txt").string();
  ASSERT_FALSE(read_gironi_file(name.c_str(), true, file));
  ASSERT_EQ(file.gironi.size(), 2u);
  EXPECT_EQ(file.gironi[1].penalties, (dir / "pen.txt").string());

  MissingFile missing = first_missing_file(file.gironi);
  EXPECT_EQ(missing.fault.step, Fault::opening);
  EXPECT_EQ(missing.fault.code, ENOENT);
  EXPECT_STREQ(missing.fault.file, file.gironi[1].penalties.c_str());
  EXPECT_EQ(missing.girone, 1u);
  EXPECT_EQ(missing.file, GironeFile::penalties);

  write("pen.txt", "");
  EXPECT_FALSE(first_missing_file(file.gironi).fault);

  std::filesystem::remove(dir / "a.txt");
  std::filesystem::create_directory(dir / "a.txt");
  missing = first_missing_file(file.gironi);
  EXPECT_EQ(missing.fault.step, Fault::reading);
  EXPECT_EQ(missing.fault.code, EISDIR);
  EXPECT_EQ(missing.girone, 0u);
  EXPECT_EQ(missing.file, GironeFile::list);

  GironiFile none;
  const std::string absent = (dir / "nessuno.txt").string();
  const Fault f = read_gironi_file(absent.c_str(), true, none);
  EXPECT_EQ(f.step, Fault::opening);
  EXPECT_EQ(f.code, ENOENT);
}

TEST(Gironi, AFailedReadIsItsErrno) {
  GironiFile file;
  MemorySource raw("A\ta.txt\n", 4, EIO);
  EXPECT_EQ(read_gironi(raw, "", true, file), EIO);
}

}  // namespace
