// The way a run learns: checked and named, each setting as game/'s table describes it.
#include "trainer/ways.h"

#include "trainer/error.h"
#include "trainer/settings.h"

void CheckWayChoice(const WaySettings& settings) { CheckOptions(WaySettingTable(), settings); }

WaySettings OwnSettings(LearningWay way, const WaySettings& settings) {
  WaySettings own;
  for (const WaySettingInfo& info : WaySettingTable()) {
    // Starts from defaults and copies only the entries whose table row belongs to `way`, so
    // another way's values never reach this way's settings.
    if (info.way == way) info.set(own, info.get(settings));
  }
  return own;
}

const char* WayPhrase(LearningWay way) { return InfoOf(way).phrase; }

std::string WayText(LearningWay way, const WaySettings& settings, bool differingOnly) {
  // Imitation with `differingOnly` gives an empty text whatever its settings.
  if (differingOnly && way == LearningWay::Imitation) return "";
  std::string text = WayPhrase(way);
  const WaySettings defaults;
  for (const WaySettingInfo& info : WaySettingTable()) {
    // Each setting is compared with a default-constructed WaySettings, so with `differingOnly` a
    // setting left at its default is skipped.
    if (info.way != way || (differingOnly && info.get(settings) == info.get(defaults))) continue;
    text += ", " + SettingPhrase(info, settings);
  }
  return text;
}

std::string WayNamePart(LearningWay way, const WaySettings& settings) {
  // Imitation adds nothing, even with changed settings; other ways append their text, then
  // "_option-value" per differing setting.
  if (way == LearningWay::Imitation) return "";
  std::string name = std::string("_learn-from-") + LearningWayText(way);
  const WaySettings defaults;
  for (const WaySettingInfo& info : WaySettingTable()) {
    if (info.way == way && info.get(settings) != info.get(defaults)) {
      name += "_" + std::string(info.option) + "-" + SettingText(info, settings);
    }
  }
  return name;
}
