// The settings columns' fields that are not templates: a learning setting, written and read back.
#include "trainer/settings_columns.h"

void AppendSetting(std::string& text, const LearningSettingInfo& info, const LearningChoice& choice) {
  if (choice.Has(info.setting)) text += SettingText(info, choice.values);
}

void ReadLearningField(const CsvField& field, const LearningSettingInfo& info, LearningChoice& choice) {
  if (field.Text().empty()) return choice.Unset(info.setting);
  // A value out of range is kept, for the runs' checks to refuse with its option's name.
  const std::optional<double> value = ReadValue(info, field.Text());
  if (!value) throw field.Error(std::string("is not ") + (info.IsNumber() ? "a number" : info.allowed));
  choice.Set(info.setting, *value);
}
