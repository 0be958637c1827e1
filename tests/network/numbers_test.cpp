#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "network/network.h"

namespace {

TEST(Locale, TestsRunUnderADecimalCommaLocale) {
  if (std::setlocale(LC_NUMERIC, nullptr) == std::string("C")) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed";
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

TEST(FloatToText, WritesLikePercentPoint10g) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.5"},          {1.0 / 3, "0.3333333333"},
      {2.0 / 3, "0.6666666667"}, {1.0, "1"},
      {0.0, "0"},            {4.539786870243439e-05, "4.53978687e-05"},
      {-0.001, "-0.001"},    {9999999999.0, "9999999999"}, {1e10, "1e+10"},
      {12345678901.0, "1.23456789e+10"}, {-2.0, "-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToText(c.value), c.text) << c.value;
}

TEST(FloatToFixedText, WritesLikePercent0Point9f) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0.5, "0.500000000"},  {2.0 / 3, "0.666666667"},   {4.539786870243439e-05, "0.000045398"},
      {-0.25, "-0.250000000"}, {-1e-12, "-0.000000000"}, {1.0, "1.000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToFixedText(c.value), c.text) << c.value;
}

TEST(ReadFloat, TakesTheLongestDecimalNumberAtTheStart) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"0.500000000", 0.5}, {"  -1.5e3xyz", -1500.0}, {"+2", 2.0},     {".5", 0.5},
      {"5.", 5.0},          {"1e", 1.0},              {"1e+", 1.0},    {"7abc", 7.0},
      {"", 0.0},            {"abc", 0.0},             {"-", 0.0},      {".", 0.0},
      {"- 5", 0.0},         {"--5", 0.0},             {"inf", 0.0},    {"-infinity", 0.0},
      {"nan", 0.0},         {"0x1A", 0.0},            {"0x1p3", 0.0},  {"\t\n 3", 3.0},
      {"1e999", inf},       {"-1e999", -inf},         {"1e-999", 0.0}, {"123456789e305", inf},
      {"0.000001e-330", 0.0}, {"4.9e-324", 4.9e-324}, {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4.53978687e-05", 4.53978687e-05}, {"0.1", 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadFloat(c.text), c.value);
  }
  EXPECT_TRUE(std::signbit(ReadFloat("-0")));
}

TEST(ReadFloat, RoundsCorrectly) {
  // 2^-1074 * 1.5 lies between two subnormals; round-half-even gives 2 * 2^-1074.
  EXPECT_EQ(ReadFloat("7.4109846876186982e-324"), 2 * std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(ReadFloat("0.30000000000000004"), 0.1 + 0.2);
}

TEST(ReadInteger, ReadsLikeAtolAndSaturates) {
  struct Case {
    const char* text;
    std::int64_t value;
  } cases[] = {
      {"55", 55},   {" -3x", -3}, {"+7", 7},    {"5.7", 5},  {"x5", 0},
      {"", 0},      {"?", 0},     {"- 1", 0},   {"99999999999", 99999999999},
      {"99999999999999999999999", std::numeric_limits<std::int64_t>::max()},
      {"-99999999999999999999999", std::numeric_limits<std::int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
}

}  // namespace
