// The command line of zelkping-train: options parsed with CLI11, then train, save and summarise.
#include "trainer/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <thread>
#include <tuple>

#include <CLI/CLI.hpp>

#include "netfile/netfile.h"
#include "trainer/interrupt.h"
#include "trainer/settings.h"
#include "trainer/texts.h"
#include "trainer/trainer.h"

namespace {

// Hands CLI11 the option's value as plain decimal digits once ParseWholeNumber has taken it, so
// that CLI11's own conversion (which would read "010" as octal and clamp a number that does not
// fit) sees only a number in range. Refuses anything else; CLI11 puts the option's name first.
CLI::Validator WholeNumberIn(std::int64_t min, std::int64_t max, bool decimalForms) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<std::int64_t> value = ParseWholeNumber(text, min, max, decimalForms);
        if (!value) {
          return Quoted(text) + " is not a whole number from " + IntegerText(min) + " to " + IntegerText(max);
        }
        text = IntegerText(*value);
        return {};
      },
      "");  // nothing in --help: the option's text gives the range where it matters
}

// A single run's seed: a whole number, as WholeNumberIn takes it; a list or range of seeds, which
// only a sweep takes, is refused with that said.
CLI::Validator SeedIn() {
  const CLI::Validator whole = WholeNumberIn(0, 0xFFFFFFFF, false);
  return CLI::Validator(
      [whole](std::string& text) -> std::string {
        std::string problem = whole(text);
        if (problem.empty()) return problem;
        try {
          if (ParseSeedList(text).size() > 1)
            problem += "; a single run takes one seed, a sweep tries each of a list or range";
        } catch (const TrainingError&) {
          // not a list of seeds either: the plain message says what a seed is
        }
        return problem;
      },
      "");
}

// The network file's name as the window's Save makes it: the extension replaced by ".ini", or
// ".ini" added when there is none, so that the window's Load, which lists only *.ini files,
// shows it. A leading dot starts a hidden name, not an extension (".net" gives ".net.ini"). A
// directory's name ("runs", "runs/", "..") stays as it is, for the check to refuse: whoever gives
// one more likely meant a file in it than a file beside it.
std::string NetworkFileName(const std::string& name) {
  const std::string base = Utf8FromPath(PathFromUtf8(name).filename());  // after "/", on Windows also "\\"
  std::error_code ignored;
  if (base.empty() || base == "." || base == ".." || std::filesystem::is_directory(PathFromUtf8(name), ignored))
    return name;
  if (base.rfind('.') == 0) return name + ".ini";
  return ForceIniExtension(name);
}

// --output takes only a name the window's Save would give as it is: renaming it would write, and
// replace, a file the user never named.
void CheckNetworkFileName(const std::string& name) {
  if (const std::string written = NetworkFileName(name); written != name) {
    throw TrainingError("--output " + name + ": a network file's name ends in .ini (this would have written " +
                        written + ")");
  }
}

}  // namespace

