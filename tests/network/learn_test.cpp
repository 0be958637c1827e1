// The learning step: the worked example, momentum, keep == 0, and LearnText against Learn.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fields/fields.h"
#include "network/network.h"
#include "network/numbers.h"
#include "tests/support/cases.h"
#include "tests/support/same_network.h"

namespace {

void LearnOnce(ZELK_NETWORK& network, double in, double out, int keep = 1) {
  ZELK_DATA input(1), target(1);
  input.SetValue(0, in);
  target.SetValue(0, out);
  network.Learn(input, target, keep);
}

TEST(Learn, ReproducesTheWorkedExample) {
  ZELK_NETWORK network;
  BuildWorkedExample(network);
  LearnOnce(network, 1.0, 1.0);
  const ZELK_NEURON& hidden = network.Layers[1].Neurons[0];
  const ZELK_NEURON& output = network.Layers[2].Neurons[0];
  EXPECT_NEAR(hidden.Output, 0.574443, 5e-7);  // Sigmoid(0.5 - 0.2)
  EXPECT_NEAR(output.Output, 0.432334, 5e-7);  // Sigmoid(-0.3 * 0.574443 - 0.1)
  EXPECT_NEAR(output.Delta, 0.139317, 5e-7);   // 0.432334 * 0.567666 * 0.567666
  // Hidden error 0.139317 * -0.3 + 0.139317 * 0.1 = -0.0278635, with the bias term.
  EXPECT_NEAR(hidden.Delta, -0.00681145, 5e-9);
  EXPECT_NEAR(output.DeltaWeights[0], 0.00800298, 5e-9);
  EXPECT_NEAR(output.BiasDeltaWeight, -0.0139317, 5e-8);
  EXPECT_NEAR(hidden.DeltaWeights[0], -0.000681145, 5e-10);
  EXPECT_NEAR(hidden.BiasDeltaWeight, 0.000681145, 5e-10);
  EXPECT_NEAR(output.Weights[0], -0.291997, 5e-7);
  EXPECT_NEAR(output.BiasWeight, 0.0860683, 5e-8);
  EXPECT_NEAR(hidden.Weights[0], 0.499319, 5e-7);
  EXPECT_NEAR(hidden.BiasWeight, 0.200681, 5e-7);

  // The second step carries half the first change: 0.1 * Delta * hidden Output + 0.5 * 0.00800298.
  LearnOnce(network, 1.0, 1.0);
  EXPECT_NEAR(output.DeltaWeights[0], 0.0119547, 5e-8);
  EXPECT_NEAR(output.DeltaWeights[0], 0.1 * output.Delta * hidden.Output + 0.5 * 0.00800298, 1e-8);
}

TEST(Learn, OutputEqualToTargetLeavesOnlyMomentum) {
  ZELK_NETWORK network;
  BuildWorkedExample(network);
  LearnOnce(network, 1.0, 1.0);
  const ZELK_NEURON& output = network.Layers[2].Neurons[0];
  const double previous = output.DeltaWeights[0], previousBias = output.BiasDeltaWeight;
  // The next forward pass gives exactly this output; aim at it.
  ZELK_DATA input(1), result;
  input.SetValue(0, 1.0);
  network.Compute(input, result);
  LearnOnce(network, 1.0, result.GetValue(0));
  EXPECT_EQ(output.Delta, 0.0);
  EXPECT_EQ(output.DeltaWeights[0], previous * 0.5);
  EXPECT_EQ(output.BiasDeltaWeight, previousBias * 0.5);
}

TEST(Learn, KeepZeroStartsFromFreshWeightsWithoutMomentum) {
  ZELK_NETWORK network;
  BuildWorkedExample(network);
  LearnOnce(network, 1.0, 1.0);
  LearnOnce(network, 1.0, 1.0, 0);
  const ZELK_NEURON& output = network.Layers[2].Neurons[0];
  const ZELK_NEURON& hidden = network.Layers[1].Neurons[0];
  // No momentum: each change is exactly this step's rate * delta * input.
  EXPECT_EQ(output.DeltaWeights[0], 0.1 * output.Delta * hidden.Output);
  EXPECT_EQ(output.BiasDeltaWeight, 0.1 * output.Delta * -1.0);
  // The weights before the step were random thousandths, not the learned ones.
  const double before = output.Weights[0] - output.DeltaWeights[0];
  EXPECT_NEAR(before * 1000.0, std::round(before * 1000.0), 1e-6);
}

TEST(Learn, NeverChangesLayerZero) {
  ZELK_NETWORK network;
  network.Build("3-4-2");
  std::vector<double> weights, biases;
  for (const ZELK_NEURON& n : network.Layers[0].Neurons) {
    weights.push_back(n.Weights[0]);
    biases.push_back(n.BiasWeight);
  }
  for (int i = 0; i < 50; ++i) network.LearnText("0.1-0.9-0.5", "1.0-0.0", i == 0 ? 0 : 1);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(network.Layers[0].Neurons[j].Weights[0], weights[j]);
    EXPECT_EQ(network.Layers[0].Neurons[j].BiasWeight, biases[j]);
    EXPECT_EQ(network.Layers[0].Neurons[j].DeltaWeights[0], 0.0);
  }
}

TEST(LearnText, EmptyAndSingleLayerNetworksLearnNothing) {
  ZELK_NETWORK empty;
  empty.LearnText("1-2", "1", 0);
  EXPECT_EQ(empty.LayerCount, 0);

  ZELK_NETWORK single;
  single.Build("2");
  single.LearnText("0.25-0.75", "1", 0);
  EXPECT_EQ(single.Layers[0].Neurons[0].Output, 0.0);  // not even a forward pass
}

TEST(LearnText, MissingTargetsTrainTowardsZero) {
  ZELK_NETWORK network;
  network.Build("2-2-2");
  for (int i = 0; i < 3000; ++i) network.LearnText("0.5-0.5", "1.0", 1);
  std::string result, second;
  network.ComputeText("0.5-0.5", result);
  GetField(result, '-', second, 1, '"');
  EXPECT_GT(ReadFloat(result), 0.9);
  EXPECT_LT(ReadFloat(second), 0.1);
}

// LearnText reads its fields in one pass into the network; it must leave exactly the same
// network as reading the texts into two ZELK_DATA vectors with GetField and calling Learn.
TEST(LearnText, EqualsLearnOnVectorsReadWithGetField) {
  const PatternSet patterns = GamePatterns(300, 11);
  FixRandomWeightSeed(5);
  ZELK_NETWORK viaText, viaVectors;
  viaText.Build("5-3-10-1");
  viaVectors.Build("5-3-10-1");
  FixRandomWeightSeed(std::nullopt);
  for (std::size_t p = 0; p < patterns.inputs.size(); ++p) {
    viaText.LearnText(patterns.inputs[p], patterns.targets[p], 1);
    ZELK_DATA input(5), target(1);
    for (int i = 0; i < 5; ++i) {
      std::string field;
      GetField(patterns.inputs[p], '-', field, i, '"');
      input.SetValue(i, ReadFloat(field));
    }
    target.SetValue(0, ReadFloat(patterns.targets[p]));
    viaVectors.Learn(input, target, 1);
  }
  EXPECT_TRUE(SameNetwork(viaText, viaVectors));
}

}  // namespace
