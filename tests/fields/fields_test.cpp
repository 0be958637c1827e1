// Field reading and writing on both layers, quoting, and FieldWalker against GetField.
#include "fields/fields.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Cases write the quote character as Q, so that the tables stay readable.
std::string Q(std::string text) {
  // Each Q becomes a double quote, one character at a time, so a case written as QabQ stands for
  // "ab" in quotes.
  for (char& c : text)
    if (c == 'Q') c = '"';
  return text;
}

std::string Read(const std::string& text, int index) {
  // The field starts as "stale", so a case that expects "" proves GetField clears its output when
  // the index lies past the last field or is negative.
  std::string field = "stale";
  GetField(Q(text), '-', field, index, '"');
  return field;
}

std::string Write(const std::string& text, const std::string& value, int index) {
  std::string result = Q(text);
  // SetField's result is checked on every write: 0 for each table case, since they all use an
  // index of 0 or more.
  EXPECT_EQ(SetField(result, '-', Q(value), index, '"'), 0);
  return result;
}

TEST(GetField, ReadsFieldsWithTheQuoteState) {
  struct Case {
    const char* text;
    int index;
    const char* field;
  } cases[] = {
      {"5-3-10-1", 0, "5"},      {"5-3-10-1", 3, "1"},    {"5-3-10-1", 4, ""},
      {"5-3-10-1", 9, ""},       {"", 0, ""},             {"a--b", 1, ""},
      {"a--b", 2, "b"},          {"0.1--0.2", 1, ""},     {"0.1--0.2", 2, "0.2"},
      {" 5 - 3 ", 0, " 5 "},     {"x-Qa-bQ-y", 1, "a-b"}, {"x-Qa-bQ-y", 2, "y"},
      {"x-QaQQbQ-y", 1, "aQb"},  {"QQ", 0, ""},           {"Q", 0, "Q"},
      {"QabQc-d", 0, "QabQc"},   {"QabQc-d", 1, "d"},     {"a-Qb-c", 1, "Qb-c"},
      {"a-Qb-c", 2, ""},         {"a-", 1, ""},           {"a-b", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " field " + std::to_string(c.index));
    EXPECT_EQ(Read(c.text, c.index), Q(c.field));
  }
}

TEST(GetField, ReturnsTheValuePositionOrTheLengthBeyondTheLastField) {
  std::string field;
  // The return value is where the field's value starts: "5-3-" is 4 characters, so field 2 begins
  // at 4. Fields 4 and 9 lie beyond the last field, and both give the text's length, 8.
  EXPECT_EQ(GetField("5-3-10-1", '-', field, 2, '"'), 4);
  EXPECT_EQ(GetField("5-3-10-1", '-', field, 4, '"'), 8);
  EXPECT_EQ(GetField("5-3-10-1", '-', field, 9, '"'), 8);
  EXPECT_EQ(GetField(Q("x-Qa-bQ-y"), '-', field, 1, '"'), 3);  // after the stripped quote
  EXPECT_EQ(GetField("a-b", '-', field, -1, '"'), 0);
}

TEST(GetField, StopsAtTheFirstZeroByte) {
  std::string field;
  // The string has six bytes. Without the stop at the zero byte, field 2 would be "c".
  GetField(std::string("a-b\0-c", 6), '-', field, 2, '"');
  EXPECT_EQ(field, "");
}

