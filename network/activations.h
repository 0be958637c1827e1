// The neurons' activation function beside the derivative the learning step takes from it, written
// once over one value (Lanes 1: a plain double) and over the lanes of a vector, as the exponential
// kernel is: each lane does the one value's operations in their order, so every path of the
// forward pass and the learning step has the plain rule's bits. Only for network/ and its tests.
#pragma once

#include <cmath>

#include "network/exponential_kernel.h"
#include "network/network.h"

// The logistic function 1 / (e^-s + 1) in each lane, with the network's own exponential; 0 where s
// is NaN, and where e^-s overflows (s below about -709.78). (Results pass back through a
// reference: a vector return value would make the compiler warn about the calling convention.)
template <int Lanes>
[[gnu::always_inline]] inline void Logistic(const typename VectorOf<Lanes>::Doubles& s,
                                            typename VectorOf<Lanes>::Doubles& out) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  if constexpr (Lanes == 1) {
    const double exponential = Exponential(-s);
    out = std::isnan(s) ? 0.0 : 1.0 / (exponential + 1.0);
  } else {
    const Doubles minusS = -s;
    Doubles exponentials;
    ExponentialsInLanes<Lanes>(minusS, exponentials);
    const Doubles logistic = 1.0 / (exponentials + 1.0);
    const Bits notNaN = (Bits)(s == s);
    out = (Doubles)((Bits)logistic & notNaN);
  }
}

// A neuron's delta from its output o and its error e: gain times the logistic function's
// derivative, o * (1 - o), times e, multiplied in this order.
template <int Lanes>
[[gnu::always_inline]] inline void LogisticDelta(double gain, const typename VectorOf<Lanes>::Doubles& o,
                                                 const typename VectorOf<Lanes>::Doubles& e,
                                                 typename VectorOf<Lanes>::Doubles& out) {
  out = gain * o * (1.0 - o) * e;
}
