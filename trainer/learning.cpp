// The learning settings a run asks for: checked, given to the network, and named.
#include "trainer/learning.h"

#include <charconv>
#include <tuple>

#include "trainer/error.h"

void CheckLearningChoice(const LearningChoice& choice) {
  for (const auto& [option, setting, value] :
       {std::tuple{"--rate", LearningSetting::Rate, choice.rate},
        std::tuple{"--momentum", LearningSetting::Momentum, choice.momentum},
        std::tuple{"--gain", LearningSetting::Gain, choice.gain}}) {
    if (!value) continue;
    if (const std::string problem = LearningValueProblem(setting, *value); !problem.empty()) {
      throw TrainingError(std::string(option) + ": " + problem);
    }
  }
}

std::string ShortestText(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

std::string LearningText(const LearningChoice& choice, bool differingOnly) {
  const LearningChoice defaults = DefaultLearning();
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  const auto differs = [differingOnly](const auto& value, const auto& standard) {
    return value && (!differingOnly || *value != *standard);
  };
  if (differs(choice.rate, defaults.rate)) add("rate " + ShortestText(*choice.rate));
  if (differs(choice.momentum, defaults.momentum)) add("momentum " + ShortestText(*choice.momentum));
  if (differs(choice.gain, defaults.gain)) add("gain " + ShortestText(*choice.gain));
  if (differs(choice.hiddenError, defaults.hiddenError)) {
    add(*choice.hiddenError == HiddenErrorRule::Textbook ? "textbook hidden error" : "this system's hidden error");
  }
  return text;
}

std::string LearningNamePart(const LearningChoice& choice) {
  const LearningChoice defaults = DefaultLearning();
  std::string name;
  if (choice.rate && *choice.rate != *defaults.rate) name += "_rate-" + ShortestText(*choice.rate);
  if (choice.momentum && *choice.momentum != *defaults.momentum) name += "_momentum-" + ShortestText(*choice.momentum);
  if (choice.gain && *choice.gain != *defaults.gain) name += "_gain-" + ShortestText(*choice.gain);
  if (choice.hiddenError && *choice.hiddenError != *defaults.hiddenError) {
    name += std::string("_hidden-error-") + HiddenErrorRuleText(*choice.hiddenError);
  }
  return name;
}

LearningChoice DefaultLearning() {
  const LearningSettings defaults;
  return {defaults.rate, defaults.momentum, defaults.gain, defaults.hiddenError};
}

void ApplyLearningChoice(const LearningChoice& choice, ZELK_NETWORK& network) {
  CheckLearningChoice(choice);
  LearningSettings settings = network.Learning();
  if (choice.rate) settings.rate = *choice.rate;
  if (choice.momentum) settings.momentum = *choice.momentum;
  if (choice.gain) settings.gain = *choice.gain;
  if (choice.hiddenError) settings.hiddenError = *choice.hiddenError;
  if (!network.SetLearning(settings)) throw TrainingError(CheckLearningSettings(settings));
}

LearningChoice LearningOf(const ZELK_NETWORK& network) {
  const LearningSettings& settings = network.Learning();
  return {settings.rate, settings.momentum, settings.gain, settings.hiddenError};
}
