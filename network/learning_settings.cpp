// The learning settings' table; their texts and checks are every setting row's (setting.cpp).
#include "network/learning_settings.h"

#include <iterator>

namespace {

// Each choice array is indexed by its enum's value: WithChoice keeps the value as a double index,
// and the Text functions below return the entry at that index, so an array's order must follow its
// enum's order.
constexpr const char* HiddenErrorRules[] = {"system", "textbook"};
constexpr const char* HiddenErrorPhrases[] = {"bias-weighted hidden error", "textbook hidden error"};
// Index 1 is "tanh": ActivationText(static_cast<Activation>(1)) returns Activations[1].
constexpr const char* Activations[] = {"sigmoid", "tanh", "relu", "leaky-relu"};
constexpr const char* ActivationPhrases[] = {"sigmoid hidden layers", "tanh hidden layers", "relu hidden layers",
                                             "leaky-relu hidden layers"};
constexpr const char* InitialWeightKinds[] = {"system", "scaled"};
constexpr const char* InitialWeightPhrases[] = {"uniform initial weights", "scaled initial weights"};

// A row's access to its field: a number as it is, a choice as its enum's index.
template <double LearningSettings::*Field>
LearningSettingInfo WithNumber(LearningSetting setting, bool firstGroup, SettingWords words) {
  // Field is a template argument, so neither lambda captures anything, and each field gets its own
  // pair of getter and setter.
  return {{words, [](const LearningSettings& s) { return s.*Field; },
           [](LearningSettings& s, double value) { s.*Field = value; }},
          setting,
          firstGroup};
}

// A choice travels as a double: the getter widens the enum's value, and the setter truncates the
// double to int before the cast, so an index of 1.0 on the activation row stores the Activation
// whose text is "tanh".
template <typename Choice, Choice LearningSettings::*Field>
LearningSettingInfo WithChoice(LearningSetting setting, bool firstGroup, SettingWords words) {
  return {{words, [](const LearningSettings& s) { return static_cast<double>(s.*Field); },
           [](LearningSettings& s, double index) { s.*Field = static_cast<Choice>(static_cast<int>(index)); }},
          setting,
          firstGroup};
}

// Zero is excluded and ten allowed, so a rate or gain of 0 is refused while 10 passes; both rows
// share this range.
constexpr SettingRange AboveZeroAtMostTen{.least = 0.0, .leastAllowed = false, .most = 10.0, .mostAllowed = true};

// InfoOf indexes this array by the setting's enum value, so row i must describe setting i; the
// order is kept by hand, and the assertion after the array checks only the count. The first four
// rows pass true for firstGroup and the last two pass false.
const LearningSettingInfo Table[] = {
    WithNumber<&LearningSettings::rate>(LearningSetting::Rate, true,
                                        {.name = "learning rate",
                                         .option = "rate",
                                         .column = "rate",
                                         .fileKey = "LearningRate",
                                         .keptKey = "learning/rate",
                                         .help = "Learning rate, the factor of every weight change",
                                         .allowed = "a finite number above 0 and at most 10",
                                         .range = AboveZeroAtMostTen,
                                         .phrase = "rate #"}),
    WithNumber<&LearningSettings::momentum>(
        LearningSetting::Momentum, true,
        {.name = "momentum",
         .option = "momentum",
         .column = "momentum",
         .fileKey = "Momentum",
         .keptKey = "learning/momentum",
         .help = "Momentum, the share of a weight's previous change added to its next",
         .allowed = "at least 0 and below 1",
         .range = {.least = 0.0, .leastAllowed = true, .most = 1.0, .mostAllowed = false},
         .phrase = "momentum #"}),
    WithNumber<&LearningSettings::gain>(LearningSetting::Gain, true,
                                        {.name = "gain",
                                         .option = "gain",
                                         .column = "gain",
                                         .fileKey = "Gain",
                                         .keptKey = "learning/gain",
                                         .help = "Gain, the factor of the activation's derivative in the learning step",
                                         .allowed = "a finite number above 0 and at most 10",
                                         .range = AboveZeroAtMostTen,
                                         .phrase = "gain #"}),
    WithChoice<HiddenErrorRule, &LearningSettings::hiddenError>(
        LearningSetting::HiddenError, true,
        {.name = "hidden-error rule",
         .option = "hidden-error",
         .column = "hidden_error",
         .fileKey = "HiddenError",
         .keptKey = "learning/hidden-error",
         .help = "The hidden neurons' error: system (the bias-weighted rule, the default: each upper neuron's delta "
                 "times the connecting weight, plus that delta times the upper neuron's own bias weight) or textbook "
                 "(the delta times the connecting weight only)",
         .allowed = "system or textbook",
         .choices = HiddenErrorRules,
         .phrases = HiddenErrorPhrases}),
    WithChoice<Activation, &LearningSettings::activation>(
        LearningSetting::Activation, false,
        {.name = "hidden layers' activation",
         .option = "activation",
         .column = "activation",
         .fileKey = "Activation",
         .keptKey = "learning/activation",
         .help = "The hidden layers' activation: sigmoid (the logistic function, the default), tanh, relu or "
                 "leaky-relu (slope 0.01 below 0); the output layer stays the logistic function",
         .allowed = "sigmoid, tanh, relu or leaky-relu",
         .choices = Activations,
         .phrases = ActivationPhrases}),
    WithChoice<InitialWeights, &LearningSettings::initialWeights>(
        LearningSetting::InitialWeights, false,
        {.name = "initial weights",
         .option = "init",
         .column = "initial_weights",
         .fileKey = "InitialWeights",
         .keptKey = "learning/init",
         .help = "How a new network's first weights are drawn: system (uniform from -0.999 to 0.999, the default) "
                 "or scaled (the same values times 1/sqrt(n) for the logistic function and tanh, sqrt(2/n) for the "
                 "ReLU kinds, n a neuron's inputs)",
         .allowed = "system or scaled",
         .choices = InitialWeightKinds,
         .phrases = InitialWeightPhrases}),
};

// Adding a setting to the enum without a row here stops the build.
static_assert(std::size(Table) == LearningSettingCount, "a row for every learning setting");

}  // namespace

