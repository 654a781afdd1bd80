#include "league/slug.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct SlugCase {
  std::string team, slug;
};

using Names = std::vector<std::string_view>;

TEST(Slug, NamesFilesInLowerCaseAscii) {
  const SlugCase cases[] = {
      {"Citt\xE0 di Castello", "citta-di-castello"},
      {"Roma & Lazio", "roma-lazio"},
      {"Juve 2", "juve-2"},
      {"  -Cant\xF9!  ", "cantu"},
      {"FORL\xCC", "forli"},
      {"\xC6sir \x8C"
       "dipe \xDF \xD8rsta \xDEor",
       "aesir-oedipe-ss-orsta-thor"},
      {"Espa\xF1"
       "a \xC7"
       "a \x8A\x8E\x9F",
       "espana-ca-szy"},
      {"Sant\x92"
       "Angelo",
       "sant-angelo"},
      {"A\tB", "a-b"},
      {"", "squadra"},
      {"&&& \xD7\xF7", "squadra"},
  };
  for (const SlugCase& c : cases) EXPECT_EQ(slug(c.team), c.slug) << c.team;
}

TEST(Slug, CutAtSixtyWithoutATrailingDash) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(slug(sixty + "bcd"), sixty);
  EXPECT_EQ(slug(std::string(59, 'a') + " b"), std::string(59, 'a'));
  EXPECT_EQ(slug(std::string(59, 'a') + "\xDF"), std::string(59, 'a') + "s");
  EXPECT_EQ(slug(std::string(59, 'a') + " \xC6\xC6"), std::string(59, 'a'));  // dash and "ae"
}

TEST(UniqueSlugs, TakenSlugsGetTheFirstFreeNumber) {
  struct Case {
    Names teams;
    std::vector<std::string> slugs;
  } cases[] = {
      {{"Cant\xF9", "Cantu", "CANT\xD9"}, {"cantu-3", "cantu-2", "cantu"}},
      {{"Juve 2", "Juve", "Juve!"}, {"juve-2", "juve", "juve-3"}},
      {{"Juve", "Juve.", "Juve 2"}, {"juve", "juve-3", "juve-2"}},
      {{"ROMA", "Roma"}, {"roma", "roma-2"}},
      {{"Roma", "ROMA"}, {"roma-2", "roma"}},
      {{"&", "?", "squadra"}, {"squadra", "squadra-2", "squadra-3"}},
      {{"Citt\xE0 di Castello", "Roma & Lazio"}, {"citta-di-castello", "roma-lazio"}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(unique_slugs(c.teams), c.slugs) << c.teams.size();
}

// Windows keeps con, prn, aux, nul, com1 to com9 and lpt1 to lpt9 for its devices, whatever the
// extension: such a slug takes -2 on every system, so a site's files are the same everywhere.
TEST(UniqueSlugs, ADevicesNameIsNeverTaken) {
  struct Case {
    Names teams;
    std::vector<std::string> slugs;
  } cases[] = {
      {{"Con", "Prn", "Aux", "Nul"}, {"con-2", "prn-2", "aux-2", "nul-2"}},
      {{"COM1", "Com9", "Lpt1", "LPT9"}, {"com1-2", "com9-2", "lpt1-2", "lpt9-2"}},
      {{"Con", "CON", "Con 2"}, {"con-3", "con-2", "con-2-2"}},  // by their bytes
      {{"\xC0ux", "Nul."}, {"aux-2", "nul-2"}},                  // accents and signs aside
      {{"Com0", "Com10", "Lpt", "Cono", "Auxilium", "Com"},
       {"com0", "com10", "lpt", "cono", "auxilium", "com"}},
  };
  for (const Case& c : cases) EXPECT_EQ(unique_slugs(c.teams), c.slugs) << c.teams[0];
}

// The slugs a site's record keeps are taken before any name's.
TEST(UniqueSlugs, SlugsTakenBeforeAreSkipped) {
  EXPECT_EQ(unique_slugs({"Roma", "Lazio"}, {"roma", "index"}),
            (std::vector<std::string>{"roma-2", "lazio"}));
  EXPECT_EQ(unique_slugs({"Index"}, {"index", "index-2"}), (std::vector<std::string>{"index-3"}));
}

// 30,000 names of one slug ("Roma!", "Roma#", ...): numbering each from 2 again would take tens of
// seconds; one try a name takes milliseconds.
TEST(UniqueSlugs, ManyNamesOfOneSlugInLinearTime) {
  constexpr size_t kNames = 30000;
  std::vector<std::string> names;
  for (size_t i = 0; i < kNames; ++i) {
    std::string name = "Roma";
    for (size_t k = i; k > 0; k /= 4) name += "!#$%"[k % 4];
    names.push_back(name);
  }
  names.push_back("Roma~3");  // after the others by its bytes: a slug the numbering reached
  const Names teams(names.begin(), names.end());
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> slugs = unique_slugs(teams);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took.count(), 3.0);
  ASSERT_EQ(slugs.size(), kNames + 1);
  EXPECT_EQ(slugs[0], "roma");
  // The others numbered from 2 to the last, each once, in the order of their bytes.
  const std::set<std::string> numbered(slugs.begin() + 1, slugs.end() - 1);
  EXPECT_EQ(numbered.size(), kNames - 1);
  EXPECT_EQ(numbered.count("roma-2") + numbered.count("roma-" + std::to_string(kNames)), 2u);
  EXPECT_EQ(slugs[kNames], "roma-3-2");
}

}  // namespace
