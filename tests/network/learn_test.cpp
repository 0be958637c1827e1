// The learning step: the worked example, momentum, keep == 0, and LearnText against Learn.
#include <cmath>
#include <limits>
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

// The same example under the textbook rule: the hidden error has no bias term, the output
// neuron learns exactly as before.
//   hidden Output h = Sigmoid(0.5 - 0.2) = 0.574443, output o = Sigmoid(-0.3 h - 0.1) = 0.432334
//   output Delta = o (1 - o)(1 - o) = 0.139317
//   hidden error = 0.139317 * -0.3 = -0.0417952 (the bias-weighted rule adds 0.139317 * 0.1)
//   hidden Delta = h (1 - h) * -0.0417952 = 0.574443 * 0.425557 * -0.0417952 = -0.0102172
//   hidden changes: weight 0.1 * -0.0102172 * 1.0 = -0.00102172, bias 0.1 * -0.0102172 * -1.0
//   = +0.00102172; new hidden weight 0.5 - 0.00102172 = 0.498978, bias 0.2 + 0.00102172 = 0.201022
TEST(Learn, ReproducesTheWorkedExampleUnderTheTextbookRule) {
  ZELK_NETWORK network;
  BuildWorkedExample(network);
  ASSERT_TRUE(network.SetLearning({.hiddenError = HiddenErrorRule::Textbook}));
  LearnOnce(network, 1.0, 1.0);
  const ZELK_NEURON& hidden = network.Layers[1].Neurons[0];
  const ZELK_NEURON& output = network.Layers[2].Neurons[0];
  EXPECT_NEAR(output.Delta, 0.139317, 5e-7);
  EXPECT_NEAR(hidden.Delta, -0.0102172, 5e-8);
  EXPECT_NEAR(hidden.DeltaWeights[0], -0.00102172, 5e-9);
  EXPECT_NEAR(hidden.BiasDeltaWeight, 0.00102172, 5e-9);
  EXPECT_NEAR(hidden.Weights[0], 0.498978, 5e-7);
  EXPECT_NEAR(hidden.BiasWeight, 0.201022, 5e-7);
  EXPECT_NEAR(output.Weights[0], -0.291997, 5e-7);
  EXPECT_NEAR(output.BiasWeight, 0.0860683, 5e-8);
}

// Rate, momentum and gain enter the step where the rule puts them: with rate 0.3, gain 2 and
// momentum 0.25, the output neuron's Delta doubles, its change is 0.3 * Delta * input, and the
// second step carries a quarter of the first change.
TEST(Learn, FollowsRateMomentumAndGain) {
  ZELK_NETWORK plain, changed;
  BuildWorkedExample(plain);
  BuildWorkedExample(changed);
  ASSERT_TRUE(changed.SetLearning({.rate = 0.3, .momentum = 0.25, .gain = 2.0}));
  LearnOnce(plain, 1.0, 1.0);
  LearnOnce(changed, 1.0, 1.0);
  const ZELK_NEURON& output = changed.Layers[2].Neurons[0];
  const double hiddenOutput = changed.Layers[1].Neurons[0].Output;
  EXPECT_EQ(output.Delta, 2.0 * plain.Layers[2].Neurons[0].Delta);
  EXPECT_EQ(output.DeltaWeights[0], 0.3 * output.Delta * hiddenOutput);
  const double first = output.DeltaWeights[0];
  LearnOnce(changed, 1.0, 1.0);
  EXPECT_EQ(output.DeltaWeights[0], 0.3 * output.Delta * changed.Layers[1].Neurons[0].Output + first * 0.25);
}

