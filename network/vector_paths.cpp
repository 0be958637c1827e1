// The forward pass and the learning step on vectors: several neurons, or several weights of one
// neuron, side by side in the lanes of a vector (lanes.h), compiled once for 2 lanes (every
// machine) and once for 4 (AVX2); and the choice of the widest path this processor has, which
// the network and the batch exponential use.
#include "network/paths.h"

#include <algorithm>
#include <array>

#include "network/lanes.h"

// Forward pass. For each neuron: s = sum of Weights[k] * (output k below), k upwards, each term
// added to the running sum; then the bias weight times the bias input -1.0; the output is the
// logistic function of s (activations.h).
//
// For speed a layer's neurons are computed several side by side, one to a lane of a vector
// (lanes.h), over a contiguous copy of the outputs below: each lane sums its neuron's terms one by
// one in k order, and its exponential and logistic function are Sigmoid's operations. So the
// results are bit for bit those of the plain loop (a test holds the two together on every vector
// path the machine has).

namespace {

// The forward pass over layers 1 and up, from layer 0's outputs in outputs (layer L from
// layerStart[L]), Lanes neurons to a vector, each layer with its activation; with SetOutputs, each
// neuron's Output too.
template <int Lanes, bool SetOutputs, typename Layers>
[[gnu::always_inline]] inline void ForwardPass(Layers& layers, double* outputs, const std::size_t* layerStart,
                                               Activation hidden) {
  for (std::size_t L = 1; L < layers.size(); ++L) {
    auto* neurons = layers[L].Neurons.data();
    const int count = layers[L].NeuronCount;
    double* layerOutputs = outputs + layerStart[L];
    const double* below = outputs + layerStart[L - 1];
    const int inputCount = layers[L - 1].NeuronCount;
    // A switch, not a lambda: a lambda's body would not take the instruction set of this function.
    switch (LayerActivation(L, layers.size(), hidden)) {
      case Activation::Sigmoid:
        NeuronsInVectors<Activation::Sigmoid, Lanes>(neurons, count, below, inputCount, layerOutputs);
        break;
      case Activation::Tanh:
        NeuronsInVectors<Activation::Tanh, Lanes>(neurons, count, below, inputCount, layerOutputs);
        break;
      case Activation::Relu:
        NeuronsInVectors<Activation::Relu, Lanes>(neurons, count, below, inputCount, layerOutputs);
        break;
      case Activation::LeakyRelu:
        NeuronsInVectors<Activation::LeakyRelu, Lanes>(neurons, count, below, inputCount, layerOutputs);
        break;
    }
    if constexpr (SetOutputs) {
      for (int j = 0; j < count; ++j) neurons[j].Output = layerOutputs[j];
    }
  }
}

}  // namespace

// Learning step: forward pass; then, from the output layer backwards, each layer's deltas and its
// delta weights; the weights change by their delta weights once every delta is known.
//
// Layer L's weights are read by nothing after layer L-1's errors are summed, so each layer is
// updated right there, in the loop that computes its delta weights. The result is exactly that
// of updating all layers at the end: no later step reads an updated weight.

