// Case builders shared by the tests and the benchmarks (cases.h): networks with set weights, the
// worked example's network, game-like pattern texts, and every activation of the settings' table.
#include "tests/support/cases.h"

#include "network/numbers.h"

// Reads InputCount weights with at(), so a list shorter than the neuron's inputs throws
// std::out_of_range, while extra values in a longer list are ignored; every delta weight, the
// bias's included, is set to 0.
void SetNeuron(ZELK_NEURON& neuron, const std::vector<double>& weights, double biasWeight) {
  for (int k = 0; k < neuron.InputCount; ++k) {
    neuron.Weights[k] = weights.at(static_cast<std::size_t>(k));
    neuron.DeltaWeights[k] = 0.0;
  }
  neuron.BiasWeight = biasWeight;
  neuron.BiasDeltaWeight = 0.0;
}

void BuildWorkedExample(ZELK_NETWORK& network) {
  network.Build("1-1-1");
  // Layer 0 is the input layer, so the hidden neuron is Layers[1] and the output neuron is
  // Layers[2].
  SetNeuron(network.Layers[1].Neurons[0], {0.5}, 0.2);
  SetNeuron(network.Layers[2].Neurons[0], {-0.3}, 0.1);
}

void BuildFixture221(ZELK_NETWORK& network) {
  network.Build("2-2-1");
  SetNeuron(network.Layers[1].Neurons[0], {0.5, -0.25}, 0.125);
  SetNeuron(network.Layers[1].Neurons[1], {-0.75, 0.375}, 0.002);
  SetNeuron(network.Layers[2].Neurons[0], {1.5, -2.0}, 0.3);
}

std::string GamePatternText(std::mt19937& random) {
  std::uniform_real_distribution<double> value(0.0, 1.0);
  std::string text;
  // Draws five values, each uniform in [0, 1), and puts a "-" before every value but the first,
  // giving "v-v-v-v-v".
  for (int i = 0; i < 5; ++i) {
    if (i > 0) text += '-';
    text += FloatToFixedText(value(random));
  }
  return text;
}

PatternSet GamePatterns(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  static const char* const moves[] = {"0.0", "0.5", "1.0"};
  PatternSet set;
  for (int i = 0; i < count; ++i) {
    set.inputs.push_back(GamePatternText(random));
    // The target's draw follows the pattern's five draws from the same generator, so a given seed
    // and count always give the same set.
    set.targets.push_back(moves[random() % 3]);
  }
  return set;
}

std::vector<Activation> EveryActivation() {
  std::vector<Activation> every;
  // Each index into the table's choices is cast to an Activation, so the enum's values are taken
  // to run 0, 1, 2… in the table's order.
  for (std::size_t i = 0; i < InfoOf(LearningSetting::Activation).choices.size(); ++i) {
    every.push_back(static_cast<Activation>(i));
  }
  return every;
}
