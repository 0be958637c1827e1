// The bit-for-bit comparison of two networks (same_network.h): value by value, neuron by neuron,
// naming the first that differs.
#include "tests/support/same_network.h"

#include <string>
#include <vector>

namespace {

// For example, Where(2, 0, "Delta") gives "layer 2, neuron 0: Delta differs".
std::string Where(int layer, int neuron, const char* field) {
  return "layer " + std::to_string(layer) + ", neuron " + std::to_string(neuron) + ": " + field + " differs";
}

}  // namespace

testing::AssertionResult SameNetwork(const ZELK_NETWORK& actual, const ZELK_NETWORK& expected) {
  // The shapes are checked before any neuron is read, so indexing `expected` with `actual`'s layer
  // and neuron counts stays within range.
  if (actual.LayerCount != expected.LayerCount) return testing::AssertionFailure() << "layer counts differ";
  for (int L = 0; L < actual.LayerCount; ++L) {
    if (actual.Layers[L].NeuronCount != expected.Layers[L].NeuronCount) {
      return testing::AssertionFailure() << "layer " << L << ": neuron counts differ";
    }
    for (int j = 0; j < actual.Layers[L].NeuronCount; ++j) {
      const ZELK_NEURON& a = actual.Layers[L].Neurons[j];
      const ZELK_NEURON& e = expected.Layers[L].Neurons[j];
      // The fields are checked in a fixed order and the first mismatch returns at once, so the
      // message names the lowest layer, neuron and field that differ. With !=, a NaN never equals
      // itself, and 0.0 and -0.0 count as the same.
      if (a.Output != e.Output) return testing::AssertionFailure() << Where(L, j, "Output");
      if (a.Delta != e.Delta) return testing::AssertionFailure() << Where(L, j, "Delta");
      if (a.Weights != e.Weights) return testing::AssertionFailure() << Where(L, j, "Weights");
      if (a.DeltaWeights != e.DeltaWeights) return testing::AssertionFailure() << Where(L, j, "DeltaWeights");
      if (a.BiasWeight != e.BiasWeight) return testing::AssertionFailure() << Where(L, j, "BiasWeight");
      if (a.BiasDeltaWeight != e.BiasDeltaWeight) return testing::AssertionFailure() << Where(L, j, "BiasDeltaWeight");
    }
  }
  return testing::AssertionSuccess();
}
