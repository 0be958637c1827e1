// The ways the network learns, each a learner that the game's tick calls on the network's side: by
// imitation of the teachers (teachers.h), from its own successes, by evolution, or not at all. A
// learner may choose the network's move, records what a tick teaches (imitation's lessons through
// patterns.h), runs the learning pass over the archive (archive.h) when it has something to learn,
// and hears when the ball's approach to a bat ends; the tick is the same for every way (game.h).
// Everything a learner draws comes from the game's seeded random source, so a seed repeats the same
// run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/archive.h"
#include "game/patterns.h"
#include "game/teachers.h"
#include "network/setting.h"
#include "network/learning_settings.h"

class ZELK_NETWORK;

// ---- The ways and their settings ---------------------------------------------------------------

enum class LearningWay : unsigned char {
  // Imitation of a teacher: the player's bat (the arrow keys or the automatic opponent) and the
  // coach teach. Its text in options and files is "teacher", as it has always been; "imitation"
  // reads as well.
  Imitation,
  Successes,  // the network's own moves, with exploration, from the approaches it returned
  Evolution,  // no backpropagation: a (1+1) evolution strategy on the weights
  None,       // the network plays and learns nothing
};
inline constexpr std::size_t LearningWayCount = 4;

// One way as the options, files, summaries and the window name it.
struct LearningWayInfo {
  LearningWay way;
  const char* text;      // in options, files and run names: "teacher", "successes", "evolution", "none"
  const char* phrase;    // in summaries, legends and tables: "imitation", "own successes"...
  bool backpropagation;  // it learns by backpropagation, so that the learning step's settings apply
};
// Every way, in LearningWay's order.
std::span<const LearningWayInfo> LearningWayTable();
const LearningWayInfo& InfoOf(LearningWay way);
// The way's text; reading takes it without regard to ASCII case.
const char* LearningWayText(LearningWay way);
std::optional<LearningWay> ReadLearningWay(std::string_view text);

// Whether the way learns by backpropagation, so that the learning step's own settings (rate,
// momentum, gain, hidden-error rule) play a part: imitation and own successes do; evolution changes
// the weights without it, and none does not change them.
bool LearnsByBackpropagation(LearningWay way);
// The learning settings the measured runs recommend for the way: imitation's RecommendedLearning()
// (for the coach and long runs), own successes' the textbook rule at rate 0.05, evolution's the
// defaults (it was measured with them); none's imitation's, for when the network learns again.
LearningSettings RecommendedLearningFor(LearningWay way);
// The learning steps between ticks the measured runs recommend for the way: imitation's 100, with
// which the coach, the rule's or the person's, teaches a network in five to ten minutes at the
// window's pace (none's as imitation's); none for the other ways, which were not measured with them.
ArchiveSettings RecommendedArchiveLearningFor(LearningWay way);

// The ways' own settings: each belongs to one way and changes nothing in the others.
struct WaySettings {
  double exploration = 0.3;  // successes: at most this share of the ticks explores (see SuccessLearner)
  int approaches = 30;       // evolution: a candidate is judged on the game's last this many approaches
  double step = 0.5;         // evolution: the first step size, the spread of a candidate's change to each weight
  bool operator==(const WaySettings&) const = default;
};

enum class WaySetting : unsigned char { Exploration, Approaches, Step };
inline constexpr std::size_t WaySettingCount = 3;

// One setting of a way (network/setting.h), and the way it belongs to.
struct WaySettingInfo : SettingRow<WaySettings> {
  WaySetting setting;
  LearningWay way;
};
// Every way's setting, in WaySetting's order.
std::span<const WaySettingInfo> WaySettingTable();
const WaySettingInfo& InfoOf(WaySetting setting);
// The first refused value of the settings ("the exploration must be a share from 0 to 1, not
// 1.5"); "" when all are allowed.
std::string CheckWaySettings(const WaySettings& settings);

// Every OwnPlayEvery-th approach a way that explores plays without exploring, so that the curve
// shows what the network has learned apart from what exploring costs.
constexpr int OwnPlayEvery = 5;
constexpr double MinStep = 0.001;  // the evolution's step size adapts within these bounds
constexpr double MaxStep = 10.0;

// ---- The learners --------------------------------------------------------------------------------

// What the network's side of a tick did, for the learner to record once both bats have moved.
struct NetworkTick {
  const std::string& view;  // the pattern the network computed from: its own view of the situation
  double batStart;          // its bat's centre before this tick's step
  Move playerMove;          // what the player's bat did, as it teaches
};

// After each tick of a replayed approach: the copy's state, and its counts at the replay's start
// and now; false ends the replay.
using ReplayedTick = std::function<bool(const GameState&, const GameStatistics& before, const GameStatistics& now)>;
// Plays a copy of the game from `start` with the network as it is now (the game's gravity and
// slowdown, nobody learning), calling `after` after each of the copy's ticks until it answers false.
using ApproachReplay = std::function<void(const GameState& start, const ReplayedTick& after)>;

// A learner's view of the game: what it may read and the few things it may change. With it a
// learner stands below the game, whose tick calls it.
struct LearnerContext {
  Archive& archive;          // the learning pass: imitation and own successes run it
  PatternRecorder patterns;  // imitation's lessons, into the teachers' pending patterns
  // A function the game provides, so that the evolution replays copies of the tick without calling up into the game.
  ApproachReplay replay;
  const GameState& state;
  const CheckBox& learning;       // "Učení": no way learns without it
  CheckBox& newLearning;          // "Start nového učení": the next learning draws new weights
  GameStatistics& statistics;     // the game's counts, which the learners add to
  NetworkChanges& weightChanges;  // every change a learner makes to the weights counts here
  const WaySettings& ways;        // the ways' settings, read when needed
  RandomSource& random;           // the game's seeded source
};

