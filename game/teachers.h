// The teachers: who says, in each tick, what a bat should do. The arrow keys and the automatic
// opponent steer the player's (right) bat, whose moves the network imitates; the coach labels the
// network's own situations with the opponent's rule. Each answers, for the situation it sees, up,
// stay or down, and names the pending patterns its lessons wait in until the next learning pass.
// The game's tick asks them and records (game.h); they never move a bat themselves.
#pragma once

#include <array>
#include <optional>
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>

#include "game/controls.h"
#include "game/field.h"
#include "network/setting.h"

// How much a teacher is like a person: it reacts late and now and then presses the wrong key. The
// automatic opponent plays so, and the coach labels as it would; 0 and 0 is the perfect rule.
struct TeacherSettings {
  int delay = 0;       // it sees the ball as it was this many ticks earlier (and its own bat as it is)
  double noise = 0.0;  // in each tick, with this probability, a key drawn from up, none and down instead
  bool operator==(const TeacherSettings&) const = default;
};
constexpr int MaxTeacherDelay = 40;  // a second at the window's 40 ticks a second
constexpr double MaxTeacherNoise = 0.5;
// The teacher's manner, a row per setting (network/setting.h), in TeacherSettings' order.
enum class TeacherSetting : unsigned char { Delay, Noise };
inline constexpr std::size_t TeacherSettingCount = 2;
std::span<const SettingRow<TeacherSettings>> TeacherSettingTable();
const SettingRow<TeacherSettings>& InfoOf(TeacherSetting setting);
// Why a setting is refused, with its range ("the teacher's delay must be a whole number of ticks
// from 0 to 40, not 50"); "" when both are allowed.
std::string TeacherSettingsProblem(const TeacherSettings& settings);

// The ball as the game recorded it in the last ticks, newest first: what a late teacher sees.
struct BallView {
  double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
};
class BallHistory {
public:
  void Record(const GameState& state);  // once a tick, after the ball moved, before the teachers look
  // The ball `ticks` ticks before the newest record (the oldest one while there are fewer); the
  // state's own ball when `ticks` is 0 or nothing was recorded yet.
  BallView Seen(const GameState& state, int ticks) const;

private:
  std::array<BallView, MaxTeacherDelay + 1> ring_{};
  std::int64_t recorded_ = 0;
};

// Patterns a teacher labelled, each followed by its mirror and the mirrored target, that wait for
// the next learning pass to archive them.
struct PendingPatterns {
  TextList& inputs;
  TextList& targets;
};

class Teacher {
public:
  explicit Teacher(PendingPatterns pending) : pending_(pending) {}
  virtual ~Teacher() = default;
  Teacher(const Teacher&) = delete;
  Teacher& operator=(const Teacher&) = delete;

  // The move it makes, or would make, this tick for a bat whose centre is at batY.
  virtual Move Decide(double batY) = 0;
  // Where its lessons wait for the next learning pass.
  PendingPatterns Pending() const { return pending_; }

private:
  PendingPatterns pending_;
};

// ---- The rule the automatic opponent and the coach follow ----------------------------------------

// Where a ball at height `ballY` falling `ballVY` a tick is after `ticks` ticks on a straight line,
// reflected once at the top and then once at the bottom: how both the opponent and the coach aim.
double ReflectedHeight(double ticks, double ballY, double ballVY);
// Where a ball moving towards the network's bat (ballVX < 0) brings its centre to the field's left
// edge: the coach's aim.
double ArrivalAtNetworkEdge(double ballX, double ballY, double ballVX, double ballVY);

// A bat steps towards its aim: up when the aim is a step or more above its centre, down when the
// aim is below its centre, else it stays (an aim less than a step above would only make it step
// up and back).
Move AimMove(double aim, double batY, double step);
// The same rule as bat heights for a given aim: down below stayFrom, up from upFrom on (upFrom is
// aim + step up to its rounding; the rule itself compares as AimMove does).
struct AimBoundary {
  double stayFrom = 0.0;
  double upFrom = 0.0;
};
AimBoundary AimBoundaryFor(double aim, double step);

// ---- The teachers ----------------------------------------------------------------------------------

