// The setting tables (the learning settings, the ways' settings, the teacher's manner, the game's
// switches): every row names itself once among all of them, reads back what it writes, and is
// checked, phrased and read by the same rules whatever table it is in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "game/archive.h"
#include "game/learners.h"
#include "game/start.h"
#include "game/teachers.h"
#include "network/learning_settings.h"

namespace {

// Each row's words with the text of its default value, from every table.
struct RowSeen {
  const SettingWords* words;
  std::string defaultText;
  double defaultValue;
};

std::vector<RowSeen> EveryRow() {
  std::vector<RowSeen> rows;
  const auto add = [&rows](auto table, const auto& defaults) {
    for (const auto& row : table) rows.push_back({&row, SettingText(row, defaults), row.get(defaults)});
  };
  add(LearningSettingTable(), LearningSettings{});
  add(WaySettingTable(), WaySettings{});
  add(TeacherSettingTable(), TeacherSettings{});
  add(GameSwitchTable(), GameStart{});
  add(ArchiveSettingTable(), ArchiveSettings{});
  return rows;
}

}  // namespace

TEST(SettingTables, EveryRowHasItsOwnOptionColumnAndKeysAndReadsBackItsDefault) {
  std::set<std::string> options, columns, fileKeys, keptKeys;
  for (const RowSeen& row : EveryRow()) {
    const SettingWords& words = *row.words;
    SCOPED_TRACE(words.option);
    EXPECT_TRUE(options.insert(words.option).second) << "the option is another row's";
    EXPECT_TRUE(columns.insert(words.column).second) << "the column is another row's";
    if (words.fileKey != nullptr) EXPECT_TRUE(fileKeys.insert(words.fileKey).second);
    if (words.keptKey != nullptr) EXPECT_TRUE(keptKeys.insert(words.keptKey).second);
    EXPECT_EQ(ValueProblem(words, row.defaultValue), "") << "the default is allowed";
    EXPECT_EQ(ReadValue(words, row.defaultText), row.defaultValue);
    EXPECT_FALSE(ValuePhrase(words, row.defaultValue).empty());
    EXPECT_FALSE(ReadValue(words, "").has_value());
    EXPECT_NE(ValueProblem(words, std::numeric_limits<double>::quiet_NaN()), "");
  }
}

TEST(SettingTables, ValuesAreReadCheckedAndPhrasedByTheRowsRules) {
  const SettingWords& delay = InfoOf(TeacherSetting::Delay);
  const SettingWords& approaches = InfoOf(WaySetting::Approaches);
  const SettingWords& coach = InfoOf(GameSwitch::Coach);
  const SettingWords& rule = InfoOf(LearningSetting::HiddenError);
  const SettingWords& rate = InfoOf(LearningSetting::Rate);
  const struct {
    const char* name;
    const SettingWords& words;
    const char* text;
    std::optional<double> read;
    std::string problem;  // of the value read
  } cases[] = {
      {"a whole number in range", delay, "8", 8.0, ""},
      {"a whole number beyond its range", delay, "41", 41.0,
       "the teacher's delay must be a whole number of ticks from 0 to 40, not 41"},
      {"a part of a whole number", approaches, "2.5", 2.5,
       "the approaches a candidate is judged on must be a whole number from 1 to 1000, not 2.5"},
      {"a number's lower end left out", rate, "0", 0.0,
       "the learning rate must be a finite number above 0 and at most 10, not 0"},
      {"infinity", rate, "inf", std::numeric_limits<double>::infinity(),
       "the learning rate must be a finite number above 0 and at most 10, not inf"},
      {"a decimal comma is no number", rate, "0,5", std::nullopt, ""},
      {"a choice whatever its case", rule, "TextBook", 1.0, ""},
      {"a switch", coach, "on", 1.0, ""},
      {"the coach's third value", coach, "takeover", 2.0, ""},
      {"no such choice", coach, "yes", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<double> read = ReadValue(c.words, c.text);
    EXPECT_EQ(read, c.read);
    if (read) EXPECT_EQ(ValueProblem(c.words, *read), c.problem);
  }
  EXPECT_EQ(ValuePhrase(delay, 8.0), "teacher delay 8");
  EXPECT_EQ(ValuePhrase(approaches, 12.0), "12 approaches a candidate");
  EXPECT_EQ(ValuePhrase(coach, 0.0), "no coach");
  EXPECT_EQ(ValueText(coach, 1.0), "on");
}

// Reading into settings changes them only for a value that is allowed, so that a whole number is
// never cut to one before it is refused.
TEST(SettingTables, ReadingARefusedValueLeavesTheSettingsAsTheyWere) {
  TeacherSettings teacher{4, 0.1};
  EXPECT_EQ(ReadSetting(InfoOf(TeacherSetting::Delay), "2.5", teacher), SettingRead::NotAllowed);
  EXPECT_EQ(ReadSetting(InfoOf(TeacherSetting::Delay), "late", teacher), SettingRead::NotAValue);
  EXPECT_EQ(teacher, (TeacherSettings{4, 0.1}));
  EXPECT_EQ(ReadSetting(InfoOf(TeacherSetting::Delay), "12", teacher), SettingRead::Done);
  EXPECT_EQ(teacher, (TeacherSettings{12, 0.1}));
  EXPECT_EQ(CheckSettings(TeacherSettingTable(), TeacherSettings{0, 0.6}),
            "the teacher's noise must be a share from 0 to 0.5, not 0.6");
}
