// The ways the network learns: imitation, its own successes, evolution, none.
#include "game/learners.h"

#include <algorithm>
#include <cmath>

#include "network/network.h"
#include "network/numbers.h"

// ---- The ways and their settings ---------------------------------------------------------------

namespace {

// Every way, in LearningWay's order: the one list that the options, files, summaries, the window's
// choice and the game's learners all follow.
const LearningWayInfo WayRows[] = {
    {LearningWay::Imitation, "teacher", "imitation", true},
    {LearningWay::Successes, "successes", "own successes", true},
    {LearningWay::Evolution, "evolution", "evolution", false},
    {LearningWay::None, "none", "no learning", false},
};
static_assert(std::size(WayRows) == LearningWayCount, "a row for every way");

}  // namespace

std::span<const LearningWayInfo> LearningWayTable() { return WayRows; }

const LearningWayInfo& InfoOf(LearningWay way) { return WayRows[static_cast<std::size_t>(way)]; }

const char* LearningWayText(LearningWay way) { return InfoOf(way).text; }

std::optional<LearningWay> ReadLearningWay(std::string_view text) {
  for (const LearningWayInfo& info : WayRows) {
    if (SameWithoutCase(text, info.text)) return info.way;
  }
  if (SameWithoutCase(text, "imitation")) return LearningWay::Imitation;  // the way's name in summaries
  return std::nullopt;
}

bool LearnsByBackpropagation(LearningWay way) { return InfoOf(way).backpropagation; }

ArchiveSettings RecommendedArchiveLearningFor(LearningWay way) {
  // None's are imitation's, for when the network learns again, as its learning settings are.
  return way == LearningWay::Imitation || way == LearningWay::None ? ArchiveSettings{.stepsPerTick = 100}
                                                                     : ArchiveSettings{};
}

LearningSettings RecommendedLearningFor(LearningWay way) {
  switch (way) {
    case LearningWay::Successes: {
      LearningSettings successes;
      successes.hiddenError = HiddenErrorRule::Textbook;
      successes.rate = 0.05;
      return successes;
    }
    case LearningWay::Evolution: return LearningSettings{};
    case LearningWay::Imitation:
    case LearningWay::None: break;
  }
  return RecommendedLearning();
}

namespace {

template <typename Value, Value WaySettings::*Field>
WaySettingInfo Row(WaySetting setting, LearningWay way, SettingWords words) {
  return {{words, [](const WaySettings& s) { return static_cast<double>(s.*Field); },
           [](WaySettings& s, double value) { s.*Field = static_cast<Value>(value); }},
          setting,
          way};
}

const WaySettingInfo WaySettingRows[] = {
    Row<double, &WaySettings::exploration>(
        WaySetting::Exploration, LearningWay::Successes,
        {.name = "exploration",
         .option = "exploration",
         .column = "exploration",
         .fileKey = nullptr,
         .keptKey = "ways/exploration",
         .help = "Own successes: at most this share of the ticks explores, a random move replacing the network's; "
                 "the share explored is this times the share of the last 100 approaches the network missed",
         .allowed = "a share from 0 to 1",
         .range = {.least = 0.0, .leastAllowed = true, .most = 1.0, .mostAllowed = true},
         .phrase = "exploration #"}),
    Row<int, &WaySettings::approaches>(
        WaySetting::Approaches, LearningWay::Evolution,
        {.name = "approaches a candidate is judged on",
         .option = "candidate-approaches",
         .column = "candidate_approaches",
         .fileKey = nullptr,
         .keptKey = "ways/candidate-approaches",
         .help = "Evolution: each candidate is judged on the game's last this many approaches to the network's bat, "
                 "replayed on a copy of the game",
         .allowed = "a whole number from 1 to 1000",
         .range = {.least = 1.0, .leastAllowed = true, .most = 1000.0, .mostAllowed = true, .whole = true},
         .phrase = "# approaches a candidate"}),
    Row<double, &WaySettings::step>(
        WaySetting::Step, LearningWay::Evolution,
        {.name = "step size",
         .option = "step-size",
         .column = "step_size",
         .fileKey = nullptr,
         .keptKey = "ways/step-size",
         .help = "Evolution: the first step size, the spread of the change a candidate makes to each weight (it "
                 "adapts from there, between 0.001 and 10)",
         .allowed = "a number from 0.001 to 10",
         .range = {.least = MinStep, .leastAllowed = true, .most = MaxStep, .mostAllowed = true},
         .phrase = "step size #"}),
};

}  // namespace