// ---- Whole numbers and lists --------------------------------------------------------------------------

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A whole unsigned 32-bit number, nothing before or after it.
std::optional<std::uint32_t> WholeNumber(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                                             bool decimalForms) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The number is digits x 10^exponent: the digits with the point left out, the exponent less
  // one for each digit after the point.
  std::string digits;
  std::int64_t exponent = 0;
  std::size_t i = 0;
  while (i < text.size() && isDigit(text[i])) digits += text[i++];
  if (digits.empty()) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    if (!decimalForms) return std::nullopt;
    const std::size_t first = ++i;
    for (; i < text.size() && isDigit(text[i]); ++i, --exponent) digits += text[i];
    if (i == first) return std::nullopt;  // "5." and "5.e3" are not numbers we write
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    if (!decimalForms) return std::nullopt;
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || !isDigit(text[i])) return std::nullopt;
    std::int64_t power = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), power);
    // Beyond 10^1000 either way the number is far out of any range, or not whole.
    if (error != std::errc() || power > 1000) return std::nullopt;
    exponent += negative ? -power : power;
    i = static_cast<std::size_t>(end - text.data());
  }
  if (i != text.size()) return std::nullopt;

  // Leading zeros say nothing; trailing ones make up for a negative exponent, or it is a fraction.
  digits.erase(0, digits.find_first_not_of('0'));
  std::int64_t value = 0;
  if (!digits.empty()) {
    while (exponent < 0 && digits.back() == '0') {
      digits.pop_back();
      ++exponent;
    }
    if (exponent < 0) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc()) return std::nullopt;  // beyond int64
    for (; exponent > 0; --exponent) {
      if (value > max / 10) return std::nullopt;
      value *= 10;
    }
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::vector<std::string> ParseTextList(std::string_view option, std::string_view text) {
  std::vector<std::string> items;
  if (Trimmed(text).empty()) throw TrainingError(std::string(option) + ": the list is empty");
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = Trimmed(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (item.empty()) throw TrainingError(std::string(option) + " " + Quoted(text) + ": an empty item in the list");
    items.emplace_back(item);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return items;
}

namespace {

// The switch's values (a choice's index: 0 off, 1 on, and its further choices); an item that is
// none of them is refused with what the command takes.
std::vector<double> SwitchValues(const SettingWords& row, std::string_view text, std::string_view accepted) {
  const std::string option = "--" + std::string(row.option);
  std::string others;  // the choices beyond off and on: the coach's takeover
  for (std::size_t i = 2; i < row.choices.size(); ++i) others += std::string(", or ") + row.choices[i];
  std::vector<double> values;
  for (const std::string& item : ParseTextList(option, text)) {
    const std::optional<double> value = ReadValue(row, item);
    if (!value) throw TrainingError(option + " " + Quoted(item) + ": give " + std::string(accepted) + others);
    values.push_back(*value);
  }
  return values;
}

}  // namespace

std::vector<double> ParseSwitchList(const SettingWords& row, std::string_view text) {
  return SwitchValues(row, text, "off, on or off,on");
}

std::vector<std::uint32_t> ParseSeedList(std::string_view text) {
  std::vector<std::uint32_t> seeds;
  for (const std::string& item : ParseTextList("--seed", text)) {
    const std::size_t dash = item.find('-', 1);
    const auto first = WholeNumber(Trimmed(std::string_view(item).substr(0, dash)));
    const auto last = dash == std::string::npos ? first : WholeNumber(Trimmed(std::string_view(item).substr(dash + 1)));
    if (!first || !last) {
      throw TrainingError("--seed " + Quoted(item) + ": a seed is a whole number from 0 to 4294967295, a range A-B");
    }
    if (*last < *first) throw TrainingError("--seed " + Quoted(item) + ": the range is reversed");
    if (*last - *first >= 100000) throw TrainingError("--seed " + Quoted(item) + ": too many seeds");
    for (std::uint64_t seed = *first; seed <= *last; ++seed) seeds.push_back(static_cast<std::uint32_t>(seed));
  }
  return seeds;
}

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "0,01" is a decimal comma, as the Czech locale writes a number, not the list 0 and 01: a list of
// numbers with a zero or a leading zero is what nobody means. The message says to write a point.
[[noreturn]] void RefuseDecimalComma(std::string_view option, std::string_view text, const std::string& whole,
                                     const std::string& fraction) {
  throw TrainingError(std::string(option) + " " + Quoted(text) + ": write the decimal point as \".\", such as " +
                      whole + "." + fraction);
}

}  // namespace

std::vector<std::optional<double>> ParseDecimalList(std::string_view option, std::string_view text) {
  const std::vector<std::string> items = ParseTextList(option, text);
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (AllDigits(items[i]) && AllDigits(items[i + 1]) && (items[i] == "0" || items[i + 1].front() == '0')) {
      RefuseDecimalComma(option, text, items[i], items[i + 1]);
    }
  }
  std::vector<std::optional<double>> values;
  for (const std::string& item : items) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc() || end != item.data() + item.size()) {
      throw TrainingError(std::string(option) + " " + Quoted(item) +
                          ": not a number; write it with \".\", such as 0.05");
    }
    values.push_back(value);
  }
  return values;
}

double ParseDecimal(std::string_view option, std::string_view text) {
  // Two runs of digits around a comma can only be a decimal comma where a list is not taken.
  const std::vector<std::string> items = ParseTextList(option, text);
  if (items.size() == 2 && AllDigits(items[0]) && AllDigits(items[1]))
    RefuseDecimalComma(option, text, items[0], items[1]);
  const std::vector<std::optional<double>> values = ParseDecimalList(option, text);
  if (values.size() != 1) {
    throw TrainingError(std::string(option) + " " + Quoted(text) +
                        ": a single run takes one value; a sweep tries each");
  }
  return *values.front();
}

