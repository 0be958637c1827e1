// The hidden layers' activations: each function and its derivative at a table of points, out to
// where the exponential overflows and underflows; the worked learning step under tanh and ReLU;
// and the first weights drawn scaled to each neuron's inputs.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/activations.h"
#include "network/network.h"
#include "tests/support/cases.h"

namespace {

// Against the C library's functions within a few units in the last place, and exactly at the ends.
TEST(Activations, FollowTheirFunctionsToTheExponentialsEnds) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  const auto reference = [](Activation kind, double s) {
    switch (kind) {
      case Activation::Sigmoid: return 1.0 / (1.0 + std::exp(-s));
      case Activation::Tanh: return std::tanh(s);
      case Activation::Relu: return s > 0 ? s : 0.0;
      case Activation::LeakyRelu: return s > 0 ? s : 0.01 * s;
    }
    return 0.0;
  };
  for (const Activation kind : EveryActivation()) {
    SCOPED_TRACE(ActivationText(kind));
    for (const double s : {0.0, 1e-9, -1e-9, 0.3, -0.3, 1.0, -2.5, 19.0, -19.0, 300.0, -300.0}) {
      EXPECT_NEAR(ActivationOf(kind, s), reference(kind, s), 4e-16 + 4e-16 * std::abs(reference(kind, s))) << s;
    }
    // Where e^x overflows (x above 709.78) or underflows (below -745.13), and beyond.
    for (const double s : {360.0, 710.0, 800.0, 1e300, Infinity, -360.0, -746.0, -1e300, -Infinity}) {
      EXPECT_EQ(ActivationOf(kind, s), reference(kind, s)) << s;
    }
    EXPECT_EQ(ActivationOf(kind, std::nan("")), 0.0);  // a NaN sum gives 0, as the logistic function always has
  }
  // The derivatives, from the output, times gain and error, in the order the rule writes them.
  EXPECT_EQ(DeltaOf(Activation::Sigmoid, 2.0, 0.25, 0.5), 2.0 * 0.25 * 0.75 * 0.5);
  EXPECT_EQ(DeltaOf(Activation::Tanh, 2.0, -0.5, 0.5), 2.0 * 0.75 * 0.5);
  EXPECT_EQ(DeltaOf(Activation::Tanh, 1.0, 1.0, 0.5), 0.0);  // saturated
  EXPECT_EQ(DeltaOf(Activation::Relu, 2.0, 0.3, 0.5), 1.0);
  EXPECT_EQ(DeltaOf(Activation::Relu, 2.0, 0.0, 0.5), 0.0);  // at 0 the slope below 0: nothing learned
  EXPECT_EQ(DeltaOf(Activation::LeakyRelu, 2.0, -0.003, 0.5), 2.0 * 0.01 * 0.5);
  EXPECT_EQ(DeltaOf(Activation::LeakyRelu, 2.0, 0.0, 0.5), 2.0 * 0.01 * 0.5);  // at 0 the slope below 0
  EXPECT_EQ(DeltaOf(Activation::LeakyRelu, 2.0, 0.3, 0.5), 1.0);
}

// Each activation's delta, with gain and error 1, is its derivative at the sum that gave the output:
// against the central difference (f(s + h) - f(s - h)) / 2h, away from the ReLU kinds' kink at 0.
TEST(Activations, DeltaIsTheDerivativeOfTheFunction) {
  constexpr double h = 1e-6;
  for (const Activation kind : EveryActivation()) {
    SCOPED_TRACE(ActivationText(kind));
    for (const double s : {-6.0, -2.5, -0.7, -0.01, 0.01, 0.3, 1.0, 4.0}) {
      const double numeric = (ActivationOf(kind, s + h) - ActivationOf(kind, s - h)) / (2.0 * h);
      EXPECT_NEAR(DeltaOf(kind, 1.0, ActivationOf(kind, s), 1.0), numeric, 1e-8) << "at " << s;
    }
  }
}

void LearnOnce(ZELK_NETWORK& network, double in, double out) {
  ZELK_DATA input(1), target(1);
  input.SetValue(0, in);
  target.SetValue(0, out);
  network.Learn(input, target, 1);
}

