// Number texts and readers, against printf's forms and <charconv>, under a decimal-comma locale.
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "network/numbers.h"

namespace {

TEST(Locale, TestsRunUnderADecimalCommaLocale) {
  // Without the locale every number test would pass in the C locale and prove nothing.
  ASSERT_NE(std::setlocale(LC_NUMERIC, nullptr), std::string("C"))
      << "the cs_CZ.UTF-8 locale is missing (scripts/deps.sh test generates it)";
  // Checking the separator itself rather than the locale's name means any locale whose decimal
  // point is a comma passes.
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
  // The cases follow %.10g: ten significant digits, fixed form unless the decimal exponent is
  // below -4 or at least 10, so 9999999999 stays fixed, 1e10 becomes "1e+10" and 4.539...e-05
  // (exponent -5) goes exponential; trailing zeros are dropped, so 1.0 gives "1".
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
  // Always nine decimals with trailing zeros kept; -1e-12 rounds to zero but keeps its minus sign,
  // as printf does.
  for (const Case& c : cases) EXPECT_EQ(FloatToFixedText(c.value), c.text) << c.value;
}

TEST(FixedText, WritesTheGivenDecimalsAndAppends) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {97.349, 1, "97.3"}, {0.5, 0, "0"},   {1.5, 0, "2"},         {-0.04, 1, "-0.0"},
      {1e20, 2, "100000000000000000000.00"}, {0.125, -3, "0"},     {1.0 / 3, 4, "0.3333"},
  };
  // 0.5 and 1.5 are exact in binary, so with 0 decimals they give "0" and "2": a tie goes to the
  // even digit, and 2.25 below likewise gives "2.2". A negative count is taken as 0, and -0.04
  // keeps its sign as "-0.0".
  for (const Case& c : cases) EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value << ", " << c.decimals;
  // The 62 characters are "1", the point and 60 zeros.
  EXPECT_EQ(FixedText(1.0, 1000).size(), 62u);  // decimals beyond 60 give 60
  std::string text = "x=";
  // The digits go after the text already there instead of replacing it.
  AppendFixed(text, 2.25, 1);
  EXPECT_EQ(text, "x=2.2");
}

TEST(ReadWholeFloat, TakesOnlyATextThatIsOneNumber) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"0.1", 0.1},       {"-2", -2.0},          {"+3.5e-1", 0.35},    {".5", 0.5},        {"5.", 5.0},
      {"1e999", std::numeric_limits<double>::infinity()},             {"", std::nullopt}, {" 1", std::nullopt},
      {"1 ", std::nullopt}, {"0,5", std::nullopt}, {"1e", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"0x1p3", std::nullopt}, {"1.5.2", std::nullopt},
  };
  // The whole text must be one decimal number: no blanks around it, no comma even under this
  // locale, no inf, nan or hex forms, and an exponent needs digits; an overflowing exponent still
  // gives infinity, not nullopt.
  for (const auto& c : cases) EXPECT_EQ(ReadWholeFloat(c.text), c.value) << c.text;
}

TEST(FloatToExactText, ReadsBackAsTheSameDouble) {
  EXPECT_EQ(FloatToExactText(0.1), "0.1");
  EXPECT_EQ(FloatToExactText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(FloatToExactText(1e-300), "1e-300");
  // A fixed seed keeps the 10000 values the same on every run.
  std::mt19937_64 random(7);
  for (int i = 0; i < 10000; ++i) {
    const double x = std::uniform_real_distribution<double>(0.0, 10.0)(random);
    // Reading back through ReadFloat shows that the shortest text (0.1 + 0.2 needs 17 digits)
    // never costs exactness.
    ASSERT_EQ(ReadFloat(FloatToExactText(x)), x) << FloatToExactText(x);
  }
}

TEST(IntegerText, WritesEveryInt64AndAppends) {
  EXPECT_EQ(IntegerText(0), "0");
  EXPECT_EQ(IntegerText(-42), "-42");
  // The minimum's magnitude is one more than the maximum's, so it has no positive counterpart
  // among int64 values.
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(IntegerText(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  std::string text = "n";
  AppendInteger(text, 10);
  EXPECT_EQ(text, "n10");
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
  // Unlike ReadWholeFloat, leading blanks are skipped and the longest valid start is read: "1e"
  // and "1e+" give 1 because an exponent without digits is left unread, and a text with no number,
  // inf, nan and hex included, gives 0. Overflow gives a signed infinity, underflow 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadFloat(c.text), c.value);
  }
  // EXPECT_EQ cannot tell -0 from 0, so the sign bit is checked on its own.
  EXPECT_TRUE(std::signbit(ReadFloat("-0")));
}

TEST(ReadFloat, RoundsCorrectly) {
  // 2^-1074 * 1.5 lies between two subnormals; round-half-even gives 2 * 2^-1074.
  EXPECT_EQ(ReadFloat("7.4109846876186982e-324"), 2 * std::numeric_limits<double>::denorm_min());
  // The nearest double to this text is the sum of those two doubles, which is not the double
  // nearest 0.3.
  EXPECT_EQ(ReadFloat("0.30000000000000004"), 0.1 + 0.2);
}

// ReadFloat and FloatToText take short cuts for the usual pattern numbers; here they are held to
// <charconv> on many numbers of every form, bit for bit and character for character.
TEST(ReadFloat, SameAsFromCharsOnManyTexts) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 300'000; ++i) {
    const double x = unit(random) * std::pow(10.0, exponent(random));
    char text[64];
    char* end = text;
    // Five forms in turn: nine fixed decimals, ten general digits, 0 to 22 fixed decimals, the
    // shortest round trip, and a 64-bit integer shifted right by 0 to 63 bits.
    switch (i % 5) {
      case 0: end = std::to_chars(text, text + 64, x, std::chars_format::fixed, 9).ptr; break;
      case 1: end = std::to_chars(text, text + 64, x, std::chars_format::general, 10).ptr; break;
      case 2: end = std::to_chars(text, text + 64, x, std::chars_format::fixed, i % 23).ptr; break;
      case 3: end = std::to_chars(text, text + 64, x).ptr; break;  // shortest, 17 digits at most
      default: end = std::to_chars(text, text + 64, random() >> (i % 64)).ptr; break;  // up to 20 digits
    }
    const std::string_view number(text, static_cast<std::size_t>(end - text));
    double expected = 0.0;
    // from_chars ignores the locale and rounds to nearest, so it gives the expected double.
    std::from_chars(number.data(), number.data() + number.size(), expected);
    // Compared as bit patterns, so -0 and 0 count as different as well.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(ReadFloat(number)), std::bit_cast<std::uint64_t>(expected)) << number;
  }
}

