// The ways the network learns, each a learner that the game's tick calls on the network's side: by
// imitation of the teachers (teachers.h), from its own successes, by evolution, or not at all. A
// learner may choose the network's move, records what a tick teaches, and hears when the ball's
// approach to a bat ends; the tick is the same for every way (game.h). Everything a learner draws
// comes from the game's seeded random source, so a seed repeats the same run.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/teachers.h"

class Game;
class ZELK_NETWORK;
struct GameState;

// ---- The ways and their settings ---------------------------------------------------------------

enum class LearningWay : unsigned char {
  Teacher,    // imitation: the player's bat (the arrow keys or the automatic opponent) and the coach teach
  Successes,  // the network's own moves, with exploration, from the approaches it returned
  Evolution,  // no backpropagation: a (1+1) evolution strategy on the weights
  None,       // the network plays and learns nothing
};
// "teacher", "successes", "evolution", "none"; reading takes them without regard to ASCII case.
const char* LearningWayText(LearningWay way);
std::optional<LearningWay> ReadLearningWay(std::string_view text);

// Learning from its own successes.
struct SuccessSettings {
  double exploration = 0.1;  // at most this share of the ticks explores (see SuccessLearner)
  bool operator==(const SuccessSettings&) const = default;
};
constexpr double MaxExploration = 1.0;
// Every this many approaches the network plays without exploring, so that the curve shows what it
// has learned apart from what exploring costs.
constexpr int OwnPlayEvery = 5;

// Learning by evolution.
struct EvolutionSettings {
  int approaches = 30;  // a candidate is judged on the game's last this many approaches to the network's bat
  double step = 0.5;    // the first step size: the spread of the change a candidate makes to each weight
  bool operator==(const EvolutionSettings&) const = default;
};
constexpr int MaxJudgedApproaches = 1000;
constexpr double MinStep = 0.001;  // the step size adapts within these bounds
constexpr double MaxStep = 10.0;

// Why a setting is refused, with its range ("the exploration must be a share from 0 to 1, not
// 1.5"); "" when all are allowed.
std::string SuccessSettingsProblem(const SuccessSettings& settings);
std::string EvolutionSettingsProblem(const EvolutionSettings& settings);

// ---- The learners --------------------------------------------------------------------------------

// What the network's side of a tick did, for the learner to record once both bats have moved.
struct NetworkTick {
  const std::string& view;  // the pattern the network computed from: its own view of the situation
  double batStart;          // its bat's centre before this tick's step
  Move playerMove;          // what the player's bat did, as it teaches
};

// A way to learn. The base learns nothing: the way "none". The game calls, in every tick, Steer
// and then Record, and the events as they happen.
class Learner {
public:
  Learner() = default;
  virtual ~Learner() = default;
  Learner(const Learner&) = delete;
  Learner& operator=(const Learner&) = delete;

  // The output the network's bat steps by in this tick (0 a full step up, 0.5 none, 1 a full step
  // down), given the network's own output: that output, unless the learner chooses the move.
  virtual double Steer(double output) { return output; }
  // Whether the approach under way is played with moves of the learner's choosing; the other
  // approaches show how the network plays on its own.
  virtual bool Exploring() const { return false; }
  virtual void Record(const NetworkTick&) {}
  virtual void OpponentReturned() {}  // the player's bat returned the ball
  virtual void NetworkReturned() {}   // the network's bat returned it
  virtual void NetworkMissed() {}     // the ball passed the network's bat (before the next serve)
  // Drops what it holds of the game so far: a new or loaded network, or the way chosen anew.
  virtual void Forget() {}
};

// Imitation, as the window has always learned: the player's bat's patterns while the ball comes
// towards it, the coach's labels of the network's situations, and a learning pass at every return
// by the player's bat.
class ImitationLearner : public Learner {
public:
  explicit ImitationLearner(Game& game) : game_(game) {}
  void Record(const NetworkTick& tick) override;
  void OpponentReturned() override;

private:
  Game& game_;
};

