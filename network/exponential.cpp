// The network's own exponential, so that a seeded run gives the same network on every machine:
// the C library's exp differs between processors (with or without fused multiply-add) and
// between versions. This one uses only IEEE double additions, subtractions and multiplications
// in a fixed order (the build turns off their contraction into fused multiply-adds), integer
// operations on the bits, and constant tables; so it gives the same bits everywhere.
//
// The method is Tang's table-driven one. With N = 128 and k the integer nearest x * N / ln 2:
//   x = k * ln2/N + r, |r| <= ln2/(2N) (about 0.0027),
//   e^x = 2^floor(k/N) * 2^((k mod N)/N) * e^r,
// where 2^((k mod N)/N) comes from a table (a double and its relative rest, about 107 bits) and
// e^r - 1 from its Taylor polynomial of degree 5 (the next term, r^6/720, is below 2^-60 of the
// result). The power 2^floor(k/N) is added to the exponent bits of the table's value, off the
// chain of operations that waits for r, and the result is T + T * p with one rounding that
// matters. The error stays near half an ulp; the tests measure it against a reference of higher
// precision.
#include "network/network.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "network/exponential_table.h"

namespace {

// Adding then subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to the nearest
// integer (ties to even), which then sits in the low bits of the sum.
constexpr double Shifter = 0x1.8p52;

// Below this magnitude e^x and e^-x are normal doubles far from overflow, so the power of two
// can be added to the exponent bits directly (Finish).
constexpr double DirectBound = 704.0;

// Beyond these e^x is surely infinite or zero (the exact thresholds, about 709.78 and -745.13,
// are left to the scaling in ExponentialEdges, which rounds once like every other result).
constexpr double OverflowBound = 710.0;
constexpr double UnderflowBound = -746.0;

// e^x = 2^floor(k / N) * power * (1 + polynomial), for |x| below the bounds above.
struct Reduced {
  double power;               // the table's 2^((k mod N) / N), in [1, 2)
  double polynomial;          // about e^r - 1 plus the table value's rest
  std::uint64_t shiftedBits;  // the bits of k + 1.5 * 2^52: k's low bits, modulo 2^51
};

inline Reduced Reduce(double x) {
  const double shifted = x * ExponentialInverseStep + Shifter;
  const double k = shifted - Shifter;
  // k * StepHigh is exact (32 + 18 bits) and so is the subtraction from x, which it nearly
  // cancels; only the small k * StepLow part rounds.
  const double r = (x - k * ExponentialStepHigh) - k * ExponentialStepLow;

  const std::uint64_t bits = std::bit_cast<std::uint64_t>(shifted);
  const PowerOfTwoFraction& entry = ExponentialTable[bits & (ExponentialTableSize - 1)];

  // (1 + rest) * e^r - 1 = (rest + r) + r^2 (1/2 + r/6 + r^2 (1/24 + r/120)), in this grouping;
  // rest * (e^r - 1), below 2^-61, is left out.
  const double r2 = r * r;
  const double low = 0.5 + r * (1.0 / 6.0);
  const double high = 1.0 / 24.0 + r * (1.0 / 120.0);
  const double polynomial = (entry.Rest + r) + r2 * (low + r2 * high);
  return {entry.High, polynomial, bits};
}

// e^x for results that are normal doubles: 2^floor(k / N) goes into the table value's exponent
// bits ((bits & ~(N-1)) << (52 - 7) is floor(k / N) << 52 modulo 2^64, negative k included: the
// shifter's own bits move out at the top), which is exact, and then T + T * p rounds like the
// unscaled sum would.
inline double Finish(const Reduced& reduced) {
  const std::uint64_t exponent = (reduced.shiftedBits & ~std::uint64_t{ExponentialTableSize - 1})
                                 << (52 - ExponentialTableBits);
  const double power = std::bit_cast<double>(std::bit_cast<std::uint64_t>(reduced.power) + exponent);
  return power + power * reduced.polynomial;
}

// 2^n as a double, for -1022 <= n <= 1023.
inline double PowerOfTwo(std::int64_t n) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

// e^x near overflow, in the subnormal range and beyond; NaN passes through.
double ExponentialEdges(double x) {
  if (std::isnan(x)) return x;
  if (x > OverflowBound) return std::numeric_limits<double>::infinity();
  if (x < UnderflowBound) return 0.0;
  const Reduced reduced = Reduce(x);
  const double value = reduced.power + reduced.power * reduced.polynomial;  // in [0.997, 2)
  const auto k = static_cast<std::int64_t>(reduced.shiftedBits - std::bit_cast<std::uint64_t>(Shifter));
  const std::int64_t power = k >> ExponentialTableBits;  // floor(k / N), from -1077 to 1024
  // In two halves: the first product is exact, the second rounds once to the result, which
  // may be subnormal, zero or infinite.
  const std::int64_t half = power / 2;
  return value * PowerOfTwo(half) * PowerOfTwo(power - half);
}

}  // namespace

double Exponential(double x) {
  if (std::fabs(x) < DirectBound) return Finish(Reduce(x));
  return ExponentialEdges(x);
}

// Four at a time, each lane the same operations as Exponential, so the processor can overlap
// the four (or the compiler put them in vector registers): the same bits either way.
void Exponentials(const double* x, double* y, int count) {
  constexpr int Lanes = 4;
  int i = 0;
  for (; i + Lanes <= count; i += Lanes) {
    double in[Lanes], out[Lanes];
    bool direct = true;
    for (int lane = 0; lane < Lanes; ++lane) {
      in[lane] = x[i + lane];
      direct = direct && std::fabs(in[lane]) < DirectBound;
    }
    for (int lane = 0; lane < Lanes; ++lane) out[lane] = Finish(Reduce(in[lane]));
    if (!direct) {
      for (int lane = 0; lane < Lanes; ++lane) {
        if (!(std::fabs(in[lane]) < DirectBound)) out[lane] = ExponentialEdges(in[lane]);
      }
    }
    for (int lane = 0; lane < Lanes; ++lane) y[i + lane] = out[lane];
  }
  for (; i < count; ++i) y[i] = Exponential(x[i]);
}