TEST(SetField, ReplacesOrAppendsAndTrimsTrailingDelimiters) {
  struct Case {
    const char* text;
    const char* value;
    int index;
    const char* result;
  } cases[] = {
      {"", "0.5", 0, "0.5"},       {"0.5", "0.25", 1, "0.5-0.25"}, {"a", "x", 3, "a---x"},
      {"", "x", 2, "--x"},         {"a-b-c", "X", 0, "X-b-c"},     {"a-b-c", "X", 1, "a-X-c"},
      {"a-b-c", "X", 2, "a-b-X"},  {"a-b-c", "X", 3, "a-b-c-X"},   {"a-b-c", "X", 5, "a-b-c---X"},
      {"a-b-c", "", 2, "a-b"},     {"a-b-c", "", 0, "-b-c"},       {"a--", "X", 0, "X"},
      {"", "", 3, ""},             {"a-b-c", "1e-05", 1, "a-Q1e-05Q-c"},
      {"a-b", "qQq", 0, "QqQQqQ-b"}, {"x-Qa-bQ-y", "Z", 2, "x-Qa-bQ-Z"},
  };
  // The table shows the rules. A missing field is reached by padding with delimiters ("a" with x
  // at 3 gives "a---x"). Delimiters left at the end are trimmed ("a--" with X at 0 gives "X"). A
  // value holding the delimiter or a quote is quoted, with its quotes doubled.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " <- " + c.value + " at " + std::to_string(c.index));
    EXPECT_EQ(Write(c.text, c.value, c.index), Q(c.result));
  }
}

TEST(SetField, NegativeIndexChangesNothing) {
  std::string text = "a-b";
  // -1 is returned and the text is left as it was.
  EXPECT_EQ(SetField(text, '-', "x", -1, '"'), -1);
  EXPECT_EQ(text, "a-b");
}

TEST(QuoteField, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(QuoteField("ab", '-', '"'), "ab");
  EXPECT_EQ(QuoteField("", '-', '"'), "");
  // "-0.250000000" holds the delimiter, so it is quoted. With ';' as the delimiter, a value is
  // still quoted when it holds the quote character, and that quote is doubled.
  EXPECT_EQ(QuoteField("-0.250000000", '-', '"'), "\"-0.250000000\"");
  EXPECT_EQ(QuoteField(Q("aQb"), ';', '"'), Q("QaQQbQ"));
}

TEST(QuoteField, ReadingTheQuotedFormGivesTheValueBack) {
  const char* values[] = {"", "a", "-", "--", "Q", "QQ", "a-Q-b", "Q-Q", "-0.25", "x;y"};
  // Each value, including empty ones and ones made only of delimiters and quotes, is written into
  // the middle field and read back. SetField's quoting and GetField's unquoting must therefore
  // undo each other.
  for (const char* raw : values) {
    const std::string value = Q(raw);
    SCOPED_TRACE(value);
    std::string text = "first-second-third";
    SetField(text, '-', value, 1, '"');
    std::string field;
    GetField(text, '-', field, 1, '"');
    EXPECT_EQ(field, value);
  }
}

TEST(ExtractField, TruncatesToTheCapacity) {
  char destination[4] = "zzz";
  // The capacity counts the terminator, so 4 bytes hold "abc" and the zero. The return is 0, where
  // field 0 starts.
  EXPECT_EQ(ExtractField("abcdef-g", '-', destination, 0, 4, '"'), 0);
  EXPECT_STREQ(destination, "abc");
  // With a capacity of 1 only the terminator fits, so the field reads as "". The return is still
  // 7, where "g" starts.
  EXPECT_EQ(ExtractField("abcdef-g", '-', destination, 1, 1, '"'), 7);
  EXPECT_STREQ(destination, "");
}

TEST(ExtractField, InvalidArgumentsGiveZeroAndAnEmptyField) {
  char destination[8] = "zzz";
  EXPECT_EQ(ExtractField("a-b", '-', destination, -1, 8, '"'), 0);
  EXPECT_STREQ(destination, "");
  // A null source or a null destination also gives 0.
  EXPECT_EQ(ExtractField(nullptr, '-', destination, 0, 8, '"'), 0);
  EXPECT_EQ(ExtractField("a-b", '-', nullptr, 0, 8, '"'), 0);
  destination[0] = 'z';
  EXPECT_EQ(ExtractField("a-b", '-', destination, 0, 0, '"'), 0);
  EXPECT_EQ(destination[0], 'z');  // no room, so nothing written
}