std::span<const WaySettingInfo> WaySettingTable() { return WaySettingRows; }

const WaySettingInfo& InfoOf(WaySetting setting) { return WaySettingRows[static_cast<std::size_t>(setting)]; }

std::string CheckWaySettings(const WaySettings& settings) { return CheckSettings(WaySettingTable(), settings); }

// ---- Imitation -------------------------------------------------------------------------------------

// The player's pattern, then the coach's on the situation the network's bat computed from.
void ImitationLearner::Record(const NetworkTick& tick) {
  context_.patterns.RecordPattern(TargetOf(tick.playerMove));
  context_.patterns.RecordCoachPattern(tick.view, tick.batStart);
}

void ImitationLearner::OpponentReturned() {
  if (context_.learning.Checked()) context_.archive.Learn();
}

// ---- From its own successes ------------------------------------------------------------------------

namespace {

// The output of a whole step: 0 up, 0.5 none, 1 down.
double WholeStep(Move move) { return 0.5 + 0.5 * static_cast<int>(move); }

// A move drawn so that its mean is the step the output asks for: up with probability 1 - 2 * output
// below 0.5, down with 2 * output - 1 above it, else none. One draw; none for NaN.
Move DrawnMove(double output, RandomSource& random) {
  const double share = random.Share();
  if (output < 0.5 && share < 1.0 - 2.0 * output) return Move::Up;
  if (output > 0.5 && share < 2.0 * output - 1.0) return Move::Down;
  return Move::Stay;
}

// The move the bat made: where it ended against where it started (a move cut off at an edge is
// what was left of it, or none).
Move MadeMove(double batStart, double batEnd) {
  return batEnd < batStart ? Move::Up : batEnd > batStart ? Move::Down : Move::Stay;
}

}  // namespace

double SuccessLearner::Steer(double output) {
  if (!(context_.state.BallVX < 0) || !context_.learning.Checked()) return output;
  if (!approach_) {
    approach_ = true;
    ++approaches_;
    exploring_ = approaches_ % OwnPlayEvery != 0;
  }
  if (!exploring_) return output;
  output_ = std::isnan(output) ? 0.5 : std::clamp(output, 0.0, 1.0);
  return WholeStep(Unsteady(DrawnMove(output, context_.random), Exploration(), context_.random));
}

double SuccessLearner::MissShare() const {
  const std::int64_t approaches = std::min<std::int64_t>(ended_, RecentApproaches);
  if (approaches == 0) return 1.0;
  const auto misses = std::count(recentMisses_.begin(), recentMisses_.begin() + approaches, true);
  return static_cast<double>(misses) / static_cast<double>(approaches);
}

LearnerFigures SuccessLearner::Figures() const {
  return {.exploration = Exploration(), .missShare = MissShare(), .waitingMoves = WaitingMoves()};
}

double SuccessLearner::Exploration() const { return context_.ways.exploration * MissShare(); }

void SuccessLearner::Record(const NetworkTick& tick) {
  if (!approach_ || !exploring_ || !context_.learning.Checked()) return;
  moves_.push_back({tick.view, WholeStep(MadeMove(tick.batStart, context_.state.BatNetY)), output_});
}

// Without the weighting, each pattern's target the move itself, the network learns to return
// nearly every ball and then drifts: once almost every approach is a return, a return says
// nothing, the patterns only repeat the network's own play with its random moves, and over ten
// million ticks its weights grow and its play falls back from 98 % to 70-87 %.
void SuccessLearner::NetworkReturned() {
  if (!approach_) return;
  if (exploring_ && context_.learning.Checked() && !moves_.empty()) {
    const double weight = MissShare();
    for (const Step& step : moves_) {
      const double target = step.output + weight * (step.made - step.output);
      AppendPair(pending_.inputs, pending_.targets, step.view, FloatToFixedText(target));
    }
    context_.archive.Learn();
  }
  EndApproach(false);
}

