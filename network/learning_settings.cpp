// The learning settings' table, and their texts and checks, all read from it.
#include "network/learning_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "network/numbers.h"

namespace {

constexpr const char* HiddenErrorRules[] = {"system", "textbook"};
constexpr const char* HiddenErrorPhrases[] = {"bias-weighted hidden error", "textbook hidden error"};
constexpr const char* Activations[] = {"sigmoid", "tanh", "relu", "leaky-relu"};
constexpr const char* ActivationPhrases[] = {"sigmoid hidden layers", "tanh hidden layers", "relu hidden layers",
                                             "leaky-relu hidden layers"};
constexpr const char* InitialWeightKinds[] = {"system", "scaled"};
constexpr const char* InitialWeightPhrases[] = {"uniform initial weights", "scaled initial weights"};

// A row's access to its field: a number as it is, a choice as its enum's index.
template <double LearningSettings::*Field>
constexpr LearningSettingInfo WithNumber(LearningSettingInfo info) {
  info.get = [](const LearningSettings& s) { return s.*Field; };
  info.set = [](LearningSettings& s, double value) { s.*Field = value; };
  return info;
}

template <typename Choice, Choice LearningSettings::*Field>
constexpr LearningSettingInfo WithChoice(LearningSettingInfo info) {
  info.get = [](const LearningSettings& s) { return static_cast<double>(s.*Field); };
  info.set = [](LearningSettings& s, double index) { s.*Field = static_cast<Choice>(static_cast<int>(index)); };
  return info;
}

constexpr LearningRange AboveZeroAtMostTen{.least = 0.0, .leastAllowed = false, .most = 10.0, .mostAllowed = true};

const LearningSettingInfo Table[] = {
    WithNumber<&LearningSettings::rate>({LearningSetting::Rate,
                                         "learning rate",
                                         "rate",
                                         "rate",
                                         "LearningRate",
                                         true,
                                         "Learning rate, the factor of every weight change",
                                         "a finite number above 0 and at most 10",
                                         AboveZeroAtMostTen,
                                         {},
                                         {},
                                         nullptr,
                                         nullptr}),
    WithNumber<&LearningSettings::momentum>({LearningSetting::Momentum,
                                             "momentum",
                                             "momentum",
                                             "momentum",
                                             "Momentum",
                                             true,
                                             "Momentum, the share of a weight's previous change added to its next",
                                             "at least 0 and below 1",
                                             {.least = 0.0, .leastAllowed = true, .most = 1.0, .mostAllowed = false},
                                             {},
                                             {},
                                             nullptr,
                                             nullptr}),
    WithNumber<&LearningSettings::gain>({LearningSetting::Gain,
                                         "gain",
                                         "gain",
                                         "gain",
                                         "Gain",
                                         true,
                                         "Gain, the factor of the activation's derivative in the learning step",
                                         "a finite number above 0 and at most 10",
                                         AboveZeroAtMostTen,
                                         {},
                                         {},
                                         nullptr,
                                         nullptr}),
    WithChoice<HiddenErrorRule, &LearningSettings::hiddenError>(
        {LearningSetting::HiddenError,
         "hidden-error rule",
         "hidden-error",
         "hidden_error",
         "HiddenError",
         true,
         "The hidden neurons' error: system (the bias-weighted rule, the default: each upper neuron's delta times "
         "the connecting weight, plus that delta times the upper neuron's own bias weight) or textbook (the delta "
         "times the connecting weight only)",
         "system or textbook",
         {},
         HiddenErrorRules,
         HiddenErrorPhrases,
         nullptr,
         nullptr}),
    WithChoice<Activation, &LearningSettings::activation>(
        {LearningSetting::Activation,
         "hidden layers' activation",
         "activation",
         "activation",
         "Activation",
         false,
         "The hidden layers' activation: sigmoid (the logistic function, the default), tanh, relu or leaky-relu "
         "(slope 0.01 below 0); the output layer stays the logistic function",
         "sigmoid, tanh, relu or leaky-relu",
         {},
         Activations,
         ActivationPhrases,
         nullptr,
         nullptr}),
    WithChoice<InitialWeights, &LearningSettings::initialWeights>(
        {LearningSetting::InitialWeights,
         "initial weights",
         "init",
         "initial_weights",
         "InitialWeights",
         false,
         "How a new network's first weights are drawn: system (uniform from -0.999 to 0.999, the default) or scaled "
         "(the "
         "same values times 1/sqrt(n) for the logistic function and tanh, sqrt(2/n) for the ReLU kinds, n a "
         "neuron's inputs)",
         "system or scaled",
         {},
         InitialWeightKinds,
         InitialWeightPhrases,
         nullptr,
         nullptr}),
};

static_assert(std::size(Table) == LearningSettingCount, "a row for every learning setting");

bool Within(const LearningRange& range, double value) {
  // Each comparison is false for NaN; the ends are finite, so infinite values are out too.
  return (range.leastAllowed ? value >= range.least : value > range.least) &&
         (range.mostAllowed ? value <= range.most : value < range.most);
}

// The index of the choice whose text `text` is; none for any other text.
std::optional<int> ChoiceIndex(std::span<const char* const> choices, std::string_view text) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (SameWithoutCase(text, choices[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace

bool SameWithoutCase(std::string_view text, std::string_view name) {
  return text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
         });
}

std::span<const LearningSettingInfo> LearningSettingTable() { return Table; }

const LearningSettingInfo& InfoOf(LearningSetting setting) { return Table[static_cast<std::size_t>(setting)]; }

std::string SettingText(const LearningSettingInfo& info, const LearningSettings& settings) {
  const double value = info.get(settings);
  if (!info.IsNumber()) return info.choices[static_cast<std::size_t>(value)];
  return FloatToExactText(value);
}

std::string SettingPhrase(const LearningSettingInfo& info, const LearningSettings& settings) {
  if (!info.IsNumber()) return info.phrases[static_cast<std::size_t>(info.get(settings))];
  return std::string(info.option) + " " + SettingText(info, settings);
}

SettingRead ReadSetting(const LearningSettingInfo& info, std::string_view text, LearningSettings& settings) {
  if (!info.IsNumber()) {
    const std::optional<int> index = ChoiceIndex(info.choices, text);
    if (!index) return SettingRead::NotAValue;
    info.set(settings, *index);
    return SettingRead::Done;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return SettingRead::NotAValue;
  info.set(settings, value);
  return Within(info.range, value) ? SettingRead::Done : SettingRead::NotAllowed;
}

std::string SettingProblem(const LearningSettingInfo& info, const LearningSettings& settings) {
  const double value = info.get(settings);
  if (info.IsNumber() ? Within(info.range, value)
                      : value >= 0 && value < static_cast<double>(info.choices.size()) && value == std::trunc(value)) {
    return "";
  }
  return "the " + std::string(info.name) + " must be " + info.allowed + ", not " + FloatToText(value);
}

std::string CheckLearningSettings(const LearningSettings& settings) {
  for (const LearningSettingInfo& info : Table) {
    std::string problem = SettingProblem(info, settings);
    if (!problem.empty()) return problem;
  }
  return "";
}

LearningRange AllowedRange(LearningSetting setting) { return InfoOf(setting).range; }

bool LearningValueAllowed(LearningSetting setting, double value) { return Within(AllowedRange(setting), value); }

std::string LearningValueProblem(LearningSetting setting, double value) {
  LearningSettings settings;
  InfoOf(setting).set(settings, value);
  return SettingProblem(InfoOf(setting), settings);
}

LearningSettings RecommendedLearning() {
  LearningSettings recommended;
  recommended.rate = 0.01;
  recommended.hiddenError = HiddenErrorRule::Textbook;
  recommended.initialWeights = InitialWeights::Scaled;
  return recommended;
}

bool UsedOnlyByLearningStep(LearningSetting setting) {
  return setting == LearningSetting::Rate || setting == LearningSetting::Momentum || setting == LearningSetting::Gain ||
         setting == LearningSetting::HiddenError;
}

const char* HiddenErrorRuleText(HiddenErrorRule rule) { return HiddenErrorRules[static_cast<std::size_t>(rule)]; }

std::optional<HiddenErrorRule> ReadHiddenErrorRule(std::string_view text) {
  const std::optional<int> index = ChoiceIndex(HiddenErrorRules, text);
  return index ? std::optional(static_cast<HiddenErrorRule>(*index)) : std::nullopt;
}

const char* ActivationText(Activation activation) { return Activations[static_cast<std::size_t>(activation)]; }

std::optional<Activation> ReadActivation(std::string_view text) {
  const std::optional<int> index = ChoiceIndex(Activations, text);
  return index ? std::optional(static_cast<Activation>(*index)) : std::nullopt;
}

const char* InitialWeightsText(InitialWeights weights) { return InitialWeightKinds[static_cast<std::size_t>(weights)]; }

std::optional<InitialWeights> ReadInitialWeights(std::string_view text) {
  const std::optional<int> index = ChoiceIndex(InitialWeightKinds, text);
  return index ? std::optional(static_cast<InitialWeights>(*index)) : std::nullopt;
}
