// Number <-> text conversions with "." as the decimal point whatever the process locale: the
// <charconv> functions never consult it, unlike printf and strtod.
#include "network/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the eight characters at text are all digits, and if so their value: all eight at once,
// as the bytes of one integer (the first character the lowest byte), so that a run of digits does
// not wait for one multiplication per digit.
bool ReadEightDigits(const char* text, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) return false;
  std::uint64_t bytes;
  std::memcpy(&bytes, text, sizeof bytes);
  // Each byte is 0x30 .. 0x39 exactly when its high half is 3 and adding 6 leaves it at 3.
  constexpr std::uint64_t HighHalves = 0xF0F0F0F0F0F0F0F0;
  if (((bytes & HighHalves) | (((bytes + 0x0606060606060606) & HighHalves) >> 4)) != 0x3333333333333333) return false;
  bytes -= 0x3030303030303030;                    // each byte a digit, the first one lowest
  bytes = bytes * 10 + (bytes >> 8);              // each even byte: two digits' value, 0 .. 99
  constexpr std::uint64_t Mask = 0x000000FF000000FF;
  const std::uint64_t firstPairs = (bytes & Mask) * (100 + (std::uint64_t{1000000} << 32));
  const std::uint64_t secondPairs = ((bytes >> 16) & Mask) * (1 + (std::uint64_t{10000} << 32));
  value = (firstPairs + secondPairs) >> 32;       // the four pairs' values put together
  return true;
}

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

// The short decimal numbers of pattern texts ("0.123456789") read exactly: at most 19 digits
// and no exponent, whose digits w as an integer stay within 2^53 and whose fraction has at most
// 22 digits. Then w and 10^digits are exact doubles and w / 10^digits is one correctly rounded
// division: the same double from_chars gives (which rounds correctly too); a test compares them.
// Returns false, leaving value alone, for every other form.
bool ReadShortDecimal(std::string_view text, double& value) {
  static constexpr double PowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t digits = 0;
  int count = 0;
  int fractionDigits = 0;
  std::size_t i = 0;
  std::uint64_t eight = 0;
  // Eight digits at a time while they fit the count checked below (19 digits fit 64 bits).
  for (; i + 8 <= text.size() && count + 8 <= 19 && ReadEightDigits(text.data() + i, eight); i += 8, count += 8) {
    digits = digits * 100'000'000 + eight;
  }
  for (; i < text.size() && IsDigit(text[i]); ++i, ++count) digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i + 8 <= text.size() && count + 8 <= 19 && ReadEightDigits(text.data() + i, eight);
         i += 8, count += 8, fractionDigits += 8) {
      digits = digits * 100'000'000 + eight;
    }
    for (; i < text.size() && IsDigit(text[i]); ++i, ++count, ++fractionDigits) {
      digits = digits * 10 + static_cast<unsigned>(text[i] - '0');
    }
  }
  if (count > 19 || fractionDigits > 22 || digits > (std::uint64_t{1} << 53)) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) return false;
  value = static_cast<double>(digits) / PowersOfTen[fractionDigits];
  return true;
}

// "%.10g" of numbers in [0.0001, 1), which the network's outputs mostly are: the ten digits from
// x * 10^(10 + zeros), an exact power of ten times x rounded once (within 2^-20 of the true
// product, as it stays below 2^34). That rounds to the right integer unless the product lies
// within 2^-20 of a half; such numbers, and any whose digits do not come to ten, are left to
// to_chars. Returns the end of the text, or nullptr when left.
char* WriteShortFraction(double x, char* text) {
  static constexpr double Scales[] = {1e10, 1e11, 1e12, 1e13};
  const double magnitude = std::fabs(x);
  if (!(magnitude >= 0.0001 && magnitude < 1.0)) return nullptr;
  const int zeros = magnitude >= 0.1 ? 0 : magnitude >= 0.01 ? 1 : magnitude >= 0.001 ? 2 : 3;
  const double product = magnitude * Scales[zeros];
  const double rounded = std::nearbyint(product);
  if (std::fabs(std::fabs(product - rounded) - 0.5) <= 0x1p-20) return nullptr;
  auto digits = static_cast<std::uint64_t>(rounded);
  if (digits < 1'000'000'000 || digits >= 10'000'000'000) return nullptr;
  int count = 10;
  while (digits % 10 == 0) digits /= 10, --count;  // %g drops trailing zeros
  if (x < 0) *text++ = '-';
  *text++ = '0';
  *text++ = '.';
  for (int z = 0; z < zeros; ++z) *text++ = '0';
  for (int d = count - 1; d >= 0; --d) text[d] = static_cast<char>('0' + digits % 10), digits /= 10;
  return text + count;
}

}  // namespace

std::string FloatToText(double x) {
  char text[32];
  return std::string(text, WriteFloatText(x, text));
}

char* WriteFloatText(double x, char* text) {
  if (char* end = WriteShortFraction(x, text)) return end;
  return std::to_chars(text, text + 32, x, std::chars_format::general, 10).ptr;
}

std::string FloatToFixedText(double x) { return FixedText(x, 9); }

std::string FloatToExactText(double x) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, x).ptr);
}

void AppendFixed(std::string& text, double x, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits, and at most 60 decimals follow
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, std::clamp(decimals, 0, 60));
  text.append(buffer, result.ptr);  // cannot fail with this much room
}

std::string FixedText(double x, int decimals) {
  std::string text;
  AppendFixed(text, x, decimals);
  return text;
}

void AppendInteger(std::string& text, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

std::string IntegerText(std::int64_t value) {
  std::string text;
  AppendInteger(text, value);
  return text;
}

double ReadFloat(std::string_view text) {
  bool negative = false;
  const std::size_t i = SkipSpaceAndSign(text, negative);
  // Only decimal forms: a digit, or a point followed by one. This keeps out "inf", "nan" and
  // the like, which from_chars would take; "0x1p3" reads as the 0 before the "x".
  const bool decimal = i < text.size() && (IsDigit(text[i]) ||
                                           (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
  if (!decimal) return 0.0;
  double value = 0.0;
  if (ReadShortDecimal(text.substr(i), value)) return negative ? -value : value;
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

std::optional<double> ReadWholeFloat(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  return ReadFloat(text);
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
