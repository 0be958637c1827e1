// The trainer's CSV fields and lines.
#include "trainer/csv.h"

#include <fstream>

#include "platform/platform.h"
#include "trainer/chart.h"

// A CSV field, quoted when it holds a comma, a quote or a line break.
void AppendCsvField(std::string& text, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    text += field;
    return;
  }
  text += '"';
  for (char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

// The fields of one CSV line (quotes as AppendCsvField writes them).
std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The lines of a text file without their line ends; throws TrainingError when it cannot be read.
std::vector<std::string> FileLines(const std::string& fileName) {
  std::ifstream file(PathFromUtf8(fileName), std::ios::binary);
  if (!file) throw TrainingError("cannot read " + Quoted(fileName));
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

void AppendRate(std::string& text, std::optional<double> rate) {
  if (rate) chart::AppendFixed(text, *rate, 4);
}
