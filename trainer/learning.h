// The learning settings a run asks for (every setting of network/'s table: rate, momentum, gain,
// hidden-error rule, activation, initial weights), their checks, and their texts in names, tables
// and summaries. The settings themselves, their defaults and ranges are the network's (network/).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/start.h"
#include "network/network.h"

// What a run asks for: each setting given, or not (the network's own: the defaults for a new
// network, the file's for a loaded one). A setting not given keeps its default in `values`.
struct LearningChoice {
  LearningSettings values;
  std::uint32_t given = 0;  // a bit per LearningSetting

  bool Has(LearningSetting setting) const { return (given >> static_cast<unsigned>(setting) & 1u) != 0; }
  std::optional<double> Value(LearningSetting setting) const;  // none when not given
  void Set(LearningSetting setting, double value);             // given from now on
  void Unset(LearningSetting setting);                         // the network's own again
  bool operator==(const LearningChoice&) const = default;
};

// The network's defaults, every setting given.
LearningChoice DefaultLearning();

// Throws TrainingError naming the option ("--rate: the learning rate must be ...").
void CheckLearningChoice(const LearningChoice& choice);
// The network's settings with the choice's given ones in place; throws TrainingError for a bad value.
void ApplyLearningChoice(const LearningChoice& choice, ZELK_NETWORK& network);
// The network's settings as a choice with every setting given.
LearningChoice LearningOf(const ZELK_NETWORK& network);

// "rate 0.02, momentum 0.9, gain 1, textbook hidden error, ...": every given setting, or with
// `differingOnly` only those that differ from the defaults ("" when none).
std::string LearningText(const LearningChoice& choice, bool differingOnly);
// For a run's file name: "_rate-0.02_hidden-error-textbook", the settings that differ from the defaults.
std::string LearningNamePart(const LearningChoice& choice);
// The teacher's manner and the learning between ticks as the summaries and legends name them where
// they are not the defaults: "teacher delay 8, teacher noise 0.1, 4 steps per tick" ("" when none
// differs); in a run's file name "_teacher-delay-8_teacher-noise-0.1_steps-per-tick-4".
std::string TeachingText(const GameStart& start);
std::string TeachingNamePart(const GameStart& start);
// Throws TrainingError naming the option (--teacher-delay, --steps-per-tick...) and the range.
void CheckTeaching(const GameStart& start);
