// The kernel of the network's own exponential (exponential.cpp), here so that the forward pass
// can inline it and compute a layer's exponentials in registers, side by side. The engine's
// interface is network/network.h; this header is only for network/ and its tests.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "network/exponential_table.h"

// Adding then subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to the nearest
// integer (ties to even), which then sits in the low bits of the sum.
constexpr double ExponentialShifter = 0x1.8p52;

// Below this magnitude e^x and e^-x are normal doubles far from overflow, so the power of two
// can be added to the exponent bits directly (ExponentialFinish).
constexpr double ExponentialDirectBound = 704.0;

// e^x = 2^floor(k / N) * power * (1 + polynomial), for |x| < 746.
struct ExponentialParts {
  double power;               // the table's 2^((k mod N) / N), in [1, 2)
  double polynomial;          // about e^r - 1 plus the table value's rest
  std::uint64_t shiftedBits;  // the bits of k + 1.5 * 2^52: k's low bits, modulo 2^51
};

inline ExponentialParts ExponentialReduce(double x) {
  const double shifted = x * ExponentialInverseStep + ExponentialShifter;
  const double k = shifted - ExponentialShifter;
  // k * StepHigh is exact (32 + 20 bits) and so is the subtraction from x, which it nearly
  // cancels; only the small k * StepLow part rounds.
  const double r = (x - k * ExponentialStepHigh) - k * ExponentialStepLow;

  const std::uint64_t bits = std::bit_cast<std::uint64_t>(shifted);
  const PowerOfTwoFraction& entry = ExponentialTable[bits & (ExponentialTableSize - 1)];

  // (1 + rest) * e^r - 1 = ((rest + r) + r^2 / 2) + r^3 (1/6 + r/24), in this grouping, which
  // waits for r only four operations long; rest * (e^r - 1), below 2^-63, is left out.
  const double r2 = r * r;
  const double r3 = r2 * r;
  const double firstTerms = (entry.Rest + r) + r2 * 0.5;
  const double polynomial = firstTerms + r3 * (1.0 / 6.0 + r * (1.0 / 24.0));
  return {entry.High, polynomial, bits};
}

// e^x for results that are normal doubles: 2^floor(k / N) goes into the table value's exponent
// bits ((bits & ~(N-1)) << (52 - 9) is floor(k / N) << 52 modulo 2^64, negative k included: the
// shifter's own bits move out at the top), which is exact, and then T + T * p rounds like the
// unscaled sum would.
inline double ExponentialFinish(const ExponentialParts& parts) {
  const std::uint64_t exponent = (parts.shiftedBits & ~std::uint64_t{ExponentialTableSize - 1})
                                 << (52 - ExponentialTableBits);
  const double power = std::bit_cast<double>(std::bit_cast<std::uint64_t>(parts.power) + exponent);
  return power + power * parts.polynomial;
}

// e^x near overflow, in the subnormal range and beyond; NaN passes through.
double ExponentialEdges(double x);

// Lanes doubles in one vector (GCC's vector extensions): each operation on them is the same IEEE
// operation lane by lane. On a machine without vectors that wide the compiler splits them. A cast
// between two of these types keeps the bits, like std::bit_cast.
template <int Lanes>
struct VectorOf {
  typedef double Doubles __attribute__((vector_size(8 * Lanes)));
  typedef std::uint64_t Bits __attribute__((vector_size(8 * Lanes)));
  typedef std::int64_t Masks __attribute__((vector_size(8 * Lanes)));  // -1 where true, 0 where false
};

// e^x in each lane: the operations of ExponentialReduce and ExponentialFinish in the same order,
// the table read lane by lane, and ExponentialEdges for the lanes outside the direct range. So
// every lane has the bits of Exponential.
// Always inlined, so that it takes the instruction set of the function that uses it.
template <int Lanes>
[[gnu::always_inline]] inline void ExponentialsInLanes(const typename VectorOf<Lanes>::Doubles& x,
                                                       typename VectorOf<Lanes>::Doubles& y) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  const Doubles shifted = x * ExponentialInverseStep + ExponentialShifter;
  const Doubles k = shifted - ExponentialShifter;
  const Doubles r = (x - k * ExponentialStepHigh) - k * ExponentialStepLow;

  const Bits bits = (Bits)shifted;
  Doubles high, rest;
  for (int lane = 0; lane < Lanes; ++lane) {
    const PowerOfTwoFraction& entry = ExponentialTable[bits[lane] & (ExponentialTableSize - 1)];
    high[lane] = entry.High;
    rest[lane] = entry.Rest;
  }

  const Doubles r2 = r * r;
  const Doubles r3 = r2 * r;
  const Doubles firstTerms = (rest + r) + r2 * 0.5;
  const Doubles polynomial = firstTerms + r3 * (1.0 / 6.0 + r * (1.0 / 24.0));

  const Bits exponent = (bits & ~std::uint64_t{ExponentialTableSize - 1}) << (52 - ExponentialTableBits);
  const Bits powerBits = (Bits)high + exponent;
  const Doubles power = (Doubles)powerBits;
  y = power + power * polynomial;

  const Bits magnitudeBits = (Bits)x & ~(std::uint64_t{1} << 63);
  const Doubles magnitude = (Doubles)magnitudeBits;
  const auto direct = magnitude < ExponentialDirectBound;  // false for NaN
  bool allDirect = true;
  for (int lane = 0; lane < Lanes; ++lane) allDirect = allDirect && direct[lane] != 0;
  if (!allDirect) {
    for (int lane = 0; lane < Lanes; ++lane) {
      if (direct[lane] == 0) y[lane] = ExponentialEdges(x[lane]);
    }
  }
}
