/*
 * Runs the program on the sample league and expects calendario.html back.
 */
#include "e2e.hpp"

#include <gtest/gtest.h>

TEST(Pass, WebPageOfTheSampleLeague) {
  Outcome r = run_program({{"originale.txt", sample_league()}}, "h\nGenova\nn\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.files.count("calendario.html"), 1u);
}
