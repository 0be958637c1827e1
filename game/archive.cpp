// The archive: its pending sources taken in, the learning pass, its trimming, and the network's
// agreement with it.
#include "game/archive.h"

#include <iterator>
#include <limits>
#include <span>

#include "network/numbers.h"

namespace {

// `values` for a network input or target of `count` numbers; a value past the span reads 0.0.
void FillVector(ZELK_DATA& vector, std::span<const double> values, int count) {
  vector.Resize(count);  // keeps its memory when the size repeats
  for (int i = 0; i < vector.Count; ++i) {
    vector.Values[static_cast<std::size_t>(i)] = static_cast<std::size_t>(i) < values.size() ? values[i] : 0.0;
  }
}

}  // namespace

Archive::Archive(TextList& inputs, TextList& targets, ZELK_NETWORK& network, CheckBox& newLearning, Label& counter,
                 GameStatistics& statistics, NetworkChanges& weightChanges, const std::function<bool()>& onLearningStep)
    : inputs_(inputs),
      targets_(targets),
      network_(network),
      newLearning_(newLearning),
      counter_(counter),
      statistics_(statistics),
      weightChanges_(weightChanges),
      onLearningStep_(onLearningStep) {}

void Archive::Register(PendingPatterns pending, bool emptiedByPass) { sources_.push_back({pending, emptiedByPass}); }

void Archive::Learn() {
  ++statistics_.LearningPasses;

  // 1. Archive the pending patterns: the player's bat's (the keys' and the opponent's, which the
  // game empties at every return and point), then the coach's and the network's own successes',
  // which only wait for this pass.
  TakePending();

  // 2. Learn every archived pattern once, oldest first. A ticked "Start nového učení" makes the
  // first step start from new random weights; unticking it runs its click reaction.
  for (int i = 0; i < inputs_.Count(); ++i) {
    LearnArchived(i, newLearning_.Checked() ? 0 : 1);
    newLearning_.SetChecked(false);
    ++statistics_.LearningSteps;
    if (onLearningStep_ && !onLearningStep_()) break;
  }

  // 3. Trim the archive, oldest first.
  const std::int64_t archived = inputs_.Count();
  Trim();

  // 4. Count the steps of this pass into the counter, which shows the archive's size.
  CountLearned(archived);
}

int Archive::LearnBetweenTicks(int steps, const std::function<bool()>& more) {
  if (inputs_.Count() == 0) return 0;  // nothing to learn yet: nothing asked
  int done = 0;
  for (; done < steps; ++done) {
    if (more && !more()) break;
    if (next_ >= inputs_.Count()) next_ = 0;
    LearnArchived(next_++, newLearning_.Checked() ? 0 : 1);
    newLearning_.SetChecked(false);
    ++statistics_.LearningSteps;
  }
  statistics_.StepsBetweenTicksAsked += steps;
  statistics_.StepsBetweenTicks += done;
  if (done > 0) CountLearned(done);
  return done;
}

void Archive::Clear() {
  inputs_.Clear();
  targets_.Clear();
  next_ = 0;
}

void Archive::CountLearned(std::int64_t steps) {
  // In 64 bits; a caption without a leading number ("?" after a load) counts from 0.
  const std::int64_t learned = ReadInteger(counter_.Caption);
  const std::int64_t total = learned <= std::numeric_limits<std::int64_t>::max() - steps
                                 ? learned + steps
                                 : std::numeric_limits<std::int64_t>::max();
  counter_.Caption.clear();
  AppendInteger(counter_.Caption, total);
  counter_.Caption += " (archív vzorů ";
  AppendInteger(counter_.Caption, inputs_.Count());
  counter_.Caption += ")";
}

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

// One learning step on archived pattern `index`, from the numbers the archive read from its texts:
// exactly LearnText on the two texts. An empty network does nothing; otherwise the vectors get
// the sizes of the input and output layers, fields the text lacks reading 0.0.
// The step's squared error comes from the output neurons, which keep the outputs its forward pass
// gave, before the weights changed.
void Archive::LearnArchived(int index, int keep) {
  if (network_.LayerCount == 0) return;
  FillVector(learnInput_, inputs_.Values(index), network_.Layers[0].NeuronCount);
  const ZELK_LAYER& outputs = network_.Layers[static_cast<std::size_t>(network_.LayerCount - 1)];
  FillVector(learnTarget_, targets_.Values(index), outputs.NeuronCount);
  network_.Learn(learnInput_, learnTarget_, keep);
  if (network_.LayerCount < 2 || outputs.NeuronCount == 0) return;  // nothing learned
  weightChanges_.Changed();
  double squares = 0.0;
  for (int j = 0; j < outputs.NeuronCount; ++j) {
    const double error =
        learnTarget_.Values[static_cast<std::size_t>(j)] - outputs.Neurons[static_cast<std::size_t>(j)].Output;
    squares += error * error;
  }
  statistics_.SquaredError += squares / outputs.NeuronCount;
}

void Archive::Trim() {
  while (inputs_.Count() > ArchiveLimit) {
    inputs_.DeleteFirst();
    targets_.DeleteFirst();
    if (next_ > 0) --next_;  // the steps between ticks go on at the same pattern
  }
}

std::optional<double> Archive::Agreement() const {
  const std::array<std::int64_t, 3> now = {statistics_.Ticks, statistics_.LearningSteps, inputs_.Count()};
  if (agreementAt_ == now) return agreement_;
  agreementAt_ = now;
  agreement_ = MeasureAgreement();
  return agreement_;
}

std::optional<double> Archive::MeasureAgreement() const {
  const int count = inputs_.Count();
  int agreeing = 0;
  for (int i = 0; i < count; ++i) {
    const std::span<const double> output = network_.Evaluate(inputs_.Values(i), evaluation_);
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
      .help = "Learning steps from the archive between two ticks (the archive taken in turn, oldest first, each "
              "tick going on where the last stopped), beside the learning pass at each return",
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
