// The learning settings a run asks for: checked, given to the network, and named, each as network/'s
// table describes it.
#include "trainer/learning.h"

#include "network/numbers.h"
#include "trainer/error.h"
#include "trainer/settings.h"

namespace {

// One bit of `given` per setting, at the position of the setting's enumerator; a setting numbered
// 32 or more would not fit the 32-bit mask.
std::uint32_t Bit(LearningSetting setting) { return std::uint32_t{1} << static_cast<unsigned>(setting); }

// The given settings, in the table's order, and whether each differs from its default.
template <typename Visit>
void ForEachGiven(const LearningChoice& choice, Visit visit) {
  // Fresh defaults each call, so `differs` compares each given value with the network's default
  // through the table's own getter.
  const LearningSettings defaults;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    if (choice.Has(info.setting)) visit(info, info.get(choice.values) != info.get(defaults));
  }
}

}  // namespace

std::optional<double> LearningChoice::Value(LearningSetting setting) const {
  if (!Has(setting)) return std::nullopt;
  return InfoOf(setting).get(values);
}

void LearningChoice::Set(LearningSetting setting, double value) {
  // The value goes into `values` through the table's setter first; only then is the setting marked
  // as given.
  InfoOf(setting).set(values, value);
  given |= Bit(setting);
}

void LearningChoice::Unset(LearningSetting setting) {
  // The default is written back as well as the bit cleared, so `values` keeps the rule that a
  // setting not given holds its default, which `operator==` relies on.
  InfoOf(setting).set(values, InfoOf(setting).get(LearningSettings{}));
  given &= ~Bit(setting);
}

LearningChoice DefaultLearning() {
  // The low bits, one per table entry: with 6 entries, (1 << 6) - 1 = 63, bits 0 to 5 set.
  return {LearningSettings{}, (std::uint32_t{1} << LearningSettingTable().size()) - 1};
}

void CheckLearningChoice(const LearningChoice& choice) {
  // Only the given settings are checked; the others hold their defaults.
  ForEachGiven(choice, [&choice](const LearningSettingInfo& info, bool) {
    if (const std::string problem = SettingProblem(info, choice.values); !problem.empty()) {
      throw TrainingError("--" + std::string(info.option) + ": " + problem);
    }
  });
}

std::string LearningText(const LearningChoice& choice, bool differingOnly) {
  std::string text;
  ForEachGiven(choice, [&](const LearningSettingInfo& info, bool differs) {
    if (differingOnly && !differs) return;
    text += (text.empty() ? "" : ", ") + SettingPhrase(info, choice.values);
  });
  return text;
}

std::string LearningNamePart(const LearningChoice& choice) {
  std::string name;
  // Unlike LearningText, this has no `differingOnly` switch: the name always leaves out settings
  // equal to their defaults.
  ForEachGiven(choice, [&](const LearningSettingInfo& info, bool differs) {
    if (differs) name += "_" + std::string(info.option) + "-" + SettingText(info, choice.values);
  });
  return name;
}

void ApplyLearningChoice(const LearningChoice& choice, ZELK_NETWORK& network) {
  CheckLearningChoice(choice);
  // This starts from the network's own settings, so a setting not given keeps what the network
  // has, such as a loaded file's value, not the default.
  LearningSettings settings = network.Learning();
  ForEachGiven(choice, [&](const LearningSettingInfo& info, bool) { info.set(settings, info.get(choice.values)); });
  // The values pass one by one, but the whole set can still be refused; the message then comes
  // from checking the combined settings.
  if (!network.SetLearning(settings)) throw TrainingError(CheckLearningSettings(settings));
}

LearningChoice LearningOf(const ZELK_NETWORK& network) {
  LearningChoice choice = DefaultLearning();
  choice.values = network.Learning();
  return choice;
}

std::string TeachingText(const GameStart& start) {
  const std::string teacher = DifferingPhrases(TeacherSettingTable(), start.teacher, TeacherSettings{});
  const std::string archive = DifferingPhrases(ArchiveSettingTable(), start.archive, ArchiveSettings{});
  // The ", " goes in only when both parts are non-empty, so "" stays "" and one part stands alone.
  return teacher + (teacher.empty() || archive.empty() ? "" : ", ") + archive;
}

std::string TeachingNamePart(const GameStart& start) {
  return DifferingNameParts(TeacherSettingTable(), start.teacher, TeacherSettings{}) +
         DifferingNameParts(ArchiveSettingTable(), start.archive, ArchiveSettings{});
}

void CheckTeaching(const GameStart& start) {
  // Teacher options are checked before archive options, so with both wrong the teacher's error is
  // the one thrown.
  CheckOptions(TeacherSettingTable(), start.teacher);
  CheckOptions(ArchiveSettingTable(), start.archive);
}
