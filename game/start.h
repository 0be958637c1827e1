// How a game starts, the same in the window and in the trainer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "game/archive.h"
#include "game/field.h"
#include "game/learners.h"
#include "game/teachers.h"
#include "network/setting.h"

class Game;
class ZELK_NETWORK;

// The start of a game, the same in the window and in the trainer: the random source seeded, the
// network built anew or taken as the caller loaded it, the switches set, and the first serve.
struct GameStart {
  std::uint32_t seed = 0;            // the game's random source (the weights' is RandomWeight's)
  std::string shape = DefaultShape;  // a new network of this shape ("Vytvořit síť")...
  bool loaded = false;               // ...or the caller's loaded one, learning going on from its weights ("Načíst")
  bool gravity = false;              // with `loaded`: the file's settings, or these when set
  bool slowdown = false;
  bool pingpong = false;                     // "PingPong": serves from both sides
  bool opponent = false;                     // "Sledovat míč": the automatic opponent plays the player's bat
  bool coach = false;                        // "Trenér"
  bool takeover = false;                     // with the coach: the person takes the network's bat over
  bool learning = false;                     // "Učení"
  TeacherSettings teacher;                   // how late and unsteady the opponent and the coach are
  LearningWay way = LearningWay::Imitation;  // how the network learns, from the first tick
  WaySettings ways;
  ArchiveSettings archive;  // learning from the archive between ticks
  bool operator==(const GameStart&) const = default;
};

// The switches a person or the trainer sets before the game (off or on, a row each as
// network/setting.h describes a setting), in the order run names and result files list them:
// the coach, then the field's gravity, slowdown and serves from both sides.
enum class GameSwitch : unsigned char { Coach, Gravity, Slowdown, Pingpong };
inline constexpr std::size_t GameSwitchCount = 4;
std::span<const SettingRow<GameStart>> GameSwitchTable();
const SettingRow<GameStart>& InfoOf(GameSwitch gameSwitch);
// A new network: built from the shape with the weights RandomWeight's source gives, and a new
// learning (Game::StartNewNetwork). A loaded one: Game::GoOnFromLoadedNetwork with the gravity
// and slowdown given. Then the switches, then the serve. False when Build refused the shape (its
// network is then empty); the game is started all the same.
bool StartGame(Game& game, ZELK_NETWORK& network, const GameStart& start);
