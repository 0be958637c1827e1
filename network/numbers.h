// Number texts, always with "." whatever the locale: the forms that pattern texts, network files,
// captions and the trainer's reports use, and the readers that take them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string FloatToText(double x);           // like printf "%.10g"
char* WriteFloatText(double x, char* text);  // FloatToText into text (32 chars); returns its end
std::string FloatToFixedText(double x);      // like printf "%0.9f": FixedText(x, 9)
std::string FloatToExactText(double x);      // the shortest text that ReadFloat reads back as x

// Fixed notation with `decimals` digits after the point, like printf "%.*f" (decimals taken
// within 0 .. 60).
std::string FixedText(double x, int decimals);
void AppendFixed(std::string& text, double x, int decimals);

// A whole number in decimal digits, "-" before a negative one.
std::string IntegerText(std::int64_t value);
void AppendInteger(std::string& text, std::int64_t value);

// The longest decimal number at the start of the text (white space, sign, digits, ".", exponent),
// like strtod but without its locale, hexadecimal, "inf" and "nan" forms; 0.0 when there is none.
// Too large a number reads as infinity with its sign, too small a one as zero.
double ReadFloat(std::string_view text);

// The text as a whole as one decimal number (sign, digits, ".", exponent: ReadFloat's forms, with
// nothing before or after); nothing for any other text, "inf" and "nan" included.
std::optional<double> ReadWholeFloat(std::string_view text);

// The decimal integer at the start of the text (white space, sign, digits), like atol; 0 when
// there are no digits; saturates at the int64 range instead of overflowing.
std::int64_t ReadInteger(std::string_view text);