// The player at the arrow keys: each key held is a step, both together cancel out.
class PlayerKeys : public Teacher {
public:
  PlayerKeys(PendingPatterns pending, KeySource* const& keys) : Teacher(pending), keys_(keys) {}
  Move Decide(double batY) override;  // queries Up, then Down, once each; none pressed without keys

private:
  KeySource* const& keys_;  // the game's, which the window or a test sets
};

// The automatic opponent ("Sledovat míč") on the player's bat: while the ball comes towards it, a
// step towards where the ball will reach the field's right edge, plus an aim offset; while the ball
// moves away, a new whole offset drawn each tick (the last one holds for the approach).
// Late and unsteady as the teacher's settings say: it sees the ball as it was, and in a share of
// the ticks presses a key drawn at random instead of its own (both from the game's random source).
class AutomaticOpponent : public Teacher {
public:
  AutomaticOpponent(PendingPatterns pending, GameState& state, const BallHistory& history,
                    const TeacherSettings& settings, RandomSource& random)
      : Teacher(pending), state_(state), history_(history), settings_(settings), random_(random) {}
  Move Decide(double batY) override;  // draws the offset into the game's FollowOffset

private:
  GameState& state_;
  const BallHistory& history_;
  const TeacherSettings& settings_;
  RandomSource& random_;
};

// The coach ("Trenér"): the opponent's rule for the network's bat, without an aim offset: a step
// towards where the ball will reach the field's left edge. For a ball coming towards the network's
// bat (BallVX < 0).
// It labels as the opponent would play: late by the same delay and, in Decide, unsteady by the
// same share.
class Coach : public Teacher {
public:
  Coach(PendingPatterns pending, const GameState& state, const BallHistory& history, const TeacherSettings& settings,
        RandomSource& random)
      : Teacher(pending), state_(state), history_(history), settings_(settings), random_(random) {}
  Move Decide(double batY) override;
  // The rule's move, late as the teacher is but never unsteady, and drawing nothing: what the
  // network is meant to learn, for measuring how it plays.
  Move Rule(double batY) const;
  // The rule's lines for a ball at (ballX, ballY) with velocity (ballVX, ballVY) coming towards
  // the network's bat: the bat heights from which it says stay and up.
  static AimBoundary Boundary(double ballX, double ballY, double ballVX, double ballVY, double speed);

private:
  const GameState& state_;
  const BallHistory& history_;
  const TeacherSettings& settings_;
  RandomSource& random_;
};

// Whether a person watching the network's bat would take it over: the ball, as the person sees it
// `delay` ticks late, comes towards the network's bat, and that bat, were it to move a whole step
// towards the ball's arrival every tick from now, would cover it with fewer than TakeoverSlack
// ticks to spare (or not at all). A person steps in while a full-speed bat still makes it.
bool WillMiss(const BallView& seen, int delay, double batY, double speed);
constexpr int TakeoverSlack = 8;  // ticks; 200 ms at the window's pace

// The person taking over the network's bat, the coach's third kind: while the ball comes towards
// the network's bat, the person's own bat has nothing to do, so the arrow keys steer the network's
// bat instead of its output, tick by tick as they are held. With the automatic opponent playing
// for the person (the window's "Sledovat míč", and the trainer), the opponent takes over when it
// judges that the network will miss (WillMiss) and steers by the coach's rule, late and unsteady as
// it plays, to the end of that approach. Its lessons are the network's own situations with the
// person's moves.
class Takeover : public Teacher {
public:
  Takeover(PendingPatterns pending, const GameState& state, const BallHistory& history, const TeacherSettings& settings,
           RandomSource& random, KeySource* const& keys)
      : Teacher(pending),
        rule_(pending, state, history, settings, random),
        state_(state),
        history_(history),
        settings_(settings),
        keys_(keys) {}
  // The person's move with the network's bat (its centre at batY) in this tick of an approach, or
  // none where the network plays. `simulated`: the automatic opponent is the person.
  std::optional<Move> Steer(double batY, bool simulated);
  Move Decide(double batY) override;        // the simulated person's move: the coach's rule, late and unsteady
  void EndApproach() { holding_ = false; }  // the next approach starts with the network playing

private:
  Coach rule_;  // how the simulated person steers
  const GameState& state_;
  const BallHistory& history_;
  const TeacherSettings& settings_;
  KeySource* const& keys_;
  bool holding_ = false;  // the simulated person has taken this approach over
};
