// The comparison of runs: the runs grouped by configuration, each group's figures over its seeds,
// the groups' order, and the labels that tell them apart.
#include "trainer/comparison.h"

#include <algorithm>
#include <map>

#include "network/numbers.h"
#include "trainer/chart.h"
#include "trainer/texts.h"

using chart::AppendInteger;

std::string RowLabel(const ComparisonRow& row, bool lengthsDiffer) {
  const RunSettings& s = row.settings;
  std::string label = s.loadFile.empty() ? s.game.shape : row.networkShape + " from " + s.loadFile;
  // A switch that is on by its name; one of its further choices with it ("coach takeover").
  for (const SettingRow<GameStart>& setting : GameSwitchTable()) {
    const double value = setting.get(s.game);
    if (value != 0.0) {
      label += ", " + std::string(setting.option) + (value > 1.0 ? " " + SettingText(setting, s.game) : "");
    }
  }
  if (const std::string teaching = TeachingText(s.game); !teaching.empty()) label += ", " + teaching;
  if (const std::string way = WayText(s.game.way, s.game.ways, true); !way.empty()) label += ", " + way;
  if (const std::string learning = LearningText(s.learning, true); !learning.empty()) label += ", " + learning;
  if (lengthsDiffer) {
    label += s.returns > 0 ? ", " + std::to_string(s.returns) + " returns" : ", " + std::to_string(s.ticks) + " ticks";
    label += s.block == AutomaticBlock ? ", block chosen" : ", block " + std::to_string(s.block);
  }
  return label;
}

bool LengthsDiffer(const std::vector<ComparisonRow>& rows) {
  for (const ComparisonRow& row : rows) {
    const RunSettings& a = row.settings;
    const RunSettings& b = rows.front().settings;
    if (a.ticks != b.ticks || a.returns != b.returns || a.block != b.block) return true;
  }
  return false;
}

std::vector<std::string> SettingsInSweepOrder(const RunSettings& s) {
  std::vector<std::string> values{s.loadFile.empty() ? "shape " + s.game.shape : "load " + s.loadFile};
  for (const SettingRow<GameStart>& row : GameSwitchTable()) values.push_back(SettingText(row, s.game));
  for (const SettingRow<TeacherSettings>& row : TeacherSettingTable())
    values.push_back(SettingText(row, s.game.teacher));
  for (const SettingRow<ArchiveSettings>& row : ArchiveSettingTable())
    values.push_back(SettingText(row, s.game.archive));
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    values.push_back(s.learning.Has(info.setting) ? SettingText(info, s.learning.values) : "");
  }
  values.emplace_back(LearningWayText(s.game.way));
  for (const WaySettingInfo& info : WaySettingTable()) {
    values.push_back(s.game.way == info.way ? SettingText(info, s.game.ways) : "");
  }
  for (const std::int64_t length : {s.ticks, s.returns, s.block}) values.push_back(std::to_string(length));
  return values;
}

