// The game's ground: the situation's values, the targets of moves, and the seeded random source.
#include "game/field.h"

#include <cmath>

std::array<double, 5> SituationValues(double ballX, double ballY, double ballVX, double ballVY, double speed,
                                      double batY) {
  const double width = FieldWidth;
  const double height = FieldHeight;
  return {ballX / width, ballY / height, std::abs(ballVX) / speed, (speed * 0.5 + ballVY) / speed, batY / height};
}

std::string_view TargetOf(Move move) {
  switch (move) {
    case Move::Up: return TargetUp;
    case Move::Down: return TargetDown;
    case Move::Stay: break;
  }
  return TargetNone;
}

Move NearestMove(double value) {
  if (value < 0.25) return Move::Up;
  if (value > 0.75) return Move::Down;
  return Move::Stay;
}

// The generator's raw output modulo n: with n at most 68 the modulo's bias is negligible.
int RandomSource::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(generator_() % static_cast<std::uint32_t>(n));
}

double RandomSource::Share() { return static_cast<double>(generator_()) * 0x1p-32; }

// A steady teacher draws nothing, so that its game is the perfect rule's, draw for draw.
Move Unsteady(Move chosen, double share, RandomSource& random) {
  if (share <= 0.0 || random.Share() >= share) return chosen;
  constexpr Move Keys[] = {Move::Up, Move::Stay, Move::Down};
  return Keys[random.Below(3)];
}