void SuccessLearner::NetworkMissed() {
  if (approach_) EndApproach(true);
}

void SuccessLearner::EndApproach(bool missed) {
  recentMisses_[static_cast<std::size_t>(ended_++ % RecentApproaches)] = missed;
  approach_ = false;
  moves_.clear();
  pending_.inputs.Clear();
  pending_.targets.Clear();
}

void SuccessLearner::Forget() {
  approach_ = false;
  moves_.clear();
  pending_.inputs.Clear();
  pending_.targets.Clear();
  approaches_ = 0;
  ended_ = 0;
}

// ---- By evolution ----------------------------------------------------------------------------------

double NearlyNormal(RandomSource& random) {
  const double sum = random.Share() + random.Share() + random.Share() + random.Share();
  return (sum - 2.0) * 1.7320508075688772;  // the sum's variance is 4/12; times sqrt(3) it is 1
}

void ReadWeights(const ZELK_NETWORK& network, std::vector<double>& weights) {
  weights.clear();
  for (std::size_t l = 1; l < network.Layers.size(); ++l) {
    for (const ZELK_NEURON& neuron : network.Layers[l].Neurons) {
      weights.insert(weights.end(), neuron.Weights.begin(), neuron.Weights.end());
      weights.push_back(neuron.BiasWeight);
    }
  }
}

void WriteWeights(const std::vector<double>& weights, ZELK_NETWORK& network) {
  std::size_t next = 0;
  for (std::size_t l = 1; l < network.Layers.size(); ++l) {
    for (ZELK_NEURON& neuron : network.Layers[l].Neurons) {
      for (double& weight : neuron.Weights) {
        if (next < weights.size()) weight = weights[next++];
      }
      if (next < weights.size()) neuron.BiasWeight = weights[next++];
    }
  }
}

namespace {

constexpr double SuccessFactor = 1.2;     // the step size after a success; after a failure a fourth
                                          // root smaller, so that it stays when one in five succeeds
constexpr int MaxApproachTicks = 100000;  // a replayed approach ends by then, missed

// How far the ball is from the network's bat: pixels from the ball's centre to the bat's nearer
// end, 0 within its span.
double Gap(const GameState& s) { return std::max(0.0, std::abs(s.BallY - s.BatNetY) - NetBatHeight * 0.5); }

// A network's judgement on some approaches: fewer misses is better, then balls that passed closer.
struct Judgement {
  int misses = 0;
  double gaps = 0.0;
  void Add(const EvolutionLearner::Result& result) {
    if (result.returned) return;
    ++misses;
    gaps += result.gap;
  }
  bool BetterThan(const Judgement& other) const {
    return misses != other.misses ? misses < other.misses : gaps < other.gaps;
  }
};

}  // namespace

// An approach of the fixture: the game as it was when the ball set off towards the network's bat
// (after the tick in which it turned), and how the parent did.
struct EvolutionLearner::Approach {
  GameState start;
  Result parent;
};

EvolutionLearner::EvolutionLearner(const LearnerContext& context, ZELK_NETWORK& network)
    : context_(context), network_(network) {}

EvolutionLearner::~EvolutionLearner() = default;

std::vector<GameState> EvolutionLearner::FixtureStarts() const {
  std::vector<GameState> starts;
  for (const Approach& approach : fixture_) starts.push_back(approach.start);
  return starts;
}

// An approach opens after the tick in which the ball turned towards the network's bat; a new
// learning ("Start nového učení") draws the weights anew as it opens.
void EvolutionLearner::Record(const NetworkTick&) {
  if (!context_.learning.Checked()) return;
  const GameState& s = context_.state;
  if (!current_ && s.BallVX < 0) {
    if (context_.newLearning.Checked()) {
      network_.RandomizeWeights();
      context_.weightChanges.Changed();
      context_.newLearning.SetChecked(false);
      fixture_.clear();
    }
    current_ = std::make_unique<Approach>();
    current_->start = s;
  }
  if (current_) gap_ = Gap(s);
}

