// How a game starts, in the window and in the trainer alike.
#include "game/game.h"

bool StartGame(Game& game, ZELK_NETWORK& network, const GameStart& start) {
  game.SeedRandom(start.seed);
  game.Teaching = start.teacher;
  game.Ways = start.ways;
  game.ChooseLearningWay(start.way);
  bool built = true;
  if (start.loaded) {
    game.GoOnFromLoadedNetwork(start.gravity, start.slowdown);
  } else {
    built = network.Build(start.shape);
    game.StartNewNetwork();
  }
  game.CheckBoxGravity.SetChecked(start.gravity);
  game.CheckBoxSlow.SetChecked(start.slowdown);
  game.CheckBoxPing.SetChecked(start.pingpong);
  game.CheckBoxSledovat.SetChecked(start.opponent);
  game.CheckBoxTrener.SetChecked(start.coach);
  game.CheckBoxUceni.SetChecked(start.learning);
  game.Serve();
  return built;
}