double ParseSwitch(const SettingWords& row, std::string_view text) {
  const std::vector<double> values = SwitchValues(row, text, "on or off");
  if (values.size() != 1) {
    throw TrainingError("--" + std::string(row.option) + " " + Quoted(text) +
                        ": a single run takes on or off; a sweep tries each");
  }
  return values.front();
}

std::vector<double> ParseSettingList(const SettingWords& words, std::string_view text) {
  const std::string option = "--" + std::string(words.option);
  std::vector<double> values;
  // Decimal numbers may have been written with a decimal comma; whole numbers and choices are read
  // item by item.
  if (words.IsNumber() && !words.range.whole) {
    for (const std::optional<double> value : ParseDecimalList(option, text)) values.push_back(*value);
    return values;
  }
  for (const std::string& item : ParseTextList(option, text)) {
    const std::optional<double> value = ReadValue(words, item);
    if (!value) throw TrainingError(option + " " + Quoted(item) + ": give " + words.allowed);
    values.push_back(*value);
  }
  return values;
}

double ParseSetting(const SettingWords& words, std::string_view text) {
  // A whole number has no decimal comma: "4,8" is a list.
  if (words.IsNumber() && !words.range.whole) return ParseDecimal("--" + std::string(words.option), text);
  const std::vector<double> values = ParseSettingList(words, text);
  if (values.size() != 1) {
    throw TrainingError("--" + std::string(words.option) + " " + Quoted(text) + ": a single run takes one" +
                        (words.IsNumber() ? " value" : "") + "; a sweep tries each");
  }
  return values.front();
}

std::vector<LearningWay> ParseWayList(std::string_view text) {
  std::vector<LearningWay> ways;
  for (const std::string& item : ParseTextList("--learn-from", text)) {
    const std::optional<LearningWay> way = ReadLearningWay(item);
    if (!way) throw TrainingError("--learn-from " + Quoted(item) + ": give teacher, successes, evolution or none");
    ways.push_back(*way);
  }
  return ways;
}

LearningWay ParseWay(std::string_view text) {
  const std::vector<LearningWay> ways = ParseWayList(text);
  if (ways.size() != 1) {
    throw TrainingError("--learn-from " + Quoted(text) + ": a single run takes one way; a sweep tries each");
  }
  return ways.front();
}

std::pair<int, int> ParsePart(std::string_view text) {
  const std::size_t slash = text.find('/');
  const auto part = WholeNumber(text.substr(0, slash));
  const auto parts = slash == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(slash + 1));
  if (!part || !parts || *part < 1 || *part > *parts || *parts > 1000000) {
    throw TrainingError("--part " + Quoted(text) + ": give K/N with 1 <= K <= N, such as 2/4");
  }
  return {static_cast<int>(*part), static_cast<int>(*parts)};
}

