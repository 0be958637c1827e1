// The vector kernels of the forward pass and the learning step: several neurons, or several
// weights of one neuron, side by side in the lanes of one vector. Each lane does the plain loop's
// operations in the plain loop's order, so every lane has the plain loop's bits. Always inlined,
// so that each takes the instruction set of the function that uses it (vector_paths.cpp); a call to
// a function compiled for the baseline from one using AVX2 would cost more than the work itself.
// Only for network/ and its tests.
#pragma once

#include <cstring>

#include "network/activations.h"
#include "network/exponential_kernel.h"
#include "network/network.h"

// y[i] = Exponential(x[i]) for i < Lanes.
template <int Lanes>
[[gnu::always_inline]] inline void ExponentialsInOneVector(const double* x, double* y) {
  typename VectorOf<Lanes>::Doubles in, out;
  std::memcpy(&in, x, sizeof in);
  ExponentialsInLanes<Lanes>(in, out);
  std::memcpy(y, &out, sizeof out);
}

// y[i] = Exponential(x[i]) for i < count: whole vectors, then the rest in a narrower vector where
// it fits one, or padded with zeros whose results are dropped.
template <int Lanes>
[[gnu::always_inline]] inline void ExponentialsInVectors(const double* x, double* y, int count) {
  int i = 0;
  for (; i + Lanes <= count; i += Lanes) ExponentialsInOneVector<Lanes>(x + i, y + i);
  const int rest = count - i;
  if (rest <= 0) return;
  if constexpr (Lanes > 2) {
    if (rest <= Lanes / 2) {
      ExponentialsInVectors<Lanes / 2>(x + i, y + i, rest);
      return;
    }
  }
  double in[Lanes] = {};
  double out[Lanes];
  for (int lane = 0; lane < Lanes; ++lane) {  // a fixed length, unrolled rather than memcpy
    if (lane < rest) in[lane] = x[i + lane];
  }
  ExponentialsInOneVector<Lanes>(in, out);
  for (int lane = 0; lane < Lanes; ++lane) {
    if (lane < rest) y[i + lane] = out[lane];
  }
}

// Neurons 0 .. used-1 (used <= Lanes), one to a lane: s = Weights[k] * below[k] + s for k upwards
// from s = 0, then s = BiasWeight * -1 + s, and outputs[j] the activation Kind of s, as the plain
// rule computes it (activations.h). Spare lanes repeat neuron 0 and are dropped.
template <Activation Kind, int Lanes>
[[gnu::always_inline]] inline void NeuronsInLanes(const ZELK_NEURON* neurons, int used, const double* below,
                                                  int inputCount, double* outputs) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  const double* weights[Lanes];
  Doubles biasWeights;
  for (int lane = 0; lane < Lanes; ++lane) {
    const ZELK_NEURON& neuron = neurons[lane < used ? lane : 0];
    weights[lane] = neuron.Weights.data();
    biasWeights[lane] = neuron.BiasWeight;
  }
  Doubles sums = {};
  for (int k = 0; k < inputCount; ++k) {
    Doubles terms;
    for (int lane = 0; lane < Lanes; ++lane) terms[lane] = weights[lane][k];
    sums = terms * below[k] + sums;
  }
  sums = biasWeights * -1.0 + sums;
  Doubles results;
  Activate<Kind, Lanes>(sums, results);
  // A loop of a fixed length, which the compiler unrolls, rather than a call to memcpy.
  for (int lane = 0; lane < Lanes; ++lane) {
    if (lane < used) outputs[lane] = results[lane];
  }
}

// A layer of count neurons: whole vectors, then the rest in a narrower vector where it fits one.
template <Activation Kind, int Lanes>
[[gnu::always_inline]] inline void NeuronsInVectors(const ZELK_NEURON* neurons, int count, const double* below,
                                                    int inputCount, double* outputs) {
  int j = 0;
  for (; j + Lanes <= count; j += Lanes) NeuronsInLanes<Kind, Lanes>(neurons + j, Lanes, below, inputCount, outputs + j);
  const int rest = count - j;
  if (rest <= 0) return;
  if constexpr (Lanes > 2) {
    if (rest <= Lanes / 2) {
      NeuronsInVectors<Kind, Lanes / 2>(neurons + j, rest, below, inputCount, outputs + j);
      return;
    }
  }
  NeuronsInLanes<Kind, Lanes>(neurons + j, rest, below, inputCount, outputs + j);
}

// Weights k .. count-1 of one neuron, one to a lane: change = rateDelta * input + previous change
// * momentum, then weight + change. Whole vectors, then the rest in narrower ones down to one lane.
template <int Lanes>
[[gnu::always_inline]] inline void ChangeWeightsInVectors(double rateDelta, double momentum, const double* below,
                                                          double* weights, double* deltaWeights, int k, int count) {
  using Doubles = typename VectorOf<Lanes>::Doubles;
  for (; k + Lanes <= count; k += Lanes) {
    Doubles inputs, weight, change;
    std::memcpy(&inputs, below + k, sizeof inputs);
    std::memcpy(&weight, weights + k, sizeof weight);
    std::memcpy(&change, deltaWeights + k, sizeof change);
    change = rateDelta * inputs + change * momentum;
    weight = weight + change;
    std::memcpy(deltaWeights + k, &change, sizeof change);
    std::memcpy(weights + k, &weight, sizeof weight);
  }
  if constexpr (Lanes > 1) {
    if (k < count) ChangeWeightsInVectors<Lanes / 2>(rateDelta, momentum, below, weights, deltaWeights, k, count);
  }
}
