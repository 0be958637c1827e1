// The trainer's CSV files: fields quoted where they need it, a file's lines, fields read by the
// names of the header line, and one table of columns per kind of file, from which its header and
// its lines are written and, for a file that is read back, its lines read. Internal to trainer/.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "trainer/error.h"
#include "trainer/texts.h"

// A CSV field, quoted when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& text, std::string_view field);

// The fields of one CSV line (quotes as AppendCsvField writes them).
std::vector<std::string> CsvFields(std::string_view line);

// The lines of a text file without their line ends; throws TrainingError when it cannot be read.
std::vector<std::string> FileLines(const std::string& fileName);

// A return rate with "." and 4 decimals; nothing for none.
void AppendRate(std::string& text, std::optional<double> rate);

// Reads the fields of a file's lines by the names of its header line.
class CsvReader {
public:
  CsvReader(std::string fileName, const std::string& header) : fileName_(std::move(fileName)) {
    const std::vector<std::string> names = CsvFields(header);
    for (std::size_t i = 0; i < names.size(); ++i) columns_[names[i]] = i;
  }

  void StartLine(const std::string& line, std::size_t number) {
    fields_ = CsvFields(line);
    line_ = number;
  }
  bool Has(std::string_view column) const { return columns_.count(std::string(column)) > 0; }
  const std::string& Text(std::string_view column) const {
    const auto found = columns_.find(std::string(column));
    if (found == columns_.end()) throw Error("has no column " + Quoted(column));
    if (found->second >= fields_.size()) throw Error("line " + std::to_string(line_) + " lacks " + Quoted(column));
    return fields_[found->second];
  }
  std::int64_t Integer(std::string_view column) const { return Number<std::int64_t>(column, "a whole number"); }
  double Decimal(std::string_view column) const { return Number<double>(column, "a number"); }
  bool Switch(std::string_view column) const {
    const std::string& text = Text(column);
    if (text != "on" && text != "off") throw FieldError(column, "is not on or off");
    return text == "on";
  }
  TrainingError Error(const std::string& what) const { return TrainingError(Quoted(fileName_) + " " + what); }
  // "line 2: "seed" is not a whole number": the present line's field and what is wrong with it.
  TrainingError FieldError(std::string_view column, const std::string& what) const {
    return Error("line " + std::to_string(line_) + ": " + Quoted(column) + " " + what);
  }

private:
  // The whole field as a number (from_chars: "." whatever the locale).
  template <typename Value>
  Value Number(std::string_view column, const char* what) const {
    const std::string& text = Text(column);
    Value value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
      throw FieldError(column, std::string("is not ") + what);
    }
    return value;
  }

  std::string fileName_;
  std::map<std::string, std::size_t> columns_;
  std::vector<std::string> fields_;
  std::size_t line_ = 0;
};

// One field of the line a CsvReader is on: its column's, read as the column's kind.
struct CsvField {
  const CsvReader& reader;
  std::string_view column;

  const std::string& Text() const { return reader.Text(column); }
  std::int64_t Integer() const { return reader.Integer(column); }
  double Decimal() const { return reader.Decimal(column); }
  bool Switch() const { return reader.Switch(column); }
  TrainingError Error(const std::string& what) const { return reader.FieldError(column, what); }
};

// One column of a CSV file: its name in the header line, how a row writes its field and, for a
// file that is read back, how the field is read into a row. An optional column may be missing
// from a file written before it existed; the row then keeps what it had.
template <typename Row>
struct CsvColumn {
  std::string_view name;
  std::function<void(std::string& text, const Row& row)> append;
  std::function<void(const CsvField& field, Row& row)> read;  // none for a column that is not read back
  bool optional = false;
  // Whether a row needs the column; a file writes it when one of its rows does. None: always. A
  // setting newer than the files that scripts read is written only where a run used it.
  std::function<bool(const Row& row)> needed;
};

// The columns a file of these rows writes: those that are always written, and those one of the
// rows needs.
template <typename Row>
std::vector<CsvColumn<Row>> NeededColumns(std::span<const CsvColumn<Row>> columns, std::span<const Row> rows) {
  std::vector<CsvColumn<Row>> needed;
  for (const CsvColumn<Row>& column : columns) {
    if (column.needed == nullptr || std::any_of(rows.begin(), rows.end(), column.needed)) needed.push_back(column);
  }
  return needed;
}

// The header line: the columns' names, comma-separated.
template <typename Row>
std::string CsvHeader(std::span<const CsvColumn<Row>> columns) {
  std::string text;
  for (const CsvColumn<Row>& column : columns) {
    if (!text.empty()) text += ',';
    text += column.name;
  }
  return text + '\n';
}

// One line: each column's field of `row`, comma-separated.
template <typename Row>
void AppendCsvLine(std::string& text, std::span<const CsvColumn<Row>> columns, const Row& row) {
  bool first = true;
  for (const CsvColumn<Row>& column : columns) {
    if (!first) text += ',';
    first = false;
    column.append(text, row);
  }
  text += '\n';
}

// The line `reader` is on, read into `row` column by column, in the table's order; throws
// TrainingError for a missing column that is not optional or a field that cannot be read.
template <typename Row>
void ReadCsvLine(const CsvReader& reader, std::span<const CsvColumn<Row>> columns, Row& row) {
  for (const CsvColumn<Row>& column : columns) {
    if (column.read == nullptr || (column.optional && !reader.Has(column.name))) continue;
    column.read(CsvField{reader, column.name}, row);
  }
}
