// The teachers and the rule the automatic opponent and the coach share.
#include "game/teachers.h"

#include <cmath>

#include "game/game.h"

namespace {

constexpr int AimMargin = 6;  // the opponent's offsets span the bat's height less this

}  // namespace

std::string_view TargetOf(Move move) {
  switch (move) {
    case Move::Up: return TargetUp;
    case Move::Down: return TargetDown;
    case Move::Stay: break;
  }
  return TargetNone;
}

// The generator's raw output modulo n: with n at most 68 the modulo's bias is negligible.
int RandomSource::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(generator_() % static_cast<std::uint32_t>(n));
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
  if (s.BallVX > 0) {
    // Where the ball's centre reaches the field's right edge on a straight line, reflected once
    // at each wall at most.
    const double aim = s.FollowOffset + ReflectedHeight((FieldWidth - s.BallX) / s.BallVX, s.BallY, s.BallVY);
    return AimMove(aim, batY, s.Speed);
  }
  s.FollowOffset = random_.Below(PlayerBatHeight - AimMargin) - (PlayerBatHeight - AimMargin) / 2;
  return Move::Stay;
}

// Imitation alone shows the network only the situations the player's bat gets into, and the
// player reaches its aim early and then waits: the network never sees what to do with the ball
// near and its own bat in the wrong place, and that is where it drifts. The coach labels the
// network's own situations with the opponent's rule, so those are learned too.
Move Coach::Decide(double batY) {
  const GameState& s = state_;
  return AimMove(ArrivalAtNetworkEdge(s.BallX, s.BallY, s.BallVX, s.BallVY), batY, s.Speed);
}

// The network's input holds the ball's speed, not its way: it is taught by patterns of a ball
// coming towards its bat, so a ball going the other way gets the lines of one coming.
AimBoundary Coach::Boundary(double ballX, double ballY, double ballVX, double ballVY, double speed) {
  return AimBoundaryFor(ArrivalAtNetworkEdge(ballX, ballY, -std::abs(ballVX), ballVY), speed);
}
