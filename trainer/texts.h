// The texts the trainer's summary, progress lines and comparison share: numbers always with "."
// whatever the locale, percentages, durations and quoted names. Internal to trainer/.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "network/numbers.h"  // IntegerText, FixedText

std::string PercentText(std::optional<double> rate);  // "97.3 %", "-" for none
std::string DurationText(double seconds);             // "1:02:05", "?" beyond some 30 years
std::string Quoted(std::string_view text);            // in double quotes, for messages
std::string RalliesText(std::int64_t rallies);        // "1 rally", "84 rallies"