LearnerFigures EvolutionLearner::Figures() const { return {.stepSize = StepSize()}; }

double EvolutionLearner::StepSize() const { return step_ != 0.0 ? step_ : context_.ways.step; }

void EvolutionLearner::NetworkReturned() { EndApproach(true); }
void EvolutionLearner::NetworkMissed() { EndApproach(false); }

void EvolutionLearner::EndApproach(bool returned) {
  if (!current_) return;
  current_->parent = {returned, returned ? 0.0 : gap_};
  std::unique_ptr<Approach> ended = std::move(current_);
  if (!context_.learning.Checked() || network_.LayerCount < 2) return;
  // The approach the parent just played joins the fixture with its result; the oldest beyond the
  // fixture's size leave.
  fixture_.push_back(*ended);
  const std::size_t size = static_cast<std::size_t>(std::max(1, context_.ways.approaches));
  if (fixture_.size() > size) fixture_.erase(fixture_.begin(), fixture_.end() - static_cast<std::ptrdiff_t>(size));
  Generation();
}

void EvolutionLearner::Forget() {
  current_.reset();
  fixture_.clear();
  step_ = 0.0;
}

// One generation of the search, after an approach of the game ended.
void EvolutionLearner::Generation() {
  if (step_ == 0.0) step_ = context_.ways.step;
  ++context_.statistics.Candidates;

  // 1. The candidate: every weight of the parent moved by the step size times a nearly normal draw.
  ReadWeights(network_, parent_);
  candidate_ = parent_;
  for (double& weight : candidate_) weight += step_ * NearlyNormal(context_.random);

  // 2. The parent's judgement on the fixture, from how it played each approach.
  Judgement parent;
  for (const Approach& approach : fixture_) parent.Add(approach.parent);

  // 3. The candidate's, each approach replayed on a copy of the game, until it cannot beat the
  // parent any more.
  WriteWeights(candidate_, network_);
  Judgement candidate;
  std::vector<Result> results;
  for (const Approach& approach : fixture_) {
    results.push_back(Replay(approach.start));
    candidate.Add(results.back());
    if (parent.BetterThan(candidate)) break;  // its misses and gaps only grow
  }

  // 4. The candidate replaces the parent unless the parent did better on the fixture's approaches
  // taken together; then its results are the parent's. A candidate as good as the parent is taken
  // too: a random network steers its bat to an edge and keeps it there, and so do the networks
  // around it, with the same results; moving on among them, with a step that grows, leads off.
  const bool success = results.size() == fixture_.size() && !parent.BetterThan(candidate);
  if (success) {
    for (std::size_t i = 0; i < fixture_.size(); ++i) fixture_[i].parent = results[i];
    ++context_.statistics.Improvements;
    context_.weightChanges.Changed();
  } else {
    WriteWeights(parent_, network_);
  }

  // 5. The step size: larger after a success, smaller after a failure, within its bounds.
  step_ = std::clamp(success ? step_ * SuccessFactor : step_ / std::sqrt(std::sqrt(SuccessFactor)), MinStep, MaxStep);
}

EvolutionLearner::Result EvolutionLearner::Replay(const GameState& start) {
  Result result{false, Gap(start)};
  std::int64_t ticks = 0;
  context_.replay(start, [&](const GameState& state, const GameStatistics& before, const GameStatistics& now) {
    ++ticks;
    if (now.NetworkReturns != before.NetworkReturns) {
      result = {true, 0.0};
      return false;
    }
    if (now.PlayerPoints != before.PlayerPoints) return false;
    result.gap = Gap(state);
    return ticks < MaxApproachTicks;
  });
  context_.statistics.Ticks += ticks;
  context_.statistics.JudgedTicks += ticks;
  return result;
}