namespace {

constexpr int BadInput = 2;
constexpr int Interrupted = 130;  // as a shell reports a program ended by Ctrl-C

// ---- A single run -------------------------------------------------------------------------------------

// The learning's settings as the command line gives them, one text per setting of network/'s
// table (a list in a sweep, one value in a single run); empty: the network's own.
using LearningTexts = std::array<std::string, LearningSettingCount>;

// A setting table's values as the command line gives them, a text per row: a value each, or a
// list in a sweep; empty: the default.
template <std::size_t Count>
using TableTexts = std::array<std::string, Count>;
// The teacher's manner (--teacher-delay, --teacher-noise: how much the automatic opponent, and the
// coach, which labels as it would, is like a person) and the learning between ticks.
using TeacherTexts = TableTexts<TeacherSettingCount>;
using ArchiveTexts = TableTexts<ArchiveSettingCount>;

// An option per row of a table of numbers, with its words, its values and its default.
template <typename Settings, std::size_t Count>
void AddTableOptions(CLI::App& app, std::span<const SettingRow<Settings>> table, TableTexts<Count>& texts, bool lists) {
  const Settings defaults;
  for (std::size_t i = 0; i < Count; ++i) {
    const SettingRow<Settings>& row = table[i];
    std::string help = std::string(row.help) + ": " + row.allowed + (row.range.whole ? "" : ", written with \".\"") +
                       " (default " + SettingText(row, defaults) + ")";
    if (lists) help += "; a list tries each";
    app.add_option("--" + std::string(row.option), texts[i], help)
        ->type_name(lists             ? "LIST"
                    : row.range.whole ? "N"
                                      : "X");
  }
}

// The switches of the game, as the command line gives them: "on" or "off", or a list in a sweep.
using SwitchTexts = std::array<std::string, GameSwitchCount>;

// How the network learns, as the command line gives it: the way (a list in a sweep) and, per
// setting of game/'s table of the ways' settings, its text (empty: its default).
struct WayTexts {
  std::string learnFrom = "teacher";
  std::array<std::string, WaySettingCount> settings;
};

struct SingleRunCommand {
  TrainingOptions options;
  std::uint32_t seed = 0;
  CLI::Option* seedOption = nullptr;  // given or not: without it the clock seeds the run
  SwitchTexts switches;
  LearningTexts learning;
  TeacherTexts teacher;
  ArchiveTexts archive;
  WayTexts ways;
};

// A switch of game/'s table each (--coach, --gravity, --slowdown, --pingpong): alone it means on,
// or it takes on or off, and in a sweep a list of them ("off,on") to try each.
void AddSwitchOptions(CLI::App& app, SwitchTexts& texts, bool lists) {
  for (std::size_t i = 0; i < GameSwitchCount; ++i) {
    const SettingRow<GameStart>& row = GameSwitchTable()[i];
    std::string others, orOthers;  // the choices beyond off and on: the coach's takeover
    for (std::size_t c = 2; c < row.choices.size(); ++c) {
      others += std::string("|") + row.choices[c];
      orOthers += std::string(", or ") + row.choices[c];
    }
    texts[i] = "off";
    app.add_option("--" + std::string(row.option), texts[i],
                   std::string(row.help) + (lists ? " (given alone: on; off,on tries both" + orOthers + "; default off)"
                                                  : " (given alone: on; also takes on or off" + orOthers +
                                                        "; default off)"))
        ->expected(0, 1)
        ->default_str("on")  // the value when the option comes alone
        ->option_text(lists ? "[off|on|off,on" + others + "]" : "[on|off" + others + "]");
  }
}

// One option per learning setting, in the table's order, with its words: what it does, the values
// it takes, its default, and what a list does in a sweep.
void AddLearningOptions(CLI::App& app, LearningTexts& texts, bool lists) {
  const LearningSettings defaults;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    std::string help = info.help;  // a choice's words name its values
    if (info.IsNumber()) help += std::string(": ") + info.allowed + ", written with \".\"";
    help += " (default " + SettingText(info, defaults) + "; with --load the file's)";
    if (lists) {
      // The example list: the default and the recommended value where they differ.
      const std::string recommended = SettingText(info, RecommendedLearning());
      help += !info.IsNumber() ? "; a list of them tries each"
              : recommended == SettingText(info, defaults)
                  ? "; a list tries each"
                  : "; a list such as " + SettingText(info, defaults) + "," + recommended + " tries each";
    }
    app.add_option("--" + std::string(info.option), texts[static_cast<std::size_t>(info.setting)], help)
        ->type_name(lists             ? "LIST"
                    : info.IsNumber() ? "X"
                                      : "NAME");
  }
}

// The learning settings recommended for learning with the coach, as options: those of
// RecommendedLearning() that differ from the defaults.
std::string RecommendedOptionsText() {
  const LearningSettings defaults;
  const LearningSettings recommended = RecommendedLearning();
  std::string text;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    if (info.get(recommended) == info.get(defaults)) continue;
    text += (text.empty() ? "--" : " --") + std::string(info.option) + " " + SettingText(info, recommended);
  }
  // And the steps between ticks recommended for imitation.
  const ArchiveSettings recommendedSteps = RecommendedArchiveLearningFor(LearningWay::Imitation);
  for (const SettingRow<ArchiveSettings>& row : ArchiveSettingTable()) {
    if (row.get(recommendedSteps) != row.get(ArchiveSettings{})) {
      text += " --" + std::string(row.option) + " " + SettingText(row, recommendedSteps);
    }
  }
  return text;
}

std::string RecommendedSettingsHelp() {
  return "Recommended with the coach (--coach): " + RecommendedOptionsText() +
         " (the README's sweeps compare them with the defaults, which are the rules the window has always "
         "learned by).\n";
}

