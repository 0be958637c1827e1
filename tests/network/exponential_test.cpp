// The network's own exponential: its accuracy against a reference of higher precision over the
// whole range the logistic function sees, its ends, its table, and the side-by-side form held to
// the one-by-one form bit for bit.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <charconv>
#include <iostream>
#include <string>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "network/exponential_table.h"
#include "network/network.h"
#include "network/paths.h"

#if ZELK_HAVE_QUADMATH
#include <quadmath.h>
using Wide = __float128;  // 113-bit significand
Wide WideExp(Wide x) { return expq(x); }
Wide WideExp2(Wide x) { return exp2q(x); }
Wide WideLog(Wide x) { return logq(x); }
Wide WideScale(Wide x, int exponent) { return ldexpq(x, exponent); }
#else
using Wide = long double;  // at least the 64-bit significand of x86's extended format
Wide WideExp(Wide x) { return std::exp(x); }
Wide WideExp2(Wide x) { return std::exp2(x); }
Wide WideLog(Wide x) { return std::log(x); }
Wide WideScale(Wide x, int exponent) { return std::ldexp(x, exponent); }
#endif

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// The unit in the last place of doubles near the true value: 2^-1074 in the subnormal range, and
// an infinite result counts as 2^1024 (one ulp above the largest double).
Wide UlpNear(Wide value) {
  if (value < std::numeric_limits<double>::min()) return WideScale(1, -1074);
  if (value >= WideScale(1, 1024)) return WideScale(1, 1024 - 53);
  int exponent = 0;
  std::frexp(static_cast<double>(value), &exponent);
  if (WideScale(1, exponent - 1) > value) --exponent;  // value rounded up to the next power of two
  return WideScale(1, exponent - 53);                   // value in [2^(exponent-1), 2^exponent)
}

double UlpError(double x) {
  const Wide reference = WideExp(static_cast<Wide>(x));
  const double result = Exponential(x);
  if (result == Infinity && reference >= WideScale(1, 1024)) return 0.0;
  const Wide asWide = result == Infinity ? WideScale(1, 1024) : static_cast<Wide>(result);
  const Wide difference = asWide > reference ? asWide - reference : reference - asWide;
  return static_cast<double>(difference / UlpNear(reference));
}

struct ArgumentRange {
  const char* name;
  double from;
  double to;
  int count;
  double bound;  // ulp
};

// A number with "." whatever the locale.
std::string Text(double x) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 4).ptr;
  return std::string(text, end);
}

