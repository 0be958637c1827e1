// What the learning view shows, computed from the game and the network without changing either:
// the learning curve at the block sizes the view offers, what the archive holds, how the network
// would be drawn, and the network's decision over ball and bat heights beside the coach's rule.
// The window draws these and decides when; nothing here knows of widgets.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/game.h"
#include "network/network.h"

// ---- The learning curve ---------------------------------------------------------------------------

// The learning curve at every block size the view offers, counted from the same start, so that
// choosing another size shows its curve at once. Record is as cheap as LearningCurve's.
class LearningProgress {
public:
  static constexpr std::array<std::int64_t, 3> BlockSizes = {10, 50, 100};

  explicit LearningProgress(const GameStatistics& start = {});

  void Restart(const GameStatistics& start);  // new curves from these statistics on
  void Record(const GameStatistics& statistics,
              const Game* game = nullptr);  // after every tick (LearningCurve::Record)
  // The curve of the offered block size nearest to blockRallies.
  const LearningCurve& Curve(std::int64_t blockRallies) const;
  const GameStatistics& Start() const { return start_; }

private:
  GameStatistics start_;
  std::vector<LearningCurve> curves_;  // one per BlockSizes entry, in its order
};

// The blocks to draw in a chart `columns` points wide: the blocks themselves while there are at
// most that many, else runs of neighbouring blocks merged into one (their balls added up, so a
// merged block's rate is the run's), at most `columns` of them. A window left learning overnight
// gathers tens of thousands of blocks, and a repaint must not draw them all.
std::vector<CurveBlock> BlocksToDraw(const std::vector<CurveBlock>& blocks, std::size_t columns);

// ---- What the network learns from -----------------------------------------------------------------

// The archive's size and its targets, and the patterns waiting for the next learning pass.
struct ArchiveMakeup {
  int archived = 0;                 // patterns in the archive (each mirror counts as one)
  int up = 0;                       // of them with a target nearest "0.0" (NearestMove)
  int stay = 0;                     // nearest "0.5"
  int down = 0;                     // nearest "1.0"
  int pending = 0;                  // the player's patterns of the ball's current approach
  int coachWaiting = 0;             // the coach's patterns waiting for the next pass
  int ownWaiting = 0;               // own successes: the network's moves of its current approach
  std::int64_t learningPasses = 0;  // since the statistics `since`
};
// Counts the game's lists as they are; each target counts with the move nearest it.
ArchiveMakeup DescribeArchive(const Game& game, const GameStatistics& since);

// ---- The network as a picture ----------------------------------------------------------------------

// How the view draws a network: every connection as a line while there are few enough to tell
// apart, else one matrix of weights as colours per pair of layers.
enum class NetworkDrawing { Connections, Matrices };
constexpr std::int64_t MostConnectionsDrawn = 2000;
std::int64_t ConnectionCount(const ZELK_NETWORK& network);  // weights between layers 1 and up
NetworkDrawing ChooseNetworkDrawing(const ZELK_NETWORK& network);
// The largest magnitude of any weight or bias weight of layers 1 and up (0 for none): the scale
// that line widths and colours are drawn to.
double LargestWeight(const ZELK_NETWORK& network);

// How the picture fills a neuron by its output: a shade from 0 (dark) to 1 (bright). The inputs
// and the logistic function's outputs (0 to 1) are their own shade; tanh's -1 to 1 are halved into
// 0 to 1; the ReLU kinds', unbounded above, are shown against the largest output of their layer
// in that tick (or against 1, where none is larger), negative ones as 0.
class OutputShades {
public:
  explicit OutputShades(const ZELK_NETWORK& network);
  double Shade(std::size_t layer, double output) const;
  Activation LayerActivation(std::size_t layer) const;  // the inputs count as logistic

private:
  const ZELK_NETWORK& network_;
  std::vector<double> layerLargest_;  // per layer: the largest output, at least 1
};

// ---- The network's decisions -------------------------------------------------------------------------

// The part of a situation the decision picture holds fixed: the ball's x and velocity.
struct DecisionSituation {
  double ballX = 0.0;
  double ballVX = 0.0;
  double ballVY = 0.0;
  double speed = 8.0;  // GameState::Speed
};
DecisionSituation SituationOf(const GameState& state);

// The network's input, its own view, for the ball at ballY and the network's bat at batY: the
// numbers of PatternText(state, 0), taken before their text rounds them to nine decimals.
std::array<double, 5> NetworkInput(const DecisionSituation& situation, double ballY, double batY);

// The network's first output for an input, as its forward pass gives it (ZELK_NETWORK::Evaluate,
// which writes nothing into the network); 0.0 for a network without layers, or with layers that
// do not fit together, as its empty output text steers the bat in the game.
double NetworkDecision(const ZELK_NETWORK& network, const std::array<double, 5>& input, EvaluationScratch& scratch);

// The coach's rule (Coach::Boundary) for the situation's ball at ballY: the bat heights from which
// it says "stay" and "up". Below stayFrom it says "1.0" (down), from upFrom on "0.0" (up).
AimBoundary CoachBoundaryFor(const DecisionSituation& situation, double ballY);

// The network's output over a grid of ball heights (columns, top of the field first) and bat
// heights (rows, the bat's highest place first), for one situation. Cell (row, column) holds the
// output for the ball at BallHeight(column) and the bat at BatHeight(row).
class DecisionPicture {
public:
  static constexpr int MostCells = 48 * 48;  // forward passes per picture, at most
  static constexpr int FewestCells = 12 * 12;
  // Multiplications per picture the window can afford at its rate of repaints; a large network
  // gets a coarser grid (never below FewestCells).
  static constexpr std::int64_t Multiplications = 8'000'000;

  // The grid's side for this network: as fine as MostCells and Multiplications allow.
  static int SideFor(const ZELK_NETWORK& network);

  void Compute(const ZELK_NETWORK& network, const DecisionSituation& situation);

  int Side() const { return side_; }
  double Output(int row, int column) const { return outputs_[static_cast<std::size_t>(row * side_ + column)]; }
  double BallHeight(int column) const;  // the ball's centre y of a column
  double BatHeight(int row) const;      // the bat's centre y of a row
  const DecisionSituation& Situation() const { return situation_; }
  static double LowestBat() { return NetBatHeight * 0.5; }  // the bat's centre stays in this range
  static double HighestBat() { return FieldHeight - NetBatHeight * 0.5; }

private:
  int side_ = 0;
  DecisionSituation situation_;
  std::vector<double> outputs_;
  EvaluationScratch scratch_;
};
