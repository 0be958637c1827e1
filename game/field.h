// The game's ground: the playfield's geometry, the simulation state and the game's running counts,
// a bat's move and the targets it teaches, and the seeded random source. Everything else in game/
// stands on this; it stands on nothing of game/.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

// ---- Playfield geometry, in pixels: origin at the top left, y downwards --------------------------

constexpr int FieldWidth = 809;
constexpr int FieldHeight = 537;
constexpr int NetBatLeft = 8;  // the network's bat (left) never leaves this x
constexpr int NetBatWidth = 16;
constexpr int NetBatHeight = 74;
constexpr int PlayerBatLeft = 784;  // the player's bat (right) never leaves this x
constexpr int PlayerBatWidth = 16;
constexpr int PlayerBatHeight = 74;
constexpr int BallWidth = 8;
constexpr int BallHeight = 8;
constexpr int CoachLimit = 10000;  // the coach's pattern pairs waiting for a pass; the oldest go first

// The network's shape the window and the trainer start with: five inputs, one output.
inline constexpr char DefaultShape[] = "5-3-10-1";

// The five values of the network's view of a situation, in the pattern's order: the ball's x and y
// as shares of the field, its x speed as a share of the serve's speed, its y speed shifted by half
// that speed as a share of it, and the height of the bat that sees it as a share of the field.
// The one encoding of the game's patterns and of the decision picture's inputs.
std::array<double, 5> SituationValues(double ballX, double ballY, double ballVX, double ballVY, double speed,
                                      double batY);

// ---- The state of a game --------------------------------------------------------------------

// The simulation state. Positions are centres, velocities pixels per tick.
struct GameState {
  double BallX = 0.0;
  double BallY = 0.0;
  double BallVX = 0.0;        // > 0 towards the player's (right) bat
  double BallVY = 0.0;        // > 0 downwards
  double Speed = 8.0;         // the ball's x speed after a serve or return; one bat step
  double BatNetY = 0.0;       // centre of the network's bat
  double BatPlayerY = 0.0;    // centre of the player's bat
  int ServeSide = 0;          // 0: the network's bat serves next; other values: the player's
  double FollowOffset = 0.0;  // aim offset of the automatic opponent (whole numbers)
  int RecordIdle = 1;         // 1: the next tick without a move may be recorded
};

// What the ticks did, for a trainer that runs the game without a window; the game only counts.
struct GameStatistics {
  std::int64_t Ticks = 0;
  std::int64_t PlayerReturns = 0;   // returns by the player's (right) bat
  std::int64_t NetworkReturns = 0;  // returns by the network's (left) bat
  std::int64_t PlayerPoints = 0;
  std::int64_t NetworkPoints = 0;
  std::int64_t LearningPasses = 0;
  std::int64_t LearningSteps = 0;  // archived patterns gone through, as the counter counts them
  // Learning steps between ticks: asked for (the setting, in each tick that had an archive to learn
  // from) and done (fewer where the window ran out of time before the next tick).
  std::int64_t StepsBetweenTicksAsked = 0;
  std::int64_t StepsBetweenTicks = 0;
  std::int64_t CoachPatterns = 0;  // situations the coach labelled, each kept with its mirror
  // The approach ticks in which the person steered the network's bat, and the situations recorded
  // from it (those ticks and the first after each release), each kept with its mirror.
  std::int64_t TakenOverTicks = 0;
  std::int64_t TakeoverPatterns = 0;
  // How the network plays against what it is taught: the ticks in which the ball flew towards its
  // bat, and of them those in which its output was nearest the target the teacher's rule gives
  // for its own situation (Coach::Rule), whether the coach teaches or not.
  std::int64_t NetworkApproachTicks = 0;
  std::int64_t PlayAgreements = 0;
  double SquaredError = 0.0;  // the learning steps' (target - output)^2, the mean over the outputs, summed
  // Of the network's returns and of the balls that passed it, those in approaches it played on its
  // own output, without a learner's exploring: how it plays now (with evolution, the best network
  // so far).
  std::int64_t OwnPlayReturns = 0;
  std::int64_t OwnPlayMisses = 0;
  // Evolution: the ticks played on copies of the game to judge candidates (counted in Ticks too),
  // the candidates judged and those that replaced the network.
  std::int64_t JudgedTicks = 0;
  std::int64_t Candidates = 0;
  std::int64_t Improvements = 0;
};

// Whether the network's weights changed since it was built, loaded or saved. Every change the game
// makes counts (a learning step, an evolution candidate taken over); building and loading mark the
// network kept, and so does the window when it saves it. The window asks before closing on a
// network with changes not kept.
class NetworkChanges {
public:
  void Changed() { ++changes_; }
  void Kept() { kept_ = changes_; }
  bool SinceKept() const { return changes_ != kept_; }

private:
  std::int64_t changes_ = 0;
  std::int64_t kept_ = 0;
};

// ---- Moves, targets and chance ---------------------------------------------------------------

// A bat's move in one tick: a step up, none, a step down.
enum class Move : signed char { Up = -1, Stay = 0, Down = 1 };

// The targets of a pattern: the bat moved up, stayed, moved down.
inline constexpr std::string_view TargetUp = "0.0";
inline constexpr std::string_view TargetNone = "0.5";
inline constexpr std::string_view TargetDown = "1.0";
std::string_view TargetOf(Move move);
// The move whose target (0, 0.5 or 1) lies nearest a network output or a target's value: up below
// 0.25, down above 0.75, else stay (NaN too).
Move NearestMove(double value);

// The game's random source: the serve's angle, the opponent's aim. Its values are fixed by the
// standard, so a seed repeats the same game with any standard library.
class RandomSource {
public:
  void Seed(std::uint32_t seed) { generator_.seed(seed); }
  int Below(int n);  // 0 <= r < n, about uniform; 0 and nothing drawn for n <= 0
  double Share();    // 0 <= r < 1 in steps of 2^-32, one draw

private:
  std::mt19937 generator_;
};

// A move now and then replaced: in a share of the ticks, one drawn from up, none and down instead
// of the one chosen, from the game's random source (an unsteady teacher, a learner exploring). A
// share of 0 draws nothing.
Move Unsteady(Move chosen, double share, RandomSource& random);
