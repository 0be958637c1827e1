// The arrow keys as a test holds them, for the game's tests and the window's.
#pragma once

#include "game/game.h"

class ScriptedKeys : public KeySource {
public:
  bool Up = false;
  bool Down = false;
  bool UpPressed() override { return Up; }
  bool DownPressed() override { return Down; }
};
