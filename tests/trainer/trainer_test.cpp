// The trainer end to end, in process through RunTrainer and Trainer, and once through the program:
// repeatable runs, files the window can load, bad input refused with status 2 and no file left.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "tests/netfile/temporary_files.h"
#include "tests/trainer/run_trainer.h"
#include "trainer/trainer.h"

namespace {

// The largest difference between two networks' weights and bias weights; infinity for other shapes.
double LargestWeightDifference(const ZELK_NETWORK& a, const ZELK_NETWORK& b) {
  if (a.LayerCount != b.LayerCount) return INFINITY;
  double largest = 0.0;
  for (int l = 1; l < a.LayerCount; ++l) {
    if (a.Layers[l].NeuronCount != b.Layers[l].NeuronCount) return INFINITY;
    for (int n = 0; n < a.Layers[l].NeuronCount; ++n) {
      const ZELK_NEURON& x = a.Layers[l].Neurons[n];
      const ZELK_NEURON& y = b.Layers[l].Neurons[n];
      largest = std::max(largest, std::abs(x.BiasWeight - y.BiasWeight));
      for (int k = 0; k < x.InputCount; ++k) largest = std::max(largest, std::abs(x.Weights[k] - y.Weights[k]));
    }
  }
  return largest;
}

TEST(Trainer, SameSeedAndOptionsGiveTheSameFilesByteForByte) {
  TemporaryDirectory directory;
  const auto run = [&](const std::string& name, const std::string& seed) {
    return Train({"--seed", seed, "--ticks", "15000", "--pingpong", "--block", "5", "--output",
                  directory.Path(name + ".ini"), "--csv", directory.Path(name + ".csv"), "--svg",
                  directory.Path(name + ".svg")});
  };
  // The second run's network file already exists and holds keys of another network: it is
  // replaced whole, not updated.
  WriteFileText(directory.Path("b.ini"), "; notes\n[NEURON NETWORK]\nNetwork=5-30-30-1\nWeight3_29_29=0.5\n");
  const Outcome a = run("a", "7");
  const Outcome b = run("b", "7");
  const Outcome c = run("c", "8");
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(a.err, "");  // no progress line when it is not asked for

  const std::string network = ReadFileText(directory.Path("a.ini"));
  EXPECT_EQ(network, ReadFileText(directory.Path("b.ini")));
  EXPECT_EQ(ReadFileText(directory.Path("a.csv")), ReadFileText(directory.Path("b.csv")));
  EXPECT_EQ(ReadFileText(directory.Path("a.svg")), ReadFileText(directory.Path("b.svg")));
  EXPECT_NE(network, ReadFileText(directory.Path("c.ini")));  // the seed is used
  EXPECT_EQ(network.find("Weight3_29_29"), std::string::npos);

  // The summary's counts are the run's.
  EXPECT_NE(a.out.find("\nticks                         15000\n"), std::string::npos) << a.out;
  for (const char* row : {"rallies", "network's score (left bat)", "player's score (right bat)",
                          "return rate, first block", "return rate, last full block", "learning steps",
                          "learning steps per second"}) {
    EXPECT_NE(a.out.find(std::string("\n") + row + "  "), std::string::npos) << row << "\n" << a.out;
  }
}

TEST(Trainer, OutputLoadsWithItsShapeAndSettings) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    bool gravity, slowdown;
  };
  const Case cases[] = {
      {"plain", {}, false, false},
      {"gravity", {"--gravity"}, true, false},
      {"gravity and slowdown", {"--gravity", "--slowdown"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory directory;
    const std::string file = directory.Path("net.ini");
    std::vector<std::string> arguments{"--seed", "3", "--ticks", "8000", "--shape", "5-4-2-1", "--output", file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome outcome = Train(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;

    ZELK_NETWORK network;
    std::string name, type, shape;
    ASSERT_TRUE(network.LoadFromIni(file, name, type, shape));
    EXPECT_EQ(shape, "5-4-2-1");
    EXPECT_EQ(network.LayerCount, 4);
    EXPECT_EQ(name, BuildNameText(c.gravity, c.slowdown));
    EXPECT_EQ(ReadNameSettings(name).gravity, c.gravity);
    EXPECT_EQ(ReadNameSettings(name).slowdown, c.slowdown);
    EXPECT_EQ(directory.Entries(), std::set<std::string>{"net.ini"});  // no temporary file left
  }
}

// As the window: Build ticks "Start nového učení", so the first learning step draws new weights;
// Load clears it, so learning goes on from the file's weights, under the file's settings.
TEST(Trainer, LoadGoesOnFromTheFilesWeightsAndSettings) {
  TemporaryDirectory directory;
  const std::string first = directory.Path("first.ini");
  {
    TrainingOptions options;
    options.seed = 5;
    options.ticks = 20000;
    options.gravity = true;
    options.outputFile = first;
    Trainer trainer(options);
    EXPECT_TRUE(trainer.PlayedGame().CheckBoxStart.Checked());
    trainer.Run(nullptr);
    trainer.Save();
  }
  ZELK_NETWORK saved;
  std::string name, type, shape;
  ASSERT_TRUE(saved.LoadFromIni(first, name, type, shape));

  TrainingOptions options;
  options.seed = 6;
  options.returns = 1;  // one learning pass
  options.loadFile = first;
  options.outputFile = directory.Path("second.ini");
  Trainer trainer(options);
  EXPECT_FALSE(trainer.PlayedGame().CheckBoxStart.Checked());
  EXPECT_TRUE(trainer.PlayedGame().CheckBoxGravity.Checked());  // from the file's Name
  EXPECT_TRUE(trainer.PlayedGame().CheckBoxUceni.Checked());
  EXPECT_TRUE(trainer.PlayedGame().CheckBoxSledovat.Checked());
  EXPECT_EQ(LargestWeightDifference(trainer.Network(), saved), 0.0);

  trainer.Run(nullptr);
  EXPECT_EQ(trainer.Statistics().PlayerReturns, 1);
  EXPECT_EQ(trainer.Statistics().LearningPasses, 1);
  EXPECT_GT(LargestWeightDifference(trainer.Network(), saved), 0.0);

  // The same in the window: Load, then "Učení" and "Sledovat míč" ticked, the game's seed fixed.
  ZELK_NETWORK windowNetwork;
  ASSERT_TRUE(windowNetwork.LoadFromIni(first, name, type, shape));
  Game window(windowNetwork);
  window.SeedRandom(6);
  window.CheckBoxGravity.SetChecked(ReadNameSettings(name).gravity);
  window.CheckBoxStart.SetChecked(false);
  window.Serve();
  window.CheckBoxUceni.SetChecked(true);
  window.CheckBoxSledovat.SetChecked(true);
  while (window.Statistics.PlayerReturns < 1) window.TimerTimer();
  EXPECT_EQ(window.Statistics.Ticks, trainer.Statistics().Ticks);
  EXPECT_EQ(LargestWeightDifference(trainer.Network(), windowNetwork), 0.0);
  trainer.Save();
  ASSERT_TRUE(saved.LoadFromIni(options.outputFile, name, type, shape));
  EXPECT_TRUE(ReadNameSettings(name).gravity);
}

// The learning the bench exists to show: within 30000 ticks the coach takes 5-10-1 from about a
// third of the balls to nearly all of them. Fails if the coach stops teaching.
TEST(Trainer, TheCoachTeachesTheNetworkToReturnTheBall) {
  for (std::uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    std::optional<double> rates[2];
    for (bool coach : {false, true}) {
      TrainingOptions options;
      options.shape = "5-10-1";
      options.seed = seed;
      options.ticks = 30000;
      options.coach = coach;
      options.outputFile.clear();
      Trainer trainer(options);
      trainer.Run(nullptr);
      rates[coach] = trainer.SecondHalfRates().network;
      ASSERT_TRUE(rates[coach].has_value());
    }
    EXPECT_LT(*rates[false], 0.6);
    EXPECT_GT(*rates[true], 0.85);
  }
}

TEST(Trainer, BadInputIsRefusedWithStatus2AndLeavesNoFile) {
  TemporaryDirectory directory;
  const std::string refused = directory.Path("refused.ini");
  WriteFileText(refused, "[NEURON NETWORK]\nNetwork=5-100000-1\n");
  const std::string blank = directory.Path("blank.ini");
  WriteFileText(blank, "");
  std::filesystem::create_directory(directory.Path("folder"));
  const std::string out = directory.Path("out.ini");
  const std::string missingFolder = directory.Path("missing/x");

  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;  // a part of the message on stderr
  };
  const Case cases[] = {
      {"unknown option", {"--bogus"}, "--bogus"},
      {"stray argument", {"extra"}, "extra"},
      {"ticks not a number", {"--ticks", "many"}, "--ticks"},
      {"ticks 0", {"--ticks", "0"}, "--ticks"},
      {"returns 0", {"--returns", "0"}, "--returns"},
      {"ticks and returns", {"--ticks", "5", "--returns", "5"}, "excludes"},
      {"block 0", {"--block", "0"}, "--block"},
      {"negative seed", {"--seed", "-1"}, "--seed"},
      {"seed over 32 bits", {"--seed", "4294967296"}, "--seed"},
      {"shape and load", {"--shape", "5-1", "--load", blank}, "excludes"},
      {"shape refused", {"--shape", "5-100000-1"}, "5-100000-1"},
      {"empty shape", {"--shape", ""}, "--shape"},
      {"one layer", {"--shape", "5"}, "input and an output layer"},
      {"empty layer", {"--shape", "5-0-1"}, "at least one neuron"},
      {"missing network file", {"--load", directory.Path("none.ini")}, "none.ini"},
      {"directory as network file", {"--load", directory.Path("folder")}, "not a regular file"},
      {"network file's shape refused", {"--load", refused}, "5-100000-1"},
      {"file without a network", {"--load", blank}, "blank.ini"},
      {"output in a missing folder", {"--output", missingFolder + ".ini"}, "missing/x.ini"},
      {"output is a folder", {"--output", directory.Path("folder")}, "folder"},
      {"CSV in a missing folder", {"--csv", missingFolder + ".csv"}, "missing/x.csv"},
      {"SVG in a missing folder", {"--svg", missingFolder + ".svg"}, "missing/x.svg"},
      {"CSV over the network", {"--csv", out}, "same file"},
  };
  const std::set<std::string> before = directory.Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A short run into the temporary folder, unless the case is about those options.
    std::vector<std::string> arguments = c.arguments;
    const auto has = [&arguments](const char* option) {
      return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (!has("--ticks") && !has("--returns")) arguments.insert(arguments.end(), {"--ticks", "100"});
    if (!has("--output")) arguments.insert(arguments.end(), {"--output", out});
    const Outcome outcome = Train(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(directory.Entries(), before);
  }
}

// --version answers with the project's version wherever it stands among the options, and trains
// and writes nothing.
TEST(Trainer, VersionIsAnsweredAndNothingIsTrained) {
  TemporaryDirectory directory;
  const std::string out = directory.Path("out.ini");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"alone", {"--version"}},
      {"after a run's options", {"--ticks", "100", "--output", out, "--version"}},
      {"before a run's options", {"--version", "--shape", "5-1", "--output", out}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Train(c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "zelkping-train " ZELK_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(directory.Entries().empty());
  }
}

TEST(Trainer, AFileThatFailsAtTheEndIsReportedAndTheOthersAreWritten) {
  TemporaryDirectory directory;
  TrainingOptions options;
  options.seed = 1;
  options.ticks = 3000;
  options.outputFile = directory.Path("net.ini");
  options.csvFile = directory.Path("curve.csv");
  options.svgFile = directory.Path("curve.svg");
  Trainer trainer(options);
  trainer.Run(nullptr);
  std::filesystem::create_directory(options.csvFile);  // something took the CSV's place meanwhile
  try {
    trainer.Save();
    ADD_FAILURE() << "Save did not report the CSV file";
  } catch (const TrainingError& error) {
    EXPECT_NE(std::string(error.what()).find("curve.csv"), std::string::npos) << error.what();
  }
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"curve.csv", "curve.svg", "net.ini"}));
  EXPECT_TRUE(std::filesystem::is_directory(options.csvFile));
  EXPECT_NE(ReadFileText(options.svgFile).find("</svg>"), std::string::npos);
}

