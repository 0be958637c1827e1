// Runs the tests under a Czech locale, whose decimal separator is a comma, so that any number
// text that leans on the C library's locale-dependent functions shows up as a failure.
#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, "cs_CZ.UTF-8") == nullptr) {
    std::fprintf(stderr, "note: the cs_CZ.UTF-8 locale is missing; numbers are tested in the C locale only\n");
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
