// Runs the tests under a Czech locale, whose decimal separator is a comma, so that any number
// text that leans on the C library's locale-dependent functions shows up as a failure.
#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

// Windows' C library names the locale by language (Czech_Czechia.1250); it has no UTF-8 one.
#if defined(_WIN32)
constexpr char CzechLocale[] = "Czech";
#else
constexpr char CzechLocale[] = "cs_CZ.UTF-8";
#endif

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, CzechLocale) == nullptr) {
    std::fprintf(stderr, "note: the %s locale is missing; numbers are tested in the C locale only\n", CzechLocale);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
