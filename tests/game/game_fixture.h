// What the game tests share: the scripted arrow keys, a network with a fixed output,
// and a game with a fixed random seed whose network's bat stays where it is put.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/support/scripted_keys.h"

// Shape 5-1 with zero input weights: the one output is Sigmoid(-biasWeight) whatever the inputs,
// exactly 0.5 for bias 0 (the bat stays) and exactly 1.0 for bias -1000 (a full step down).
void BuildConstantNetwork(ZELK_NETWORK& network, double biasWeight);

// Field `index` of a pattern text, as every reader of patterns splits it.
std::string PatternField(const std::string& text, int index);

class GameTest : public testing::Test {
protected:
  GameTest();

  // The next tick's motion brings the ball to (x, y); its velocity is then (vx, vy).
  void BallArrives(double x, double y, double vx, double vy);
  // Bat centres, with their drawn tops where a tick would leave them.
  void PlaceBats(double networkY, double playerY);
  // Appends `pairs` made-up pattern pairs to the pending lists.
  void AddPending(int pairs);

  ZELK_NETWORK network;
  Game game{network};
  ScriptedKeys keys;
};
