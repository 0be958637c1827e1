// The forward pass and the learning step in versions for each width: the plain rule, one neuron
// and one weight at a time (rule.cpp), and the vector paths (vector_paths.cpp), 2 lanes on every
// machine (SSE2 on x86-64), 4 with AVX2, chosen at run time by what the processor has. Each
// vector path is the plain rule bit for bit (lanes.h; the tests hold every path the machine has
// to the plain one), so the choice changes only the speed. Only for network/ and its tests.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "network/network.h"

// The constant input that a bias weight multiplies.
inline constexpr double BiasInput = -1.0;

struct LanePath {
  const char* name;
  bool available;  // this processor has the path's instructions

  // y[i] = Exponential(x[i]) for i < count; x and y may be the same array.
  void (*exponentials)(const double* x, double* y, int count);

  // Every neuron's output in layers 1 and up, from layer 0's outputs in outputs[0 ..], written into
  // outputs only: it holds every layer's outputs side by side, layer L's from layerStart[L]. The
  // network is read, not written. The hidden layers take the activation `hidden`, the output layer
  // the logistic function. The layers must have the shape Build gives them.
  void (*evaluate)(const std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart,
                   Activation hidden);

  // The same, and every neuron's Output set to it.
  void (*forward)(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, Activation hidden);

  // The forward pass, then one step of backpropagation with momentum towards target[0 ..
  // targetCount-1] (0 for the output neurons beyond), with the given settings. errors has room
  // for the widest layer. Needs at least 2 layers.
  void (*learn)(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, double* errors,
                const double* target, int targetCount, const LearningSettings& settings);
};

// The plain rule: straight loops over the neurons and their weights, as the rule reads, with
// every weight changed once every delta is known. The path a reader checks first.
const LanePath& PlainPath();

// Every vector path this build has, narrowest first; the first is always available.
std::span<const LanePath> VectorPaths();

// The widest available vector path, which the network uses.
const LanePath& FastestVectorPath();
