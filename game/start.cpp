// How a game starts, in the window and in the trainer alike.
#include "game/game.h"

#include <iterator>

namespace {

// Indexed by a switch's value, as its getter reports it: 0 is "off", 1 is "on".
constexpr const char* OffOn[] = {"off", "on"};
// One word per value of the coach row's getter: 0 off, 1 on, 2 takeover.
constexpr const char* CoachKinds[] = {"off", "on", "takeover"};
constexpr const char* CoachPhrases[] = {"no coach", "coach", "coach taking over"};
constexpr const char* GravityPhrases[] = {"no gravity", "gravity"};
constexpr const char* SlowdownPhrases[] = {"no slowdown", "slowdown"};
constexpr const char* PingpongPhrases[] = {"the network serves", "serves from both sides"};

template <bool GameStart::*Field>
SettingRow<GameStart> Switch(SettingWords words) {
  // Overwrites any choices and allowed text the caller passed, so every switch reads the same.
  words.choices = OffOn;
  words.allowed = "on or off";
  return {words, [](const GameStart& s) { return s.*Field ? 1.0 : 0.0; },
          [](GameStart& s, double on) { s.*Field = on != 0.0; }};
}

// InfoOf indexes this array by the GameSwitch value, so the rows must keep the enum's order.
const SettingRow<GameStart> SwitchRows[] = {
    // The coach is a switch with a third value: on, the rule labels; takeover, the person steers.
    {{.name = "coach",
      .option = "coach",
      .column = "coach",
      .fileKey = nullptr,
      .keptKey = nullptr,
      .help = "The coach (\"Trenér\"): on, the automatic opponent also labels the situations of the network's "
              "own bat, so that the network learns from its own play; takeover, the opponent takes the network's "
              "bat over where it judges the network will miss and steers it to the end of that approach, and the "
              "network learns those ticks",
      .allowed = "on or off, or takeover",
      .choices = CoachKinds,
      .phrases = CoachPhrases},
     [](const GameStart& s) { return s.coach ? (s.takeover ? 2.0 : 1.0) : 0.0; },
     [](GameStart& s, double kind) {
       // Any nonzero kind turns the coach on: 1 gives the coach alone, 2 gives the coach with
       // takeover.
       s.coach = kind != 0.0;
       // Takeover is set only by exactly 2. The getter reports takeover without the coach as 0.
       s.takeover = kind == 2.0;
     }},
    Switch<&GameStart::gravity>({.name = "gravity",
                                 .option = "gravity",
                                 .column = "gravity",
                                 .fileKey = nullptr,
                                 .keptKey = nullptr,
                                 .help = "Gravity: the ball falls",
                                 .phrases = GravityPhrases}),
    Switch<&GameStart::slowdown>({.name = "slowdown",
                                  .option = "slowdown",
                                  .column = "slowdown",
                                  .fileKey = nullptr,
                                  .keptKey = nullptr,
                                  .help = "Slowdown: the ball loses speed as it flies",
                                  .phrases = SlowdownPhrases}),
    Switch<&GameStart::pingpong>({.name = "pingpong",
                                  .option = "pingpong",
                                  .column = "pingpong",
                                  .fileKey = nullptr,
                                  .keptKey = nullptr,
                                  .help = "Serves from both sides in turn (otherwise the network serves)",
                                  .phrases = PingpongPhrases}),
};
// This checks only the count of rows, not their order.
static_assert(std::size(SwitchRows) == GameSwitchCount, "a row for every switch");

}  // namespace

std::span<const SettingRow<GameStart>> GameSwitchTable() { return SwitchRows; }

const SettingRow<GameStart>& InfoOf(GameSwitch gameSwitch) { return SwitchRows[static_cast<std::size_t>(gameSwitch)]; }

// The order matters: the seed, then the learning way, then the network, then the switches, with
// the serve last.
bool StartGame(Game& game, ZELK_NETWORK& network, const GameStart& start) {
  game.SeedRandom(start.seed);
  game.Teaching = start.teacher;
  game.Ways = start.ways;
  game.ArchiveLearning = start.archive;
  // Only the chosen way is set here; the tick makes it active while the ball is not coming towards
  // the network's bat.
  game.ChooseLearningWay(start.way);
  bool built = true;
  if (start.loaded) {
    game.GoOnFromLoadedNetwork(start.gravity, start.slowdown);
  } else {
    built = network.Build(start.shape);
    // A new learning starts even when Build refused the shape.
    game.StartNewNetwork();
  }
  // These switches are also set for a loaded network, after GoOnFromLoadedNetwork has had the same
  // gravity and slowdown.
  game.CheckBoxGravity.SetChecked(start.gravity);
  game.CheckBoxSlow.SetChecked(start.slowdown);
  game.CheckBoxPing.SetChecked(start.pingpong);
  game.CheckBoxSledovat.SetChecked(start.opponent);
  game.CheckBoxTrener.SetChecked(start.coach);
  game.CoachTakesOver = start.takeover;
  game.CheckBoxUceni.SetChecked(start.learning);
  // Serve reads the gravity box to draw BallVY, and draws from the seeded random source, so it has
  // to come after both.
  game.Serve();
  return built;
}
