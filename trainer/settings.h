// A table of setting rows (network/setting.h) as the trainer names and checks it: a refused value
// named by its option, the values that differ from the defaults in summaries, legends and run
// names. Internal to trainer/.
#pragma once

#include <span>
#include <string>

#include "network/setting.h"
#include "trainer/error.h"

// Throws TrainingError naming the option of the first refused value ("--teacher-delay: the
// teacher's delay must be a whole number of ticks from 0 to 40, not 50").
template <typename Row, typename Settings>
void CheckOptions(std::span<const Row> table, const Settings& settings) {
  for (const Row& row : table) {
    if (const std::string problem = SettingProblem(row, settings); !problem.empty()) {
      throw TrainingError("--" + std::string(row.option) + ": " + problem);
    }
  }
}

// Sets the row's value in `settings`; throws TrainingError as CheckOptions does when it is refused
// (checked before it is set, which would cut a whole number's value to one).
template <typename Settings>
void SetOption(const SettingRow<Settings>& row, double value, Settings& settings) {
  if (const std::string problem = ValueProblem(row, value); !problem.empty()) {
    throw TrainingError("--" + std::string(row.option) + ": " + problem);
  }
  row.set(settings, value);
}

// The phrases of the values that differ from `defaults`, in the table's order: "teacher delay 8,
// teacher noise 0.1"; "" when none does.
template <typename Row, typename Settings>
std::string DifferingPhrases(std::span<const Row> table, const Settings& settings, const Settings& defaults) {
  std::string text;
  for (const Row& row : table) {
    if (row.get(settings) != row.get(defaults)) text += (text.empty() ? "" : ", ") + SettingPhrase(row, settings);
  }
  return text;
}

// For a run's file name: "_teacher-delay-8_teacher-noise-0.1", each value that differs from `defaults`.
template <typename Row, typename Settings>
std::string DifferingNameParts(std::span<const Row> table, const Settings& settings, const Settings& defaults) {
  std::string name;
  for (const Row& row : table) {
    if (row.get(settings) != row.get(defaults))
      name += "_" + std::string(row.option) + "-" + SettingText(row, settings);
  }
  return name;
}
