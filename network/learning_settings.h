// How a network learns: its learning settings, and one table that describes each of them (its
// name, its key in the network file, the trainer's option and CSV column, its allowed values, its
// words), which the network file, the trainer and the window go through. A new setting is a field
// here, a row of the table and its use in the rule.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// The values a number allows: from `least` to `most`, each end itself allowed or not.
struct LearningRange {
  double least = 0.0;
  bool leastAllowed = false;
  double most = 0.0;
  bool mostAllowed = false;
};

// One learning setting, as every place that names, writes, reads or checks it needs it. Its value
// is a number, or one of its choices (the index of its enum's value).
struct LearningSettingInfo {
  LearningSetting setting;
  const char* name;     // in messages and summaries: "learning rate", "hidden-error rule"
  const char* option;   // the trainer's option without "--", and in a run's file name: "rate"
  const char* column;   // the trainer's CSV column: "rate", "hidden_error"
  const char* fileKey;  // the network file's key: "LearningRate"
  // Written with the other settings of the first group whenever one of them is not its default
  // (as network files have had them from the start); a setting outside it only when it is not.
  bool firstGroup;
  const char* help;                      // what it does, for the trainer's --help
  const char* allowed;                   // the allowed values in words: "a finite number above 0 and at most 10"
  LearningRange range;                   // a number's
  std::span<const char* const> choices;  // a choice's texts, in its enum's order; empty for a number
  std::span<const char* const> phrases;  // how summaries name each choice: "textbook hidden error"
  double (*get)(const LearningSettings&);
  void (*set)(LearningSettings&, double);

  bool IsNumber() const { return choices.empty(); }
};

// The table: every learning setting, in LearningSetting's order.
std::span<const LearningSettingInfo> LearningSettingTable();
const LearningSettingInfo& InfoOf(LearningSetting setting);

// The setting's value as the file, the trainer's texts and CSV files write it: a number as the
// shortest text that reads back as itself, with "."; a choice by its text.
std::string SettingText(const LearningSettingInfo& info, const LearningSettings& settings);
// Reads a value of the setting into `settings`: a whole number text with "." (from_chars), or a
// choice's text without regard to ASCII case. NotAValue leaves `settings` alone; NotAllowed sets it
// all the same (SettingProblem then says why).
enum class SettingRead : unsigned char { Done, NotAValue, NotAllowed };
SettingRead ReadSetting(const LearningSettingInfo& info, std::string_view text, LearningSettings& settings);
// How summaries and legends name the setting's value: "rate 0.02", "textbook hidden error".
std::string SettingPhrase(const LearningSettingInfo& info, const LearningSettings& settings);
// Why the setting's value in `settings` is refused ("the learning rate must be a finite number
// above 0 and at most 10, not 12"); "" when it is allowed. The one check that every source of
// settings (the trainer's options, the network file, the window) goes through.
std::string SettingProblem(const LearningSettingInfo& info, const LearningSettings& settings);

// The first refused value of the settings, as SettingProblem words it; "" when all are allowed.
std::string CheckLearningSettings(const LearningSettings& settings);

// A number's range, and whether a value is within it (never NaN).
LearningRange AllowedRange(LearningSetting setting);
bool LearningValueAllowed(LearningSetting setting, double value);
// SettingProblem for a number of the setting.
std::string LearningValueProblem(LearningSetting setting, double value);

// The settings the README recommends for learning with the coach: the textbook rule at rate 0.01
// and the first weights scaled to each neuron's inputs; momentum, gain and the logistic
// activation as the defaults.
LearningSettings RecommendedLearning();
// Whether `text` is the choice's name `name` (written in lower case) without regard to ASCII case:
// how every choice of the settings and the ways is read.
bool SameWithoutCase(std::string_view text, std::string_view name);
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
