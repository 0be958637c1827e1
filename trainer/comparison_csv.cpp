// The comparison as CSV: one line per configuration, its settings and its figures over the seeds.
#include "trainer/comparison_csv.h"

#include <cmath>

#include "network/numbers.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
#include "trainer/settings_columns.h"

using chart::AppendFixed;
using chart::AppendInteger;

namespace {

// A count that may be missing, as its column writes it: empty for none.
void AppendOptional(std::string& text, std::optional<double> value, int decimals) {
  // A missing value writes nothing, so the field is left empty between its commas and the line
  // keeps one field per column.
  if (value) AppendFixed(text, *value, decimals);
}

// A line of the comparison CSV: the row and its label.
struct ComparisonLine {
  // A reference into the rows given to ComparisonCsv, so a line is only valid while that call
  // runs.
  const ComparisonRow& row;
  // Worked out once per row by RowLabel, with the same lengthsDiffer for every row.
  std::string label;
};

using ComparisonColumn = CsvColumn<ComparisonLine>;

// Per share of Milestones: how many seeds reached it, and the mean tick and rally of those (empty
// when none did).
std::vector<ComparisonColumn> ReachedColumns() {
  // One triple of names per entry of Milestones, in the same order, so index m picks both the
  // names and row.reached[m].
  static const char* const names[][3] = {
      {"seeds_at_50_percent", "tick_at_50_percent_mean", "rally_at_50_percent_mean"},
      {"seeds_at_90_percent", "tick_at_90_percent_mean", "rally_at_90_percent_mean"}};
  // Adding a milestone without its three names stops the build here, instead of reading past the
  // table.
  static_assert(std::size(names) == std::size(Milestones));
  std::vector<ComparisonColumn> columns;
  for (std::size_t m = 0; m < std::size(Milestones); ++m) {
    // Reads one member of reached[m] through a pointer to member, or gives none when no seed
    // reached that share. Both mean columns share this check: with 0 seeds both fields are empty;
    // with 2 seeds the tick mean is written with 0 decimals.
    const auto mean = [m](const ComparisonLine& l, double ComparisonRow::Reached::*field) -> std::optional<double> {
      const ComparisonRow::Reached& reached = l.row.reached[m];
      if (reached.seeds == 0) return std::nullopt;
      return reached.*field;
    };
    // The seed count is written even when it is 0, unlike the means after it.
    columns.push_back(
        {names[m][0], [m](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.reached[m].seeds); }});
    // m and mean are captured by value, because each column's function is called long after this
    // loop iteration has ended.
    columns.push_back({names[m][1], [mean](std::string& t, const ComparisonLine& l) {
                         AppendOptional(t, mean(l, &ComparisonRow::Reached::tick), 0);
                       }});
    columns.push_back({names[m][2], [mean](std::string& t, const ComparisonLine& l) {
                         AppendOptional(t, mean(l, &ComparisonRow::Reached::rally), 0);
                       }});
  }
  return columns;
}
// Built on the first call and kept as a function-local static. Spliced joins the groups in the
// order given, which is the file's column order: label and network, settings, length and rates,
// takeover, milestones, speed.
const std::vector<ComparisonColumn>& ComparisonColumns() {
  static const std::vector<ComparisonColumn> columns = Spliced<ComparisonLine>(
      {{
           {"configuration", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.label); }},
           {"shape", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.networkShape); }},
           {"load", [](std::string& t, const ComparisonLine& l) { AppendCsvField(t, l.row.settings.loadFile); }},
       },
       SettingsColumns<ComparisonLine>([](const ComparisonLine& l) -> const RunSettings& { return l.row.settings; }),
       {
           {"ticks", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.ticks); }},
           {"returns", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.settings.returns); }},
           {"block", [](std::string& t, const ComparisonLine& l) { AppendInteger(t, l.row.block); }},
           {"seeds", [](std::string& t, const ComparisonLine& l) { t += SeedsText(l.row.seeds); }},
           {"runs", [](std::string& t,
                       const ComparisonLine& l) { AppendInteger(t, static_cast<std::int64_t>(l.row.runs.size())); }},
           {"network_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMean); }},
           {"network_rate_min", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMin); }},
           {"network_rate_max", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.networkMax); }},
           {"opponent_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.opponentMean); }},
           {"play_agreement_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.playAgreementMean); }},
           {"archive_agreement_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.archiveAgreementMean); }},
           {"mean_squared_error_mean",
            [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.meanSquaredErrorMean); }},
           {"network_own_rate_mean", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMean); }},
           {"network_own_rate_min", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMin); }},
           {"network_own_rate_max", [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.ownMax); }},
           // Where the coach took over: how much of the network's play, falling as it learns.
           {.name = "taken_over_share_mean",
            .append = [](std::string& t, const ComparisonLine& l) { AppendRate(t, l.row.takenOverMean); },
            .needed = [](const ComparisonLine& l) { return l.row.takenOverMean.has_value(); }},
       },
       ReachedColumns(),
       {
           // The speed last, as it differs from machine to machine.
           {"learning_steps",
            [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.learningSteps)); }},
           {"ticks_per_second",
            [](std::string& t, const ComparisonLine& l) { AppendInteger(t, std::llround(l.row.ticksPerSecond)); }},
       }});
  // A reference to the static table, so later calls do not rebuild it.
  return columns;
}

}  // namespace

// Labels every row, keeps only the columns some row needs, then writes the header and one line per
// row, in the order of rows.
std::string ComparisonCsv(const std::vector<ComparisonRow>& rows) {
  // Decided over all rows at once, so every label either names its length or none does.
  const bool lengthsDiffer = LengthsDiffer(rows);
  std::vector<ComparisonLine> lines;
  for (const ComparisonRow& row : rows) lines.push_back({row, RowLabel(row, lengthsDiffer)});
  // taken_over_share_mean survives only when at least one row has a takenOverMean; the other
  // columns have no needed test and are always kept.
  const std::vector<ComparisonColumn> columns = NeededColumns<ComparisonLine>(ComparisonColumns(), lines);
  std::string text = CsvHeader<ComparisonLine>(columns);
  for (const ComparisonLine& line : lines) AppendCsvLine<ComparisonLine>(text, columns, line);
  return text;
}
