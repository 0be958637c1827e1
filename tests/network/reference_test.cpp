// The engine's forward pass and learning step compute several neurons or weights side by side
// in vectors, on the widest vector path the processor has, and update each layer as soon as
// nothing reads its old weights any more. Here they, and every vector path this machine has, are
// held to the engine's plain path (rule.cpp), the rule written out one neuron at a time with the
// update after every delta: bit for bit equal.
#include <algorithm>
#include <cstring>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/network.h"
#include "network/paths.h"
#include "tests/support/cases.h"
#include "tests/support/same_network.h"

namespace {

// A vector path's working arrays, laid out as the network lays out its own: every layer's
// outputs side by side (layer 0's holding the input) and one error per neuron of the widest layer.
struct WorkingArrays {
  std::vector<double> outputs;
  std::vector<std::size_t> layerStart{0};
  std::vector<double> errors;

  WorkingArrays(ZELK_NETWORK& network, const std::vector<double>& input) {
    std::size_t widest = 0;
    for (const ZELK_LAYER& layer : network.Layers) {
      layerStart.push_back(layerStart.back() + layer.Neurons.size());
      widest = std::max(widest, layer.Neurons.size());
    }
    outputs.assign(layerStart.back(), 0.0);
    errors.assign(widest, 0.0);
    for (int i = 0; i < network.Layers[0].NeuronCount; ++i) network.Layers[0].Neurons[i].Output = outputs[i] = input[i];
  }
};

// The engine's plain path, on its own copy of the working arrays.
void PlainForward(ZELK_NETWORK& network, const std::vector<double>& input) {
  WorkingArrays arrays(network, input);
  PlainPath().forward(network.Layers, arrays.outputs.data(), arrays.layerStart.data(), network.Learning().activation);
}

void PlainLearn(ZELK_NETWORK& network, const std::vector<double>& input, const std::vector<double>& target) {
  WorkingArrays arrays(network, input);
  PlainPath().learn(network.Layers, arrays.outputs.data(), arrays.layerStart.data(), arrays.errors.data(),
                    target.data(), static_cast<int>(target.size()), network.Learning());
}

using LearnStep = std::function<void(ZELK_NETWORK&, const std::vector<double>&, const std::vector<double>&)>;

struct Learner {
  std::string name;
  LearnStep learn;
};

// The network's own Learn, and each vector path this machine has on its own.
std::vector<Learner> Learners() {
  std::vector<Learner> learners = {
      {"ZELK_NETWORK::Learn", [](ZELK_NETWORK& network, const std::vector<double>& in, const std::vector<double>& out) {
         ZELK_DATA input(static_cast<int>(in.size())), target(static_cast<int>(out.size()));
         for (std::size_t i = 0; i < in.size(); ++i) input.SetValue(static_cast<int>(i), in[i]);
         for (std::size_t i = 0; i < out.size(); ++i) target.SetValue(static_cast<int>(i), out[i]);
         network.Learn(input, target, 1);
       }}};
  for (const LanePath& path : VectorPaths()) {
    if (!path.available) {
      std::cout << "Vector path " << path.name << ": this processor lacks it, not tested\n";
      continue;
    }
    learners.push_back(
        {path.name, [&path](ZELK_NETWORK& network, const std::vector<double>& in, const std::vector<double>& out) {
           WorkingArrays arrays(network, in);
           path.learn(network.Layers, arrays.outputs.data(), arrays.layerStart.data(), arrays.errors.data(), out.data(),
                      static_cast<int>(out.size()), network.Learning());
         }});
  }
  return learners;
}

// Layers of every width modulo the lanes, 0 to 13 neurons, under the default settings and others:
// each rule, the ends of each range, values whose products round differently from 0.1 and 0.5,
// and each activation with either way of drawing the first weights.
TEST(LearnMatchesThePlainRule, BitForBitOverManyStepsWithEverySetting) {
  constexpr HiddenErrorRule System = HiddenErrorRule::System;
  constexpr HiddenErrorRule Textbook = HiddenErrorRule::Textbook;
  constexpr InitialWeights Scaled = InitialWeights::Scaled;
  std::vector<LearningSettings> settingsList = {
      {},
      {0.1, 0.5, 1.0, Textbook},
      {0.02, 0.0, 1.0, Textbook},
      {3.7, 0.95, 0.25, System},
      {10.0, 0.999, 10.0, Textbook},
      {1e-300, 0.3, 7.1, System},
  };
  for (const Activation activation : {Activation::Tanh, Activation::Relu, Activation::LeakyRelu}) {
    settingsList.push_back({0.1, 0.5, 1.0, System, activation});
    settingsList.push_back({0.01, 0.5, 1.0, Textbook, activation, Scaled});
    settingsList.push_back({3.7, 0.95, 2.5, System, activation, Scaled});
  }
  settingsList.push_back({0.01, 0.5, 1.0, Textbook, Activation::Sigmoid, Scaled});
  for (const LearningSettings& settings : settingsList) {
    for (const Learner& learner : Learners()) {
      for (const char* shape : {"5-3-10-1", "3-7-2-4", "2-9-1", "6-5", "4-1-6-3-2", "5-0-2", "9-13-1", "8-11-6"}) {
        SCOPED_TRACE(learner.name + ", " + shape + ", rate " + std::to_string(settings.rate) + ", momentum " +
                     std::to_string(settings.momentum) + ", gain " + std::to_string(settings.gain) + ", " +
                     HiddenErrorRuleText(settings.hiddenError) + ", " + ActivationText(settings.activation) + ", " +
                     InitialWeightsText(settings.initialWeights));
        ZELK_NETWORK fast, plain;
        ASSERT_TRUE(fast.SetLearning(settings));
        ASSERT_TRUE(plain.SetLearning(settings));
        FixRandomWeightSeed(17);
        fast.Build(shape);
        plain.Build(shape);
        FixRandomWeightSeed(std::nullopt);
        std::mt19937 random(5);
        std::uniform_real_distribution<double> value(-0.5, 1.5);
        const int inputs = fast.Layers[0].NeuronCount;
        const int outputs = fast.Layers[fast.LayerCount - 1].NeuronCount;
        for (int step = 0; step < 400; ++step) {
          std::vector<double> in(inputs), out(outputs);
          for (int i = 0; i < inputs; ++i) in[i] = value(random);
          for (int i = 0; i < outputs; ++i) out[i] = value(random);
          if (step % 7 == 3) out.pop_back();  // a short target
          learner.learn(fast, in, out);
          PlainLearn(plain, in, out);
          ASSERT_TRUE(SameNetwork(fast, plain)) << "after step " << step;
        }
      }
    }
  }
}

// Sums at and beyond the exponential's ends, infinite and NaN, in every lane position: each
// vector path's forward pass gives the plain rule's bits there too, for every activation (0 for
// NaN, the limits at the ends). An infinite input times a weight 0 makes the NaN sums.
TEST(ForwardMatchesThePlainRule, AtTheExponentialsEnds) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  const double inputs[] = {0.0,    1.0,    -1.0,   703.9, 704.0,  -704.0,   709.78,
                           709.79, -745.1, -746.0, 1e300, -1e300, Infinity, -Infinity};
  for (const LanePath& path : VectorPaths()) {
    for (const Activation activation : EveryActivation()) {
      if (!path.available) continue;
      SCOPED_TRACE(std::string(path.name) + ", " + ActivationText(activation));
      // The same seed for both: the input layer's unused weights must match too.
      FixRandomWeightSeed(23);
      ZELK_NETWORK vector, plain;
      vector.Build("3-9-5-2");
      plain.Build("3-9-5-2");
      FixRandomWeightSeed(std::nullopt);
      LearningSettings settings;
      settings.activation = activation;
      ASSERT_TRUE(vector.SetLearning(settings));
      ASSERT_TRUE(plain.SetLearning(settings));
      // Weights 1 into the first layer, 0.5 above: the first layer's sums are the inputs' sums
      // (bias weights 0), the layers above stay in the usual range.
      for (ZELK_NETWORK* network : {&vector, &plain}) {
        for (int L = 1; L < network->LayerCount; ++L) {
          for (ZELK_NEURON& neuron : network->Layers[L].Neurons) {
            std::fill(neuron.Weights.begin(), neuron.Weights.end(), L == 1 ? 1.0 : 0.5);
            neuron.BiasWeight = 0.0;
          }
        }
      }
      std::mt19937 random(9);
      std::uniform_int_distribution<std::size_t> pick(0, std::size(inputs) - 1);
      for (int trial = 0; trial < 300; ++trial) {
        // Each first-layer neuron sees only input (trial + j) mod 3, so the edge values land in
        // every lane: one input carries the value, the other two are 0.
        std::vector<double> in(3, 0.0);
        in[trial % 3] = inputs[pick(random)];
        for (int j = 0; j < 9; ++j) {
          for (int k = 0; k < 3; ++k) {
            const double weight = (j + trial) % 3 == k ? 1.0 : 0.0;
            vector.Layers[1].Neurons[j].Weights[k] = plain.Layers[1].Neurons[j].Weights[k] = weight;
          }
        }
        WorkingArrays arrays(vector, in);
        path.forward(vector.Layers, arrays.outputs.data(), arrays.layerStart.data(), activation);
        PlainForward(plain, in);
        ASSERT_TRUE(SameNetwork(vector, plain)) << "trial " << trial << ", input " << in[trial % 3];
        // Its evaluation alone gives the same outputs and leaves the neurons alone.
        WorkingArrays evaluated(vector, in);
        for (ZELK_NEURON& neuron : vector.Layers[2].Neurons) neuron.Output = -1.0;
        path.evaluate(vector.Layers, evaluated.outputs.data(), evaluated.layerStart.data(), activation);
        ASSERT_EQ(std::memcmp(evaluated.outputs.data(), arrays.outputs.data(), arrays.outputs.size() * sizeof(double)),
                  0)
            << "trial " << trial;
        for (const ZELK_NEURON& neuron : vector.Layers[2].Neurons) ASSERT_EQ(neuron.Output, -1.0);
      }
    }
  }
}

