#include "league/slug.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  std::string team, slug;
};

TEST(Slug, NamesFilesInLowerCaseAscii) {
  const Case cases[] = {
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
  for (const Case& c : cases) EXPECT_EQ(slug(c.team), c.slug) << c.team;
}

TEST(Slug, CutAtSixtyWithoutATrailingDash) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(slug(sixty + "bcd"), sixty);
  EXPECT_EQ(slug(std::string(59, 'a') + " b"), std::string(59, 'a'));
  EXPECT_EQ(slug(std::string(59, 'a') + "\xDF"), std::string(59, 'a') + "s");
  EXPECT_EQ(slug(std::string(59, 'a') + " \xC6\xC6"), std::string(59, 'a'));  // dash and "ae"
}

}  // namespace