// The bound is half an ulp and a little for normal results (the one rounding at the end plus
// the small errors before it), and one ulp for subnormal ones, which round a second time.
TEST(Exponential, WithinOneUlpOverTheLogisticFunctionsRange) {
  const ArgumentRange ranges[] = {
      {"everything from zero result to infinite result", -746.0, 710.0, 1'200'000, 1.0},
      {"the sums a network usually sees", -40.0, 40.0, 1'200'000, 0.52},
      {"small arguments", -0.01, 0.01, 200'000, 0.52},
      {"normal results near the subnormal ones", -708.3, -690.0, 100'000, 0.52},
      {"subnormal results", -745.2, -708.4, 200'000, 1.0},
      {"near overflow", 700.0, 709.9, 200'000, 0.52},
  };
  std::mt19937_64 random(11);
  for (const ArgumentRange& range : ranges) {
    SCOPED_TRACE(range.name);
    std::uniform_real_distribution<double> argument(range.from, range.to);
    double worst = 0.0;
    double worstArgument = 0.0;
    for (int i = 0; i < range.count; ++i) {
      const double x = argument(random);
      const double error = UlpError(x);
      if (error > worst) worst = error, worstArgument = x;
    }
    std::cout << "Exponential, " << range.name << ": at most " << Text(worst) << " ulp\n";
    EXPECT_LE(worst, range.bound) << "at x = " << Text(worstArgument);
  }
}

// Arguments whose reduced part r is nearly zero show each table entry almost alone.
TEST(Exponential, WithinOneUlpAtEveryTableEntry) {
  for (int k = -1024 * ExponentialTableSize; k <= 1024 * ExponentialTableSize; k += 523) {
    const double x = static_cast<double>(WideLog(2) * k / ExponentialTableSize);
    for (double nearby : {std::nextafter(x, -Infinity), x, std::nextafter(x, Infinity)}) {
      ASSERT_LE(UlpError(nearby), 1.0) << "at x = " << nearby;
    }
  }
}

struct SpecialValue {
  const char* name;
  double x;
  double expected;  // the correctly rounded e^x
};

TEST(Exponential, SpecialValues) {
  const double largestFinite = 0x1.62e42fefa39efp+9;  // 709.78...: the last x with a finite e^x
  const double smallestNonzero = -0x1.74910d52d3051p+9;  // -745.13...: the last x with e^x > 0
  const double minimumNormal = std::numeric_limits<double>::min();
  const double maximum = std::numeric_limits<double>::max();
  const SpecialValue values[] = {
      {"zero", 0.0, 1.0},
      {"negative zero", -0.0, 1.0},
      {"tiny", 1e-300, 1.0},
      {"negative tiny", -1e-300, 1.0},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 1.0},
      {"one", 1.0, 0x1.5bf0a8b145769p+1},
      {"minus one", -1.0, 0x1.78b56362cef38p-2},
      {"one half", 0.5, 0x1.a61298e1e069cp+0},
      {"largest finite result", largestFinite, 0x1.fffffffffff2ap+1023},
      {"just below it", std::nextafter(largestFinite, 0.0), 0x1.ffffffffffb2ap+1023},
      {"first infinite result", std::nextafter(largestFinite, Infinity), Infinity},
      {"710", 710.0, Infinity},
      {"largest double", maximum, Infinity},
      {"infinity", Infinity, Infinity},
      {"result just above the smallest normal", -0x1.6232bdd7abcd2p+9, 0x1.000000000007cp-1022},
      {"result just below the smallest normal", std::nextafter(-0x1.6232bdd7abcd2p+9, -Infinity),
       0x0.ffffffffffe7cp-1022},
      {"smallest subnormal result", smallestNonzero, std::numeric_limits<double>::denorm_min()},
      {"first zero result", std::nextafter(smallestNonzero, -Infinity), 0.0},
      {"-746", -746.0, 0.0},
      {"lowest double", -maximum, 0.0},
      {"minus infinity", -Infinity, 0.0},
  };
  EXPECT_LT(0x1.000000000007cp-1022, 2 * minimumNormal);  // the two neighbours straddle it
  for (const SpecialValue& value : values) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Exponential(value.x)), std::bit_cast<std::uint64_t>(value.expected))
        << Exponential(value.x) << " instead of " << value.expected;
  }
  EXPECT_TRUE(std::isnan(Exponential(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_TRUE(std::isnan(Exponential(-std::numeric_limits<double>::quiet_NaN())));
}

TEST(Exponential, TableHoldsThePowersOfTwoToAboutDoubleDoublePrecision) {
  for (int j = 0; j < ExponentialTableSize; ++j) {
    SCOPED_TRACE(j);
    const PowerOfTwoFraction& entry = ExponentialTable[j];
    const Wide exact = WideExp2(static_cast<Wide>(j) / ExponentialTableSize);
    const Wide high = entry.High;
    const Wide highError = high > exact ? high - exact : exact - high;
    EXPECT_LE(highError, UlpNear(exact) / 2);  // High is the double nearest
    const Wide both = high + high * static_cast<Wide>(entry.Rest);
    const Wide error = both > exact ? both - exact : exact - both;
    EXPECT_LE(static_cast<double>(error / exact), 0x1p-100);
  }
  // The reduction step ln 2 / N: a high part of at most 32 significant bits (so that k times it
  // is exact for |k| < 2^21) and the rest, together some 85 bits: with |k| < 2^20 what is left
  // out stays some 2^-70 below the result.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(ExponentialStepHigh) & ((std::uint64_t{1} << 21) - 1), 0u);
  const Wide step = WideLog(2) / ExponentialTableSize;
  const Wide stepError = static_cast<Wide>(ExponentialStepHigh) + ExponentialStepLow - step;
  EXPECT_LE(static_cast<double>((stepError < 0 ? -stepError : stepError) / step), 0x1p-85);
  EXPECT_EQ(ExponentialInverseStep, static_cast<double>(ExponentialTableSize / WideLog(2)));
}

// Any double at all: random bits, with the special values and the ranges near the ends mixed in.
std::vector<double> MixedArguments(int count) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> usual(-800.0, 800.0);
  std::vector<double> x;
  for (int i = 0; i < count; ++i) {
    switch (i % 4) {
      case 0: x.push_back(std::bit_cast<double>(random())); break;  // NaNs and infinities included
      case 1: x.push_back(usual(random)); break;
      case 2: x.push_back(usual(random) / 64.0); break;
      default: x.push_back(0.0); break;
    }
  }
  const double specials[] = {Infinity, -Infinity, std::numeric_limits<double>::quiet_NaN(), -0.0, 703.9, 704.0,
                             -704.0, 709.78, -745.1, 1e-310};
  for (int i = 0; i < count; i += 7) x[i] = specials[(i / 7) % std::size(specials)];
  return x;
}

TEST(Exponentials, SideBySideGivesTheSameBitsAsOneByOne) {
  const std::vector<double> x = MixedArguments(200'000);
  std::vector<double> y(x.size());
  Exponentials(x.data(), y.data(), static_cast<int>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    ASSERT_EQ(std::bit_cast<std::uint64_t>(y[i]), std::bit_cast<std::uint64_t>(Exponential(x[i])))
        << "at x = " << x[i];
  }
  // Every count a layer can have modulo the lanes, in place as the forward pass uses it.
  for (int count = 0; count <= 9; ++count) {
    SCOPED_TRACE(count);
    std::vector<double> values(x.begin() + 5, x.begin() + 5 + count);
    Exponentials(values.data(), values.data(), count);
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(Exponential(x[5 + i])));
    }
  }
}

TEST(Exponentials, EveryVectorPathGivesTheSameBitsAsOneByOne) {
  const std::vector<double> x = MixedArguments(200'000);
  for (const LanePath& path : VectorPaths()) {
    if (!path.available) {
      std::cout << "Vector path " << path.name << ": this processor lacks it, not tested\n";
      continue;
    }
    SCOPED_TRACE(path.name);
    std::vector<double> y(x.size());
    path.exponentials(x.data(), y.data(), static_cast<int>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(y[i]), std::bit_cast<std::uint64_t>(Exponential(x[i])))
          << "at x = " << x[i];
    }
    for (int count = 0; count <= 9; ++count) {  // every remainder, in place
      SCOPED_TRACE(count);
      std::vector<double> values(x.begin() + 5, x.begin() + 5 + count + 1);
      const double beyond = values.back();
      path.exponentials(values.data(), values.data(), count);
      for (int i = 0; i < count; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(Exponential(x[5 + i])));
      }
      EXPECT_EQ(std::bit_cast<std::uint64_t>(values[count]), std::bit_cast<std::uint64_t>(beyond));  // untouched
    }
  }
}

TEST(Sigmoid, KeepsItsEnds) {
  const struct {
    const char* name;
    double x;
    double expected;
  } values[] = {
      {"zero", 0.0, 0.5},
      {"exponential overflows", -710.0, 0.0},
      {"minus infinity", -Infinity, 0.0},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), 0.0},
      {"exponential underflows", 746.0, 1.0},
      {"infinity", Infinity, 1.0},
      {"large", 40.0, 1.0},
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value.name);
    EXPECT_EQ(Sigmoid(value.x), value.expected);
  }
  // Across the points where e^-x overflows and vanishes it climbs from 0 to 1 without a step back
  // and never leaves [0, 1]; just before the overflow it is still above 0.
  double previous = 0.0;
  for (double x = -760.0; x <= 760.0; x += 0.125) {
    const double y = Sigmoid(x);
    ASSERT_GE(y, previous) << x;
    ASSERT_LE(y, 1.0) << x;
    previous = y;
  }
  EXPECT_GT(Sigmoid(-709.75), 0.0);
}

}  // namespace