// Every value a network holds: each neuron's output, delta, weights, delta weights and bias weight.
std::vector<double> EveryValue(const ZELK_NETWORK& network) {
  std::vector<double> values;
  for (const ZELK_LAYER& layer : network.Layers) {
    for (const ZELK_NEURON& neuron : layer.Neurons) {
      values.insert(values.end(), {neuron.Output, neuron.Delta, neuron.BiasWeight, neuron.BiasDeltaWeight});
      values.insert(values.end(), neuron.Weights.begin(), neuron.Weights.end());
      values.insert(values.end(), neuron.DeltaWeights.begin(), neuron.DeltaWeights.end());
    }
  }
  return values;
}

// The untouched forward pass that readers use gives Compute's outputs bit for bit, reads missing
// inputs as 0 and extra ones not at all, and leaves every neuron of the network as it was.
TEST(EvaluateMatchesCompute, BitForBitWithoutTouchingTheNetwork) {
  std::mt19937 random(31);
  std::uniform_real_distribution<double> value(-3.0, 3.0);
  for (const char* shape : {"5-3-10-1", "3-7-2-4", "9-13-1", "2-1"}) {
    for (const Activation activation : {Activation::Sigmoid, Activation::Tanh, Activation::LeakyRelu}) {
      SCOPED_TRACE(std::string(shape) + ", " + ActivationText(activation));
      ZELK_NETWORK network;
      LearningSettings settings;
      settings.activation = activation;
      ASSERT_TRUE(network.SetLearning(settings));
      network.Build(shape);
      for (ZELK_LAYER& layer : network.Layers) {
        for (ZELK_NEURON& neuron : layer.Neurons) {
          for (double& weight : neuron.Weights) weight = value(random);
          neuron.BiasWeight = value(random);
        }
      }
      EvaluationScratch scratch;
      for (int trial = 0; trial < 50; ++trial) {
        std::vector<double> in(static_cast<std::size_t>(trial % 12));  // fewer, as many and more inputs
        for (double& x : in) x = value(random);
        ZELK_DATA input(static_cast<int>(in.size())), output;
        for (std::size_t i = 0; i < in.size(); ++i) input.SetValue(static_cast<int>(i), in[i]);
        network.Compute(input, output);
        const std::vector<double> before = EveryValue(network);
        const std::span<const double> evaluated = network.Evaluate(in, scratch);
        ASSERT_EQ(EveryValue(network), before);
        ASSERT_EQ(evaluated.size(), static_cast<std::size_t>(output.Count));
        for (int i = 0; i < output.Count; ++i) ASSERT_EQ(evaluated[static_cast<std::size_t>(i)], output.GetValue(i));
      }
    }
  }
  // A network Compute would not compute gives nothing.
  ZELK_NETWORK empty, broken;
  EvaluationScratch scratch;
  EXPECT_TRUE(empty.Evaluate(std::vector<double>{1.0}, scratch).empty());
  broken.Build("2-3-1");
  broken.Layers[1].Neurons[0].Weights.pop_back();
  EXPECT_TRUE(broken.Evaluate(std::vector<double>{1.0, 2.0}, scratch).empty());
}

}  // namespace
