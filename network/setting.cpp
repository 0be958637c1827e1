// A setting's value written, read, phrased and checked, from its row's words alone.
#include "network/setting.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "network/numbers.h"

namespace {

// The index of the choice whose text `text` is; none for any other text.
std::optional<double> ChoiceIndex(std::span<const char* const> choices, std::string_view text) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (SameWithoutCase(text, choices[i])) return static_cast<double>(i);
  }
  return std::nullopt;
}

bool Allowed(const SettingWords& words, double value) {
  if (!words.IsNumber()) {
    return value >= 0 && value < static_cast<double>(words.choices.size()) && value == std::trunc(value);
  }
  // Each comparison is false for NaN; the ends are finite, so infinite values are out too.
  const SettingRange& range = words.range;
  return (range.leastAllowed ? value >= range.least : value > range.least) &&
         (range.mostAllowed ? value <= range.most : value < range.most) && (!range.whole || value == std::floor(value));
}

}  // namespace

bool SameWithoutCase(std::string_view text, std::string_view name) {
  return text.size() == name.size() && std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
         });
}

std::string ValueText(const SettingWords& words, double value) {
  if (!words.IsNumber()) return words.choices[static_cast<std::size_t>(value)];
  return FloatToExactText(value);
}

std::optional<double> ReadValue(const SettingWords& words, std::string_view text) {
  if (!words.IsNumber()) return ChoiceIndex(words.choices, text);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string ValueProblem(const SettingWords& words, double value) {
  if (Allowed(words, value)) return "";
  return "the " + std::string(words.name) + " must be " + words.allowed + ", not " + FloatToText(value);
}

std::string ValuePhrase(const SettingWords& words, double value) {
  if (!words.IsNumber()) return words.phrases[static_cast<std::size_t>(value)];
  std::string phrase = words.phrase;
  phrase.replace(phrase.find('#'), 1, ValueText(words, value));
  return phrase;
}
