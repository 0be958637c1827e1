// The learning view's figures: curves at several block sizes, the archive's make-up, the choice of
// network drawing, and the decision picture, all read from the game and the network.
#include "game/learning_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "network/numbers.h"

// ---- The learning curve ---------------------------------------------------------------------------

LearningProgress::LearningProgress(const GameStatistics& start) { Restart(start); }

// Rebuilds the curves from the same start in BlockSizes order, so curves_[i] always belongs to
// BlockSizes[i]; Curve relies on that index, and the constructor's call guarantees curves_ is
// never empty.
void LearningProgress::Restart(const GameStatistics& start) {
  start_ = start;
  curves_.clear();
  for (const std::int64_t size : BlockSizes) curves_.emplace_back(size, start);
}

void LearningProgress::Record(const GameStatistics& statistics, const Game* game) {
  for (LearningCurve& curve : curves_) curve.Record(statistics, game);
}

// Picks the offered size with the smallest distance to blockRallies; a strict `<` keeps the
// earlier, smaller size on a tie: 30 is 20 from both 10 and 50 and gets 10's curve, while 75 gets
// 50's.
const LearningCurve& LearningProgress::Curve(std::int64_t blockRallies) const {
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < BlockSizes.size(); ++i) {
    if (std::llabs(BlockSizes[i] - blockRallies) < std::llabs(BlockSizes[nearest] - blockRallies)) nearest = i;
  }
  return curves_[nearest];
}

std::vector<CurveBlock> BlocksToDraw(const std::vector<CurveBlock>& blocks, std::size_t columns) {
  if (columns == 0 || blocks.size() <= columns) return blocks;
  // Ceiling division, so the runs never yield more than `columns` points: 1000 blocks in 300
  // columns give runs of 4 and 250 points, and 1001 blocks in 1000 columns give runs of 2 and 501
  // points.
  const std::size_t perPoint = (blocks.size() + columns - 1) / columns;
  std::vector<CurveBlock> merged;
  merged.reserve(columns);
  for (std::size_t first = 0; first < blocks.size(); first += perPoint) {
    CurveBlock sum = blocks[first];
    // The last run stops at the end of blocks and may hold fewer than perPoint blocks.
    for (std::size_t i = first + 1; i < std::min(blocks.size(), first + perPoint); ++i)
      sum = MergeBlocks(sum, blocks[i]);
    merged.push_back(sum);
  }
  return merged;
}

// ---- What the network learns from -----------------------------------------------------------------

ArchiveMakeup DescribeArchive(const Game& game, const GameStatistics& since) {
  ArchiveMakeup makeup;
  makeup.archived = game.ListBoxInputArchiv.Count();
  for (int i = 0; i < game.ListBoxOutputArchiv.Count(); ++i) {
    // By value: a mirrored pattern's target is written as "0", "0.5" or "1", not as the three
    // texts, and the own successes' targets lie between.
    switch (NearestMove(ReadFloat(game.ListBoxOutputArchiv.Entry(i)))) {
      case Move::Up: ++makeup.up; break;
      case Move::Stay: ++makeup.stay; break;
      case Move::Down: ++makeup.down; break;
    }
  }
  makeup.pending = game.ListBoxInput.Count();
  makeup.coachWaiting = game.ListBoxInputTrener.Count();
  // A learner that reports no waiting moves counts as 0.
  makeup.ownWaiting = game.LearnerOf(LearningWay::Successes).Figures().waitingMoves.value_or(0);
  // Passes counted since `since`, so the figure restarts whenever the caller passes fresh
  // statistics.
  makeup.learningPasses = game.Statistics.LearningPasses - since.LearningPasses;
  return makeup;
}

// ---- The network as a picture ----------------------------------------------------------------------

std::int64_t ConnectionCount(const ZELK_NETWORK& network) {
  std::int64_t count = 0;
  // Starts at layer 1 because the input layer's neurons have no incoming weights.
  for (std::size_t L = 1; L < network.Layers.size(); ++L) {
    for (const ZELK_NEURON& neuron : network.Layers[L].Neurons)
      count += static_cast<std::int64_t>(neuron.Weights.size());
  }
  return count;
}

NetworkDrawing ChooseNetworkDrawing(const ZELK_NETWORK& network) {
  // Only counts strictly above the limit switch to matrices; exactly 2000 connections are still
  // drawn as lines.
  return ConnectionCount(network) > MostConnectionsDrawn ? NetworkDrawing::Matrices : NetworkDrawing::Connections;
}

double LargestWeight(const ZELK_NETWORK& network) {
  double largest = 0.0;
  for (std::size_t L = 1; L < network.Layers.size(); ++L) {
    for (const ZELK_NEURON& neuron : network.Layers[L].Neurons) {
      for (const double weight : neuron.Weights) largest = std::max(largest, std::abs(weight));
      largest = std::max(largest, std::abs(neuron.BiasWeight));
    }
  }
  // An infinite weight would make every line and colour scale to nothing, so the scale falls back
  // to 0 instead.
  return std::isfinite(largest) ? largest : 0.0;
}