namespace {

// The rows in a stable order of their keys, one key per row.
template <typename Key>
void SortRows(std::vector<ComparisonRow>& rows, const std::vector<Key>& keys) {
  std::vector<std::size_t> index(rows.size());
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
  std::stable_sort(index.begin(), index.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<ComparisonRow> sorted;
  for (const std::size_t i : index) sorted.push_back(std::move(rows[i]));
  rows = std::move(sorted);
}

// Orders the rows as one sweep of all their settings would: by each setting in the sweep's order,
// its values in the order they first come in `rows`. Rows of one sweep keep its order (a sweep
// multiplies its values in the order given); rows of several sweeps are grouped by the network
// first, as a sweep groups them, instead of interleaved by their numbers in their own sweeps.
void SweepOrder(std::vector<ComparisonRow>& rows) {
  std::vector<std::vector<std::string>> values;
  for (const ComparisonRow& row : rows) values.push_back(SettingsInSweepOrder(row.settings));
  std::vector<std::vector<std::size_t>> keys(rows.size());
  const std::size_t settings = values.empty() ? 0 : values.front().size();
  for (std::size_t setting = 0; setting < settings; ++setting) {
    std::map<std::string, std::size_t> rank;  // each value's place by its first row
    for (std::size_t r = 0; r < rows.size(); ++r) {
      keys[r].push_back(rank.emplace(values[r][setting], rank.size()).first->second);
    }
  }
  SortRows(rows, keys);
}

}  // namespace

std::vector<ComparisonRow> CompareRuns(const std::vector<RunResult>& runs) {
  std::vector<ComparisonRow> rows;
  std::vector<int> order;  // each row's smallest configuration number
  for (const RunResult& run : runs) {
    auto row =
        std::find_if(rows.begin(), rows.end(), [&run](const ComparisonRow& r) { return r.settings == run.settings; });
    if (row == rows.end()) {
      ComparisonRow added;
      added.settings = run.settings;
      added.networkShape = run.networkShape;
      rows.push_back(std::move(added));
      order.push_back(run.configuration);
      row = rows.end() - 1;
    }
    order[static_cast<std::size_t>(row - rows.begin())] =
        std::min(order[static_cast<std::size_t>(row - rows.begin())], run.configuration);
    row->runs.push_back(&run);
  }
  // The sweep's order of configurations; then, for rows from several sweeps, the order a sweep of
  // them all would have (SweepOrder).
  SortRows(rows, order);
  SweepOrder(rows);

  for (ComparisonRow& row : rows) {
    std::sort(row.runs.begin(), row.runs.end(),
              [](const RunResult* a, const RunResult* b) { return a->seed < b->seed; });
    double networkSum = 0.0, opponentSum = 0.0, ownSum = 0.0, steps = 0.0, speed = 0.0;
    int networkCount = 0, opponentCount = 0, ownCount = 0;
    // A mean over the seeds that have the figure.
    struct Mean {
      double sum = 0.0;
      int count = 0;
      void Add(std::optional<double> value) {
        if (value) sum += *value, ++count;
      }
      std::optional<double> Value() const { return count > 0 ? std::optional(sum / count) : std::nullopt; }
    } play, archive, error, takenOver;
    for (const RunResult* run : row.runs) {
      row.seeds.push_back(run->seed);
      if (const auto rate = run->NetworkRate()) {
        networkSum += *rate;
        ++networkCount;
        row.networkMin = row.networkMin ? std::min(*row.networkMin, *rate) : *rate;
        row.networkMax = row.networkMax ? std::max(*row.networkMax, *rate) : *rate;
      }
      if (const auto rate = run->OpponentRate()) {
        opponentSum += *rate;
        ++opponentCount;
      }
      if (const auto rate = run->NetworkOwnRate()) {
        ownSum += *rate;
        ++ownCount;
        row.ownMin = row.ownMin ? std::min(*row.ownMin, *rate) : *rate;
        row.ownMax = row.ownMax ? std::max(*row.ownMax, *rate) : *rate;
      }
      for (std::size_t m = 0; m < std::size(Milestones); ++m) {
        if (!run->reached[m]) continue;
        ComparisonRow::Reached& reached = row.reached[m];
        ++reached.seeds;
        reached.tick += static_cast<double>(run->reached[m]->tick);
        reached.rally += static_cast<double>(run->reached[m]->rally);
      }
      row.block = std::max(row.block, run->curveBlock);
      play.Add(run->PlayAgreement());
      if (run->settings.game.coach && run->settings.game.takeover) takenOver.Add(run->TakenOverShare());
      archive.Add(run->archiveAgreement);
      error.Add(run->MeanSquaredError());
      steps += static_cast<double>(run->learningSteps);
      speed += run->seconds > 0.0 ? static_cast<double>(run->ticks) / run->seconds : 0.0;
    }
    if (networkCount > 0) row.networkMean = networkSum / networkCount;
    if (opponentCount > 0) row.opponentMean = opponentSum / opponentCount;
    row.playAgreementMean = play.Value();
    row.takenOverMean = takenOver.Value();
    row.archiveAgreementMean = archive.Value();
    row.meanSquaredErrorMean = error.Value();
    if (ownCount > 0) row.ownMean = ownSum / ownCount;
    for (ComparisonRow::Reached& reached : row.reached) {
      if (reached.seeds == 0) continue;
      reached.tick /= reached.seeds;
      reached.rally /= reached.seeds;
    }
    row.learningSteps = steps / static_cast<double>(row.runs.size());
    row.ticksPerSecond = speed / static_cast<double>(row.runs.size());
  }
  return rows;
}

std::string SeedsText(const std::vector<std::uint32_t>& seeds) {
  std::string text;
  for (std::size_t i = 0; i < seeds.size();) {
    std::size_t j = i;
    while (j + 1 < seeds.size() && seeds[j + 1] == seeds[j] + 1) ++j;
    if (!text.empty()) text += ' ';
    AppendInteger(text, seeds[i]);
    if (j > i) {
      text += '-';
      AppendInteger(text, seeds[j]);
    }
    i = j + 1;
  }
  return text;
}
