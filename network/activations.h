// The neurons' activation functions, each beside the derivative the learning step takes from it,
// written once over one value (Lanes 1: a plain double) and over the lanes of a vector, as the
// exponential kernel is: each lane does the one value's operations in their order, so every path
// of the forward pass and the learning step has the plain rule's bits. The hidden layers take the
// network's chosen activation, the output layer always the logistic function. Each gives 0 for a
// NaN sum, as the logistic function always has. Only for network/ and its tests.
#pragma once

#include <cmath>

#include "network/exponential_kernel.h"
#include "network/network.h"

// The slope of the leaky ReLU below 0.
inline constexpr double LeakySlope = 0.01;

// f(s) in each lane for the activation `Kind`, with the network's own exponential:
//   Sigmoid    1 / (e^-s + 1)            (0 where e^-s overflows, s below about -709.78)
//   Tanh       1 - 2 / (e^2s + 1)         (1 where e^2s overflows, -1 where it underflows)
//   Relu       s above 0, else 0
//   LeakyRelu  s above 0, else 0.01 * s
// (Results pass back through a reference: a vector return value would make the compiler warn
// about the calling convention.)
template <Activation Kind, int Lanes>
[[gnu::always_inline]] inline void Activate(const typename VectorOf<Lanes>::Doubles& s,
                                            typename VectorOf<Lanes>::Doubles& out) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  using Bits = typename VectorOf<Lanes>::Bits;
  if constexpr (Kind == Activation::Relu || Kind == Activation::LeakyRelu) {
    // Lane by lane: a comparison and a choice, no arithmetic to keep in order but the slope's.
    const auto below = [](double x) { return Kind == Activation::Relu ? 0.0 : LeakySlope * x; };
    if constexpr (Lanes == 1) {
      out = s > 0.0 ? s : std::isnan(s) ? 0.0 : below(s);
    } else {
      for (int lane = 0; lane < Lanes; ++lane) {
        out[lane] = s[lane] > 0.0 ? s[lane] : std::isnan(s[lane]) ? 0.0 : below(s[lane]);
      }
    }
  } else {
    // The logistic function and tanh share their form: a - b / (e^(c s) + 1).
    constexpr bool tanh = Kind == Activation::Tanh;
    if constexpr (Lanes == 1) {
      const double exponential = Exponential(tanh ? 2.0 * s : -s);
      out = std::isnan(s) ? 0.0 : tanh ? 1.0 - 2.0 / (exponential + 1.0) : 1.0 / (exponential + 1.0);
    } else {
      const Doubles scaled = tanh ? 2.0 * s : -s;
      Doubles exponentials;
      ExponentialsInLanes<Lanes>(scaled, exponentials);
      const Doubles value = tanh ? 1.0 - 2.0 / (exponentials + 1.0) : 1.0 / (exponentials + 1.0);
      const Bits notNaN = (Bits)(s == s);
      out = (Doubles)((Bits)value & notNaN);
    }
  }
}

// A neuron's delta from its output o and its error e: gain times the activation's derivative,
// taken from the output, times e, multiplied in this order:
//   Sigmoid    gain * o * (1 - o) * e
//   Tanh       gain * (1 - o * o) * e
//   Relu       gain * (1 or 0) * e        (1 where o is above 0)
//   LeakyRelu  gain * (1 or 0.01) * e
template <Activation Kind>
[[gnu::always_inline]] inline double ActivationDelta(double gain, double o, double e) {
  if constexpr (Kind == Activation::Sigmoid) return gain * o * (1.0 - o) * e;
  if constexpr (Kind == Activation::Tanh) return gain * (1.0 - o * o) * e;
  if constexpr (Kind == Activation::Relu) return gain * (o > 0.0 ? 1.0 : 0.0) * e;
  if constexpr (Kind == Activation::LeakyRelu) return gain * (o > 0.0 ? 1.0 : LeakySlope) * e;
}

// Calls `body` with the activation as a compile-time constant (std::integral_constant), so that
// a layer's loops are compiled once for each kind and choose between them once per layer. Not in
// the vector paths: a lambda's body does not take the instruction set of the function around it.
template <typename Body>
[[gnu::always_inline]] inline void WithActivation(Activation kind, Body&& body) {
  switch (kind) {
    case Activation::Sigmoid: body(std::integral_constant<Activation, Activation::Sigmoid>{}); return;
    case Activation::Tanh: body(std::integral_constant<Activation, Activation::Tanh>{}); return;
    case Activation::Relu: body(std::integral_constant<Activation, Activation::Relu>{}); return;
    case Activation::LeakyRelu: body(std::integral_constant<Activation, Activation::LeakyRelu>{}); return;
  }
}

// One value's output and delta for an activation chosen at run time (the plain rule's and the
// tests' form; the loops choose once per layer instead).
inline double ActivationOf(Activation kind, double s) {
  double out = 0.0;
  WithActivation(kind, [&](auto k) { Activate<k.value, 1>(s, out); });
  return out;
}
inline double DeltaOf(Activation kind, double gain, double o, double e) {
  double delta = 0.0;
  WithActivation(kind, [&](auto k) { delta = ActivationDelta<k.value>(gain, o, e); });
  return delta;
}