// --learn-from and one option per setting of the ways, in the table's order, each saying which way
// it belongs to.
void AddWayOptions(CLI::App& app, WayTexts& texts, bool lists) {
  app.add_option("--learn-from", texts.learnFrom,
                 std::string("How the network learns: teacher (imitation: of the automatic opponent, and of the "
                             "coach with --coach), successes (from its own moves in the approaches it returned, "
                             "exploring; the opponent teaches nothing), evolution (an evolution strategy on the "
                             "weights, judging candidates on copies of the game; no backpropagation) or none (it "
                             "plays and learns nothing: to measure a trained network, with --load)") +
                     (lists ? "; a list such as teacher,successes tries each" : ""))
      ->type_name(lists ? "LIST" : "WAY")
      ->capture_default_str();
  const WaySettings defaults;
  for (const WaySettingInfo& info : WaySettingTable()) {
    std::string help = std::string(info.help) + ": " + info.allowed + " (default " + SettingText(info, defaults) +
                       "; with --learn-from " + LearningWayText(info.way) + " only)";
    if (lists) help += "; a list tries each";
    app.add_option("--" + std::string(info.option), texts.settings[static_cast<std::size_t>(info.setting)], help)
        ->type_name(lists              ? "LIST"
                    : info.range.whole ? "N"
                                       : "X");
  }
}

// The ways' settings given, read into `settings` for the ways in `ways`; a setting given for none
// of them is refused, as it would change nothing.
template <typename Read>
void ReadWaySettings(const WayTexts& texts, const std::vector<LearningWay>& ways, Read read) {
  for (const WaySettingInfo& info : WaySettingTable()) {
    const std::string& text = texts.settings[static_cast<std::size_t>(info.setting)];
    if (text.empty()) continue;
    if (std::find(ways.begin(), ways.end(), info.way) == ways.end()) {
      throw TrainingError("--" + std::string(info.option) + " belongs to --learn-from " + LearningWayText(info.way));
    }
    read(info, text);
  }
}

// The learning's settings given on the command line, read; a single value each.
LearningChoice ReadLearningOptions(const SingleRunCommand& command) {
  LearningChoice choice;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    const std::string& text = command.learning[static_cast<std::size_t>(info.setting)];
    if (!text.empty()) choice.Set(info.setting, ParseSetting(info, text));
  }
  CheckLearningChoice(choice);
  return choice;
}

// The switches and the teacher's manner given on the command line, read into the game's start; a
// single value each.
void ReadGameOptions(const SwitchTexts& switches, const TeacherTexts& teacher, const ArchiveTexts& archive,
                     GameStart& start) {
  for (std::size_t i = 0; i < GameSwitchCount; ++i) {
    const SettingRow<GameStart>& row = GameSwitchTable()[i];
    row.set(start, ParseSwitch(row, switches[i]));
  }
  for (std::size_t i = 0; i < TeacherSettingCount; ++i) {
    const SettingRow<TeacherSettings>& row = TeacherSettingTable()[i];
    if (!teacher[i].empty()) SetOption(row, ParseSetting(row, teacher[i]), start.teacher);
  }
  for (std::size_t i = 0; i < ArchiveSettingCount; ++i) {
    const SettingRow<ArchiveSettings>& row = ArchiveSettingTable()[i];
    if (!archive[i].empty()) SetOption(row, ParseSetting(row, archive[i]), start.archive);
  }
}

// The options a single run and a sweep share, each helper adding them where each command's help
// lists them, in its words for one run (`lists` false) or for a sweep's runs; the counts from 1 to
// MaxCount, also written as "1e6". The network to train: a new one's shape, or a file's.
template <typename Files>
void AddNetworkOptions(CLI::App& app, std::string& shape, Files& load, bool lists) {
  CLI::Option* shapeOption =
      app.add_option("--shape", shape,
                     lists ? "Shapes of new networks, such as 5-3-10-1,5-10-1"
                           : "Shape of a new network: neurons per layer, inputs first; at least an input and an "
                             "output layer, none of them empty")
          ->type_name(lists ? "LIST" : "TEXT")
          ->capture_default_str();
  app.add_option("--load", load,
                 lists ? "Go on training the networks in these files instead of new ones (one or more, each after "
                         "--load or all after one)"
                       : "Go on training the network in this file (saved by the window or by this program) instead "
                         "of a new one; its gravity and slowdown settings apply")
      ->type_name("FILE")
      ->excludes(shapeOption);
}

// How long each run plays: game ticks, or the opponent's returns.
void AddLengthOptions(CLI::App& app, std::int64_t& ticks, std::int64_t& returns, bool lists) {
  CLI::Option* ticksOption = app.add_option("--ticks", ticks,
                                            lists ? "Game ticks of each run, such as 1e6 (at most 1e12)"
                                                  : "Game ticks to play, such as 1000000 or 1e6 (at most 1e12)")
                                 ->type_name("N")
                                 ->capture_default_str()
                                 ->transform(WholeNumberIn(1, MaxCount, true));
  app.add_option("--returns", returns,
                 lists ? "Each run until the automatic opponent has returned this many balls, instead of --ticks "
                         "(at most 1e12)"
                       : "Play until the automatic opponent has returned this many balls, instead of --ticks (at "
                         "most 1e12)")
      ->type_name("N")
      ->transform(WholeNumberIn(1, MaxCount, true))
      ->excludes(ticksOption);
}

