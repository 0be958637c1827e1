// The engine's forward pass and learning step sum several neurons side by side and update each
// layer as soon as nothing reads its old weights any more. Here they are held to the rule written
// out plainly, one neuron at a time, with the update after every delta: bit for bit equal.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/network.h"
#include "tests/support/same_network.h"

namespace {

void PlainLearn(ZELK_NETWORK& network, const std::vector<double>& input, const std::vector<double>& target) {
  const int last = network.LayerCount - 1;
  for (int i = 0; i < network.Layers[0].NeuronCount; ++i) network.Layers[0].Neurons[i].Output = input[i];
  for (int L = 1; L <= last; ++L) {
    for (ZELK_NEURON& neuron : network.Layers[L].Neurons) {
      double s = 0.0;
      for (int k = 0; k < neuron.InputCount; ++k) s = neuron.Weights[k] * network.Layers[L - 1].Neurons[k].Output + s;
      s = neuron.BiasWeight * -1.0 + s;
      neuron.Output = Sigmoid(s);
    }
  }
  for (int L = last; L >= 1; --L) {
    for (int j = 0; j < network.Layers[L].NeuronCount; ++j) {
      ZELK_NEURON& neuron = network.Layers[L].Neurons[j];
      const double o = neuron.Output;
      double e;
      if (L == last) {
        e = (j < static_cast<int>(target.size()) ? target[j] : 0.0) - o;
      } else {
        e = 0.0;
        for (const ZELK_NEURON& m : network.Layers[L + 1].Neurons) {
          e = m.Delta * m.Weights[j] + e;
          e = m.Delta * m.BiasWeight + e;
        }
      }
      neuron.Delta = 1.0 * o * (1.0 - o) * e;
      for (int k = 0; k < neuron.InputCount; ++k) {
        neuron.DeltaWeights[k] = 0.1 * neuron.Delta * network.Layers[L - 1].Neurons[k].Output + neuron.DeltaWeights[k] * 0.5;
      }
      neuron.BiasDeltaWeight = 0.1 * neuron.Delta * -1.0 + neuron.BiasDeltaWeight * 0.5;
    }
  }
  for (int L = 1; L <= last; ++L) {
    for (ZELK_NEURON& neuron : network.Layers[L].Neurons) {
      for (int k = 0; k < neuron.InputCount; ++k) neuron.Weights[k] = neuron.Weights[k] + neuron.DeltaWeights[k];
      neuron.BiasWeight = neuron.BiasWeight + neuron.BiasDeltaWeight;
    }
  }
}

TEST(LearnMatchesThePlainRule, BitForBitOverManySteps) {
  for (const char* shape : {"5-3-10-1", "3-7-2-4", "2-9-1", "6-5", "4-1-6-3-2", "5-0-2", "9-13-1"}) {
    SCOPED_TRACE(shape);
    FixRandomWeightSeed(17);
    ZELK_NETWORK fast, plain;
    fast.Build(shape);
    plain.Build(shape);
    FixRandomWeightSeed(std::nullopt);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-0.5, 1.5);
    const int inputs = fast.Layers[0].NeuronCount;
    const int outputs = fast.Layers[fast.LayerCount - 1].NeuronCount;
    for (int step = 0; step < 400; ++step) {
      ZELK_DATA input(inputs), target(outputs);
      std::vector<double> in(inputs), out(outputs);
      for (int i = 0; i < inputs; ++i) input.SetValue(i, in[i] = value(random));
      for (int i = 0; i < outputs; ++i) target.SetValue(i, out[i] = value(random));
      if (step % 7 == 3) target.Resize(outputs - 1), out.pop_back();  // a short target
      fast.Learn(input, target, 1);
      PlainLearn(plain, in, out);
      ASSERT_TRUE(SameNetwork(fast, plain)) << "after step " << step;
    }
  }
}

}  // namespace
