// The ways to learn in the trainer: a short seeded run of each shows the way at work (not
// imitation under another name), "none" leaves a loaded network as it was, and a sweep tries each
// way with its own settings only.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "tests/netfile/temporary_files.h"
#include "tests/trainer/run_trainer.h"
#include "trainer/trainer.h"

namespace {

struct WayRun {
  GameStatistics statistics;
  std::vector<CurveBlock> curve;
  std::string summary;
  std::string network;  // the network file
};

WayRun RunWay(LearningWay way, const TemporaryDirectory& directory) {
  TrainingOptions options;
  options.game.shape = "5-10-1";
  options.seed = 3;
  options.ticks = 40000;
  options.game.way = way;
  options.outputFile = directory.Path(std::string(LearningWayText(way)) + ".ini");
  Trainer trainer(options);
  trainer.Run(nullptr);
  trainer.Save();
  return {trainer.Statistics(), trainer.Curve().Blocks(), trainer.Summary(), ReadFileText(options.outputFile)};
}

TEST(Ways, EachWayLearnsAsItSays) {
  TemporaryDirectory directory;
  const WayRun teacher = RunWay(LearningWay::Imitation, directory);
  const WayRun successes = RunWay(LearningWay::Successes, directory);
  const WayRun evolution = RunWay(LearningWay::Evolution, directory);
  const WayRun none = RunWay(LearningWay::None, directory);

  // Imitation learns from the opponent's patterns at its returns, and plays every approach itself.
  EXPECT_GT(teacher.statistics.LearningSteps, 0);
  EXPECT_EQ(teacher.statistics.OwnPlayReturns, teacher.statistics.NetworkReturns);

  // Own successes learn only after the network's returns, explore, and play every fifth approach
  // without exploring; the curve and the summary show that play apart.
  EXPECT_GT(successes.statistics.LearningPasses, 0);
  EXPECT_LE(successes.statistics.LearningPasses, successes.statistics.NetworkReturns);
  EXPECT_LT(successes.statistics.OwnPlayReturns + successes.statistics.OwnPlayMisses,
            successes.statistics.NetworkReturns + successes.statistics.PlayerPoints);
  EXPECT_GT(successes.statistics.OwnPlayReturns + successes.statistics.OwnPlayMisses, 0);
  EXPECT_NE(successes.network, teacher.network);
  EXPECT_NE(successes.summary.find("\nown play, second half "), std::string::npos) << successes.summary;
  EXPECT_NE(successes.summary.find(", own successes, exploration 0.3"), std::string::npos);

  // Evolution judges candidates on copies of the game, counted in the ticks, and learns no pattern.
  EXPECT_GT(evolution.statistics.Candidates, 10);
  EXPECT_GT(evolution.statistics.Improvements, 0);
  EXPECT_GT(evolution.statistics.JudgedTicks, evolution.statistics.Ticks / 2);
  EXPECT_EQ(evolution.statistics.LearningSteps, 0);
  EXPECT_NE(evolution.network, teacher.network);
  EXPECT_NE(evolution.summary.find("\ncandidates judged "), std::string::npos) << evolution.summary;

  // None learns nothing: the network file is the one built from the seed, whatever was played.
  EXPECT_EQ(none.statistics.LearningSteps + none.statistics.Candidates, 0);
  EXPECT_NE(none.network, teacher.network);
  const WayRun noneAgain = RunWay(LearningWay::None, directory);
  EXPECT_EQ(noneAgain.network, none.network);
}

TEST(Ways, NoneLeavesALoadedNetworkAsItWas) {
  TemporaryDirectory directory;
  const std::string trained = directory.Path("trained.ini");
  ASSERT_EQ(Train({"--shape", "5-10-1", "--coach", "--seed", "2", "--ticks", "20000", "--output", trained}).status, 0);
  const std::string played = directory.Path("played.ini");
  const Outcome none =
      Train({"--load", trained, "--learn-from", "none", "--seed", "2", "--ticks", "30000", "--output", played});
  ASSERT_EQ(none.status, 0) << none.err;
  // The same weights; the file also keeps each neuron's output in the last tick, which differ.
  std::vector<double> weights[2];
  for (int i = 0; i < 2; ++i) {
    ZELK_NETWORK network;
    std::string name, type, shape;
    ASSERT_TRUE(LoadFromIni(network, i == 0 ? trained : played, name, type, shape));
    ReadWeights(network, weights[i]);
  }
  EXPECT_EQ(weights[1], weights[0]);
  EXPECT_FALSE(weights[0].empty());
  EXPECT_NE(SummaryRow(none.out, "run").find(", no learning"), std::string::npos) << none.out;
  EXPECT_EQ(SummaryRow(none.out, "learning steps"), "0");
  // A network that returns most balls plays long rallies: too few for a block of 50, which the
  // summary says rather than that it never reached half the opponent's rate.
  const std::string rallies = SummaryRow(none.out, "rallies");
  ASSERT_LT(std::stoi(rallies), 50) << none.out;
  EXPECT_EQ(SummaryRow(none.out, "50 % of the opponent's rate"),
            "no full block of 50 rallies yet (" + rallies + " rallies)");
}

// A way's settings multiply only the configurations of their way: imitation once, own successes
// with each exploration; the runs' names and the table say which.
TEST(Ways, ASweepTriesEachWayWithItsOwnSettings) {
  TemporaryDirectory directory;
  const Outcome sweep =
      Train({"sweep", "--shape", "5-3-1", "--learn-from", "teacher,successes", "--exploration", "0.3,0.1", "--seed",
             "1", "--ticks", "3000", "--output-dir", directory.Path("runs"), "--csv", directory.Path("table.csv")});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::string base = directory.Path("runs/5-3-1_coach-off_gravity-off_slowdown-off_pingpong-off");
  EXPECT_TRUE(std::filesystem::exists(base + "_seed-1.ini"));
  EXPECT_TRUE(std::filesystem::exists(base + "_learn-from-successes_seed-1.ini"));
  EXPECT_TRUE(std::filesystem::exists(base + "_learn-from-successes_exploration-0.1_seed-1.ini"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path("runs")), {}), 3 * 3);
  EXPECT_NE(sweep.out.find("\n5-3-1  "), std::string::npos) << sweep.out;
  EXPECT_NE(sweep.out.find("\n5-3-1, own successes  "), std::string::npos) << sweep.out;
  EXPECT_NE(sweep.out.find("\n5-3-1, own successes, exploration 0.1  "), std::string::npos) << sweep.out;
  const std::string table = ReadFileText(directory.Path("table.csv"));
  EXPECT_NE(table.find(",successes,0.1,,,"), std::string::npos) << table;

  // Each run is the single run of its way and settings.
  ASSERT_EQ(Train({"--shape", "5-3-1", "--learn-from", "successes", "--exploration", "0.1", "--seed", "1", "--ticks",
                   "3000", "--output", directory.Path("single.ini")})
                .status,
            0);
  EXPECT_EQ(ReadFileText(base + "_learn-from-successes_exploration-0.1_seed-1.ini"),
            ReadFileText(directory.Path("single.ini")));
}

}  // namespace