// The rallies per point of the learning curve.
void AddBlockOption(CLI::App& app, std::int64_t& block, bool lists) {
  app.add_option("--block", block,
                 lists ? "Rallies per point of the learning curves. Without it each run chooses its block as a "
                         "single run does, and the chart merges the seeds' blocks into the largest of them"
                       : "Rallies per point of the learning curve (a rally ends at a point). Without it the block is "
                         "chosen as the run goes: it starts at 1 and doubles until the curve has 100 to 200 points, "
                         "however long the rallies are")
      ->type_name("N")
      ->transform(WholeNumberIn(1, MaxCount, true));
}

void AddSingleRunOptions(CLI::App& app, SingleRunCommand& command) {
  TrainingOptions& options = command.options;
  std::uint32_t& seed = command.seed;
  AddLengthOptions(app, options.ticks, options.returns, false);
  AddNetworkOptions(app, options.game.shape, options.loadFile, false);
  AddSwitchOptions(app, command.switches, false);
  command.seedOption =
      app.add_option("--seed", seed,
                     "Seed of the game's and the initial weights' random sources: the same seed and options give "
                     "the same network file. Without it both come from the clock, as in the window")
          ->type_name("N")
          ->transform(SeedIn());
  app.add_option("--output", options.outputFile,
                 "The trained network, with the gravity and slowdown settings, as a network file. Its name ends "
                 "in .ini, as the window's Save names it, so that the window's Load lists it; another name is "
                 "refused (status 2), not renamed")
      ->type_name("FILE")
      ->capture_default_str();
  app.add_option("--csv", options.csvFile, "Write the learning curve to this CSV file")->type_name("FILE");
  app.add_option("--svg", options.svgFile, "Draw the learning curve as an SVG chart into this file")->type_name("FILE");
  AddBlockOption(app, options.block, false);
}

// Trains, saves and summarises; Ctrl-C (or SIGTERM) stops the run after its current tick, and what
// it learned is saved and summarised as usual.
int TrainOnce(SingleRunCommand& command, std::ostream& out, std::ostream& err, bool progress) {
  TrainingOptions& options = command.options;
  if (command.seedOption->count() > 0) options.seed = command.seed;
  try {
    if (!options.outputFile.empty()) CheckNetworkFileName(options.outputFile);
    ReadGameOptions(command.switches, command.teacher, command.archive, options.game);
    options.learning = ReadLearningOptions(command);
    options.game.way = ParseWay(command.ways.learnFrom);
    ReadWaySettings(command.ways, {options.game.way}, [&options](const WaySettingInfo& info, const std::string& text) {
      SetOption(info, ParseSetting(info, text), options.game.ways);
    });
    Trainer trainer(std::move(options));
    // One more signal, a second after the first or later, ends the program at once, leaving
    // only whole files. One that comes while a finished run is saved changes nothing.
    const InterruptRequest interrupt;
    const bool finished = trainer.Run(progress ? &err : nullptr, {&interrupt.Flag()});
    std::string failure;
    try {
      trainer.Save();
    } catch (const TrainingError& error) {
      failure = error.what();
    }
    out << trainer.Summary() << std::flush;
    if (!failure.empty()) {
      err << "zelkping-train: " << failure << '\n';
      return BadInput;
    }
    if (!finished) {
      err << "zelkping-train: interrupted; what the run learned so far is saved\n";
      return Interrupted;
    }
    return 0;
  } catch (const TrainingError& error) {
    err << "zelkping-train: " << error.what() << '\n';
    return BadInput;
  }
}

// ---- zelkping-train sweep -----------------------------------------------------------------------------

// The sweep's options as given; the lists are read once the command line is parsed.
struct SweepCommand {
  SweepOptions options;
  std::string shapes = DefaultShape;
  std::string seeds = "1";
  SwitchTexts switches;
  std::string part = "1/1";
  LearningTexts learning;  // none given: the networks' own
  TeacherTexts teacher;    // none given: the perfect rule
  ArchiveTexts archive;    // none given: learning at the passes only
  WayTexts ways;
};

