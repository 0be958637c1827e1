// The comparison as an aligned table for a terminal, as a sweep and `compare` print it.
#include "trainer/comparison_table.h"

#include <algorithm>
#include <cmath>

#include "network/numbers.h"
#include "trainer/chart.h"
#include "trainer/texts.h"

using chart::AppendFixed;

// Builds every cell as text, the header row first, then pads each column to its widest cell.
std::string ComparisonTable(const std::vector<ComparisonRow>& rows) {
  const bool lengthsDiffer = LengthsDiffer(rows);
  std::vector<std::vector<std::string>> cells = {{"configuration", "seeds", "network, 2nd half", "(lowest-highest)",
                                                  "opponent", "in play", "archive", "MSE", "learning steps",
                                                  "ticks/s"}};
  // Where the coach took over, how much: a column of its own before the counts.
  const bool takeover =
      std::any_of(rows.begin(), rows.end(), [](const ComparisonRow& row) { return row.takenOverMean.has_value(); });
  // Inserted at index 7, before "MSE". Each row inserts at the same place, so every row keeps as
  // many cells as the header.
  if (takeover) cells.front().insert(cells.front().end() - 3, "taken over");
  for (const ComparisonRow& row : rows) {
    // "-" when there is no lowest rate. Otherwise both ends are fractions shown as percent, for
    // example 0.523 and 0.61 give "(52.3-61.0 %)".
    std::string range = "-";
    if (row.networkMin) {
      range = "(";
      AppendFixed(range, *row.networkMin * 100.0, 1);
      range += "-";
      AppendFixed(range, *row.networkMax * 100.0, 1);
      range += " %)";
    }
    cells.push_back(
        {RowLabel(row, lengthsDiffer), SeedsText(row.seeds), PercentText(row.networkMean), range,
         PercentText(row.opponentMean), PercentText(row.playAgreementMean), PercentText(row.archiveAgreementMean),
         row.meanSquaredErrorMean ? FixedText(*row.meanSquaredErrorMean, 4) : "-",
         std::to_string(std::llround(row.learningSteps)), std::to_string(std::llround(row.ticksPerSecond))});
    if (takeover) cells.back().insert(cells.back().end() - 3, PercentText(row.takenOverMean));
  }
  // Column widths in characters (UTF-8 continuation bytes take no room).
  const auto width = [](const std::string& text) {
    // Counts the bytes that are not of the form 10xxxxxx, so "é" (two bytes) counts as one
    // character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  // Sized from the header, which has as many cells as every row.
  std::vector<std::size_t> widths(cells.front().size(), 0);
  for (const auto& line : cells) {
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], width(line[c]));
  }
  std::string text;
  for (const auto& line : cells) {
    std::string out;
    for (std::size_t c = 0; c < line.size(); ++c) {
      const std::size_t pad = widths[c] - width(line[c]);
      // Columns from "opponent" on, the rates and counts, are padded on the left. The label,
      // seeds, network rate and range are padded on the right.
      const bool right = c >= 4;  // the counts line up on the right
      if (right) out.append(pad, ' ');
      out += line[c];
      // A left-aligned last cell gets no padding.
      if (!right && c + 1 < line.size()) out.append(pad, ' ');
      if (c + 1 < line.size()) out += "  ";
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    text += out + "\n";
  }
  return text;
}