// The worked example (input 1, target 1; hidden weight 0.5, bias 0.2; output weight -0.3, bias
// 0.1; rate 0.1, momentum 0.5, gain 1, the bias-weighted rule) with the hidden neuron on tanh:
//   h = tanh(0.5 - 0.2) = 0.291313, o = Sigmoid(-0.3 h - 0.1) = 0.453288 (the output stays logistic)
//   output Delta = o (1 - o)(1 - o) = 0.135485
//   hidden error = 0.135485 * -0.3 + 0.135485 * 0.1 = -0.0270970
//   hidden Delta = (1 - h^2) * -0.0270970 = -0.0247975
//   new weights: output -0.3 + 0.1 * 0.135485 * h = -0.296053, its bias 0.1 - 0.0135485 = 0.0864515,
//   hidden 0.5 + 0.1 * -0.0247975 = 0.497520, its bias 0.2 + 0.00247975 = 0.202480
// and on ReLU: h = 0.3, o = Sigmoid(-0.19) = 0.452642, output Delta 0.135612, hidden error and
// Delta -0.0271224 (the derivative is 1 above 0); new hidden weight 0.497288, bias 0.202712.
TEST(Learn, ReproducesTheWorkedExampleUnderTanhAndRelu) {
  struct Case {
    Activation activation;
    double hidden, output, outputDelta, hiddenDelta, outputWeight, outputBias, hiddenWeight, hiddenBias;
  };
  const Case cases[] = {
      {Activation::Tanh, 0.291313, 0.453288, 0.135485, -0.0247975, -0.296053, 0.0864515, 0.497520, 0.202480},
      {Activation::Relu, 0.3, 0.452642, 0.135612, -0.0271224, -0.295932, 0.0864388, 0.497288, 0.202712},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ActivationText(c.activation));
    ZELK_NETWORK network;
    BuildWorkedExample(network);
    LearningSettings settings;
    settings.activation = c.activation;
    ASSERT_TRUE(network.SetLearning(settings));
    LearnOnce(network, 1.0, 1.0);
    const ZELK_NEURON& hidden = network.Layers[1].Neurons[0];
    const ZELK_NEURON& output = network.Layers[2].Neurons[0];
    EXPECT_NEAR(hidden.Output, c.hidden, 5e-7);
    EXPECT_NEAR(output.Output, c.output, 5e-7);
    EXPECT_NEAR(output.Delta, c.outputDelta, 5e-7);
    EXPECT_NEAR(hidden.Delta, c.hiddenDelta, 5e-8);
    EXPECT_NEAR(output.Weights[0], c.outputWeight, 5e-7);
    EXPECT_NEAR(output.BiasWeight, c.outputBias, 5e-8);
    EXPECT_NEAR(hidden.Weights[0], c.hiddenWeight, 5e-7);
    EXPECT_NEAR(hidden.BiasWeight, c.hiddenBias, 5e-7);
  }
  // A ReLU neuron that does not fire (input -1: its sum -0.7) learns nothing from the step.
  ZELK_NETWORK network;
  BuildWorkedExample(network);
  ASSERT_TRUE(network.SetLearning({.activation = Activation::Relu}));
  LearnOnce(network, -1.0, 1.0);
  EXPECT_EQ(network.Layers[1].Neurons[0].Output, 0.0);
  EXPECT_EQ(network.Layers[1].Neurons[0].Delta, 0.0);
  EXPECT_EQ(network.Layers[1].Neurons[0].Weights[0], 0.5);
  EXPECT_EQ(network.Layers[1].Neurons[0].BiasWeight, 0.2);
}

// Scaled first weights are the system's values times 1/sqrt(n) (sigmoid, tanh and the logistic
// output layer) or sqrt(2/n) (the ReLU kinds), n the neuron's inputs; the bias weights stay as
// drawn. Build and a new learning (keep 0) draw them so; the same seed gives the same network.
TEST(InitialWeights, ScaledToEachNeuronsInputsForTheActivation) {
  const auto build = [](Activation activation, InitialWeights weights, ZELK_NETWORK& network) {
    ASSERT_TRUE(network.SetLearning({.activation = activation, .initialWeights = weights}));
    FixRandomWeightSeed(12);
    network.Build("5-3-10-1");
    FixRandomWeightSeed(std::nullopt);
  };
  for (const Activation activation : EveryActivation()) {
    SCOPED_TRACE(ActivationText(activation));
    ZELK_NETWORK system, scaled;
    build(activation, InitialWeights::System, system);
    build(activation, InitialWeights::Scaled, scaled);
    const bool relu = activation == Activation::Relu || activation == Activation::LeakyRelu;
    for (int L = 1; L < 4; ++L) {
      const double n = system.Layers[L - 1].NeuronCount;
      const double factor = L < 3 && relu ? std::sqrt(2.0 / n) : 1.0 / std::sqrt(n);
      for (int j = 0; j < system.Layers[L].NeuronCount; ++j) {
        const ZELK_NEURON& a = system.Layers[L].Neurons[j];
        const ZELK_NEURON& b = scaled.Layers[L].Neurons[j];
        EXPECT_EQ(b.BiasWeight, a.BiasWeight);
        for (int k = 0; k < a.InputCount; ++k) ASSERT_EQ(b.Weights[k], a.Weights[k] * factor) << L << " " << j;
      }
    }
  }
  // A new learning draws them anew the same way.
  ZELK_NETWORK network;
  build(Activation::Tanh, InitialWeights::Scaled, network);
  network.RandomizeWeights();
  for (const ZELK_NEURON& neuron : network.Layers[1].Neurons) {
    for (const double weight : neuron.Weights) EXPECT_LE(std::abs(weight), 0.999 / std::sqrt(5.0));
  }
}

TEST(Activations, AreReadAndWrittenByName) {
  for (const Activation kind : EveryActivation()) {
    EXPECT_EQ(ReadActivation(ActivationText(kind)), kind);
  }
  EXPECT_EQ(ReadActivation("Leaky-ReLU"), Activation::LeakyRelu);
  EXPECT_FALSE(ReadActivation("linear").has_value());
  EXPECT_EQ(ReadInitialWeights("SCALED"), InitialWeights::Scaled);
  EXPECT_EQ(ReadInitialWeights(InitialWeightsText(InitialWeights::System)), InitialWeights::System);
  EXPECT_FALSE(ReadInitialWeights("xavier").has_value());
}

}  // namespace