// Digits are read eight at a time where eight in a row are digits: a character just outside
// '0' .. '9' (or far outside it) at any place of such a run still ends the number there.
TEST(ReadFloat, EndsAtTheFirstNonDigitWhereverItFalls) {
  const std::string digits = "12345678901234567890123";
  for (const std::string prefix : {"", "0.", ".", "-98765432."}) {
    // '/' and ':' sit just below and above '0' .. '9' in ASCII, the bytes from 0x80 up are
    // negative as a signed char, and '\0' stays inside the string's length.
    for (char stop : {'/', ':', ' ', 'x', '.', '-', '\x80', '\xb9', '\0'}) {
      for (std::size_t length = 1; length <= digits.size(); ++length) {
        for (std::size_t at = 1; at <= length; ++at) {  // at == length: no stop in the digits
          // The "99" tail puts digits after the stop, so a reader that ran past it would get a
          // different value; with at == length the stop lands on the first 9 instead.
          std::string text = prefix + digits.substr(0, length) + "99";
          // With prefix "0.", length 3 and at 1, "0.12399" becomes "0.1x399" for stop 'x', which
          // must read as 0.1.
          text[prefix.size() + at] = stop;
          double expected = 0.0;
          std::from_chars(text.data(), text.data() + text.size(), expected);
          ASSERT_EQ(std::bit_cast<std::uint64_t>(ReadFloat(text)), std::bit_cast<std::uint64_t>(expected))
              << "\"" << text << "\"";
        }
      }
    }
  }
}

TEST(FloatToText, SameAsToCharsOnManyNumbers) {
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<double> values;
  // Magnitudes up to 1, scaled down by 10^0 to 10^-5, of either sign.
  for (int i = 0; i < 300'000; ++i) values.push_back(unit(random) * std::pow(10.0, -(i % 6)));
  // Numbers on a tie or next to one at the tenth digit, and the ends of the short cut's range.
  for (double x : {0.12345678905, 0.00012345678905, 0.99999999995, 0.999999999949, 0.0001, 0.1, 0.5, 1.0,
                   std::nextafter(0.0001, 0.0), std::nextafter(1.0, 0.0), 0.00099999999995}) {
    // Each listed value is added with its negative and its two neighbours, one toward zero and one
    // away from it, since every listed value is below 2.
    values.push_back(x);
    values.push_back(-x);
    values.push_back(std::nextafter(x, 0.0));
    values.push_back(std::nextafter(x, 2.0));
  }
  for (double x : values) {
    char expected[32];
    // General format with precision 10 is the %.10g form the cases above check.
    const char* end = std::to_chars(expected, expected + 32, x, std::chars_format::general, 10).ptr;
    ASSERT_EQ(FloatToText(x), std::string(expected, static_cast<std::size_t>(end - expected))) << x;
  }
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
  // Reading stops at the first non-digit after an optional sign, so "5.7" gives 5 and "- 1" gives
  // 0; values beyond int64 clamp to its maximum or minimum.
  for (const Case& c : cases) EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
}

}  // namespace
