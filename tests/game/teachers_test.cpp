// The teachers: what each says for a situation, a late teacher answering an earlier situation, an
// unsteady one drawing from the game's seeded source, and the measures of what the network learned
// from them against how it plays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"
#include "tests/game/game_fixture.h"
#include "tests/support/cases.h"

namespace {

using TeachersTest = GameTest;

// The ball at x 400 coming left (to the network) or right (to the player) at 8 a tick, level:
// both edges are some 50 ticks away and the ball arrives at its own height.
void LevelBall(GameState& state, double y, double vx) {
  state.BallX = 400;
  state.BallY = y;
  state.BallVX = vx;
  state.BallVY = 0;
}

TEST_F(TeachersTest, EachTeacherSaysUpStayOrDownForTheSituation) {
  struct Case {
    const char* name;
    bool up, down;      // the arrow keys held
    double ballY;       // where the ball arrives
    double bat;         // the bat the teacher decides for
    Move keys, opponent, coach;
  };
  const Case cases[] = {
      {"nothing held, ball on the bat", false, false, 300, 300, Move::Stay, Move::Stay, Move::Stay},
      {"up held, ball far above", true, false, 100, 300, Move::Up, Move::Up, Move::Up},
      {"down held, ball below", false, true, 300.5, 300, Move::Down, Move::Down, Move::Down},
      {"both held, less than a step above", true, true, 295, 300, Move::Stay, Move::Stay, Move::Stay},
      {"exactly a step above", false, false, 292, 300, Move::Stay, Move::Up, Move::Up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys.Up = c.up;
    keys.Down = c.down;
    EXPECT_EQ(game.ArrowKeys.Decide(c.bat), c.keys);
    game.State.FollowOffset = 0;
    LevelBall(game.State, c.ballY, 8);  // the opponent aims at the right edge
    EXPECT_EQ(game.Opponent.Decide(c.bat), c.opponent);
    LevelBall(game.State, c.ballY, -8);  // the coach at the left
    EXPECT_EQ(game.CoachTeacher.Decide(c.bat), c.coach);
    EXPECT_EQ(game.CoachTeacher.Rule(c.bat), c.coach);
  }
  EXPECT_EQ(TargetOf(Move::Up), "0.0");
  EXPECT_EQ(TargetOf(Move::Stay), "0.5");
  EXPECT_EQ(TargetOf(Move::Down), "1.0");
  // Both keys of the player's bat and the opponent teach through the player's patterns; the coach
  // through its own.
  EXPECT_EQ(&game.ArrowKeys.Pending().inputs, &game.ListBoxInput);
  EXPECT_EQ(&game.Opponent.Pending().targets, &game.ListBoxOutput);
  EXPECT_EQ(&game.CoachTeacher.Pending().inputs, &game.ListBoxInputTrener);
}

// A late teacher decides now for the ball as it was: the opponent and the coach with a delay of d
// ticks say what teachers without one said d ticks earlier, for the bat where it is now.
TEST_F(TeachersTest, ALateTeacherAnswersTheSituationOfEarlierTicks) {
  ZELK_NETWORK network;
  Game late(network), prompt(network);
  for (Game* g : {&late, &prompt}) g->SeedRandom(3);
  late.Teaching.delay = 6;
  std::vector<Move> promptCoach, promptOpponent;
  // The ball drifts down past the bat's height, one way and then the other.
  for (int tick = 0; tick < 30; ++tick) {
    const double y = 250 + 4.0 * tick;
    for (Game* g : {&late, &prompt}) {
      LevelBall(g->State, y, tick < 15 ? -8 : 8);
      g->State.BallVY = 1;
      g->TimerTimer();  // records the ball as the teachers see it this tick
      LevelBall(g->State, y, tick < 15 ? -8 : 8);
      g->State.BallVY = 1;
      g->State.FollowOffset = 0;
    }
    promptCoach.push_back(prompt.CoachTeacher.Rule(300));
    promptOpponent.push_back(prompt.State.BallVX > 0 ? prompt.Opponent.Decide(300) : Move::Stay);
    const Move lateCoach = late.CoachTeacher.Rule(300);
    const int seen = std::max(0, tick - 6);
    SCOPED_TRACE(tick);
    EXPECT_EQ(lateCoach, promptCoach[static_cast<std::size_t>(seen)]);
    if (late.State.BallVX > 0 && tick - 6 >= 15) {
      EXPECT_EQ(late.Opponent.Decide(300), promptOpponent[static_cast<std::size_t>(seen)]);
    }
  }
  // While it still sees the ball going away, a late coach does not move yet.
  EXPECT_EQ(late.CoachTeacher.Rule(300), Move::Stay);
  TeacherSettings settings;
  EXPECT_EQ(TeacherSettingsProblem(settings), "");
}

// Unsteadiness replaces a share of the ticks' moves by keys drawn from the game's seeded source:
// the same seed gives the same keys, each key comes up, and a steady teacher draws nothing.
TEST_F(TeachersTest, AnUnsteadyTeacherPressesRandomKeysFromTheSeededSource) {
  const auto moves = [](std::uint32_t seed, double noise, int count) {
    ZELK_NETWORK network;
    Game game(network);
    game.SeedRandom(seed);
    game.Teaching.noise = noise;
    std::vector<Move> seen;
    for (int i = 0; i < count; ++i) {
      LevelBall(game.State, 100, -8);  // the rule says up
      seen.push_back(game.CoachTeacher.Decide(300));
      LevelBall(game.State, 300, 8);   // the rule says stay
      game.State.FollowOffset = 0;
      seen.push_back(game.Opponent.Decide(300));
    }
    seen.push_back(static_cast<Move>(game.RandomBelow(3) - 1));  // where the source stands afterwards
    return seen;
  };
  const std::vector<Move> a = moves(5, 0.3, 20000), b = moves(5, 0.3, 20000);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, moves(6, 0.3, 20000));
  int coachOther = 0, opponentOther = 0, opponentDown = 0;
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    coachOther += a[i] != Move::Up ? 1 : 0;
    opponentOther += a[i + 1] != Move::Stay ? 1 : 0;
    opponentDown += a[i + 1] == Move::Down ? 1 : 0;
  }
  // A random key in 30 % of the ticks, two of its three keys differing from the rule's: 20 %.
  EXPECT_NEAR(coachOther / 20000.0, 0.2, 0.015);
  EXPECT_NEAR(opponentOther / 20000.0, 0.2, 0.015);
  EXPECT_NEAR(opponentDown / 20000.0, 0.1, 0.01);
  // Steady: the rule's moves only, and the source untouched (the next draw is a fresh game's).
  const std::vector<Move> steady = moves(5, 0.0, 100);
  for (std::size_t i = 0; i + 1 < steady.size(); i += 2) {
    ASSERT_EQ(steady[i], Move::Up);
    ASSERT_EQ(steady[i + 1], Move::Stay);
  }
  EXPECT_EQ(steady.back(), moves(5, 0.0, 0).back());
}

