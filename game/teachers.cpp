// The teachers and the rule the automatic opponent and the coach share.
#include "game/teachers.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "network/numbers.h"

namespace {

constexpr int AimMargin = 6;  // the opponent's offsets span the bat's height less this

}  // namespace

// ---- A teacher like a person --------------------------------------------------------------------

namespace {

const SettingRow<TeacherSettings> TeacherRows[] = {
    {{.name = "teacher's delay",
      .option = "teacher-delay",
      .column = "teacher_delay",
      .fileKey = nullptr,
      .keptKey = "teacher/delay",
      .help = "The automatic opponent's reaction delay (a person's 150 to 300 ms are 6 to 12 ticks): it sees the "
              "ball as it was that many ticks earlier; the coach labels as late",
      .allowed = "a whole number of ticks from 0 to 40",
      .range = {.least = 0.0, .leastAllowed = true, .most = MaxTeacherDelay, .mostAllowed = true, .whole = true},
      .phrase = "teacher delay #"},
     [](const TeacherSettings& s) { return static_cast<double>(s.delay); },
     [](TeacherSettings& s, double value) { s.delay = static_cast<int>(value); }},
    {{.name = "teacher's noise",
      .option = "teacher-noise",
      .column = "teacher_noise",
      .fileKey = nullptr,
      .keptKey = "teacher/noise",
      .help = "The automatic opponent's unsteadiness: in that share of the ticks it presses a key drawn from up, none "
              "and down instead of its own; the coach labels as unsteadily",
      .allowed = "a share from 0 to 0.5",
      .range = {.least = 0.0, .leastAllowed = true, .most = MaxTeacherNoise, .mostAllowed = true},
      .phrase = "teacher noise #"},
     [](const TeacherSettings& s) { return s.noise; },
     [](TeacherSettings& s, double value) { s.noise = value; }},
};
static_assert(std::size(TeacherRows) == TeacherSettingCount, "a row for every setting of the teacher's manner");

}  // namespace

std::span<const SettingRow<TeacherSettings>> TeacherSettingTable() { return TeacherRows; }

const SettingRow<TeacherSettings>& InfoOf(TeacherSetting setting) {
  return TeacherRows[static_cast<std::size_t>(setting)];
}

std::string TeacherSettingsProblem(const TeacherSettings& settings) {
  return CheckSettings(TeacherSettingTable(), settings);
}

void BallHistory::Record(const GameState& state) {
  ring_[static_cast<std::size_t>(recorded_ % static_cast<std::int64_t>(ring_.size()))] = {state.BallX, state.BallY,
                                                                                          state.BallVX, state.BallVY};
  ++recorded_;
}

BallView BallHistory::Seen(const GameState& state, int ticks) const {
  if (ticks <= 0 || recorded_ == 0) return {state.BallX, state.BallY, state.BallVX, state.BallVY};
  const std::int64_t back = std::min<std::int64_t>(ticks, recorded_ - 1);
  const std::int64_t index = recorded_ - 1 - back;
  return ring_[static_cast<std::size_t>(index % static_cast<std::int64_t>(ring_.size()))];
}

// ---- The rule ---------------------------------------------------------------------------------------

double ReflectedHeight(double ticks, double ballY, double ballVY) {
  double height = ticks * ballVY + ballY;
  if (height < 0) height = -height;
  if (height > FieldHeight) height = FieldHeight - (height - FieldHeight);
  return height;
}

double ArrivalAtNetworkEdge(double ballX, double ballY, double ballVX, double ballVY) {
  return ReflectedHeight(ballX / -ballVX, ballY, ballVY);  // the ticks until its centre reaches x 0
}

Move AimMove(double aim, double batY, double step) {
  if (aim <= batY - step) return Move::Up;
  if (aim > batY) return Move::Down;
  return Move::Stay;  // on the centre, or less than a step above it (or no aim at all: NaN)
}

AimBoundary AimBoundaryFor(double aim, double step) { return {aim, aim + step}; }

// ---- The teachers -----------------------------------------------------------------------------------

Move PlayerKeys::Decide(double) {
  const bool up = keys_ != nullptr && keys_->UpPressed();
  const bool down = keys_ != nullptr && keys_->DownPressed();
  if (up == down) return Move::Stay;  // none, or both: a step up and one back down
  return up ? Move::Up : Move::Down;
}

Move AutomaticOpponent::Decide(double batY) {
  GameState& s = state_;
  const BallView ball = history_.Seen(s, settings_.delay);
  Move move = Move::Stay;
  if (ball.vx > 0) {
    // Where the ball's centre reaches the field's right edge on a straight line, reflected once
    // at each wall at most.
    const double aim = s.FollowOffset + ReflectedHeight((FieldWidth - ball.x) / ball.vx, ball.y, ball.vy);
    move = AimMove(aim, batY, s.Speed);
  } else {
    s.FollowOffset = random_.Below(PlayerBatHeight - AimMargin) - (PlayerBatHeight - AimMargin) / 2;
  }
  return Unsteady(move, settings_.noise, random_);
}

// Imitation alone shows the network only the situations the player's bat gets into, and the
// player reaches its aim early and then waits: the network never sees what to do with the ball
// near and its own bat in the wrong place, and that is where it drifts. The coach labels the
// network's own situations with the opponent's rule, so those are learned too.
Move Coach::Rule(double batY) const {
  const BallView ball = history_.Seen(state_, settings_.delay);
  if (!(ball.vx < 0)) return Move::Stay;  // a late teacher still sees the ball going away: no move yet
  return AimMove(ArrivalAtNetworkEdge(ball.x, ball.y, ball.vx, ball.vy), batY, state_.Speed);
}

Move Coach::Decide(double batY) { return Unsteady(Rule(batY), settings_.noise, random_); }

bool WillMiss(const BallView& seen, int delay, double batY, double speed) {
  if (!(seen.vx < 0)) return false;
  // Where it arrives at the field's edge, as the coach aims; the bat's face is a few ticks nearer,
  // which only makes the person step in a little earlier.
  const double arrival = ArrivalAtNetworkEdge(seen.x, seen.y, seen.vx, seen.vy);
  const double ticksLeft = (seen.x - (NetBatLeft + NetBatWidth)) / -seen.vx - delay;  // now, not as seen
  const double distance = std::abs(arrival - batY) - NetBatHeight * 0.5;              // to the bat's nearer end
  return distance > (ticksLeft - TakeoverSlack) * speed;
}

std::optional<Move> Takeover::Steer(double batY, bool simulated) {
  if (!simulated) {
    const bool up = keys_ != nullptr && keys_->UpPressed();
    const bool down = keys_ != nullptr && keys_->DownPressed();
    if (!up && !down) return std::nullopt;
    return up == down ? Move::Stay : up ? Move::Up : Move::Down;  // both: a step up and one back down
  }
  if (!holding_) holding_ = WillMiss(history_.Seen(state_, settings_.delay), settings_.delay, batY, state_.Speed);
  if (!holding_) return std::nullopt;
  return Decide(batY);
}

Move Takeover::Decide(double batY) { return rule_.Decide(batY); }

// The network's input holds the ball's speed, not its way: it is taught by patterns of a ball
// coming towards its bat, so a ball going the other way gets the lines of one coming.
AimBoundary Coach::Boundary(double ballX, double ballY, double ballVX, double ballVY, double speed) {
  return AimBoundaryFor(ArrivalAtNetworkEdge(ballX, ballY, -std::abs(ballVX), ballVY), speed);
}
