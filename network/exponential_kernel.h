// The kernel of the network's own exponential (exponential.cpp), written once over one value and
// over vectors of values, and here so that the forward pass can inline it and compute a layer's
// exponentials in registers, side by side. The engine's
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

// Lanes doubles in one vector (GCC's vector extensions): each operation on them is the same IEEE
// operation lane by lane. On a machine without vectors that wide the compiler splits them. One
// lane is a plain double, so that the exponential's steps below are written once for both.
template <int Lanes>
struct VectorOf {
  typedef double Doubles __attribute__((vector_size(8 * Lanes)));
  typedef std::uint64_t Bits __attribute__((vector_size(8 * Lanes)));
};

template <>
struct VectorOf<1> {
  using Doubles = double;
  using Bits = std::uint64_t;
};

// e^x = 2^floor(k / N) * power * (1 + polynomial), for |x| < 746, in each lane. (Reduce and Finish
// pass their results back through a reference: a vector return value would make the compiler
// warn about the calling convention of a function that is always inlined anyway.)
template <int Lanes>
struct ExponentialParts {
  typename VectorOf<Lanes>::Doubles power;       // the table's 2^((k mod N) / N), in [1, 2)
  typename VectorOf<Lanes>::Doubles polynomial;  // about e^r - 1 plus the table value's rest
  typename VectorOf<Lanes>::Bits shiftedBits;    // the bits of k + 1.5 * 2^52: k's low bits, modulo 2^51
};

template <int Lanes>
[[gnu::always_inline]] inline void ExponentialReduce(const typename VectorOf<Lanes>::Doubles& x,
                                                     ExponentialParts<Lanes>& parts) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  const Doubles shifted = x * ExponentialInverseStep + ExponentialShifter;
  const Doubles k = shifted - ExponentialShifter;
  // k * StepHigh is exact (32 + 20 bits) and so is the subtraction from x, which it nearly
  // cancels; only the small k * StepLow part rounds.
  const Doubles r = (x - k * ExponentialStepHigh) - k * ExponentialStepLow;

  // The table, read lane by lane.
  const Bits bits = __builtin_bit_cast(Bits, shifted);
  Doubles high, rest;
  if constexpr (Lanes == 1) {
    const PowerOfTwoFraction& entry = ExponentialTable[bits & (ExponentialTableSize - 1)];
    high = entry.High;
    rest = entry.Rest;
  } else {
    for (int lane = 0; lane < Lanes; ++lane) {
      const PowerOfTwoFraction& entry = ExponentialTable[bits[lane] & (ExponentialTableSize - 1)];
      high[lane] = entry.High;
      rest[lane] = entry.Rest;
    }
  }

  // (1 + rest) * e^r - 1 = ((rest + r) + r^2 / 2) + r^3 (1/6 + r/24), in this grouping, which
  // waits for r only four operations long; rest * (e^r - 1), below 2^-63, is left out.
  const Doubles r2 = r * r;
  const Doubles r3 = r2 * r;
  const Doubles firstTerms = (rest + r) + r2 * 0.5;
  const Doubles polynomial = firstTerms + r3 * (1.0 / 6.0 + r * (1.0 / 24.0));
  parts = {high, polynomial, bits};
}

// e^x for results that are normal doubles: 2^floor(k / N) goes into the table value's exponent
// bits ((bits & ~(N-1)) << (52 - 9) is floor(k / N) << 52 modulo 2^64, negative k included: the
// shifter's own bits move out at the top), which is exact, and then T + T * p rounds like the
// unscaled sum would.
template <int Lanes>
[[gnu::always_inline]] inline void ExponentialFinish(const ExponentialParts<Lanes>& parts,
                                                     typename VectorOf<Lanes>::Doubles& y) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  const Bits exponent = (parts.shiftedBits & ~std::uint64_t{ExponentialTableSize - 1}) << (52 - ExponentialTableBits);
  const Doubles power = __builtin_bit_cast(Doubles, __builtin_bit_cast(Bits, parts.power) + exponent);
  y = power + power * parts.polynomial;
}

// e^x near overflow, in the subnormal range and beyond; NaN passes through.
double ExponentialEdges(double x);

// e^x in each lane: ExponentialReduce and ExponentialFinish as Exponential does them on one value,
// and ExponentialEdges for the lanes outside the direct range. So every lane has the bits of
// Exponential.
// Always inlined, so that it takes the instruction set of the function that uses it.
template <int Lanes>
[[gnu::always_inline]] inline void ExponentialsInLanes(const typename VectorOf<Lanes>::Doubles& x,
                                                       typename VectorOf<Lanes>::Doubles& y) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  ExponentialParts<Lanes> parts;
  ExponentialReduce<Lanes>(x, parts);
  ExponentialFinish<Lanes>(parts, y);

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