TEST(TeacherSettings, AreRefusedOutsideTheirRangesNamingIt) {
  struct Case {
    const char* name;
    TeacherSettings settings;
    const char* problem;  // a part of the message; "" when allowed
  };
  const Case cases[] = {
      {"a person's 300 ms, now and then a wrong key", {12, 0.1}, ""},
      {"the ends", {40, 0.5}, ""},
      {"a delay beyond a second", {41, 0.0}, "delay must be a whole number of ticks from 0 to 40, not 41"},
      {"a negative delay", {-1, 0.0}, "not -1"},
      {"noise above half", {0, 0.51}, "noise must be a share from 0 to 0.5, not 0.51"},
      {"negative noise", {0, -0.1}, "not -0.1"},
      {"no number", {0, std::nan("")}, "noise must be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = TeacherSettingsProblem(c.settings);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
  }
}

// The measures on a network whose output is fixed: 0.5 (its bat stays) agrees with the archived
// targets of 0.5 only, and with the rule where the rule says stay.
TEST_F(TeachersTest, AgreementOnTheArchiveAndInPlayCountWhatTheNetworkWouldDo) {
  EXPECT_FALSE(game.ArchiveAgreement().has_value());  // nothing archived
  for (const char* target : {"0.0", "0.5", "1.0", "0.500000000", "1.000000000"}) {
    game.ListBoxInputArchiv.Append("0.1-0.2-0.3-0.4-0.5");
    game.ListBoxOutputArchiv.Append(target);
  }
  EXPECT_EQ(*game.ArchiveAgreement(), 2.0 / 5.0);
  // A curve's block takes it when it ends.
  LearningCurve curve(1, game.Statistics);
  ++game.Statistics.PlayerPoints;
  curve.Record(game.Statistics, &game);
  ASSERT_EQ(curve.Blocks().size(), 1u);
  EXPECT_EQ(curve.Blocks()[0].archiveAgreement, 2.0 / 5.0);

  // In play: counted only while the ball comes to the network, against the rule for its own bat.
  PlaceBats(300, 300);
  BallArrives(400, 300, -8, 0);  // the rule says stay: agrees
  game.TimerTimer();
  BallArrives(400, 100, -8, 0);  // up: does not
  game.TimerTimer();
  BallArrives(400, 100, 8, 0);   // going to the player: not counted
  game.TimerTimer();
  EXPECT_EQ(game.Statistics.NetworkApproachTicks, 2);
  EXPECT_EQ(game.Statistics.PlayAgreements, 1);
  EXPECT_EQ(game.ListBoxInputTrener.Count(), 0);  // measured without the coach

  // Output 1.0: now the archived "1.0" targets agree (a new tick, so measured again).
  BuildConstantNetwork(network, -1000.0);
  game.TimerTimer();
  EXPECT_EQ(*game.ArchiveAgreement(), 2.0 / 5.0);
  game.ListBoxOutputArchiv.Clear();
  game.ListBoxInputArchiv.Clear();
  game.TimerTimer();
  EXPECT_FALSE(game.ArchiveAgreement().has_value());
}

// A learning step's squared error is that of the output before the step changed the weights:
// output 0.5 against the target 1 is 0.25; with two outputs, the mean of both.
TEST_F(TeachersTest, LearningPassesSumTheirStepsSquaredErrors) {
  game.ListBoxInputArchiv.Append("0.1-0.2-0.3-0.4-0.5");
  game.ListBoxOutputArchiv.Append("1.0");
  game.LearnFromArchive();
  EXPECT_EQ(game.Statistics.LearningSteps, 1);
  EXPECT_EQ(game.Statistics.SquaredError, 0.25);

  network.Build("5-2");
  SetNeuron(network.Layers[1].Neurons[0], {0, 0, 0, 0, 0}, 0.0);      // 0.5 against 1.0: 0.25
  SetNeuron(network.Layers[1].Neurons[1], {0, 0, 0, 0, 0}, -1000.0);  // 1.0 against 0 (missing): 1
  game.Statistics = {};
  game.LearnFromArchive();
  EXPECT_EQ(game.Statistics.SquaredError, 0.625);
}

TEST_F(TeachersTest, AGameStartSetsTheTeachersManner) {
  GameStart start;
  start.seed = 8;
  start.shape = "5-4-1";
  start.opponent = true;
  start.teacher = {9, 0.125};
  EXPECT_TRUE(StartGame(game, network, start));
  EXPECT_EQ(game.Teaching, (TeacherSettings{9, 0.125}));
  EXPECT_TRUE(game.CheckBoxSledovat.Checked());
  EXPECT_TRUE(game.CheckBoxStart.Checked());
  EXPECT_EQ(network.SynapseCount, 24);
}

}  // namespace