// The ranges the window words are the check's: each end allowed exactly as the range says. The
// recommended settings are allowed, and differ from the defaults in the rule, the rate and the
// first weights only.
TEST(LearningSettings, RangesAreTheChecksAndTheRecommendedSettingsAreAllowed) {
  for (const LearningSetting setting : {LearningSetting::Rate, LearningSetting::Momentum, LearningSetting::Gain}) {
    SCOPED_TRACE(static_cast<int>(setting));
    const SettingRange range = AllowedRange(setting);
    EXPECT_LT(range.least, range.most);
    EXPECT_EQ(LearningValueAllowed(setting, range.least), range.leastAllowed);
    EXPECT_EQ(LearningValueAllowed(setting, range.most), range.mostAllowed);
    EXPECT_FALSE(LearningValueAllowed(setting, std::nextafter(range.least, -1e9)));
    EXPECT_FALSE(LearningValueAllowed(setting, std::nextafter(range.most, 1e9)));
    EXPECT_TRUE(LearningValueAllowed(setting, (range.least + range.most) / 2));
  }
  const LearningSettings recommended = RecommendedLearning();
  EXPECT_EQ(CheckLearningSettings(recommended), "");
  LearningSettings expected;
  expected.rate = 0.01;
  expected.hiddenError = HiddenErrorRule::Textbook;
  expected.initialWeights = InitialWeights::Scaled;
  EXPECT_TRUE(recommended == expected);
}

// Every source of settings goes through one check, which names the setting and its range.
TEST(LearningSettings, BadValuesAreRefusedWithTheSettingAndItsRange) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const struct {
    LearningSetting setting;
    double value;
    bool allowed;
  } cases[] = {
      {LearningSetting::Rate, 0.1, true},       {LearningSetting::Rate, 10.0, true},
      {LearningSetting::Rate, 1e-300, true},    {LearningSetting::Rate, 0.0, false},
      {LearningSetting::Rate, -0.1, false},     {LearningSetting::Rate, 10.000001, false},
      {LearningSetting::Rate, Infinity, false}, {LearningSetting::Rate, NaN, false},
      {LearningSetting::Gain, 1.0, true},       {LearningSetting::Gain, 0.0, false},
      {LearningSetting::Gain, 11.0, false},     {LearningSetting::Gain, NaN, false},
      {LearningSetting::Momentum, 0.0, true},   {LearningSetting::Momentum, 0.999, true},
      {LearningSetting::Momentum, 1.0, false},  {LearningSetting::Momentum, -0.0001, false},
      {LearningSetting::Momentum, NaN, false},  {LearningSetting::Momentum, -Infinity, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.setting)) + ": " + std::to_string(c.value));
    EXPECT_EQ(LearningValueAllowed(c.setting, c.value), c.allowed);
    EXPECT_EQ(LearningValueProblem(c.setting, c.value).empty(), c.allowed);
  }
  EXPECT_EQ(LearningValueProblem(LearningSetting::Rate, 12.0),
            "the learning rate must be a finite number above 0 and at most 10, not 12");
  EXPECT_EQ(LearningValueProblem(LearningSetting::Gain, 0.0),
            "the gain must be a finite number above 0 and at most 10, not 0");
  EXPECT_EQ(LearningValueProblem(LearningSetting::Momentum, 1.5),
            "the momentum must be at least 0 and below 1, not 1.5");

  // The network keeps its settings when offered bad ones, and through Build.
  ZELK_NETWORK network;
  ASSERT_TRUE(network.SetLearning({.rate = 0.02, .hiddenError = HiddenErrorRule::Textbook}));
  EXPECT_FALSE(network.SetLearning({.rate = 0.02, .momentum = 1.0}));
  EXPECT_EQ(CheckLearningSettings({.rate = 0.02, .momentum = 1.0}),
            "the momentum must be at least 0 and below 1, not 1");
  network.Build("2-2-1");
  EXPECT_EQ(network.Learning(), (LearningSettings{.rate = 0.02, .hiddenError = HiddenErrorRule::Textbook}));

  EXPECT_EQ(ReadHiddenErrorRule("Textbook"), HiddenErrorRule::Textbook);
  EXPECT_EQ(ReadHiddenErrorRule("system"), HiddenErrorRule::System);
  EXPECT_EQ(ReadHiddenErrorRule("text book"), std::nullopt);
  EXPECT_STREQ(HiddenErrorRuleText(HiddenErrorRule::Textbook), "textbook");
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
