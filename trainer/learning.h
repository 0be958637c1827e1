// The learning's own settings that a run asks for (learning rate, momentum, gain, hidden-error
// rule), their checks and their texts in names, tables and summaries. The settings themselves and
// their defaults are the network's (network/).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "network/network.h"

// What a run asks for; an unset setting is the network's own: the defaults for a new network, the
// file's for a loaded one.
struct LearningChoice {
  std::optional<double> rate;      // the learning rate: a finite number above 0, at most 10
  std::optional<double> momentum;  // in [0, 1)
  std::optional<double> gain;      // the logistic derivative's factor: above 0, at most 10
  std::optional<HiddenErrorRule> hiddenError;

  bool operator==(const LearningChoice&) const = default;
};

// The network's defaults, every setting set.
LearningChoice DefaultLearning();

// Throws TrainingError naming the option and, as the network words it, the setting and its range.
void CheckLearningChoice(const LearningChoice& choice);
// The network's settings with the choice's set ones in place; throws TrainingError for a bad value.
void ApplyLearningChoice(const LearningChoice& choice, ZELK_NETWORK& network);
// The network's settings as a choice with every setting set.
LearningChoice LearningOf(const ZELK_NETWORK& network);

// "rate 0.02, momentum 0.9, gain 1, textbook hidden error": every set setting, or with
// `differingOnly` only those that differ from the defaults ("" when none).
std::string LearningText(const LearningChoice& choice, bool differingOnly);
// For a run's file name: "_rate-0.02_hidden-error-textbook", the settings that differ from the defaults.
std::string LearningNamePart(const LearningChoice& choice);
// A number as these texts write it: the shortest text that reads back as the same number, ".".
std::string ShortestText(double value);
