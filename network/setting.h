// One setting as every place that names, writes, reads or checks it needs it: its names (in
// messages, the trainer's option and CSV column, the network file, the window's kept settings), the
// values it allows (a range, of whole numbers or not, or a list of choices), its words, and the
// functions that write, read, phrase and check a value. The learning settings (network/), the
// ways' settings, the teacher's manner and the game's switches (game/) are tables of these rows,
// which the network file, the trainer and the window go through: a new setting is a row and its use.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The values a number allows: from `least` to `most`, each end itself allowed or not, and whole
// numbers only when `whole`.
struct SettingRange {
  double least = 0.0;
  bool leastAllowed = false;
  double most = 0.0;
  bool mostAllowed = false;
  bool whole = false;
};

// What a setting is called and allows, whatever settings it belongs to. A value is a number, or
// the index of one of its choices.
struct SettingWords {
  const char* name;     // in messages and summaries: "learning rate", "teacher's delay"
  const char* option;   // the trainer's option without "--", and in a run's file name: "rate"
  const char* column;   // the trainer's CSV column: "rate", "hidden_error"
  const char* fileKey;  // the network file's key: "LearningRate"; none where the file has no key
  const char* keptKey;  // where the window keeps it for the next start: "learning/rate"; none where it does not
  const char* help;     // what it does, for the trainer's --help
  const char* allowed;  // the allowed values in words: "a finite number above 0 and at most 10"
  SettingRange range;   // a number's
  std::span<const char* const> choices;  // a choice's texts, in its enum's order; empty for a number
  // How summaries and legends name a value: a number's phrase with "#" standing for the value
  // ("rate #", "# approaches a candidate"); a choice's, one per choice ("textbook hidden error").
  const char* phrase;
  std::span<const char* const> phrases;

  bool IsNumber() const { return choices.empty(); }
};

// A setting of the settings `Settings`: its words, and how its value is read from and written to them.
template <typename Settings>
struct SettingRow : SettingWords {
  double (*get)(const Settings&);
  void (*set)(Settings&, double);
};

// The value as files, options, CSV files and kept settings write it: a number as the shortest text
// that reads back as itself, with "."; a choice by its text.
std::string ValueText(const SettingWords& words, double value);
// A value's text read: a number with "." (from_chars, whole or not), a choice's text without regard
// to ASCII case; none for any other text. Whether the value is allowed is ValueProblem's question.
std::optional<double> ReadValue(const SettingWords& words, std::string_view text);
// Why the value is refused ("the learning rate must be a finite number above 0 and at most 10, not
// 12"); "" when it is allowed. NaN never is; a whole number's value is checked before anything cuts it.
std::string ValueProblem(const SettingWords& words, double value);
// "rate 0.02", "textbook hidden error".
std::string ValuePhrase(const SettingWords& words, double value);

// The same, for the value a row's settings hold.
template <typename Settings>
std::string SettingText(const SettingRow<Settings>& row, const Settings& settings) {
  return ValueText(row, row.get(settings));
}
template <typename Settings>
std::string SettingPhrase(const SettingRow<Settings>& row, const Settings& settings) {
  return ValuePhrase(row, row.get(settings));
}
template <typename Settings>
std::string SettingProblem(const SettingRow<Settings>& row, const Settings& settings) {
  return ValueProblem(row, row.get(settings));
}

// Reads a value of the row into `settings`. NotAValue and NotAllowed leave `settings` alone
// (ValueProblem says why a value is not allowed).
enum class SettingRead : unsigned char { Done, NotAValue, NotAllowed };
template <typename Settings>
SettingRead ReadSetting(const SettingRow<Settings>& row, std::string_view text, Settings& settings) {
  const std::optional<double> value = ReadValue(row, text);
  if (!value) return SettingRead::NotAValue;
  if (!ValueProblem(row, *value).empty()) return SettingRead::NotAllowed;
  row.set(settings, *value);
  return SettingRead::Done;
}

// The first refused value of the settings, as ValueProblem words it; "" when all are allowed.
template <typename Row, typename Settings>
std::string CheckSettings(std::span<const Row> table, const Settings& settings) {
  for (const Row& row : table) {
    std::string problem = SettingProblem(row, settings);
    if (!problem.empty()) return problem;
  }
  return "";
}

// Whether `text` is the name `name` (written in lower case) without regard to ASCII case: how
// every choice is read.
bool SameWithoutCase(std::string_view text, std::string_view name);
