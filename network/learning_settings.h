// How a network learns: its learning settings, and their table of setting rows (network/setting.h:
// each one's name, key in the network file, the trainer's option and CSV column, allowed values and
// words), which the network file, the trainer and the window go through. A new setting is a field
// here, a row of the table and its use in the rule.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "network/setting.h"

// A hidden neuron's error; every path follows the settings in the rule's order (rule.cpp).
enum class HiddenErrorRule : unsigned char {
  System,    // the bias-weighted rule, the default: a hidden neuron's error takes, from each neuron
             // above, Delta * (the connecting weight) and then Delta * (that neuron's bias weight)
  Textbook,  // only Delta * (the connecting weight)
};

// The hidden layers' activation. The output layer's is always the logistic function: the game
// reads its output as 0 to 1 (below 0.5 up, above down).
enum class Activation : unsigned char {
  Sigmoid,    // the logistic function 1 / (e^-s + 1), the default
  Tanh,       // tanh s, from the network's own exponential
  Relu,       // s above 0, else 0
  LeakyRelu,  // s above 0, else 0.01 * s
};

// The activation of layer L (1 and up) of `layerCount`: the chosen one for the hidden layers, the
// logistic function for the output layer. The one place that says so.
inline Activation LayerActivation(std::size_t L, std::size_t layerCount, Activation hidden) {
  return L + 1 == layerCount ? Activation::Sigmoid : hidden;
}

// How Build and a new learning draw the first weights of layers 1 and up.
enum class InitialWeights : unsigned char {
  System,  // uniform: RandomWeight's values as they are, from -0.999 to 0.999; the default
  Scaled,  // the same values times 1/sqrt(n) (sigmoid, tanh and the output layer) or sqrt(2/n) (the
           // ReLU kinds) for a neuron of n inputs; bias weights as they are
};

struct LearningSettings {
  double rate = 0.1;      // factor of each weight change: finite, above 0, at most 10
  double momentum = 0.5;  // share of the previous change added to the new one: in [0, 1)
  double gain = 1.0;      // factor of the activation's derivative: finite, above 0, at most 10
  HiddenErrorRule hiddenError = HiddenErrorRule::System;
  Activation activation = Activation::Sigmoid;  // of the hidden layers
  InitialWeights initialWeights = InitialWeights::System;
  bool operator==(const LearningSettings&) const = default;
};

// The settings, in the table's order (the network file's too).
enum class LearningSetting : unsigned char { Rate, Momentum, Gain, HiddenError, Activation, InitialWeights };
inline constexpr std::size_t LearningSettingCount = 6;

// One learning setting: its words and access (network/setting.h), its place in the table, and
// whether the network file writes it with the first group: with the other settings of that group
// whenever one of them is not its default (as network files have had them from the start); a
// setting outside it only when it is not.
struct LearningSettingInfo : SettingRow<LearningSettings> {
  LearningSetting setting;
  bool firstGroup;
};

// The table: every learning setting, in LearningSetting's order.
std::span<const LearningSettingInfo> LearningSettingTable();
const LearningSettingInfo& InfoOf(LearningSetting setting);

// The first refused value of the settings, as ValueProblem words it; "" when all are allowed.
// The one check that every source of settings (the trainer's options, the network file, the
// window) goes through.
std::string CheckLearningSettings(const LearningSettings& settings);

// A number's range, and whether a value is within it (never NaN).
SettingRange AllowedRange(LearningSetting setting);
bool LearningValueAllowed(LearningSetting setting, double value);
// ValueProblem for a number of the setting.
std::string LearningValueProblem(LearningSetting setting, double value);

// The settings the README recommends for learning with the coach: the textbook rule at rate 0.01
// and the first weights scaled to each neuron's inputs; momentum, gain and the logistic
// activation as the defaults.
LearningSettings RecommendedLearning();
// Whether only the learning step reads the setting (rate, momentum, gain, hidden-error rule), so
// that it plays no part where the network changes without backpropagation; the activation and the
// initial weights are the network's own.
bool UsedOnlyByLearningStep(LearningSetting setting);

// The choices' texts: "system" or "textbook"; "sigmoid", "tanh", "relu", "leaky-relu"; "system" or
// "scaled". Reading takes them without regard to ASCII case and gives nothing for any other text.
const char* HiddenErrorRuleText(HiddenErrorRule rule);
std::optional<HiddenErrorRule> ReadHiddenErrorRule(std::string_view text);
const char* ActivationText(Activation activation);
std::optional<Activation> ReadActivation(std::string_view text);
const char* InitialWeightsText(InitialWeights weights);
std::optional<InitialWeights> ReadInitialWeights(std::string_view text);
