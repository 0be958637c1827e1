// What the game tests share (game_fixture.h): a network with a fixed output, a pattern text's
// fields as every reader splits them, and a seeded game whose network's bat stays where it is put.
#include "tests/game/game_fixture.h"

#include "fields/fields.h"
#include "tests/support/cases.h"

void BuildConstantNetwork(ZELK_NETWORK& network, double biasWeight) {
  network.Build("5-1");
  SetNeuron(network.Layers[1].Neurons[0], {0.0, 0.0, 0.0, 0.0, 0.0}, biasWeight);
}

std::string PatternField(const std::string& text, int index) {
  std::string field;
  GetField(text, '-', field, index, '"');
  return field;
}

GameTest::GameTest() {
  BuildConstantNetwork(network, 0.0);
  game.SeedRandom(1);
  game.Keys = &keys;
}

void GameTest::BallArrives(double x, double y, double vx, double vy) {
  game.State.BallX = x - vx;
  game.State.BallY = y - vy;
  game.State.BallVX = vx;
  game.State.BallVY = vy;
}

void GameTest::PlaceBats(double networkY, double playerY) {
  game.State.BatNetY = networkY;
  game.State.BatPlayerY = playerY;
  game.PanelPlay.Top = static_cast<int>(networkY - NetBatHeight * 0.5);
  game.PanelManual.Top = static_cast<int>(playerY - PlayerBatHeight * 0.5);
}

void GameTest::AddPending(int pairs) {
  for (int i = 0; i < pairs; ++i) {
    game.ListBoxInput.Append("0.1-0.2-0.3-0.4-0.5");
    game.ListBoxOutput.Append("1.0");
  }
}
