// The command line of zelkping-train, parsed with CLI11: a single run, `sweep` and `compare`, each
// its own function; the whole numbers and the lists its options take.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/learners.h"
#include "network/network.h"
#include "network/setting.h"

// The list forms of a sweep's options. Each throws TrainingError naming the option and the value
// for an empty list, an empty item, a value that is not one, or a reversed range.
std::vector<std::string> ParseTextList(std::string_view option, std::string_view text);  // "a,b"
std::vector<double> ParseSwitchList(const SettingWords& row, std::string_view text);     // "off,on": 0, 1
std::vector<std::uint32_t> ParseSeedList(std::string_view text);                         // "1-4,9"
std::pair<int, int> ParsePart(std::string_view text);                                    // "K/N"
// The learning's settings: decimal numbers with "." whatever the locale ("0.1,0.05"), and the
// choices by their names ("system,textbook"); the values' ranges are checked where the runs are
// planned. A decimal comma ("0,01", as the Czech locale writes a number) is refused with a message
// that says to write a point: in a list where the comma would make a zero or a number with a
// leading zero, and in a single run's value wherever it stands between two runs of digits.
std::vector<std::optional<double>> ParseDecimalList(std::string_view option, std::string_view text);
// A list of values of a setting (network/setting.h: a learning setting, a way's, the teacher's
// manner's), a choice as its index; the range is checked where the runs are planned.
std::vector<double> ParseSettingList(const SettingWords& words, std::string_view text);
// A single run's value of a setting that a sweep takes a list of: one number, or on or off;
// throws TrainingError for a list, saying that a sweep takes one.
double ParseDecimal(std::string_view option, std::string_view text);
double ParseSetting(const SettingWords& words, std::string_view text);
double ParseSwitch(const SettingWords& row, std::string_view text);  // "on": 1
// --learn-from: "teacher,successes", the ways by their names; a single run's one way.
std::vector<LearningWay> ParseWayList(std::string_view text);
LearningWay ParseWay(std::string_view text);

// The largest --ticks, --returns and --block the command line takes: a million million, some
// four months of ticks at 100,000 a second; a longer number is a typing error, not a plan.
constexpr std::int64_t MaxCount = 1000000000000;

// A whole number from `min` to `max` (0 <= min <= max) as the command line writes it: decimal
// digits, and with `decimalForms` also a decimal point or an exponent when the number they make is
// whole ("1e6", "2.5e3", "1000.0"); "." whatever the locale. None for anything else ("1.5",
// "1e30", "0x10", "-1", "+1", "", spaces) and for a number out of range.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                                             bool decimalForms);

// The whole program: parses the command line with CLI11, trains, saves and prints the summary on
// `out`. Messages and --help's errors go to `err`, --help itself to `out`; the progress line goes
// to `err` when `progress` (stderr is a terminal). Returns 0 on success (and for --help), 2 for
// bad input or a file that could not be written, 130 when Ctrl-C or SIGTERM interrupted it: a
// single run then stops after its current tick and saves and summarises what it learned.
int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress);
