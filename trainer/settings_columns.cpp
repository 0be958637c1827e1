// The settings columns' fields that are not templates: a switch and a learning setting, written and
// read back.
#include "trainer/settings_columns.h"

void AppendSwitch(std::string& text, bool on) { text += on ? "on" : "off"; }

void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice) {
  if (choice.Has(info.setting)) text += SettingText(info, choice.values);
}

void ReadSetting(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice) {
  if (field.Text().empty()) return choice.Unset(info.setting);
  LearningChoice read = choice;
  if (ReadSetting(info, field.Text(), read.values) == SettingRead::NotAValue) {
    throw field.Error(std::string("is not ") + (info.IsNumber() ? "a number" : info.allowed));
  }
  choice.Set(info.setting, info.get(read.values));
}
