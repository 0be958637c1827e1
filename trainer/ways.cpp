// The way a run learns: checked and named, each setting as game/'s table describes it.
#include "trainer/ways.h"

#include "trainer/error.h"

void CheckWayChoice(const WaySettings& settings) {
  for (const WaySettingInfo& info : WaySettingTable()) {
    if (const std::string problem = WaySettingProblem(info, info.get(settings)); !problem.empty()) {
      throw TrainingError("--" + std::string(info.option) + ": " + problem);
    }
  }
}

void SetWaySetting(const WaySettingInfo& info, double value, WaySettings& settings) {
  if (const std::string problem = WaySettingProblem(info, value); !problem.empty()) {
    throw TrainingError("--" + std::string(info.option) + ": " + problem);
  }
  info.set(settings, value);
}

WaySettings OwnSettings(LearningWay way, const WaySettings& settings) {
  WaySettings own;
  for (const WaySettingInfo& info : WaySettingTable()) {
    if (info.way == way) info.set(own, info.get(settings));
  }
  return own;
}

const char* WayPhrase(LearningWay way) { return InfoOf(way).phrase; }

std::string WayText(LearningWay way, const WaySettings& settings, bool differingOnly) {
  if (differingOnly && way == LearningWay::Teacher) return "";
  std::string text = WayPhrase(way);
  const WaySettings defaults;
  for (const WaySettingInfo& info : WaySettingTable()) {
    if (info.way != way || (differingOnly && info.get(settings) == info.get(defaults))) continue;
    text += ", " + WaySettingPhrase(info, settings);
  }
  return text;
}

std::string WayNamePart(LearningWay way, const WaySettings& settings) {
  if (way == LearningWay::Teacher) return "";
  std::string name = std::string("_learn-from-") + LearningWayText(way);
  const WaySettings defaults;
  for (const WaySettingInfo& info : WaySettingTable()) {
    if (info.way == way && info.get(settings) != info.get(defaults)) {
      name += "_" + std::string(info.option) + "-" + WaySettingText(info, settings);
    }
  }
  return name;
}
