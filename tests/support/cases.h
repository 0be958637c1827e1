// Case builders shared by the tests and the benchmarks: networks with set weights and pattern
// texts shaped like the game's.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "network/learning_settings.h"
#include "network/network.h"

// Sets a neuron's weights (InputCount must match) and bias weight; delta weights become 0.
void SetNeuron(ZELK_NEURON& neuron, const std::vector<double>& weights, double biasWeight);

// Shape 1-1-1: hidden weight 0.5, bias 0.2; output weight -0.3, bias 0.1 (the worked example).
void BuildWorkedExample(ZELK_NETWORK& network);

// Shape 2-2-1 with these weights (bias last):
//   hidden 0: 0.5, -0.25 | 0.125     hidden 1: -0.75, 0.375 | 0.002     output: 1.5, -2 | 0.3
void BuildFixture221(ZELK_NETWORK& network);

// A pattern text as the game writes it: five values with nine decimals joined by "-".
std::string GamePatternText(std::mt19937& random);

// `count` game-like pattern texts and their targets ("0.0", "0.5" or "1.0").
struct PatternSet {
  std::vector<std::string> inputs;
  std::vector<std::string> targets;
};
PatternSet GamePatterns(int count, std::uint32_t seed);

// Every activation the learning settings' table offers, in its order: a new one is tested by
// every test that loops over them.
std::vector<Activation> EveryActivation();
