// The trainer's shared texts.
#include "trainer/texts.h"

// The rate is a share, so 0.973 gives "97.3 %"; an empty optional gives "-".
std::string PercentText(std::optional<double> rate) { return rate ? FixedText(*rate * 100.0, 1) + " %" : "-"; }

std::string DurationText(double seconds) {
  // The negated test also catches NaN, which fails every comparison, and the bound keeps the cast
  // to int64 in range.
  if (!(seconds < 1e9)) return "?";  // nothing to wait for (and no overflow below)
  // Rounds to whole seconds: 3725.4 gives 3725, that is 1 hour, 2 minutes and 5 seconds,
  // "1:02:05"; hours are not wrapped.
  const auto whole = static_cast<std::int64_t>(seconds + 0.5);
  const std::int64_t minutes = whole / 60 % 60;
  const std::int64_t rest = whole % 60;
  return IntegerText(whole / 3600) + ":" + (minutes < 10 ? "0" : "") + IntegerText(minutes) + ":" +
         (rest < 10 ? "0" : "") + IntegerText(rest);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string RalliesText(std::int64_t rallies) { return IntegerText(rallies) + (rallies == 1 ? " rally" : " rallies"); }
