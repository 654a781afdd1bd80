/*
 * Checks how a program's arguments are obtained as UTF-8 strings without the program name. The
 * splitting of a UTF-16 command line is tested on every platform from a table, while
 * program_arguments is tested against argv and the locale variables on POSIX and against the C
 * runtime's own result on Windows.
 */
#include "console/args.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsRuntimesRules) {
  // Backslashes count as escapes only before a quote: a\\b keeps both, \" gives a quote, and
  // a\\\"b gives a\"b. Inside quotes a doubled quote stands for one. The program name follows a
  // simpler rule and ends at its closing quote, so "c d"e leaves e as an argument. Lone surrogates
  // become EF BF BD.
  struct Case {
    std::u16string line;
    Args args;
  } cases[] = {
      {u"calendario.exe", {}},
      {u"calendario.exe -f h -s Genova", {"-f", "h", "-s", "Genova"}},
      {u"\"C:\\Program Files\\calendario.exe\" -t", {"-t"}},
      {u"C:\\a\\calendario.exe\t -t  \t-fh ", {"-t", "-fh"}},
      {u"c -s \"Citt\u00E0 di Castello\"", {"-s", "Citt\xC3\xA0 di Castello"}},
      {u"c -s Cant\u00F9 -s Sant\u2019Angelo",
       {"-s", "Cant\xC3\xB9", "-s",
        "Sant\xE2\x80\x99"
        "Angelo"}},
      {u"c -l \"\u0141\u00F3d\u017A Dvo\u0159\u00E1k\\originale.txt\"",
       {"-l",
        "\xC5\x81\xC3\xB3"
        "d\xC5\xBA Dvo\xC5\x99\xC3\xA1k\\originale.txt"}},
      {u"c -s \u65E5 \U0001F600 \xD800x \xDFFF",
       {"-s", "\xE6\x97\xA5", "\xF0\x9F\x98\x80", "\xEF\xBF\xBDx", "\xEF\xBF\xBD"}},
      {u"c a\"b c\"d e", {"ab cd", "e"}},
      {u"c \"\" x", {"", "x"}},
      {u"c a\\\\b \\\"q\\\" a\\\\\\\"b", {"a\\\\b", "\"q\"", "a\\\"b"}},
      {u"c \"a\\\\\" b", {"a\\", "b"}},
      {u"c \"say \"\"hi\"\"\" x", {"say \"hi\"", "x"}},
      {u"c \"open to the end", {"open to the end"}},
      {u"c dir\\", {"dir\\"}},
      {u"\"c d\"e -t", {"e", "-t"}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << c.args.size();
}

#ifndef _WIN32
TEST(ProgramArguments, PosixTakesArgvAndTheLocalesCharacterSet) {
  char prog[] = "calendario", a[] = "-s", b[] = "Cant\xC3\xB9";
  char* argv[] = {prog, a, b, nullptr};
  // nullptr means unset, which differs from empty. LC_ALL outranks LC_CTYPE, which outranks LANG,
  // and an empty value is passed over, as the third row shows.
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "it_IT.UTF-8", true}, {nullptr, "C", "it_IT.UTF-8", false},
      {"", "it_IT.utf8", "C", true},           {"it_IT.ISO-8859-1", "it_IT.UTF-8", "", false},
      {nullptr, nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    const char* values[] = {c.all, c.ctype, c.lang};
    // Every row sets or unsets all three, so nothing carries over from the row before or from the
    // environment of the run.
    for (int i = 0; i < 3; ++i)
      values[i] == nullptr ? unsetenv(names[i]) : setenv(names[i], values[i], 1);
    Arguments got = program_arguments(3, argv);
    EXPECT_EQ(got.args, (Args{"-s", "Cant\xC3\xB9"}));
    EXPECT_EQ(got.utf8_names, c.utf8) << (c.lang ? c.lang : "-");
  }
}
#endif

#ifdef _WIN32
// ctest passes plain ASCII arguments, which the C runtime's argv holds unchanged.
TEST(ProgramArguments, WindowsSplitsItsCommandLineAsTheRuntimeDoes) {
  // With no argv handed in, the arguments can come only from the process's own command line.
  Arguments got = program_arguments(0, nullptr);
  EXPECT_EQ(got.args, Args(__argv + 1, __argv + __argc));
  EXPECT_TRUE(got.utf8_names);
}
#endif
