// Feeds arbitrary texts, delimiters, quote characters, small indexes and small buffer capacities
// to the field functions, and checks that the two layers agree: GetField with ExtractField and
// FieldWalker, SetField with ReplaceField, and that a field written reads back as written.
// Buffers are exactly their stated capacity, so the address sanitizer catches any overrun.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fields/fields.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const char delimiter = static_cast<char>(data[0]);
  const char quote = static_cast<char>(data[1]);
  const int index = data[2] % 16;
  const int capacity = data[3] % 64;
  const bool trim = (data[3] & 64) != 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  const std::size_t split = data[4] % (rest.size() + 1);
  const std::string text = rest.substr(0, split);
  const std::string value = rest.substr(split);
  const std::string bareText(UpToZero(text));
  const std::string bareValue(UpToZero(value));

  // Reading: the string layer, the buffer layer and the walker give the same field.
  std::string field;
  const int start = GetField(text, delimiter, field, index, quote);
  Check(start >= 0 && static_cast<std::size_t>(start) <= bareText.size());
  {
    std::vector<char> destination(static_cast<std::size_t>(capacity > 0 ? capacity : 1), 'x');
    const int extracted = ExtractField(text.c_str(), delimiter, destination.data(), index, capacity, quote);
    if (capacity > 0) {
      Check(extracted == start);
      Check(std::string(destination.data()) == field.substr(0, static_cast<std::size_t>(capacity - 1)));
    }
  }
  {
    FieldWalker walker(bareText, delimiter, quote);
    std::string_view stripped;
    for (int i = 0; i <= index; ++i) stripped = walker.Next();
    Check(FieldValue(stripped, quote) == field);
  }

  // Writing: SetField is ReplaceField with room enough and trimming on.
  std::string written = text;
  Check(SetField(written, delimiter, value, index, quote) == 0);
  {
    std::vector<char> buffer(static_cast<std::size_t>(capacity > 0 ? capacity : 1), '\0');
    const std::string fitting = bareText.substr(0, buffer.size() - 1);
    std::memcpy(buffer.data(), fitting.c_str(), fitting.size() + 1);
    const std::vector<char> before = buffer;
    const int code = ReplaceField(buffer.data(), delimiter, value.c_str(), index, capacity, quote, trim ? 1 : 0);
    if (capacity <= 0) {
      Check(code == -1 && buffer == before);
    } else if (code == -2) {
      Check(buffer == before);
    } else {
      Check(code == 0 && std::memchr(buffer.data(), '\0', buffer.size()) != nullptr);
      if (trim) {
        std::string expected = fitting;
        SetField(expected, delimiter, value, index, quote);
        Check(expected == buffer.data());
      }
    }
  }

  // A written field reads back as written, where the quote rules allow it: distinct, non-zero
  // delimiter and quote, and balanced quotes in the text (an odd one would swallow the rest).
  std::size_t quotes = 0;
  for (char c : bareText) quotes += c == quote;
  if (delimiter != quote && delimiter != '\0' && quote != '\0' && quotes % 2 == 0) {
    std::string readBack;
    GetField(written, delimiter, readBack, index, quote);
    Check(readBack == bareValue);
    GetField(QuoteField(bareValue, delimiter, quote), delimiter, readBack, 0, quote);
    Check(readBack == bareValue);
  }
  return 0;
}