void AddSweepOptions(CLI::App& sweep, SweepCommand& command) {
  SweepOptions& sweepOptions = command.options;
  sweepOptions.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  AddNetworkOptions(sweep, command.shapes, sweepOptions.loadFiles, true);
  sweep.add_option("--seed", command.seeds, "Seeds: numbers and ranges, such as 1-4 or 1,5,9")
      ->type_name("LIST")
      ->capture_default_str();
  AddSwitchOptions(sweep, command.switches, true);
  AddLengthOptions(sweep, sweepOptions.ticks, sweepOptions.returns, true);
  AddBlockOption(sweep, sweepOptions.block, true);
  sweep.add_option("--jobs", sweepOptions.jobs, "Runs at once (default: the machine's hardware threads)")
      ->type_name("N")
      ->transform(WholeNumberIn(1, 4096, false));
  sweep
      .add_option("--output-dir", sweepOptions.outputDirectory,
                  "Write every run's network file (.ini), learning curve (.curve.csv) and result (.result.csv) "
                  "into this directory, named by its settings and seed")
      ->type_name("DIR");
  sweep.add_option("--csv", sweepOptions.csvFile, "Write the comparison table to this CSV file")->type_name("FILE");
  sweep.add_option("--svg", sweepOptions.svgFile, "Draw the comparison as an SVG chart into this file")
      ->type_name("FILE");
  sweep
      .add_option("--part", command.part,
                  "Run only the K-th of N equal shares of the runs, for a cluster; compare the parts' output "
                  "directories afterwards")
      ->type_name("K/N")
      ->capture_default_str();
}

// Runs the sweep and prints its table. Ctrl-C (or SIGTERM) stops the runs; the finished ones keep
// their files, whole, and are compared as a whole sweep's runs are. One more, a second after the
// first or later, ends the program once no file is being written. After the runs, one no longer
// stops anything: the comparison is written all the same.
int RunSweep(SweepCommand& command, std::ostream& out, std::ostream& err, bool progress) {
  SweepOptions& options = command.options;
  try {
    options.shapes = ParseTextList("--shape", command.shapes);
    options.seeds = ParseSeedList(command.seeds);
    for (std::size_t i = 0; i < GameSwitchCount; ++i) {
      options.switches[i] = ParseSwitchList(GameSwitchTable()[i], command.switches[i]);
    }
    std::tie(options.part, options.parts) = ParsePart(command.part);
    for (std::size_t i = 0; i < TeacherSettingCount; ++i) {
      if (!command.teacher[i].empty())
        options.teacher[i] = ParseSettingList(TeacherSettingTable()[i], command.teacher[i]);
    }
    for (std::size_t i = 0; i < ArchiveSettingCount; ++i) {
      if (!command.archive[i].empty())
        options.archive[i] = ParseSettingList(ArchiveSettingTable()[i], command.archive[i]);
    }
    for (const LearningSettingInfo& info : LearningSettingTable()) {
      const std::string& text = command.learning[static_cast<std::size_t>(info.setting)];
      if (text.empty()) continue;
      std::vector<std::optional<double>>& values = options.learning[static_cast<std::size_t>(info.setting)];
      values.clear();
      for (const double value : ParseSettingList(info, text)) values.push_back(value);
    }
    options.ways = ParseWayList(command.ways.learnFrom);
    ReadWaySettings(command.ways, options.ways, [&options](const WaySettingInfo& info, const std::string& text) {
      options.waySettings[static_cast<std::size_t>(info.setting)] = ParseSettingList(info, text);
    });
    Sweep run(std::move(options));
    const InterruptRequest interrupt;
    const bool finished = run.Run(progress ? &err : nullptr, interrupt.Flag());
    const bool anyFinished = !run.Results().empty();
    if (anyFinished) {
      run.Save();
      out << ComparisonTable(CompareRuns(run.Results())) << std::flush;
    }
    if (!finished) {
      err << "zelkping-train: interrupted; " << run.Results().size() << " of " << run.Planned().size()
          << " runs finished and kept their files"
          << (anyFinished ? "; the table, and the CSV and chart when asked, compare those\n" : "\n");
      return Interrupted;
    }
    return 0;
  } catch (const TrainingError& error) {
    err << "zelkping-train: " << error.what() << '\n';
    return BadInput;
  }
}

// ---- zelkping-train compare ---------------------------------------------------------------------------

struct CompareCommand {
  std::vector<std::string> directories;
  std::string csvFile, svgFile;
};

