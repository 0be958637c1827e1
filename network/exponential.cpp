// The network's own exponential, so that a seeded run gives the same network on every machine:
// the C library's exp differs between processors (with or without fused multiply-add) and
// between versions. This one uses only IEEE double additions, subtractions and multiplications
// in a fixed order (the build turns off their contraction into fused multiply-adds), integer
// operations on the bits, and constant tables; so it gives the same bits everywhere.
//
// The method is Tang's table-driven one. With N = 512 and k the integer nearest x * N / ln 2:
//   x = k * ln2/N + r, |r| <= ln2/(2N) (about 0.00068),
//   e^x = 2^floor(k/N) * 2^((k mod N)/N) * e^r,
// where 2^((k mod N)/N) comes from a table (a double and its relative rest, about 107 bits) and
// e^r - 1 from its Taylor polynomial of degree 4 (the next term, r^5/120, is below 2^-59 of the
// result). The power 2^floor(k/N) is added to the exponent bits of the table's value, off the
// chain of operations that waits for r, and the result is T + T * p with one rounding that
// matters. The error stays near half an ulp; the tests measure it against a reference of higher
// precision. The chain from x to the result is twelve dependent additions and multiplications,
// as short as the method allows: the logistic function of each layer waits for it.
#include "network/network.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "network/exponential_kernel.h"

namespace {

// Beyond these e^x is surely infinite or zero (the exact thresholds, about 709.78 and -745.13,
// are left to the scaling below, which rounds once like every other result).
constexpr double OverflowBound = 710.0;
constexpr double UnderflowBound = -746.0;

// 2^n as a double, for -1022 <= n <= 1023.
double PowerOfTwo(std::int64_t n) { return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52); }

}  // namespace

double ExponentialEdges(double x) {
  if (std::isnan(x)) return x;
  if (x > OverflowBound) return std::numeric_limits<double>::infinity();
  if (x < UnderflowBound) return 0.0;
  ExponentialParts<1> parts;
  ExponentialReduce<1>(x, parts);
  const double value = parts.power + parts.power * parts.polynomial;  // in [0.997, 2)
  const auto k = static_cast<std::int64_t>(parts.shiftedBits - std::bit_cast<std::uint64_t>(ExponentialShifter));
  const std::int64_t power = k >> ExponentialTableBits;  // floor(k / N), from -1077 to 1024
  // In two halves: the first product is exact, the second rounds once to the result, which
  // may be subnormal, zero or infinite.
  const std::int64_t half = power / 2;
  return value * PowerOfTwo(half) * PowerOfTwo(power - half);
}

double Exponential(double x) {
  if (!(std::fabs(x) < ExponentialDirectBound)) return ExponentialEdges(x);
  ExponentialParts<1> parts;
  ExponentialReduce<1>(x, parts);
  double y;
  ExponentialFinish<1>(parts, y);
  return y;
}
