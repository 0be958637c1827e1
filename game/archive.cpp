// The archive: its pending sources taken in, its trimming, and the network's agreement with it.
#include "game/archive.h"

#include <iterator>
#include <span>

#include "network/network.h"

void Archive::Register(PendingPatterns pending, bool emptiedByPass) { sources_.push_back({pending, emptiedByPass}); }

void Archive::TakePending() {
  for (const Source& source : sources_) {
    for (int i = 0; i < source.pending.inputs.Count(); ++i) {
      inputs_.Append(source.pending.inputs.Entry(i));
      targets_.Append(source.pending.targets.Entry(i));
    }
  }
  for (const Source& source : sources_) {
    if (!source.emptiedByPass) continue;
    source.pending.inputs.Clear();
    source.pending.targets.Clear();
  }
}

void Archive::Trim() {
  while (inputs_.Count() > ArchiveLimit) {
    inputs_.DeleteFirst();
    targets_.DeleteFirst();
  }
}

std::optional<double> Archive::Agreement(const ZELK_NETWORK& network, EvaluationScratch& scratch) const {
  const int count = inputs_.Count();
  int agreeing = 0;
  for (int i = 0; i < count; ++i) {
    const std::span<const double> output = network.Evaluate(inputs_.Values(i), scratch);
    if (output.empty()) return std::nullopt;
    const std::span<const double> target = targets_.Values(i);
    if (NearestMove(output[0]) == NearestMove(target.empty() ? 0.0 : target[0])) ++agreeing;
  }
  if (count == 0) return std::nullopt;
  return static_cast<double>(agreeing) / count;
}

namespace {

const SettingRow<ArchiveSettings> ArchiveRows[] = {
    {{.name = "learning steps between ticks",
      .option = "steps-per-tick",
      .column = "steps_per_tick",
      .fileKey = nullptr,
      .keptKey = "learning/steps-per-tick",
      .help = "Learning steps from the archive between two ticks, beside the learning pass at each return: the "
              "archive taken in turn, oldest first, each tick going on where the last stopped",
      .allowed = "a whole number from 0 to 1000",
      .range = {.least = 0.0, .leastAllowed = true, .most = MaxStepsPerTick, .mostAllowed = true, .whole = true},
      .phrase = "# steps per tick"},
     [](const ArchiveSettings& s) { return static_cast<double>(s.stepsPerTick); },
     [](ArchiveSettings& s, double value) { s.stepsPerTick = static_cast<int>(value); }},
};
static_assert(std::size(ArchiveRows) == ArchiveSettingCount, "a row for every setting of the archive's learning");

}  // namespace

std::span<const SettingRow<ArchiveSettings>> ArchiveSettingTable() { return ArchiveRows; }

const SettingRow<ArchiveSettings>& InfoOf(ArchiveSetting setting) {
  return ArchiveRows[static_cast<std::size_t>(setting)];
}
