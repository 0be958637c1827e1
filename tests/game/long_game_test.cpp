// Long games: the state's invariants hold over two hundred thousand ticks, and the same seeds replay
// the same game.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fields/fields.h"
#include "game/game.h"
#include "network/numbers.h"
#include "tests/game/game_fixture.h"

namespace {

// A pattern text as the game writes it: five numbers, nothing after them.
bool ReadsAsFiveFiniteNumbers(const std::string& text) {
  for (int i = 0; i < 5; ++i) {
    const std::string field = PatternField(text, i);
    if (field.empty() || !std::isfinite(ReadFloat(field))) return false;
  }
  return PatternField(text, 5).empty();
}

// The automatic opponent against the network, learning on throughout, the four combinations of
// gravity and slowdown in turn, serves from both sides.
void StartLongGame(Game& game) {
  game.SeedRandom(4);
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(true);
  game.CheckBoxPing.SetChecked(true);
  game.CheckBoxStart.SetChecked(true);
  game.Serve();
}

void SetOptionsForTick(Game& game, int tick) {
  const int phase = tick / 25000;
  game.CheckBoxGravity.SetChecked(phase % 2 == 1);
  game.CheckBoxSlow.SetChecked(phase % 4 >= 2);
}

TEST(LongGame, KeepsItsInvariantsOverTwoHundredThousandTicks) {
  FixRandomWeightSeed(7);
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  StartLongGame(game);

  int checked = 0;                            // pending entries already checked
  int longestTopContact = 0, topContact = 0;  // ticks in a row with the ball over the top edge
  for (int tick = 0; tick < 200000; ++tick) {
    SetOptionsForTick(game, tick);
    game.TimerTimer();
    const GameState& s = game.State;

    ASSERT_EQ(game.ListBoxInput.Count(), game.ListBoxOutput.Count()) << "tick " << std::to_string(tick);
    ASSERT_EQ(game.ListBoxInputArchiv.Count(), game.ListBoxOutputArchiv.Count());
    ASSERT_LE(game.ListBoxInputArchiv.Count(), ArchiveLimit);
    ASSERT_GE(s.BatPlayerY - PlayerBatHeight * 0.5, 0.0);
    ASSERT_LE(s.BatPlayerY + PlayerBatHeight * 0.5, FieldHeight);
    ASSERT_GE(s.BatNetY - NetBatHeight * 0.5, 0.0);
    ASSERT_LE(s.BatNetY + NetBatHeight * 0.5, FieldHeight);
    // The walls hold the ball: it never gets more than one tick's travel beyond an edge.
    ASSERT_GT(s.BallY, -8.0) << "tick " << std::to_string(tick);
    ASSERT_LT(s.BallY, FieldHeight + 8.0) << "tick " << std::to_string(tick);

    if (game.ListBoxInput.Count() < checked) checked = 0;
    for (; checked < game.ListBoxInput.Count(); ++checked) {
      ASSERT_TRUE(ReadsAsFiveFiniteNumbers(game.ListBoxInput.Entry(checked))) << game.ListBoxInput.Entry(checked);
    }

    topContact = s.BallY - BallHeight * 0.5 < 0 ? topContact + 1 : 0;
    longestTopContact = std::max(longestTopContact, topContact);
  }

  // The counters agree with the captions, and the game really played: passes over a full archive.
  const GameStatistics& statistics = game.Statistics;
  EXPECT_EQ(ReadInteger(game.LabelPlay.Caption), statistics.NetworkPoints);
  EXPECT_EQ(ReadInteger(game.LabelManual.Caption), statistics.PlayerPoints);
  EXPECT_EQ(ReadInteger(game.LabelCelkem.Caption), statistics.LearningSteps);
  EXPECT_EQ(statistics.LearningPasses, statistics.PlayerReturns);
  EXPECT_EQ(game.ListBoxInputArchiv.Count(), ArchiveLimit);
  EXPECT_GT(statistics.PlayerReturns, 100);
  EXPECT_GT(statistics.NetworkReturns, 0);
  // A ball over the top edge heads back at once (a wall that reversed it whatever its direction
  // kept some balls creeping above the edge for dozens of ticks in this very game).
  EXPECT_LE(longestTopContact, 3);
  FixRandomWeightSeed(std::nullopt);
}

TEST(LongGame, SameSeedsReplayTheSameGame) {
  auto play = [](ZELK_NETWORK& network, Game& game) {
    FixRandomWeightSeed(9);
    network.Build("5-3-10-1");
    StartLongGame(game);
    for (int tick = 0; tick < 20000; ++tick) {
      SetOptionsForTick(game, tick * 10);
      game.TimerTimer();
    }
  };
  ZELK_NETWORK firstNetwork, secondNetwork;
  Game first(firstNetwork), second(secondNetwork);
  play(firstNetwork, first);
  play(secondNetwork, second);
  FixRandomWeightSeed(std::nullopt);

  EXPECT_EQ(first.State.BallX, second.State.BallX);
  EXPECT_EQ(first.State.BallY, second.State.BallY);
  EXPECT_EQ(first.State.BatNetY, second.State.BatNetY);
  EXPECT_EQ(first.State.FollowOffset, second.State.FollowOffset);
  EXPECT_EQ(first.LabelCelkem.Caption, second.LabelCelkem.Caption);
  EXPECT_EQ(first.LabelPlay.Caption + ":" + first.LabelManual.Caption,
            second.LabelPlay.Caption + ":" + second.LabelManual.Caption);
  EXPECT_EQ(firstNetwork.Layers[2].Neurons[0].Weights, secondNetwork.Layers[2].Neurons[0].Weights);
}

}  // namespace