// Records one entry per layer, inputs included, from the outputs the network holds at
// construction. network_ is a reference, so these shades must not outlive the network.
OutputShades::OutputShades(const ZELK_NETWORK& network) : network_(network) {
  for (const ZELK_LAYER& layer : network.Layers) {
    // Starting at 1 means a ReLU layer is never divided by less than 1, and a layer whose outputs
    // are all small is shown at its true values.
    double largest = 1.0;
    for (const ZELK_NEURON& neuron : layer.Neurons) {
      if (std::isfinite(neuron.Output)) largest = std::max(largest, neuron.Output);
    }
    layerLargest_.push_back(largest);
  }
}

Activation OutputShades::LayerActivation(std::size_t layer) const {
  // Layer 0 is checked first because the shared LayerActivation describes only the network's
  // computed layers.
  if (layer == 0) return Activation::Sigmoid;  // the inputs, 0 to 1 as the logistic function's outputs
  return ::LayerActivation(layer, network_.Layers.size(), network_.Learning().activation);
}

double OutputShades::Shade(std::size_t layer, double output) const {
  if (!std::isfinite(output)) return 0.0;
  double shade = output;
  switch (LayerActivation(layer)) {
    case Activation::Sigmoid: break;
    // Tanh's range is mapped linearly: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    case Activation::Tanh: shade = (output + 1.0) * 0.5; break;
    case Activation::Relu:
    // An output of 3 in a layer whose largest is 6 shades as 0.5. A layer outside the recorded
    // ones uses the raw output, and the clamp below turns negative outputs into 0.
    case Activation::LeakyRelu: shade = layer < layerLargest_.size() ? output / layerLargest_[layer] : output; break;
  }
  return std::clamp(shade, 0.0, 1.0);
}

// ---- The network's decisions -------------------------------------------------------------------------

DecisionSituation SituationOf(const GameState& state) { return {state.BallX, state.BallVX, state.BallVY, state.Speed}; }

std::array<double, 5> NetworkInput(const DecisionSituation& situation, double ballY, double batY) {
  return SituationValues(situation.ballX, ballY, situation.ballVX, situation.ballVY, situation.speed, batY);
}

double NetworkDecision(const ZELK_NETWORK& network, const std::array<double, 5>& input, EvaluationScratch& scratch) {
  const std::span<const double> outputs = network.Evaluate(input, scratch);
  return outputs.empty() ? 0.0 : outputs[0];
}

AimBoundary CoachBoundaryFor(const DecisionSituation& situation, double ballY) {
  return Coach::Boundary(situation.ballX, ballY, situation.ballVX, situation.ballVY, situation.speed);
}

int DecisionPicture::SideFor(const ZELK_NETWORK& network) {
  // Counts one multiplication per weight plus one per neuron for its bias. For a 5-10-1 network
  // that is 1 + 10×6 + 1×11 = 72, and 48×48×72 ≈ 166 000 keeps the full 48. With perPass = 10 000
  // the side shrinks to 28, because 784×10 000 fits the limit and 841×10 000 does not.
  std::int64_t perPass = 1;
  for (std::size_t L = 1; L < network.Layers.size(); ++L) {
    for (const ZELK_NEURON& neuron : network.Layers[L].Neurons)
      perPass += static_cast<std::int64_t>(neuron.Weights.size()) + 1;
  }
  int side = static_cast<int>(std::sqrt(static_cast<double>(MostCells)));
  const int fewest = static_cast<int>(std::sqrt(static_cast<double>(FewestCells)));
  while (side > fewest && static_cast<std::int64_t>(side) * side * perPass > Multiplications) --side;
  return side;
}

// Column centres split the field height evenly; this is meaningful only after Compute has set
// side_.
double DecisionPicture::BallHeight(int column) const { return (column + 0.5) * FieldHeight / side_; }

double DecisionPicture::BatHeight(int row) const {
  return LowestBat() + (row + 0.5) * (HighestBat() - LowestBat()) / side_;
}

void DecisionPicture::Compute(const ZELK_NETWORK& network, const DecisionSituation& situation) {
  side_ = SideFor(network);
  situation_ = situation;
  // Stored row-major to match Output's index. Resizing keeps the buffer when the side is
  // unchanged.
  outputs_.resize(static_cast<std::size_t>(side_) * static_cast<std::size_t>(side_));
  for (int row = 0; row < side_; ++row) {
    for (int column = 0; column < side_; ++column) {
      // Every cell's forward pass shares scratch_, so evaluations only read the network and never
      // write to it.
      outputs_[static_cast<std::size_t>(row * side_ + column)] =
          NetworkDecision(network, NetworkInput(situation, BallHeight(column), BatHeight(row)), scratch_);
    }
  }
}
