// Delimited text fields: the character-buffer layer (ExtractField, ReplaceField), the string layer
// over it (GetField, SetField, QuoteField) and the one-pass FieldWalker that the hot paths use.
#include "fields/fields.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Bytes of an integer equal to c: their high bit set, and no other bit below the lowest of them.
std::uint64_t BytesEqualTo(std::uint64_t bytes, char c) {
  constexpr std::uint64_t Ones = 0x0101010101010101;
  const std::uint64_t difference = bytes ^ (Ones * static_cast<unsigned char>(c));  // 0 where equal
  return (difference - Ones) & ~difference & (Ones << 7);
}

// Position of the first delimiter or quote at or after `from`, the text's length when there is
// none; eight characters at a time, as the bytes of one integer (the first character the lowest).
std::size_t NextDelimiterOrQuote(std::string_view text, std::size_t from, char delimiter, char quote) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; from + 8 <= text.size(); from += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, text.data() + from, sizeof bytes);
      const std::uint64_t found = BytesEqualTo(bytes, delimiter) | BytesEqualTo(bytes, quote);
      if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; from < text.size(); ++from) {
    if (text[from] == delimiter || text[from] == quote) return from;
  }
  return text.size();
}

// Position of the first delimiter at or after `from` that lies outside quotes, scanning with a
// fresh quote state (each quote character toggles it); the text's length when there is none.
// Scanning field by field from each field's start gives the same boundaries as one scan of the
// whole text: the state is always "outside" just after a boundary.
std::size_t NextBoundary(std::string_view text, std::size_t from, char delimiter, char quote) {
  bool inside = false;
  for (std::size_t i = NextDelimiterOrQuote(text, from, delimiter, quote); i < text.size();
       i = NextDelimiterOrQuote(text, i + 1, delimiter, quote)) {
    if (text[i] == quote) inside = !inside;
    if (text[i] == delimiter && !inside) return i;
  }
  return text.size();
}

struct Span {
  std::size_t start;
  std::size_t end;
};

// Drops an enclosing pair of quotes from a field of at least two characters.
Span StripQuotes(std::string_view text, Span field, char quote) {
  if (field.end - field.start > 1 && text[field.start] == quote && text[field.end - 1] == quote)
    return {field.start + 1, field.end - 1};
  return field;
}

// Bounds of field `index` (index >= 0) after stripping its quotes; both are the text's length
// for a field beyond the last one.
Span FindField(std::string_view text, int index, char delimiter, char quote) {
  std::size_t start = 0;
  for (int counted = 0; counted < index; ++counted) {
    std::size_t boundary = NextBoundary(text, start, delimiter, quote);
    if (boundary == text.size()) return {text.size(), text.size()};
    start = boundary + 1;
  }
  return StripQuotes(text, {start, NextBoundary(text, start, delimiter, quote)}, quote);
}

// Appends the value of a stripped field, each doubled quote as one, up to `limit` characters.
void AppendValue(std::string_view stripped, char quote, std::size_t limit, std::string& out) {
  for (std::size_t i = 0; i < stripped.size() && out.size() < limit; ++i) {
    out += stripped[i];
    if (stripped[i] == quote && i + 1 < stripped.size() && stripped[i + 1] == quote) ++i;
  }
}

}  // namespace

std::string_view UpToZero(const std::string& text) {
  return std::string_view(text.c_str(), std::strlen(text.c_str()));
}

std::string QuoteField(const std::string& value, char delimiter, char quote) {
  if (value.find(delimiter) == std::string::npos && value.find(quote) == std::string::npos)
    return value;
  std::string quoted(1, quote);
  for (char c : value) {
    quoted += c;
    if (c == quote) quoted += quote;
  }
  quoted += quote;
  return quoted;
}

int ExtractField(const char* source, char delimiter, char* destination, int index, int capacity,
                 char quote) {
  if (index < 0 || capacity <= 0 || source == nullptr || destination == nullptr) {
    if (destination != nullptr && capacity > 0) destination[0] = '\0';
    return 0;
  }
  std::string_view text(source);
  Span field = FindField(text, index, delimiter, quote);
  std::string value;
  AppendValue(text.substr(field.start, field.end - field.start), quote,
              static_cast<std::size_t>(capacity) - 1, value);
  std::memcpy(destination, value.c_str(), value.size() + 1);
  return static_cast<int>(field.start);
}

int GetField(const std::string& text, char delimiter, std::string& field, int index, char quote) {
  field.clear();
  if (index < 0) return 0;
  std::string_view view = UpToZero(text);
  Span span = FindField(view, index, delimiter, quote);
  AppendValue(view.substr(span.start, span.end - span.start), quote, view.size(), field);
  return static_cast<int>(span.start);
}

int ReplaceField(char* buffer, char delimiter, const char* value, int index, int capacity, char quote,
                 int trim) {
  if (index < 0 || capacity <= 0 || buffer == nullptr || value == nullptr) return -1;
  const std::string quoted = QuoteField(value, delimiter, quote);
  const std::string_view text(buffer);

  // One scan: copy every field but `index`, which is replaced by the quoted value.
  std::string result;
  int counted = 0;
  std::size_t last = 0;  // position of the latest unquoted delimiter
  bool inside = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == quote) inside = !inside;
    if (text[i] != delimiter || inside) continue;
    if (counted == index) {
      if (counted != 0) result += delimiter;
      result += quoted;
    } else {
      result.append(text.substr(last, i - last));
    }
    last = i;
    ++counted;
  }
  if (counted > index) {
    result.append(text.substr(last));
  } else if (counted < index) {
    result.append(text.substr(last));
    result.append(static_cast<std::size_t>(index - counted), delimiter);
    result += quoted;
  } else {
    if (counted > 0) result += delimiter;
    result += quoted;
  }

  if (result.size() + 1 > static_cast<std::size_t>(capacity)) return -2;
  if (trim != 0) {
    while (!result.empty() && result.back() == delimiter) result.pop_back();
  }
  std::memcpy(buffer, result.c_str(), result.size() + 1);
  return 0;
}

int SetField(std::string& text, char delimiter, const std::string& value, int index, char quote) {
  if (index < 0) return -1;
  const std::string_view view = UpToZero(text);
  const std::string_view bare(value.c_str());  // the buffer layer reads the value up to a zero byte
  // Room for the old text, the appended delimiters and a fully quoted value, with some to spare.
  const std::int64_t room = static_cast<std::int64_t>(view.size()) + 2 * static_cast<std::int64_t>(bare.size()) +
                            index + 12;
  if (room + 1 > INT_MAX) return -2;
  std::vector<char> buffer(static_cast<std::size_t>(room) + 1, '\0');
  std::memcpy(buffer.data(), view.data(), view.size());
  int code = ReplaceField(buffer.data(), delimiter, value.c_str(), index, static_cast<int>(room) + 1,
                          quote, 1);
  text.assign(buffer.data());
  return code;
}

FieldWalker::FieldWalker(std::string_view text, char delimiter, char quote)
    : text_(text), delimiter_(delimiter), quote_(quote) {}

std::string_view FieldWalker::Next() {
  if (exhausted_) return {};
  std::size_t end = NextBoundary(text_, position_, delimiter_, quote_);
  Span field = StripQuotes(text_, {position_, end}, quote_);
  if (end == text_.size()) {
    exhausted_ = true;
  } else {
    position_ = end + 1;
  }
  return text_.substr(field.start, field.end - field.start);
}

std::string FieldValue(std::string_view stripped, char quote) {
  std::string value;
  AppendValue(stripped, quote, stripped.size(), value);
  return value;
}