// The span covers the static array, so it stays valid for the whole run.
std::span<const LearningSettingInfo> LearningSettingTable() { return Table; }

// There is no bounds check: setting must be one of the enum's values, or the read goes past the
// table.
const LearningSettingInfo& InfoOf(LearningSetting setting) { return Table[static_cast<std::size_t>(setting)]; }

std::string CheckLearningSettings(const LearningSettings& settings) {
  return CheckSettings(LearningSettingTable(), settings);
}

SettingRange AllowedRange(LearningSetting setting) { return InfoOf(setting).range; }

// This is defined as "ValueProblem has nothing to say", so it always agrees with
// LearningValueProblem.
bool LearningValueAllowed(LearningSetting setting, double value) {
  return ValueProblem(InfoOf(setting), value).empty();
}

std::string LearningValueProblem(LearningSetting setting, double value) { return ValueProblem(InfoOf(setting), value); }

// The result starts from LearningSettings' own member defaults and changes three of them;
// momentum, gain and activation keep those defaults.
LearningSettings RecommendedLearning() {
  LearningSettings recommended;
  recommended.rate = 0.01;
  recommended.hiddenError = HiddenErrorRule::Textbook;
  recommended.initialWeights = InitialWeights::Scaled;
  return recommended;
}

// True for exactly the four rows that have firstGroup set; false for the activation, which the
// forward pass also uses (activations.h), and for the initial weights, which decide how a new
// network is drawn.
bool UsedOnlyByLearningStep(LearningSetting setting) {
  return setting == LearningSetting::Rate || setting == LearningSetting::Momentum || setting == LearningSetting::Gain ||
         setting == LearningSetting::HiddenError;
}

// As with the other Text functions, there is no range check: the enum value indexes the array
// directly.
const char* HiddenErrorRuleText(HiddenErrorRule rule) { return HiddenErrorRules[static_cast<std::size_t>(rule)]; }

// Parsing goes through the hidden-error row, so this accepts whatever the shared reader accepts
// for that row's choices; the index it returns is turned back into the enum.
std::optional<HiddenErrorRule> ReadHiddenErrorRule(std::string_view text) {
  const std::optional<double> index = ReadValue(InfoOf(LearningSetting::HiddenError), text);
  return index ? std::optional(static_cast<HiddenErrorRule>(*index)) : std::nullopt;
}

const char* ActivationText(Activation activation) { return Activations[static_cast<std::size_t>(activation)]; }

// Read in the same way through the activation row, so the accepted words are the entries of
// Activations.
std::optional<Activation> ReadActivation(std::string_view text) {
  const std::optional<double> index = ReadValue(InfoOf(LearningSetting::Activation), text);
  return index ? std::optional(static_cast<Activation>(*index)) : std::nullopt;
}

const char* InitialWeightsText(InitialWeights weights) { return InitialWeightKinds[static_cast<std::size_t>(weights)]; }

// Read through the initial-weights row, whose choices are "system" and "scaled".
std::optional<InitialWeights> ReadInitialWeights(std::string_view text) {
  const std::optional<double> index = ReadValue(InfoOf(LearningSetting::InitialWeights), text);
  return index ? std::optional(static_cast<InitialWeights>(*index)) : std::nullopt;
}