namespace {

// The error of hidden neurons first .. first+Group-1: every neuron m of the layer above
// contributes, in m's order, Delta(m) * (its weight from j) and then, with BiasTerm (this
// system's rule), Delta(m) * (its bias weight). The neurons are summed side by side in registers;
// each sum takes its terms in the rule's order.
template <int Group, bool BiasTerm>
[[gnu::always_inline]] inline void HiddenErrors(const std::vector<ZELK_NEURON>& above, int first, double* e) {
  double sum[Group];
  for (int g = 0; g < Group; ++g) sum[g] = 0.0;
  for (const ZELK_NEURON& m : above) {
    const double* weights = m.Weights.data() + first;
    for (int g = 0; g < Group; ++g) {
      sum[g] = m.Delta * weights[g] + sum[g];
      if constexpr (BiasTerm) sum[g] = m.Delta * m.BiasWeight + sum[g];
    }
  }
  for (int g = 0; g < Group; ++g) e[g] = sum[g];
}

// The deltas of a layer's neurons from their outputs and errors (activations.h).
template <Activation Kind>
[[gnu::always_inline]] inline void LayerDeltas(ZELK_NEURON* neurons, int count, double gain, const double* e) {
  for (int j = 0; j < count; ++j) neurons[j].Delta = ActivationDelta<Kind>(gain, neurons[j].Output, e[j]);
}

// The errors of a hidden layer of count neurons, four at a time and then the rest.
template <bool BiasTerm>
[[gnu::always_inline]] inline void HiddenLayerErrors(const std::vector<ZELK_NEURON>& above, int count, double* e) {
  int j = 0;
  for (; j + 4 <= count; j += 4) HiddenErrors<4, BiasTerm>(above, j, e + j);
  switch (count - j) {
    case 3: HiddenErrors<3, BiasTerm>(above, j, e + j); break;
    case 2: HiddenErrors<2, BiasTerm>(above, j, e + j); break;
    case 1: HiddenErrors<1, BiasTerm>(above, j, e + j); break;
  }
}

// The learning step over layers 1 and up (layer 0's outputs are in outputs), Lanes neurons or
// weights to a vector. errors holds one error per neuron of the widest layer.
template <int Lanes>
[[gnu::always_inline]] inline void LearnPass(std::vector<ZELK_LAYER>& layers, double* outputs,
                                             const std::size_t* layerStart, double* errors, const double* target,
                                             int targetCount, const LearningSettings& settings) {
  const double rate = settings.rate;
  const double momentum = settings.momentum;
  const double gain = settings.gain;
  const bool biasTerm = settings.hiddenError == HiddenErrorRule::System;
  ForwardPass<Lanes, true>(layers, outputs, layerStart, settings.activation);

  // Errors of the output layer: towards the target (0.0 where the target has no value).
  const int last = static_cast<int>(layers.size()) - 1;
  double* e = errors;
  for (int j = 0; j < layers[last].NeuronCount; ++j) {
    e[j] = (j < targetCount ? target[j] : 0.0) - layers[last].Neurons[j].Output;
  }

  for (int L = last; L >= 1; --L) {
    std::vector<ZELK_NEURON>& neurons = layers[L].Neurons;
    const int count = layers[L].NeuronCount;
    const double* below = outputs + layerStart[L - 1];

    // Delta = gain * (the activation's derivative, from the output) * e.
    switch (LayerActivation(static_cast<std::size_t>(L), layers.size(), settings.activation)) {
      case Activation::Sigmoid: LayerDeltas<Activation::Sigmoid>(neurons.data(), count, gain, e); break;
      case Activation::Tanh: LayerDeltas<Activation::Tanh>(neurons.data(), count, gain, e); break;
      case Activation::Relu: LayerDeltas<Activation::Relu>(neurons.data(), count, gain, e); break;
      case Activation::LeakyRelu: LayerDeltas<Activation::LeakyRelu>(neurons.data(), count, gain, e); break;
    }

    // The errors of the layer below, from these deltas and the weights before this step.
    if (L > 1) {
      if (biasTerm) {
        HiddenLayerErrors<true>(neurons, layers[L - 1].NeuronCount, e);
      } else {
        HiddenLayerErrors<false>(neurons, layers[L - 1].NeuronCount, e);
      }
    }

    // Change = rate * Delta * input + previous change * momentum (rate * Delta comes first in
    // that product anyway, so it is taken once); then the weight takes the change. Each weight
    // on its own, so several take their changes side by side.
    for (ZELK_NEURON& neuron : neurons) {
      const double rateDelta = rate * neuron.Delta;
      double* weights = neuron.Weights.data();
      double* deltaWeights = neuron.DeltaWeights.data();
      ChangeWeightsInVectors<Lanes>(rateDelta, momentum, below, weights, deltaWeights, 0, neuron.InputCount);
      neuron.BiasDeltaWeight = rateDelta * BiasInput + neuron.BiasDeltaWeight * momentum;
      neuron.BiasWeight = neuron.BiasWeight + neuron.BiasDeltaWeight;
    }
  }
}

// The same passes compiled for each instruction set. Everything they call is inlined: a call
// from AVX2 code into code compiled for the baseline would find the vector registers' upper halves
// in use, which this processor makes several times slower than the work itself (measured).
void EvaluateBy2(const std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart,
                 Activation hidden) {
  ForwardPass<2, false>(layers, outputs, layerStart, hidden);
}

void ForwardBy2(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, Activation hidden) {
  ForwardPass<2, true>(layers, outputs, layerStart, hidden);
}

void LearnBy2(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, double* errors,
              const double* target, int targetCount, const LearningSettings& settings) {
  LearnPass<2>(layers, outputs, layerStart, errors, target, targetCount, settings);
}

void ExponentialsBy2(const double* x, double* y, int count) { ExponentialsInVectors<2>(x, y, count); }

#if defined(__x86_64__)
// Neither target implies fused multiply-add (the build forbids the contraction anyway).
[[gnu::target("avx2")]] void EvaluateBy4(const std::vector<ZELK_LAYER>& layers, double* outputs,
                                         const std::size_t* layerStart, Activation hidden) {
  ForwardPass<4, false>(layers, outputs, layerStart, hidden);
}

[[gnu::target("avx2")]] void ForwardBy4(std::vector<ZELK_LAYER>& layers, double* outputs,
                                        const std::size_t* layerStart, Activation hidden) {
  ForwardPass<4, true>(layers, outputs, layerStart, hidden);
}

[[gnu::target("avx2")]] void LearnBy4(std::vector<ZELK_LAYER>& layers, double* outputs,
                                      const std::size_t* layerStart, double* errors, const double* target,
                                      int targetCount, const LearningSettings& settings) {
  LearnPass<4>(layers, outputs, layerStart, errors, target, targetCount, settings);
}

[[gnu::target("avx2")]] void ExponentialsBy4(const double* x, double* y, int count) {
  ExponentialsInVectors<4>(x, y, count);
}
#endif

}  // namespace

std::span<const LanePath> VectorPaths() {
#if defined(__x86_64__)
  static const auto paths = [] {
    __builtin_cpu_init();  // this may run before the constructor that would otherwise call it
    return std::array{
        LanePath{"SSE2, 2 lanes", true, ExponentialsBy2, EvaluateBy2, ForwardBy2, LearnBy2},
        LanePath{"AVX2, 4 lanes", __builtin_cpu_supports("avx2") != 0, ExponentialsBy4, EvaluateBy4, ForwardBy4,
                 LearnBy4},
    };
  }();
#else
  static const auto paths =
      std::array{LanePath{"2 lanes", true, ExponentialsBy2, EvaluateBy2, ForwardBy2, LearnBy2}};
#endif
  return paths;
}

const LanePath& FastestVectorPath() {
  static const LanePath& fastest = []() -> const LanePath& {
    const std::span<const LanePath> paths = VectorPaths();
    return *std::find_if(paths.rbegin(), paths.rend(), [](const LanePath& path) { return path.available; });
  }();
  return fastest;
}

void Exponentials(const double* x, double* y, int count) { FastestVectorPath().exponentials(x, y, count); }
