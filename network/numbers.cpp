// Number <-> text conversions with "." as the decimal point whatever the process locale: the
// <charconv> functions never consult it, unlike printf and strtod.
#include "network/network.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// White space as the C library's isspace sees it in the "C" locale.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where a number starts, as strtod and atol see it: after white space and an optional sign.
std::size_t SkipSpaceAndSign(std::string_view text, bool& negative) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  return i;
}

std::string Format(double x, std::chars_format format, int precision) {
  char buffer[400];  // "%0.9f" of the largest double has 309 integer digits
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x, format, precision);
  (void)error;  // cannot fail with this much room
  return std::string(buffer, end);
}

// Decides which way a decimal number that <charconv> found out of range went: the decimal exponent
// of its leading non-zero digit is at least 0 for an overflow and negative for an underflow.
bool Overflows(std::string_view number) {
  std::size_t digitsEnd = 0;
  while (digitsEnd < number.size() && (IsDigit(number[digitsEnd]) || number[digitsEnd] == '.')) ++digitsEnd;
  const std::string_view digits = number.substr(0, digitsEnd);
  const std::size_t point = std::min(digits.find('.'), digits.size());
  const std::size_t leading = digits.find_first_not_of("0.");
  if (leading == std::string_view::npos) return false;  // all zeros: never out of range
  std::int64_t exponent = leading < point ? static_cast<std::int64_t>(point - leading) - 1
                                          : static_cast<std::int64_t>(point) - static_cast<std::int64_t>(leading);
  if (digitsEnd < number.size()) {  // "e" and the written exponent, which ReadInteger saturates
    exponent += std::clamp<std::int64_t>(ReadInteger(number.substr(digitsEnd + 1)), -(std::int64_t{1} << 40),
                                         std::int64_t{1} << 40);
  }
  return exponent >= 0;
}

}  // namespace

std::string FloatToText(double x) { return Format(x, std::chars_format::general, 10); }

std::string FloatToFixedText(double x) { return Format(x, std::chars_format::fixed, 9); }

double ReadFloat(std::string_view text) {
  bool negative = false;
  const std::size_t i = SkipSpaceAndSign(text, negative);
  // Only decimal forms: a digit, or a point followed by one. This keeps out "inf", "nan" and
  // the like, which from_chars would take; "0x1p3" reads as the 0 before the "x".
  const bool decimal = i < text.size() && (IsDigit(text[i]) ||
                                           (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
  if (!decimal) return 0.0;
  double value = 0.0;
  const char* first = text.data() + i;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // from_chars leaves the value alone here; strtod gives infinity or zero.
    value = Overflows(std::string_view(first, static_cast<std::size_t>(end - first)))
                ? std::numeric_limits<double>::infinity()
                : 0.0;
  } else if (error != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

std::int64_t ReadInteger(std::string_view text) {
  bool negative = false;
  std::size_t i = SkipSpaceAndSign(text, negative);
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (value > (limit - digit) / 10) {
      return negative ? std::numeric_limits<std::int64_t>::min() : limit;
    }
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}