TEST(ReplaceField, RefusesWhatDoesNotFitAndLeavesTheBuffer) {
  char buffer[6] = "a-b";
  EXPECT_EQ(ReplaceField(buffer, '-', "xyz", 1, 5, '"', 1), -2);  // "a-xyz" needs 6 bytes
  EXPECT_STREQ(buffer, "a-b");
  EXPECT_EQ(ReplaceField(buffer, '-', "xy", 1, 5, '"', 1), 0);
  EXPECT_STREQ(buffer, "a-xy");
  // A null value and a capacity of 0 both give -1, and the last check shows that neither changed
  // the buffer.
  EXPECT_EQ(ReplaceField(buffer, '-', nullptr, 1, 6, '"', 1), -1);
  EXPECT_EQ(ReplaceField(buffer, '-', "x", 0, 0, '"', 1), -1);
  EXPECT_STREQ(buffer, "a-xy");
}

TEST(ReplaceField, KeepsTrailingDelimitersWithoutTrim) {
  char buffer[16] = "a--";
  // With a last argument of 0, the two trailing delimiters stay, whereas SetField's table trims
  // them ("a--" with X at 0 gives "X").
  EXPECT_EQ(ReplaceField(buffer, '-', "X", 0, 16, '"', 0), 0);
  EXPECT_STREQ(buffer, "X--");
}

// FieldWalker is the one-pass reader of the hot paths: it must split exactly as GetField does,
// also on texts with stray and doubled quotes.
TEST(FieldWalker, GivesTheSameFieldsAsGetField) {
  // A fixed seed makes each run draw the same 2000 texts, so a failure can be replayed from its
  // trace.
  std::mt19937 random(7);
  const char alphabet[] = {'a', '-', '"', ' ', '1'};
  for (int trial = 0; trial < 2000; ++trial) {
    std::string text;
    // Texts of up to 11 characters have at most 12 fields, so the 14 indices also read past the
    // end. There Next must match what GetField gives beyond the last field, an empty value.
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) text += alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(text);
    FieldWalker walker(text, '-', '"');
    for (int index = 0; index < 14; ++index) {
      std::string expected;
      GetField(text, '-', expected, index, '"');
      // FieldValue turns the walker's field into a value before the comparison, whereas the second
      // test compares Next's text directly.
      EXPECT_EQ(FieldValue(walker.Next(), '"'), expected) << "field " << index;
    }
  }
}

// The fields as the plain rule splits the text: at each delimiter outside quotes (each quote
// toggles), one character at a time; an enclosing pair of quotes dropped.
std::vector<std::string> PlainSplit(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  bool inside = false;
  auto finish = [&] {
    // Only a pair of quotes enclosing the whole field is dropped, and only when the field is
    // longer than one character, so a lone quote stays and doubled quotes inside stay as written.
    // For example, "a-b"-c gives a-b and c, because the first '-' falls between the quotes.
    if (field.size() > 1 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    fields.push_back(field);
    field.clear();
  };
  for (char c : text) {
    if (c == '"') inside = !inside;
    if (c == '-' && !inside) {
      finish();
      inside = false;
    } else {
      field += c;
    }
  }
  // The last field is pushed even when it is empty, so "" gives one empty field and "a-" gives "a"
  // and "".
  finish();
  return fields;
}

// FieldWalker looks for delimiters and quotes eight characters at a time: on long texts with
// them at every place it splits as the plain rule does.
TEST(FieldWalker, SplitsLongTextsAsThePlainRule) {
  std::mt19937 random(11);
  const char alphabet[] = {'a', 'a', 'a', 'a', '1', '-', '"', ',', '.'};
  for (int trial = 0; trial < 5000; ++trial) {
    std::string text;
    // Lengths up to 47 span several eight-character blocks plus their remainders. 'a' takes four
    // of the nine draws, so the runs between delimiters vary in length.
    const int length = static_cast<int>(random() % 48);
    for (int i = 0; i < length; ++i) text += alphabet[random() % sizeof alphabet];
    SCOPED_TRACE(text);
    const std::vector<std::string> expected = PlainSplit(text);
    FieldWalker walker(text, '-', '"');
    for (const std::string& field : expected) EXPECT_EQ(walker.Next(), field);
    EXPECT_EQ(walker.Next(), "");  // and nothing after the last
  }
}

}  // namespace
