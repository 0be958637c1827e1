// Build and MeasureShape on shape texts, the random weights and their seeds, and ZELK_DATA.
#include <atomic>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "network/network.h"
#include "tests/support/same_network.h"

namespace {

// Collects each layer's NeuronCount in order so a built shape compares with one vector; an empty
// network gives an empty vector.
std::vector<int> NeuronCounts(const ZELK_NETWORK& network) {
  std::vector<int> counts;
  for (int i = 0; i < network.LayerCount; ++i) counts.push_back(network.Layers[i].NeuronCount);
  return counts;
}

// Build returns true for every text here, odd ones included. A leading dash gives no layers, and
// an empty field or a tab field ends the layers. A dot cuts the number, "x" makes an empty layer,
// and a quoted field is read inside its quotes. The synapse count sums the products of
// neighbouring counts, 5·3 + 3·10 + 10·1 = 55. For "5-\"-3\"-2" the layer shows 0 neurons, yet -3
// still enters the products: 5·-3 + -3·2 = -21.
TEST(Build, ShapeTexts) {
  struct Case {
    const char* shape;
    std::vector<int> neurons;
    int synapses;
  } cases[] = {
      {"5-3-10-1", {5, 3, 10, 1}, 55},   {"5", {5}, 0},
      {"", {}, 0},                       {"   ", {}, 0},
      {"-5-3", {}, 0},                   {"5-3--1", {5, 3}, 15},
      {"5-3-10-1-", {5, 3, 10, 1}, 55},  {" 5 - 3 ", {5, 3}, 15},
      {"5.7-2", {5, 2}, 10},             {"5-x-1", {5, 0, 1}, 0},
      {"5-\"-3\"-2", {5, 0, 2}, -21},    {"\"5\"-\"2\"", {5, 2}, 10},
      {"5-\t-1", {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ZELK_NETWORK network;
    EXPECT_TRUE(network.Build(c.shape));
    EXPECT_EQ(NeuronCounts(network), c.neurons);
    EXPECT_EQ(network.SynapseCount, c.synapses);
  }
}

// Input neurons take one input each and every other neuron one per neuron below. Momentum starts
// at zero while weights and bias weights are drawn, and a draw is never 0, so a zero here would
// mean an undrawn weight.
TEST(Build, EveryNeuronHasTheInputsOfTheLayerBelow) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const int inputs[] = {1, 5, 3, 10};
  for (int i = 0; i < network.LayerCount; ++i) {
    for (const ZELK_NEURON& neuron : network.Layers[i].Neurons) {
      EXPECT_EQ(neuron.InputCount, inputs[i]);
      EXPECT_EQ(neuron.Weights.size(), static_cast<std::size_t>(inputs[i]));
      EXPECT_EQ(neuron.DeltaWeights, std::vector<double>(inputs[i], 0.0));
      EXPECT_NE(neuron.BiasWeight, 0.0);
      EXPECT_EQ(neuron.BiasDeltaWeight, 0.0);
      for (double w : neuron.Weights) EXPECT_NE(w, 0.0);
    }
  }
}

// "x" gives a layer of 0 neurons, so the neuron above it has no weights, but its bias weight is
// still drawn.
TEST(Build, NeuronAfterAnEmptyLayerHasOnlyItsBias) {
  ZELK_NETWORK network;
  network.Build("5-x-1");
  const ZELK_NEURON& last = network.Layers[2].Neurons[0];
  EXPECT_EQ(last.InputCount, 0);
  EXPECT_TRUE(last.Weights.empty());
  EXPECT_NE(last.BiasWeight, 0.0);
}

// Each refused shape is built over a working network, so the checks show a failing Build clears
// the old layers rather than keeping them.
TEST(Build, RefusesShapesBeyondTheBoundsAndLeavesAnEmptyNetwork) {
  const char* refused[] = {
      "100000-100000-100000",  // 10^10 weights
      "99999999999",           // does not fit a 32-bit count
      "5-\"-99999999999\"-1",  // a negative count beyond 32 bits
      "1000-1000-1000-1000",   // 3 million weights
      "70000",                 // neurons beyond the bound
      "\"-2000000000\"-\"-2000000000\"",  // a synapse count beyond 32 bits
  };
  for (const char* shape : refused) {
    SCOPED_TRACE(shape);
    ZELK_NETWORK network;
    network.Build("5-3-10-1");
    EXPECT_FALSE(network.Build(shape));
    EXPECT_EQ(network.LayerCount, 0);
    EXPECT_TRUE(network.Layers.empty());
    EXPECT_EQ(network.SynapseCount, 0);
  }
  ZELK_NETWORK large;
  // 1000·1000 + 1000·1 = 1001000 synapses, well under what the 3-million shape crosses.
  EXPECT_TRUE(large.Build("1000-1000-1"));  // a million weights is still fine
  EXPECT_EQ(large.SynapseCount, 1001000);
}

// Weights count each neuron's inputs plus its bias, so input neurons add 2 each: "2048-1023" is
// 2048·2 + 1023·2049 = 2100223. Products too large for 64 bits saturate at the maximum instead of
// wrapping. Negative quoted counts give 0 neurons yet still multiply into synapses: -2e9·-2e9 =
// 4e18 fits 64 bits but is refused as Counts. Build succeeds exactly when the measure says the
// shape fits.
TEST(MeasureShape, CountsWhatBuildWouldMakeAndGivesItsVerdict) {
  constexpr std::int64_t saturated = std::numeric_limits<std::int64_t>::max();
  using Excess = ShapeSize::Excess;
  const struct {
    const char* shape;
    std::int64_t neurons, weights, synapses;
    Excess excess;
  } cases[] = {
      {"", 0, 0, 0, Excess::None},
      {"5-3-10-1", 19, 79, 55, Excess::None},  // 5·2 + 3·6 + 10·4 + 1·11
      {"5-x-1", 6, 11, 0, Excess::None},       // after an empty layer a neuron has only its bias weight
      {"2048-1023", 3071, 2100223, 2095104, Excess::Weights},  // just over the weights' bound
      {"2048-1022", 3070, 2098174, 2093056, Excess::Weights},
      {"2000-1024", 3024, 2053024, 2048000, Excess::None},
      {"70000", 70000, 140000, 0, Excess::Neurons},
      {"99999999999", 99999999999, 199999999998, 0, Excess::Neurons},
      {"3037000500-3037000500", 6074001000, saturated, saturated, Excess::Neurons},
      {"\"-2000000000\"-\"-2000000000\"", 0, 0, 4000000000000000000, Excess::Counts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const ShapeSize size = MeasureShape(c.shape);
    EXPECT_EQ(size.neurons, c.neurons);
    EXPECT_EQ(size.weights, c.weights);
    EXPECT_EQ(size.synapses, c.synapses);
    EXPECT_EQ(size.Exceeded(), c.excess);
    EXPECT_EQ(size.fits, c.excess == Excess::None);
    EXPECT_EQ(size.ConnectionWeights() + size.BiasWeights() + size.InputWeights(), size.weights);
    ZELK_NETWORK network;
    EXPECT_EQ(network.Build(c.shape), size.fits);
    if (size.fits) {
      EXPECT_EQ(network.SynapseCount, c.synapses);
    }
  }
  // So many layers are not even read to the end.
  std::string layers = "1";
  // The text has MaxNeurons + 1 layers; measuring keeps only MaxNeurons of them and reports the
  // layer bound as crossed.
  for (int i = 0; i < ZELK_NETWORK::MaxNeurons; ++i) layers += "-1";
  EXPECT_EQ(MeasureShape(layers).Exceeded(), Excess::Layers);
  EXPECT_EQ(MeasureShape(layers).layers.size(), static_cast<std::size_t>(ZELK_NETWORK::MaxNeurons));
}

// The verdict of the commands that refuse a shape: the first problem, with its layer and field.
TEST(CheckShape, SaysWhyAShapeGivesNoNetworkThatCanLearn) {
  using Problem = ShapeVerdict::Problem;
  // CheckShape refuses what Build reads on through. That covers a field that is not digits once
  // spaces and quotes are stripped, an empty field inside the shape, and a zero count; one
  // trailing dash is forgiven. Fields are checked in order, so in "5-000-x" the zero at layer 1 is
  // reported before the "x". Size problems carry layer 0 and no field.
  const struct {
    const char* shape;
    Problem problem;
    int layer;
    const char* field;
  } cases[] = {
      {"5-3-10-1", Problem::None, 0, ""},
      {" 5 - 10 -1-", Problem::None, 0, ""},
      {"\"5\"-1", Problem::None, 0, ""},
      {"", Problem::Empty, 0, ""},
      {" - -", Problem::Empty, 0, ""},
      {"5-x-1", Problem::NotANumber, 1, "x"},
      {"abc", Problem::NotANumber, 0, "abc"},
      {"5,10,1", Problem::NotANumber, 0, "5,10,1"},
      {"-5-10-1", Problem::NotANumber, 0, ""},
      {"5--1", Problem::NotANumber, 1, ""},
      {"5-1.5-1", Problem::NotANumber, 1, "1.5"},
      {"5-+3-1", Problem::NotANumber, 1, "+3"},
      {"5-\"-3\"-1", Problem::NotANumber, 1, "-3"},
      {"5-3x-1", Problem::NotANumber, 1, "3x"},
      {"5-0-1", Problem::NoNeurons, 1, "0"},
      {"0", Problem::NoNeurons, 0, "0"},
      {"5-000-x", Problem::NoNeurons, 1, "000"},
      {"2048-1024", Problem::TooLarge, 0, ""},
      {"5-99999999999999999999999", Problem::TooLarge, 0, ""},
      {"5", Problem::OneLayer, 0, ""},
      {"5-", Problem::OneLayer, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.shape + "\"");
    const ShapeVerdict verdict = CheckShape(c.shape);
    EXPECT_EQ(verdict.problem, c.problem);
    EXPECT_EQ(verdict.layer, c.layer);
    EXPECT_EQ(verdict.field, c.field);
    // The verdict carries the layer counts MeasureShape reads, so a caller can report sizes
    // without reading the shape again.
    EXPECT_EQ(verdict.size.layers, MeasureShape(c.shape).layers);
  }
  const std::string withZero("5-1\0-x", 7);  // read up to its first zero byte, as Build reads it
  // Past the zero byte, the "-x" field would have made this NotANumber.
  EXPECT_EQ(CheckShape(withZero).problem, Problem::None);
  // For a too-large shape, the size inside the verdict tells which bound was crossed.
  EXPECT_EQ(CheckShape("2048-1024").size.Exceeded(), ShapeSize::Excess::Weights);
}

TEST(Build, ReplacesThePreviousNetworkEvenWithABlankShape) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  EXPECT_TRUE(network.Build(""));
  EXPECT_EQ(network.LayerCount, 0);
  EXPECT_EQ(network.SynapseCount, 0);
}

// Draws are whole thousandths with magnitude from 0.001 to 0.999, 1998 values in all. Of 20000
// draws, negatives must land within 10000 ± 1000, and more than 1900 distinct values must appear.
TEST(RandomWeight, GivesBothSignsAndStaysWithinTheRange) {
  std::set<double> seen;
  int negative = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const double w = RandomWeight();
    ASSERT_NE(w, 0.0);
    ASSERT_LE(std::abs(w), 0.999 + 1e-12);
    ASSERT_GE(std::abs(w), 0.001 - 1e-12);
    const double thousandths = w * 1000.0;
    ASSERT_NEAR(thousandths, std::round(thousandths), 1e-9);
    negative += w < 0;
    seen.insert(w);
  }
  EXPECT_NEAR(negative, draws / 2, draws / 20);
  EXPECT_GT(seen.size(), 1900u);  // nearly all 1998 values turn up
}

// The test expects each Build under a fixed seed to start the same sequence, so two builds in a
// row match. Clearing the seed afterwards leaves later tests random.
TEST(RandomWeight, AFixedSeedRepeatsTheBuild) {
  FixRandomWeightSeed(42);
  ZELK_NETWORK first, second;
  first.Build("5-3-10-1");
  second.Build("5-3-10-1");
  FixRandomWeightSeed(std::nullopt);
  for (int i = 1; i < 4; ++i) {
    for (int j = 0; j < first.Layers[i].NeuronCount; ++j) {
      EXPECT_EQ(first.Layers[i].Neurons[j].Weights, second.Layers[i].Neurons[j].Weights);
      EXPECT_EQ(first.Layers[i].Neurons[j].BiasWeight, second.Layers[i].Neurons[j].BiasWeight);
    }
  }
}

// The trainer's sweep builds and trains networks in several threads at once: each thread's fixed
// seed must repeat its own sequence, whatever the other threads draw meanwhile.
TEST(RandomWeight, AFixedSeedRepeatsTheBuildInEveryThread) {
  // The network seed 42 gives while no other thread is drawing, for each round to match.
  FixRandomWeightSeed(42);
  ZELK_NETWORK expected;
  expected.Build("5-10-1");
  FixRandomWeightSeed(std::nullopt);

  // Both threads start together. Not std::latch: its wait never returns in MinGW-w64's GCC 12
  // (the standard library's atomic waiting without futexes).
  std::atomic<int> started{0};
  // Counts arrivals and spins until both threads are in, so the other thread is already drawing
  // when the rounds start.
  const auto arriveAndWait = [&started] {
    ++started;
    while (started < 2) std::this_thread::yield();
  };
  std::atomic<bool> done{false};
  std::thread other([&] {  // draws its own sequence all the while
    // Its own, different seed makes any leak of its draws into this thread's sequence show as a
    // mismatch.
    FixRandomWeightSeed(7);
    arriveAndWait();
    while (!done) ZELK_NETWORK().Build("5-10-1");
  });
  // The seed was cleared after building the expected network, so it is fixed again before the
  // rounds.
  FixRandomWeightSeed(42);
  arriveAndWait();
  for (int round = 0; round < 500; ++round) {
    ZELK_NETWORK network;
    network.Build("5-10-1");
    if (!SameNetwork(network, expected)) {
      ADD_FAILURE() << "round " << round << " drew another sequence";
      break;
    }
  }
  // Ends the other thread's loop; the join must come before leaving, since its lambda refers to
  // these locals by reference.
  done = true;
  other.join();
  FixRandomWeightSeed(std::nullopt);
}

TEST(RandomizeWeights, RenewsLayersAboveTheInputAndZeroesTheirMomentum) {
  ZELK_NETWORK network;
  network.Build("2-3-1");
  ZELK_NEURON& input = network.Layers[0].Neurons[0];
  // Saved to show the input layer keeps its weights as built.
  const double inputWeight = input.Weights[0], inputBias = input.BiasWeight;
  ZELK_NEURON& hidden = network.Layers[1].Neurons[0];
  // Momentum and output are made nonzero so the test can tell which values are reset and which are
  // kept.
  hidden.DeltaWeights[0] = 0.5;
  hidden.BiasDeltaWeight = 0.5;
  hidden.Output = 0.7;
  const std::vector<double> before = hidden.Weights;
  network.RandomizeWeights();
  EXPECT_EQ(input.Weights[0], inputWeight);
  EXPECT_EQ(input.BiasWeight, inputBias);
  EXPECT_NE(hidden.Weights, before);  // 1 in 1998^2 to fail by chance
  EXPECT_EQ(hidden.DeltaWeights[0], 0.0);
  EXPECT_EQ(hidden.BiasDeltaWeight, 0.0);
  EXPECT_EQ(hidden.Output, 0.7);

  // One layer means only the input layer, so nothing is renewed.
  ZELK_NETWORK single;
  single.Build("3");
  const double weight = single.Layers[0].Neurons[0].Weights[0];
  single.RandomizeWeights();
  EXPECT_EQ(single.Layers[0].Neurons[0].Weights[0], weight);
}

// Indexes outside 0 to Count - 1 read as 0 and writes there are dropped. A negative Resize leaves
// Count 0, after which even index 0 reads 0.
TEST(ZelkData, ReadsOutsideGiveZeroAndWritesOutsideAreIgnored) {
  ZELK_DATA empty;
  EXPECT_EQ(empty.Count, 0);
  ZELK_DATA data(3);
  for (int i = 0; i < 3; ++i) data.SetValue(i, i + 1.0);
  data.SetValue(-1, 9.0);
  data.SetValue(3, 9.0);
  EXPECT_EQ(data.GetValue(-1), 0.0);
  EXPECT_EQ(data.GetValue(3), 0.0);
  EXPECT_EQ(data.GetValue(2), 3.0);
  data.Resize(-4);
  EXPECT_EQ(data.Count, 0);
  EXPECT_EQ(data.GetValue(0), 0.0);
}

}  // namespace