TEST(Trainer, ProgressLineIsRedrawnInPlaceAndErasedAtTheEnd) {
  TemporaryDirectory directory;
  const Outcome outcome = Train({"--seed", "2", "--returns", "20", "--output", directory.Path("net.ini")}, true);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err.rfind("\r0/20 returns  0 ticks/s  network returns - (last 100 rallies)  archive 0  left ?", 0),
            0u)
      << outcome.err;
  EXPECT_EQ(outcome.err.substr(outcome.err.size() - 4), "\r\x1b[K");
  EXPECT_EQ(outcome.err.find('\n'), std::string::npos);
}

// The program itself: the summary on stdout, nothing on stderr when it is not a terminal, status 0;
// an unknown option gives status 2 and a message.
TEST(TrainerProgram, RunsAndExitsWithItsStatus) {
  TemporaryDirectory directory;
  const std::string out = directory.Path("out.txt");
  const std::string err = directory.Path("err.txt");
  const std::string network = directory.Path("net.ini");
  const auto run = [&](const std::string& arguments) {
    const std::string command = std::string("'") + ZELK_TRAIN_PROGRAM + "' " + arguments + " >'" + out + "' 2>'" +
                                err + "' </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  EXPECT_EQ(run("--seed 4 --ticks 3000 --output '" + network + "'"), 0);
  EXPECT_NE(ReadFileText(out).find("learning steps per second"), std::string::npos) << ReadFileText(out);
  EXPECT_EQ(ReadFileText(err), "");
  ZELK_NETWORK loaded;
  std::string name, type, shape;
  EXPECT_TRUE(loaded.LoadFromIni(network, name, type, shape));
  EXPECT_EQ(shape, "5-3-10-1");

  EXPECT_EQ(run("--gravty"), 2);
  EXPECT_NE(ReadFileText(err).find("--gravty"), std::string::npos) << ReadFileText(err);
}

}  // namespace