// From its own successes. While the ball comes towards the network's bat, the bat makes whole
// steps: the move is drawn from the network's output (a step up with probability 1 - 2 * output
// below 0.5, down with 2 * output - 1 above it, else none, so that the mean step is the one the
// output asks for and a sure network explores little), and in a share of the ticks a move drawn
// at random replaces it: the exploration setting times the share of the last RecentApproaches
// approaches that the network missed, so that exploring fades as it learns and comes back when it
// plays worse. The moves with their situations wait as patterns (with their mirrors); when the
// network returns the ball they join the archive and the learning pass runs, when it misses they
// are dropped. Every OwnPlayEvery-th approach it plays its own output, and explores and records
// nothing.
class SuccessLearner : public Learner {
public:
  SuccessLearner(Game& game, PendingPatterns pending, RandomSource& random)
      : game_(game), pending_(pending), random_(random) {}
  double Steer(double output) override;
  bool Exploring() const override { return approach_ && exploring_; }
  void Record(const NetworkTick& tick) override;
  void NetworkReturned() override;
  void NetworkMissed() override;
  void Forget() override;

  PendingPatterns Pending() const { return pending_; }  // the approach's patterns, until it ends
  double Exploration() const;  // the share of ticks explored now

  static constexpr int RecentApproaches = 100;

private:
  void EndApproach(bool missed);

  Game& game_;
  PendingPatterns pending_;
  RandomSource& random_;
  bool approach_ = false;         // the ball is on its way to the network's bat
  bool exploring_ = false;        // and this approach explores
  std::int64_t approaches_ = 0;   // approaches begun
  std::int64_t ended_ = 0;        // approaches ended, returned or missed
  std::array<bool, RecentApproaches> recentMisses_{};  // whether each of the last ones was missed, in a ring
};

// By evolution: a (1+1) evolution strategy. The network plays the game with the best weights found
// so far (the parent). When one of its approaches ends, that approach joins the fixture (the last
// `approaches` approaches, each kept as the game was when the ball set off, with how the parent
// did), and a candidate is made: every weight moved by the step size times a nearly normal draw.
// It is judged on copies of the game that replay the fixture's approaches, every tick so played
// counted in the game's ticks, and replaces the parent when it returns more of them, or as many
// with the balls it missed passing closer to its bat. The step size grows after a success and
// shrinks after a failure, so that about one candidate in five succeeds.
class EvolutionLearner : public Learner {
public:
  EvolutionLearner(Game& game, ZELK_NETWORK& network, RandomSource& random);
  ~EvolutionLearner() override;
  void Record(const NetworkTick& tick) override;
  void NetworkReturned() override;
  void NetworkMissed() override;
  void Forget() override;

  double StepSize() const { return step_; }  // the present step size; 0 before the first generation
  std::vector<GameState> FixtureStarts() const;  // where the fixture's approaches start, oldest first

  // How a network did in one approach: whether it returned the ball, and if not, how far the
  // ball passed from its bat (pixels between the ball's centre and the bat's nearer end, in the
  // last tick before it passed).
  struct Result {
    bool returned = false;
    double gap = 0.0;
  };
  // Plays the approach that starts from `start` on a copy of the game with the network as it is
  // now, counting the ticks in the game's; public for tests.
  Result Replay(const GameState& start);

private:
  struct Approach;
  void EndApproach(bool returned);
  void Generation();

  Game& game_;
  ZELK_NETWORK& network_;
  RandomSource& random_;
  std::unique_ptr<Game> copy_;         // where candidates are judged, made at the first judgement
  std::vector<Approach> fixture_;      // oldest first
  std::unique_ptr<Approach> current_;  // the approach under way in the game
  double gap_ = 0.0;                   // its gap so far
  double step_ = 0.0;
  std::vector<double> parent_, candidate_;  // weights, layer by layer, neuron by neuron, bias weight last
};

// A nearly normal draw: mean 0, variance 1, the sum of four uniform draws, so that it is the same
// number on every machine (no logarithm or cosine whose last bit may differ).
double NearlyNormal(RandomSource& random);
// The weights of layers 1 and up, each neuron's input weights and then its bias weight, as one
// list; writing takes the list back into a network of the same shape (a shorter list changes fewer).
void ReadWeights(const ZELK_NETWORK& network, std::vector<double>& weights);
void WriteWeights(const std::vector<double>& weights, ZELK_NETWORK& network);