void AddCompareOptions(CLI::App& compare, CompareCommand& command) {
  compare.add_option("DIR", command.directories, "Output directories of sweeps (--output-dir)")->required();
  compare.add_option("--csv", command.csvFile, "Write the comparison table to this CSV file")->type_name("FILE");
  compare.add_option("--svg", command.svgFile, "Draw the comparison as an SVG chart into this file")->type_name("FILE");
}

int Compare(const CompareCommand& command, std::ostream& out, std::ostream& err) {
  try {
    CompareDirectories(command.directories, command.csvFile, command.svgFile, out);
    return 0;
  } catch (const TrainingError& error) {
    err << "zelkping-train: " << error.what() << '\n';
    return BadInput;
  }
}

}  // namespace

// ---- The program --------------------------------------------------------------------------------------

int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  CLI::App app{
      "Trains ZelkPing's network without the window: the pong game with the automatic opponent (\"Sledovat "
      "míč\") as the player and learning (\"Učení\") on, played as fast as the machine allows. Saves the "
      "trained network for the window's Load button (\"Načíst\") and, when asked, the learning curve: the "
      "network's return rate per block of rallies.",
      "zelkping-train"};
  app.set_version_flag("--version", "zelkping-train " ZELK_VERSION, "Print the version and exit");
  SingleRunCommand single;
  AddSingleRunOptions(app, single);
  AddLearningOptions(app, single.learning, false);
  AddTableOptions(app, TeacherSettingTable(), single.teacher, false);
  AddTableOptions(app, ArchiveSettingTable(), single.archive, false);
  AddWayOptions(app, single.ways, false);
  app.footer(
      "Exit status: 0 when done, 2 for bad input (an unknown option, a number that is not whole or out of "
      "range, a shape the network refuses, a network file that cannot be read, an output file that cannot be "
      "written, a network file's name that does not end in .ini), 130 when interrupted. Ctrl-C (or SIGTERM) "
      "stops a run after its current tick and saves what it learned, with the summary; a sweep keeps the runs "
      "that finished and compares them. A second signal within a second of the first is the same request (job "
      "runners such as timeout may deliver one stop twice); a second Ctrl-C later than that ends the program at "
      "once. Every file is written whole or not at all. A progress line is shown on stderr when it is a "
      "terminal; the summary goes to stdout.\n" +
      RecommendedSettingsHelp());

  // zelkping-train sweep: every combination of the settings, with every seed, on every core.
  CLI::App* sweep = app.add_subcommand(
      "sweep",
      "Runs every combination of the settings given, each with every seed, several at once, and compares them: "
      "a table on stdout, and as CSV and SVG when asked. Lists are comma-separated; each run is exactly the "
      "single run with the same settings and seed.");
  sweep->footer(RecommendedSettingsHelp());
  SweepCommand sweepCommand;
  AddSweepOptions(*sweep, sweepCommand);
  AddLearningOptions(*sweep, sweepCommand.learning, true);
  AddTableOptions(*sweep, TeacherSettingTable(), sweepCommand.teacher, true);
  AddTableOptions(*sweep, ArchiveSettingTable(), sweepCommand.archive, true);
  AddWayOptions(*sweep, sweepCommand.ways, true);

  // zelkping-train compare DIR...: the comparison of runs already made.
  CLI::App* compare =
      app.add_subcommand("compare",
                         "Compares the runs in the output directories of one or more sweeps or sweep parts, as a sweep "
                         "compares its own runs.");
  CompareCommand compareCommand;
  AddCompareOptions(*compare, compareCommand);
  app.require_subcommand(0, 1);

  // CLI11's own messages (an unknown option, a missing value) start as the program's do.
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    return "zelkping-train: " + CLI::FailureMessage::simple(failed, error);
  });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);  // prints --help, or the error with a hint
    return status == 0 ? 0 : BadInput;
  }
  if (sweep->parsed() || compare->parsed()) {
    for (const CLI::Option* option : app.get_options()) {
      if (option->count() > 0) {
        err << "zelkping-train: " << option->get_name() << " belongs to a single run; give a "
            << (sweep->parsed() ? "sweep" : "comparison") << "'s options after its name\n";
        return BadInput;
      }
    }
  }
  if (compare->parsed()) return Compare(compareCommand, out, err);
  if (sweep->parsed()) return RunSweep(sweepCommand, out, err, progress);
  return TrainOnce(single, out, err, progress);
}
