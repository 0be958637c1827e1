// How a run learns: the way (--learn-from) and the way's own settings, their checks, and their
// texts in names, tables and summaries. The ways, their settings and ranges are game/'s (learners.h).
#pragma once

#include <string>

#include "game/learners.h"

// Throws TrainingError naming the option of a setting out of its range ("--exploration: the
// exploration must be a share from 0 to 1, not 1.5").
void CheckWayChoice(const WaySettings& settings);
// The settings of `settings` that belong to the way, the others at their defaults.
WaySettings OwnSettings(LearningWay way, const WaySettings& settings);

// "imitation", "own successes", "evolution", "no learning".
const char* WayPhrase(LearningWay way);
// "own successes, exploration 0.3": the way and its own settings; with `differingOnly`, only the
// settings that differ from the defaults, and nothing for imitation.
std::string WayText(LearningWay way, const WaySettings& settings, bool differingOnly);
// For a run's file name: "_learn-from-successes_exploration-0.2", the way unless it is imitation
// and its settings that differ from the defaults.
std::string WayNamePart(LearningWay way, const WaySettings& settings);
