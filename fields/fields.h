// Delimited text fields: field N of a one-line text whose fields are separated by a delimiter and
// may be enclosed in a quote character, and replacing or appending field N. Owns nothing but the
// text rules; what a field means (a number, a shape, a title) is the caller's business.
//
// Two layers: the character-buffer layer (ExtractField, ReplaceField) works on zero-terminated
// buffers of a stated capacity and reports by return codes; the string layer (GetField, SetField)
// sizes its buffers itself and is what the rest of the system calls. Bad indexes are not errors:
// a field beyond the last reads as empty, and writing one appends empty fields up to it.
#pragma once

#include <string>
#include <string_view>

// The text as the character-buffer layer and C strings see it: up to its first zero byte.
std::string_view UpToZero(const std::string& text);

// The quoted form of a value: unchanged unless it holds the delimiter or the quote; then every
// quote is doubled and the whole enclosed in quotes. Reading the quoted form gives the value back.
std::string QuoteField(const std::string& value, char delimiter, char quote);

// Copies the value of field `index` of `source` into `destination` (at most capacity - 1
// characters, always zero-terminated). Returns the position of the value's first character in
// the source, the source's length for a field beyond the last, 0 for invalid arguments (negative
// index, capacity below 1, a null pointer), with the destination then made empty.
int ExtractField(const char* source, char delimiter, char* destination, int index, int capacity,
                 char quote);

// Field `index` of `text` into `field`; returns as ExtractField. Never truncates.
int GetField(const std::string& text, char delimiter, std::string& field, int index, char quote);

// Replaces field `index` of the zero-terminated `buffer` by the quoted form of `value`, appending
// empty fields when the text has fewer; with `trim` non-zero, trailing delimiters are then removed.
// Returns 0 on success, -1 for invalid arguments, -2 when the result would not fit `capacity`
// (bytes including the terminator); on failure the buffer is untouched.
int ReplaceField(char* buffer, char delimiter, const char* value, int index, int capacity, char quote,
                 int trim);

// ReplaceField on a string, with room always enough and trimming on. Returns -1 (text unchanged)
// for a negative index, and -2 only for an index so large that the text could not hold it.
int SetField(std::string& text, char delimiter, const std::string& value, int index, char quote);

// Walks the fields of a text in one pass: the n-th call of Next() gives the same field as
// GetField with index n - 1, but as a view into the text, stripped of an enclosing pair of quotes
// with doubled quotes inside still doubled (FieldValue undoes them). Beyond the last field every
// call gives an empty view. The hot paths that read patterns use it so as not to copy or rescan.
class FieldWalker {
public:
  FieldWalker(std::string_view text, char delimiter, char quote);
  std::string_view Next();

private:
  std::string_view text_;
  std::size_t position_ = 0;
  bool exhausted_ = false;
  char delimiter_;
  char quote_;
};

// The value of a stripped field as FieldWalker gives it: each doubled quote becomes one.
std::string FieldValue(std::string_view stripped, char quote);