// What a way is doing now, as far as it has figures of its own, for the window's words: none where
// the way has no such figure. (Its counts, such as the evolution's candidates, are the game's
// statistics.)
struct LearnerFigures {
  std::optional<double> exploration;  // the share of the ticks explored now
  std::optional<double> missShare;    // the share of the recent approaches missed
  std::optional<int> waitingMoves;    // moves of the approach under way waiting for its end
  std::optional<double> stepSize;     // the spread of the next candidate's change to each weight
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
  virtual LearnerFigures Figures() const { return {}; }
};

// Imitation, as the window has always learned: the player's bat's patterns while the ball comes
// towards it, the coach's labels of the network's situations, and a learning pass at every return
// by the player's bat.
class ImitationLearner : public Learner {
public:
  explicit ImitationLearner(const LearnerContext& context) : context_(context) {}
  void Record(const NetworkTick& tick) override;
  void OpponentReturned() override;

private:
  LearnerContext context_;
};

// From its own successes. While the ball comes towards the network's bat, the bat makes whole
// steps: the move is drawn from the network's output (a step up with probability 1 - 2 * output
// below 0.5, down with 2 * output - 1 above it, else none, so that the mean step is the one the
// output asks for and a sure network explores little), and in a share of the ticks a move drawn at
// random replaces it: the exploration setting times the share of the last RecentApproaches
// approaches that the network missed, so that exploring fades as it learns and comes back when it
// plays worse. Each tick's move waits with its situation. When the network returns the ball, they
// join the archive as patterns (with their mirrors) and the learning pass runs; when it misses,
// they are dropped. A pattern's target is the network's output in that tick moved towards the
// move it made (0, 0.5 or 1) by the same share of misses: the more balls it returns, the less a
// return tells, and the less it changes. Every OwnPlayEvery-th approach the network plays on its
// own output, and explores and records nothing.
class SuccessLearner : public Learner {
public:
  SuccessLearner(const LearnerContext& context, PendingPatterns pending) : context_(context), pending_(pending) {}
  double Steer(double output) override;
  bool Exploring() const override { return approach_ && exploring_; }
  void Record(const NetworkTick& tick) override;
  void NetworkReturned() override;
  void NetworkMissed() override;
  void Forget() override;
  LearnerFigures Figures() const override;

  // Where a returned approach's patterns wait for the learning pass that archives them.
  PendingPatterns Pending() const { return pending_; }
  int WaitingMoves() const { return static_cast<int>(moves_.size()); }  // of the approach under way
  // The share of the last RecentApproaches approaches the network missed; 1 before any ended.
  double MissShare() const;
  double Exploration() const;  // the share of ticks explored now

  static constexpr int RecentApproaches = 100;

private:
  // A tick's move: the network's view, the move the bat made as a target, the network's output.
  struct Step {
    std::string view;
    double made = 0.5;
    double output = 0.5;
  };
  void EndApproach(bool missed);

  LearnerContext context_;
  PendingPatterns pending_;
  bool approach_ = false;                              // the ball is on its way to the network's bat
  bool exploring_ = false;                             // and this approach explores
  double output_ = 0.5;                                // the network's output in this tick
  std::vector<Step> moves_;                            // the approach's moves so far
  std::int64_t approaches_ = 0;                        // approaches begun
  std::int64_t ended_ = 0;                             // approaches ended, returned or missed
  std::array<bool, RecentApproaches> recentMisses_{};  // whether each of the last ones was missed, in a ring
};

// By evolution: a (1+1) evolution strategy. The network plays the game with the best weights found
// so far (the parent). When one of its approaches ends, that approach joins the fixture (the last
// `approaches` approaches, each kept as the game was when the ball set off, with how the parent
// did), and a candidate is made: every weight moved by the step size times a nearly normal draw.
// It is judged on copies of the game that replay the fixture's approaches, every tick so played
// counted in the game's ticks, and replaces the parent unless the parent did better: returned more
// of them, or as many with the balls it missed passing closer to its bat. (A candidate just as good
// is taken, so that the search moves on over the plateaus where every nearby network keeps its bat
// at an edge.) The step size grows after a candidate is taken and shrinks after one is not, so
// that about one in five is.
class EvolutionLearner : public Learner {
public:
  EvolutionLearner(const LearnerContext& context, ZELK_NETWORK& network);
  ~EvolutionLearner() override;
  void Record(const NetworkTick& tick) override;
  void NetworkReturned() override;
  void NetworkMissed() override;
  void Forget() override;

  LearnerFigures Figures() const override;
  double StepSize() const;  // the step size the next candidate takes: the chosen first one until it adapts
  std::vector<GameState> FixtureStarts() const;  // where the fixture's approaches start, oldest first

  // How a network did in one approach: whether it returned the ball, and if not, how far the
  // ball passed from its bat (pixels between the ball's centre and the bat's nearer end, in the
  // last tick before it passed).
  struct Result {
    bool returned = false;
    double gap = 0.0;
  };
  // Plays the approach that starts from `start` on a copy of the game (the context's replay) with
  // the network as it is now, counting the ticks in the game's; public for tests.
  Result Replay(const GameState& start);

private:
  struct Approach;
  void EndApproach(bool returned);
  void Generation();

  LearnerContext context_;
  ZELK_NETWORK& network_;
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
