// The forward pass: Sigmoid, Compute on a hand-computed fixture, and ComputeText on pattern texts.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "fields/fields.h"
#include "network/network.h"
#include "network/numbers.h"
#include "tests/support/cases.h"

namespace {

TEST(Sigmoid, IsTheLogisticFunctionAndSaturates) {
  EXPECT_EQ(Sigmoid(0.0), 0.5);
  EXPECT_EQ(Sigmoid(-1000.0), 0.0);
  EXPECT_EQ(Sigmoid(1000.0), 1.0);
  EXPECT_DOUBLE_EQ(Sigmoid(-10.0), 4.5397868702434395e-05);
  EXPECT_EQ(Sigmoid(std::nan("")), 0.0);
}

TEST(Compute, MatchesTheHandComputedFixture) {
  ZELK_NETWORK network;
  BuildFixture221(network);
  ZELK_DATA input(2), output;
  input.SetValue(0, 1.0);
  input.SetValue(1, 0.5);
  network.Compute(input, output);
  // hidden 0: 0.5*1 + -0.25*0.5 - 0.125 = 0.25;  hidden 1: -0.75*1 + 0.375*0.5 - 0.002 = -0.5645
  EXPECT_EQ(network.Layers[1].Neurons[0].Output, Sigmoid(0.25));
  EXPECT_NEAR(network.Layers[1].Neurons[1].Output, 0.362506887254673, 1e-15);
  // output: 1.5*h0 - 2*h1 - 0.3
  ASSERT_EQ(output.Count, 1);
  EXPECT_NEAR(output.GetValue(0), 0.4546874087184663, 1e-15);
  EXPECT_EQ(network.Layers[0].Neurons[1].Output, 0.5);  // layer 0 keeps the inputs
}

TEST(Compute, ShortInputReadsZeroAndEmptyNetworkLeavesOutput) {
  ZELK_NETWORK network;
  BuildFixture221(network);
  ZELK_DATA shortInput(1), output;
  shortInput.SetValue(0, 1.0);
  network.Compute(shortInput, output);
  EXPECT_EQ(network.Layers[0].Neurons[1].Output, 0.0);

  ZELK_NETWORK empty;
  ZELK_DATA untouched(2);
  untouched.SetValue(0, 7.0);
  empty.Compute(shortInput, untouched);
  EXPECT_EQ(untouched.Count, 2);
  EXPECT_EQ(untouched.GetValue(0), 7.0);
}

TEST(ComputeText, PatternTexts) {
  struct Case {
    const char* shape;
    const char* input;
    const char* result;
  } cases[] = {
      {"2", "0.500000000-0.25", "0.5-0.25"},
      {"2", "7", "7-0"},
      {"2", "1e3-abc", "1000-0"},
      {"2", "0.1--0.2", "0.1-0"},
      {"2", "\"-0.25\"-\"1e-05\"", "\"-0.25\"-\"1e-05\""},
      {"", "1-2", ""},
      {"5-0", "1-2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " on " + c.input);
    ZELK_NETWORK network;
    network.Build(c.shape);
    std::string result = "stale";
    network.ComputeText(c.input, result);
    EXPECT_EQ(result, c.result);
  }
}

TEST(ComputeText, SmallOutputsAreQuotedAndReadBack) {
  ZELK_NETWORK network;
  network.Build("1-1");
  SetNeuron(network.Layers[1].Neurons[0], {0.0}, 10.0);  // Sigmoid(-10)
  std::string result;
  network.ComputeText("0", result);
  EXPECT_EQ(result, "\"4.53978687e-05\"");
  std::string field;
  GetField(result, '-', field, 0, '"');
  EXPECT_EQ(field, "4.53978687e-05");
}

// ComputeText reads and writes its fields in one pass; it must give exactly what the plain
// route (GetField into a ZELK_DATA, Compute, SetField of every FloatToText) gives: for the
// default shape, one field holding the one output.
TEST(ComputeText, EqualsThePlainRouteThroughVectorsAndFields) {
  std::mt19937 random(3);
  for (const char* shape : {"5-3-10-1", "3-4-3", "2-1-2-5"}) {
    ZELK_NETWORK network;
    network.Build(shape);
    const int inputs = network.Layers[0].NeuronCount;
    for (int trial = 0; trial < 200; ++trial) {
      std::string text = GamePatternText(random);
      if (trial % 3 == 0) SetField(text, '-', FloatToFixedText(-0.25 * trial), 1, '"');
      ZELK_DATA input(inputs), output;
      for (int i = 0; i < inputs; ++i) {
        std::string field;
        GetField(text, '-', field, i, '"');
        input.SetValue(i, ReadFloat(field));
      }
      network.Compute(input, output);
      std::string expected;
      for (int i = 0; i < output.Count; ++i) SetField(expected, '-', FloatToText(output.GetValue(i)), i, '"');
      std::string result;
      network.ComputeText(text, result);
      ASSERT_EQ(result, expected) << shape << " on " << text;
    }
  }
}

// Layers and neurons have their own Create. A layer recreated with a new size, consistently with
// its neighbours, computes as a network built in that shape; a neuron that no longer takes the
// whole layer below makes the network refuse to compute rather than read past its arrays.
TEST(Compute, FollowsLayersRecreatedByTheCaller) {
  ZELK_NETWORK network;
  BuildFixture221(network);
  network.Layers[1].Create(6, 2);
  network.Layers[2].Create(1, 6);
  ZELK_DATA input(2), output;
  input.SetValue(0, 1.0);
  input.SetValue(1, 0.5);
  network.Compute(input, output);
  double s = 0.0;  // the output neuron by hand
  const ZELK_NEURON& last = network.Layers[2].Neurons[0];
  for (int k = 0; k < 6; ++k) s = last.Weights[k] * network.Layers[1].Neurons[k].Output + s;
  ASSERT_EQ(output.Count, 1);
  EXPECT_EQ(output.GetValue(0), Sigmoid(last.BiasWeight * -1.0 + s));

  network.Layers[2].Neurons[0].Create(3);  // three inputs from a layer of six
  ZELK_DATA untouched(1);
  untouched.SetValue(0, 7.0);
  network.Compute(input, untouched);
  EXPECT_EQ(untouched.GetValue(0), 7.0);
  std::string result = "stale";
  network.ComputeText("1-0.5", result);
  EXPECT_EQ(result, "");
  const std::vector<double> weights = network.Layers[1].Neurons[0].Weights;
  network.LearnText("1-0.5", "1", 1);
  EXPECT_EQ(network.Layers[1].Neurons[0].Weights, weights);
}

}  // namespace
