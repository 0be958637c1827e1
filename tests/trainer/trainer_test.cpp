// The trainer end to end, in process through RunTrainer and Trainer, and once through the program:
// repeatable runs, files the window can load, bad input refused with status 2 and no file left.
#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "tests/netfile/temporary_files.h"
#include "tests/trainer/grace_period.h"
#include "tests/trainer/run_trainer.h"
#if !defined(_WIN32)
#include "tests/trainer/running_program.h"
#endif
#include "tests/trainer/svg_reading.h"
#include "trainer/interrupt.h"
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
  for (const char* row :
       {"rallies", "network's score (left bat)", "opponent's score (right bat)", "return rate, first 10 rallies",
        "return rate, last 10 rallies", "learning steps", "learning steps per second"}) {
    EXPECT_NE(SummaryRow(a.out, row), "?") << row << "\n" << a.out;
  }
}

// The summary names the blocks for what they are and reports only what the rallies support: the
// last full block is never a short one, blocks of under 10 rallies are summed to 10 as the chart's
// lines sum them, a run with too few rallies says so instead of calling them a first and a last
// block, and a milestone is "not reached" only in the full blocks of 50 rallies there were.
TEST(Trainer, SummaryReportsWhatItsRalliesSupport) {
  TemporaryDirectory directory;
  const auto summary = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--seed", "1", "--output", directory.Path("net.ini")});
    const Outcome outcome = Train(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return outcome.out;
  };
  // What follows the rate: the rallies it counts.
  const auto rallies = [](const std::string& value) { return value.substr(std::min(value.find("  ("), value.size())); };
  const std::string half = "50 % of the opponent's rate";
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* rallyCount;
    // Row name -> its value, or what follows its rate ("  (..."); "?" for a row it must not have.
    std::vector<std::pair<std::string, std::string>> rows;
  };
  const Case cases[] = {
      // Blocks of 5 summed to 10 rallies: the short last block 51-54 is not reported. Neither
      // milestone is reached in the one full block of 50.
      {"blocks of 5 rallies",
       {"--ticks", "15000", "--block", "5"},
       "54",
       {{"return rate, first 10 rallies", "  (rallies 1-10)"},
        {"return rate, last 10 rallies", "  (rallies 41-50)"},
        {"return rate, first block", "?"},
        {"return rate, all rallies", "?"},
        {half, "not reached in 1 block of 50 rallies (rallies 1-50 of 54)"}}},
      // The block chosen, 1 rally: the first and last 10 of them.
      {"few rallies, block chosen",
       {"--returns", "30"},
       "21",
       {{"return rate, first 10 rallies", "  (rallies 1-10)"},
        {"return rate, last 10 rallies", "  (rallies 12-21)"},
        {"return rate, last full block", "?"},
        {half, "no full block of 50 rallies yet (21 rallies)"}}},
      {"fewer than 10 rallies",
       {"--returns", "8"},
       "4",
       {{"return rate, all rallies", "  (rallies 1-4; too few for a rate over 10 rallies)"},
        {"return rate, first 10 rallies", "?"},
        {"return rate, last 10 rallies", "?"},
        {half, "no full block of 50 rallies yet (4 rallies)"}}},
      {"blocks of 20 rallies",
       {"--returns", "30", "--block", "20"},
       "21",
       {{"return rate, first block", "  (rallies 1-20)"}, {"return rate, last full block", "  (rallies 1-20)"}}},
      {"no full block",
       {"--returns", "30", "--block", "1000"},
       "21",
       {{"return rate, all rallies", "  (rallies 1-21; no full block of 1000)"},
        {"return rate, first block", "?"},
        {"return rate, last full block", "?"}}},
      {"no rally",
       {"--ticks", "10"},
       "0",
       {{"return rate, all rallies", "- (no rally ended)"},
        {"return rate, first block", "?"},
        {half, "no full block of 50 rallies yet (0 rallies)"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = summary(c.arguments);
    EXPECT_EQ(SummaryRow(text, "rallies"), c.rallyCount);
    for (const auto& [name, expected] : c.rows) {
      const std::string value = SummaryRow(text, name);
      EXPECT_EQ(expected.starts_with("  (") ? rallies(value) : value, expected) << name << "\n" << text;
    }
  }
}

// Without --block the block is chosen as the run goes, doubling from 1 rally: the curve ends with
// 100 to 200 points however long the rallies are, each the block's size, and the chart says what
// a point is.
TEST(Trainer, WithoutABlockTheCurveGetsAHundredToTwoHundredPoints) {
  TemporaryDirectory directory;
  const Outcome outcome = Train({"--seed", "2", "--ticks", "100000", "--output", directory.Path("n.ini"), "--csv",
                                 directory.Path("c.csv"), "--svg", directory.Path("c.svg")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const std::vector<CurveBlock> curve = ReadCurveCsv(directory.Path("c.csv"));
  ASSERT_FALSE(curve.empty());
  const std::int64_t block = curve.front().rallies;
  const std::size_t full = FullBlocks(curve, block);
  EXPECT_GE(full, 100u);
  EXPECT_LT(full, 200u);
  EXPECT_EQ(block & (block - 1), 0) << block;  // a power of 2
  EXPECT_GT(block, 1);                         // the run had more than 200 rallies
  for (std::size_t i = 0; i < full; ++i) EXPECT_EQ(curve[i].rallies, block);
  const std::string texts = SvgTexts(ReadFileText(directory.Path("c.svg")));
  EXPECT_NE(texts.find("; a point per " + std::to_string(block) + " rallies (chosen for 100 to 200 points)"),
            std::string::npos)
      << texts;
}

// The learning's settings are used: with the same seed, each setting changed gives another
// network; the summary names all four; --load goes on with the file's settings unless an option
// changes one.
TEST(Trainer, TheLearningSettingsAreUsedAndALoadedNetworkKeepsItsOwn) {
  TemporaryDirectory directory;
  const auto train = [&directory](const std::string& name, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--seed", "7", "--ticks", "20000", "--output", directory.Path(name)});
    const Outcome outcome = Train(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return std::pair{ReadFileText(directory.Path(name)), SummaryRow(outcome.out, "run")};
  };
  const auto [standard, standardRun] = train("default.ini", {});
  EXPECT_TRUE(standardRun.ends_with(
      ", rate 0.1, momentum 0.5, gain 1, bias-weighted hidden error, sigmoid hidden layers, uniform initial weights"))
      << standardRun;
  const std::vector<std::string> changed[] = {{"--rate", "0.02"},
                                              {"--momentum", "0.9"},
                                              {"--gain", "2"},
                                              {"--hidden-error", "textbook"},
                                              {"--activation", "tanh"},
                                              {"--activation", "relu"},
                                              {"--activation", "leaky-relu"},
                                              {"--init", "scaled"}};
  std::set<std::string> networks{standard};
  for (const std::vector<std::string>& setting : changed) {
    SCOPED_TRACE(setting.front());
    networks.insert(train("changed.ini", setting).first);
  }
  EXPECT_EQ(networks.size(), std::size(changed) + 1) << "a setting was ignored";

  // The new settings' keys only where they differ: a tanh network keeps the first four out.
  const auto [tanh, tanhRun] = train("tanh.ini", {"--activation", "tanh", "--init", "scaled"});
  EXPECT_NE(tanh.find("\nActivation=tanh\nInitialWeights=scaled\n"), std::string::npos) << tanh;
  EXPECT_EQ(tanh.find("LearningRate"), std::string::npos);
  EXPECT_TRUE(tanhRun.ends_with(", tanh hidden layers, scaled initial weights")) << tanhRun;
  const auto [tanhAgain, tanhAgainRun] = train("tanh-again.ini", {"--load", directory.Path("tanh.ini")});
  EXPECT_TRUE(tanhAgainRun.ends_with(", tanh hidden layers, scaled initial weights")) << tanhAgainRun;

  const auto [textbook, textbookRun] = train("textbook.ini", {"--rate", "0.02", "--hidden-error", "textbook"});
  EXPECT_TRUE(textbookRun.ends_with(
      ", rate 0.02, momentum 0.5, gain 1, textbook hidden error, sigmoid hidden layers, uniform initial weights"))
      << textbookRun;

  // --load goes on with the file's settings, unless an option changes one.
  const auto [going, goingRun] = train("going.ini", {"--load", directory.Path("textbook.ini")});
  EXPECT_TRUE(goingRun.ends_with(
      ", rate 0.02, momentum 0.5, gain 1, textbook hidden error, sigmoid hidden layers, uniform initial weights"))
      << goingRun;
  const auto [overridden, overriddenRun] =
      train("overridden.ini", {"--load", directory.Path("textbook.ini"), "--rate", "0.05"});
  EXPECT_TRUE(overriddenRun.ends_with(
      ", rate 0.05, momentum 0.5, gain 1, textbook hidden error, sigmoid hidden layers, uniform initial weights"))
      << overriddenRun;
  EXPECT_TRUE(going != overridden) << "the rate given with --load was ignored";
}

// A late and unsteady teacher changes the run and is named in the summary; the drift is summed up.
TEST(Trainer, ALateAndUnsteadyTeacherIsUsedAndNamed) {
  TemporaryDirectory directory;
  const auto train = [&directory](std::vector<std::string> arguments) {
    arguments.insert(arguments.end(),
                     {"--seed", "3", "--ticks", "30000", "--coach", "--output", directory.Path("n.ini")});
    const Outcome outcome = Train(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return std::pair{ReadFileText(directory.Path("n.ini")), outcome.out};
  };
  const auto [perfect, perfectSummary] = train({});
  const auto [late, lateSummary] = train({"--teacher-delay", "8"});
  const auto [unsteady, unsteadySummary] = train({"--teacher-noise", "0.1"});
  EXPECT_NE(late, perfect);
  EXPECT_NE(unsteady, perfect);
  EXPECT_EQ(SummaryRow(perfectSummary, "run").find("teacher"), std::string::npos);
  EXPECT_NE(SummaryRow(lateSummary, "run").find(", coach, teacher delay 8,"), std::string::npos) << lateSummary;
  EXPECT_NE(SummaryRow(unsteadySummary, "run").find(", teacher noise 0.1,"), std::string::npos) << unsteadySummary;
  for (const char* row : {"agreement in play, 2nd half", "agreement on the archive", "mean squared error, 2nd half"}) {
    EXPECT_NE(SummaryRow(perfectSummary, row), "?") << row;
    EXPECT_EQ(SummaryRow(perfectSummary, row).find('-'), std::string::npos)
        << row << ": " << SummaryRow(perfectSummary, row);
  }
}

// A stop request (Ctrl-C, in the program) ends the run after the tick it came in; what was played
// is saved and summarised as a whole run is, and the summary and the chart say where it stopped.
// The second half's rates cover what was played of it, and there are none before the halfway point.
TEST(Trainer, AStoppedRunSavesWhatItLearnedAndSaysWhereItStopped) {
  TemporaryDirectory directory;
  TrainingOptions options;
  options.seed = 1;
  options.ticks = 200000;
  options.game.shape = "5-2-1";
  options.outputFile = directory.Path("net.ini");
  options.csvFile = directory.Path("curve.csv");
  options.svgFile = directory.Path("curve.svg");
  {
    SCOPED_TRACE("stopped before the first tick");
    const std::atomic<bool> stop{true};
    Trainer trainer(options);
    EXPECT_FALSE(trainer.Run(nullptr, {&stop}));
    EXPECT_TRUE(trainer.Stopped());
    EXPECT_EQ(trainer.Statistics().Ticks, 1);
    trainer.Save();
    const std::string summary = trainer.Summary();
    EXPECT_EQ(SummaryRow(summary, "interrupted"), "after 1 of 200000 ticks");
    EXPECT_EQ(SummaryRow(summary, "ticks"), "1");
    EXPECT_EQ(SummaryRow(summary, "return rate, second half"), "-  (interrupted before the halfway point)");
    ZELK_NETWORK network;
    std::string name, type, shape;
    EXPECT_TRUE(LoadFromIni(network, options.outputFile, name, type, shape));
    EXPECT_LT(LargestWeightDifference(network, trainer.Network()), 1e-12);  // the weights as the file writes them
    EXPECT_TRUE(ReadCurveCsv(options.csvFile).empty());
    EXPECT_NE(ReadFileText(options.svgFile).find(", interrupted at tick 1</text>"), std::string::npos);
  }
  {
    SCOPED_TRACE("stopped past the halfway point");
    // Another thread asks, as the signal handler does, once the run has published a tick past it.
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<std::int64_t> ticks{0};
    Trainer trainer(options);
    std::thread asker([&] {
      while (ticks.load() <= 100000 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      stop = true;
    });
    const bool finished = trainer.Run(nullptr, {&stop, &ticks});
    ended = true;
    asker.join();
    ASSERT_FALSE(finished) << "the run ended before the request came";
    EXPECT_GT(trainer.Statistics().Ticks, 100000);
    EXPECT_EQ(trainer.Halfway().Ticks, 100000);
    const ReturnRates second = trainer.SecondHalfRates();
    const ReturnRates expected = RatesBetween(trainer.Halfway(), trainer.Statistics());
    ASSERT_TRUE(second.network && second.opponent);
    EXPECT_EQ(second.network, expected.network);
    const std::string summary = trainer.Summary();
    EXPECT_EQ(SummaryRow(summary, "interrupted"),
              "after " + std::to_string(trainer.Statistics().Ticks) + " of 200000 ticks");
    EXPECT_TRUE(SummaryRow(summary, "return rate, second half").ends_with("; until the interruption)"))
        << SummaryRow(summary, "return rate, second half");
  }
  // A run that is not stopped says nothing of it; nor does one asked to stop in its last tick.
  options.ticks = 100;
  Trainer whole(options);
  EXPECT_TRUE(whole.Run(nullptr));
  EXPECT_FALSE(whole.Stopped());
  EXPECT_EQ(SummaryRow(whole.Summary(), "interrupted"), "?");
  options.ticks = 1;
  const std::atomic<bool> stop{true};
  Trainer last(options);
  EXPECT_TRUE(last.Run(nullptr, {&stop}));
  EXPECT_FALSE(last.Stopped());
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
    ASSERT_TRUE(LoadFromIni(network, file, name, type, shape));
    EXPECT_EQ(shape, "5-4-2-1");
    EXPECT_EQ(network.LayerCount, 4);
    EXPECT_EQ(name, BuildNameText(c.gravity, c.slowdown));
    EXPECT_EQ(ReadNameSettings(name).gravity, c.gravity);
    EXPECT_EQ(ReadNameSettings(name).slowdown, c.slowdown);
    EXPECT_EQ(directory.Entries(), std::set<std::string>{"net.ini"});  // no temporary file left
  }
}

// The window's Load lists only *.ini files: a network file's name ends in .ini, as the window's
// Save gives it. Another name is refused with the name it would have become, and nothing is
// written, least of all over a file of that name; the summary names the file written.
TEST(Trainer, NetworkFileNameMustEndInIni) {
  for (const char* name : {"net.ini", "run.v2/net.ini", ".net.ini"}) {
    SCOPED_TRACE(name);
    TemporaryDirectory directory;
    std::filesystem::create_directory(directory.Path("run.v2"));
    const Outcome outcome = Train({"--seed", "1", "--ticks", "100", "--output", directory.Path(name)});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(directory.Path(name)));
    EXPECT_NE(outcome.out.find("\nnetwork file                  " + directory.Path(name) + "\n"), std::string::npos)
        << outcome.out;
  }

  struct Case {
    const char* given;
    const char* wouldWrite;
  };
  const Case refused[] = {
      {"net", "net.ini"},   {"net.txt", "net.ini"},           {"net.INI", "net.ini"},
      {"net.", "net.ini"},  {"run.v2/net", "run.v2/net.ini"},  // the dot of a directory is no extension
      {".net", ".net.ini"},                                    // nor is the dot of a hidden name
  };
  TemporaryDirectory directory;
  std::filesystem::create_directory(directory.Path("run.v2"));
  WriteFileText(directory.Path("net.ini"), "kept");  // what a renamed name would have replaced
  const std::set<std::string> before = directory.Entries();
  for (const Case& c : refused) {
    SCOPED_TRACE(c.given);
    const Outcome outcome = Train({"--seed", "1", "--ticks", "100", "--output", directory.Path(c.given)});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("--output " + directory.Path(c.given) +
                               ": a network file's name ends in .ini (this would have written " +
                               directory.Path(c.wouldWrite) + ")"),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(directory.Entries(), before);
  EXPECT_EQ(ReadFileText(directory.Path("net.ini")), "kept");

  // A directory's name is refused, not taken as a file beside it.
  std::filesystem::create_directory(directory.Path("runs"));
  for (const std::string& name : {directory.Path("runs"), directory.Path("runs") + "/", directory.Path("runs/..")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Train({"--ticks", "100", "--output", name}).status, 2);
  }
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path("runs")));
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
    options.game.gravity = true;
    options.outputFile = first;
    Trainer trainer(options);
    EXPECT_TRUE(trainer.PlayedGame().CheckBoxStart.Checked());
    trainer.Run(nullptr);
    trainer.Save();
  }
  ZELK_NETWORK saved;
  std::string name, type, shape;
  ASSERT_TRUE(LoadFromIni(saved, first, name, type, shape));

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
  ASSERT_TRUE(LoadFromIni(windowNetwork, first, name, type, shape));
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
  ASSERT_TRUE(LoadFromIni(saved, options.outputFile, name, type, shape));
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
      options.game.shape = "5-10-1";
      options.seed = seed;
      options.ticks = 30000;
      options.game.coach = coach;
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
  const std::string noShape = directory.Path("noshape.ini");
  WriteFileText(noShape, "[NEURON NETWORK]\nName=x;1;1\n");
  const std::string typo = directory.Path("typo.ini");
  WriteFileText(typo, "[NEURON NETWORK]\nNetwork=5-x-1\nNeuron0-0=0\n");
  const std::string badRate = directory.Path("rate.ini");
  WriteFileText(badRate, "[NEURON NETWORK]\nNetwork=5-1\nMomentum=1\n");
  const std::string cut = directory.Path("cut.ini");
  WriteFileText(cut, "[NEURON NETWORK]\nNetwork=5-\nNeuron0-0=0\n");
  std::filesystem::create_directory(directory.Path("folder"));
  const std::string out = directory.Path("out.ini");
  const std::string missingFolder = directory.Path("missing/x");

  const std::vector<BadInputCase> cases = {
      {"unknown option", {"--bogus"}, "--bogus"},
      {"stray argument", {"extra"}, "extra"},
      {"ticks not a number", {"--ticks", "many"}, "--ticks"},
      {"ticks 0", {"--ticks", "0"}, "--ticks"},
      {"ticks beyond int64", {"--ticks", "99999999999999999999"}, "--ticks: \"99999999999999999999\""},
      {"ticks beyond 1e12", {"--ticks", "1e13"}, "--ticks: \"1e13\""},
      {"ticks with a fraction", {"--ticks", "1.5"}, "--ticks: \"1.5\""},
      {"ticks with a decimal comma", {"--ticks", "1,5"}, "--ticks: \"1,5\""},
      {"returns far beyond int64", {"--returns", "1e30"}, "--returns: \"1e30\""},
      {"block in hexadecimal", {"--block", "0x10"}, "--block: \"0x10\""},
      {"seed in hexadecimal", {"--seed", "0x10"}, "--seed: \"0x10\""},
      {"returns 0", {"--returns", "0"}, "--returns"},
      {"ticks and returns", {"--ticks", "5", "--returns", "5"}, "excludes"},
      {"block 0", {"--block", "0"}, "--block"},
      {"negative seed", {"--seed", "-1"}, "--seed"},
      {"seed over 32 bits", {"--seed", "4294967296"}, "--seed"},
      {"shape and load", {"--shape", "5-1", "--load", blank}, "excludes"},
      {"shape refused",
       {"--shape", "2048-1024"},
       "\"2048-1024\" is refused: it needs 2102272 weights, at most 2097152"},
      {"empty shape", {"--shape", ""}, "--shape"},
      {"one layer", {"--shape", "5"}, "input and an output layer"},
      {"empty layer", {"--shape", "5-0-1"}, "at least one neuron"},
      {"shape with a typo", {"--shape", "5-x-1"}, "\"5-x-1\" is refused: layer 2, \"x\", is not a whole number"},
      {"network file's shape with a typo",
       {"--load", typo},
       "typo.ini\" holds no network: its shape \"5-x-1\" is refused: layer 2"},
      {"network file's learning setting refused",
       {"--load", badRate},
       "rate.ini\" holds no network: its learning setting Momentum=1: the momentum must be at least 0 and below 1"},
      {"network file cut after its input layer",
       {"--load", cut},
       "cut.ini\" holds no network: its shape \"5-\" is refused: it has one layer"},
      {"missing network file", {"--load", directory.Path("none.ini")}, "none.ini"},
      {"directory as network file", {"--load", directory.Path("folder")}, "not a regular file"},
      {"network file's shape refused", {"--load", refused}, "\"5-100000-1\", which is refused: it has 100006 neurons"},
      {"file without a network", {"--load", blank}, "blank.ini\" holds no network: it has no [NEURON NETWORK] section"},
      {"network file without a shape",
       {"--load", noShape},
       "noshape.ini\" holds no network: its [NEURON NETWORK] section has no Network"},
      {"output in a missing folder", {"--output", missingFolder + ".ini"}, "missing/x.ini"},
      {"output is a folder", {"--output", directory.Path("folder")}, "folder"},
      {"CSV in a missing folder", {"--csv", missingFolder + ".csv"}, "missing/x.csv"},
      {"SVG in a missing folder", {"--svg", missingFolder + ".svg"}, "missing/x.svg"},
      {"CSV over the network", {"--csv", out}, "same file"},
      {"rate 0", {"--rate", "0"}, "--rate: the learning rate must be a finite number above 0 and at most 10, not 0"},
      {"rate beyond 10",
       {"--rate", "10.5"},
       "--rate: the learning rate must be a finite number above 0 and at most 10, not 10.5"},
      {"rate with a decimal comma",
       {"--rate", "0,05"},
       "--rate \"0,05\": write the decimal point as \".\", such as 0.05"},
      {"gain with a decimal comma", {"--gain", "1,5"}, "--gain \"1,5\": write the decimal point as \".\", such as 1.5"},
      {"a list of rates",
       {"--rate", "0.1,0.05"},
       "--rate \"0.1,0.05\": a single run takes one value; a sweep tries each"},
      {"a list of switches",
       {"--coach", "off,on"},
       "--coach \"off,on\": a single run takes on or off; a sweep tries each"},
      {"a switch neither on nor off", {"--gravity", "yes"}, "--gravity \"yes\": give on or off"},
      {"a range of seeds", {"--seed", "1-4"}, "a single run takes one seed, a sweep tries each of a list or range"},
      {"rate not a number", {"--rate", "fast"}, "--rate \"fast\": not a number"},
      {"momentum 1", {"--momentum", "1"}, "--momentum: the momentum must be at least 0 and below 1, not 1"},
      {"negative momentum",
       {"--momentum", "-0.1"},
       "--momentum: the momentum must be at least 0 and below 1, not -0.1"},
      {"gain not finite", {"--gain", "inf"}, "--gain: the gain must be a finite number above 0 and at most 10, not "},
      {"unknown hidden-error rule", {"--hidden-error", "book"}, "--hidden-error \"book\": give system or textbook"},
      {"teacher delay beyond a second",
       {"--teacher-delay", "41"},
       "--teacher-delay: the teacher's delay must be a whole number of ticks from 0 to 40, not 41"},
      {"teacher delay not whole",
       {"--teacher-delay", "2.5"},
       "--teacher-delay: the teacher's delay must be a whole number of ticks from 0 to 40, not 2.5"},
      {"teacher noise above half",
       {"--teacher-noise", "0.6"},
       "--teacher-noise: the teacher's noise must be a share from 0 to 0.5, not 0.6"},
      {"teacher noise with a decimal comma",
       {"--teacher-noise", "0,1"},
       "write the decimal point as \".\", such as 0.1"},
      {"two teacher delays for one run",
       {"--teacher-delay", "4,8"},
       "a single run takes one value; a sweep tries each"},
      {"unknown activation",
       {"--activation", "linear"},
       "--activation \"linear\": give sigmoid, tanh, relu or leaky-relu"},
      {"unknown initial weights", {"--init", "xavier"}, "--init \"xavier\": give system or scaled"},
      {"two activations for one run", {"--activation", "tanh,relu"}, "a single run takes one; a sweep tries each"},
      {"an unknown way", {"--learn-from", "play"}, "--learn-from \"play\": give teacher, successes, evolution or none"},
      {"two ways for one run",
       {"--learn-from", "successes,evolution"},
       "--learn-from \"successes,evolution\": a single run takes one way; a sweep tries each"},
      {"exploration over 1",
       {"--learn-from", "successes", "--exploration", "1.5"},
       "--exploration: the exploration must be a share from 0 to 1, not 1.5"},
      {"exploration with a decimal comma",
       {"--learn-from", "successes", "--exploration", "0,2"},
       "--exploration \"0,2\": write the decimal point as \".\", such as 0.2"},
      {"exploration for imitation", {"--exploration", "0.2"}, "--exploration belongs to --learn-from successes"},
      {"no approach to judge on",
       {"--learn-from", "evolution", "--candidate-approaches", "0"},
       "--candidate-approaches: the approaches a candidate is judged on must be a whole number from 1 to 1000, not 0"},
      {"a part of an approach", {"--learn-from", "evolution", "--candidate-approaches", "2.5"}, "not 2.5"},
      {"too large a step",
       {"--learn-from", "evolution", "--step-size", "20"},
       "--step-size: the step size must be a number from 0.001 to 10, not 20"},
      {"a step for own successes",
       {"--learn-from", "successes", "--step-size", "1"},
       "--step-size belongs to --learn-from evolution"},
  };
  ExpectEachRefused(cases, directory, [&out](const BadInputCase& c) {
    // A short run into the temporary folder, unless the case is about those options.
    std::vector<std::string> arguments = c.arguments;
    const auto has = [&arguments](const char* option) {
      return std::find(arguments.begin(), arguments.end(), option) != arguments.end();
    };
    if (!has("--ticks") && !has("--returns")) arguments.insert(arguments.end(), {"--ticks", "100"});
    if (!has("--output")) arguments.insert(arguments.end(), {"--output", out});
    return arguments;
  });
}

// The game's switches take the same spellings in a single run and in a sweep: the option alone
// means on, and each takes on or off (a sweep also a list of them), wherever it stands.
TEST(CommandLine, SwitchesAloneOrWithOnOrOffInBothCommands) {
  TemporaryDirectory directory;
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* run;  // what the single run's summary says of the switches
  };
  const Case cases[] = {
      {"none", {}, "no gravity, no slowdown, the network serves, no coach"},
      {"alone", {"--coach", "--gravity"}, "gravity, no slowdown, the network serves, coach"},
      {"alone, last", {"--slowdown"}, "no gravity, slowdown, the network serves, no coach"},
      {"on and off",
       {"--coach", "on", "--pingpong", "off", "--slowdown", "on"},
       "no gravity, slowdown, the network serves, coach"},
      {"with =", {"--pingpong=on", "--coach=off"}, "no gravity, no slowdown, serves from both sides, no coach"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{"--ticks", "10", "--output", directory.Path("net.ini")};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome single = Train(arguments);
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_NE(SummaryRow(single.out, "run").find(std::string(", ") + c.run + ", imitation, rate"), std::string::npos)
        << SummaryRow(single.out, "run");
  }
  // A sweep: alone before another option, on, and a list.
  const Outcome sweep = Train({"sweep", "--coach", "--ticks", "10", "--gravity", "off,on", "--pingpong", "on"});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  EXPECT_NE(sweep.out.find("\n5-3-10-1, coach, pingpong  "), std::string::npos) << sweep.out;
  EXPECT_NE(sweep.out.find("\n5-3-10-1, coach, gravity, pingpong  "), std::string::npos) << sweep.out;
  // Alone before the sweep's name, it is still the single run's, and refused there.
  const Outcome before = Train({"--coach", "sweep", "--ticks", "10"});
  EXPECT_EQ(before.status, 2);
  EXPECT_NE(before.err.find("--coach belongs to a single run"), std::string::npos) << before.err;
}

TEST(CommandLine, WholeNumbersAreTakenExactlyAndOnlyWhenTheyFit) {
  struct Case {
    const char* text;
    bool decimalForms;                  // as for --ticks, --returns and --block
    std::optional<std::int64_t> value;  // none: refused
  };
  const Case cases[] = {
      {"1000000", true, 1000000},
      {"1e6", true, 1000000},
      {"1E6", true, 1000000},
      {"2.5e3", true, 2500},
      {"1000.0", true, 1000},
      {"1000e-3", true, 1},
      {"12.50e+1", true, 125},
      {"010", true, 10},  // decimal, not octal
      {"1e12", true, 1000000000000},
      {"0000000000000000000000001e12", true, 1000000000000},
      {"1000000000000000000000e-9", true, 1000000000000},
      {"1e12", false, std::nullopt},  // seeds and jobs: digits only
      {"1.0", false, std::nullopt},
      {"1.5", true, std::nullopt},
      {"1e-3", true, std::nullopt},
      {"1e13", true, std::nullopt},  // beyond the bound of 1e12
      {"1000000000001", true, std::nullopt},
      {"99999999999999999999", true, std::nullopt},
      {"1e30", true, std::nullopt},
      {"1e99999999999999999999", true, std::nullopt},
      {"0", true, std::nullopt},  // below the least
      {"0e5", true, std::nullopt},
      {"1,5", true, std::nullopt},  // a decimal comma, as the Czech locale writes it
      {"0x10", true, std::nullopt},
      {"-1", true, std::nullopt},
      {"+1", true, std::nullopt},
      {" 1", true, std::nullopt},
      {"1 ", true, std::nullopt},
      {"", true, std::nullopt},
      {"e6", true, std::nullopt},
      {"1e", true, std::nullopt},
      {"1.", true, std::nullopt},
      {".5e1", true, std::nullopt},
      {"1e+", true, std::nullopt},
      {"1e--5", true, std::nullopt},
      {"inf", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseWholeNumber(c.text, 1, MaxCount, c.decimalForms), c.value);
  }
  EXPECT_EQ(ParseWholeNumber("4294967295", 0, 0xFFFFFFFF, false), 4294967295);
  EXPECT_EQ(ParseWholeNumber("0", 0, 0xFFFFFFFF, false), 0);
  EXPECT_EQ(ParseWholeNumber("4294967296", 0, 0xFFFFFFFF, false), std::nullopt);
  EXPECT_EQ(ParseWholeNumber("9223372036854775807", 0, INT64_MAX, false), INT64_MAX);
  EXPECT_EQ(ParseWholeNumber("9.223372036854775807e18", 0, INT64_MAX, true), INT64_MAX);
  EXPECT_EQ(ParseWholeNumber("9223372036854775808", 0, INT64_MAX, false), std::nullopt);

  // The command line takes the counts in either form and plays exactly that many ticks.
  TemporaryDirectory directory;
  const Outcome outcome =
      Train({"--seed", "1", "--ticks", "2.5e3", "--block", "1e1", "--output", directory.Path("n.ini")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_NE(outcome.out.find("\nticks                         2500\n"), std::string::npos) << outcome.out;
}

// --version answers with the project's version wherever it stands among the options, and trains
// and writes nothing.
// --help of a run and of a sweep names the settings recommended with the coach, and a run's says
// how a network file must be named.
TEST(Trainer, HelpNamesTheRecommendedSettings) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"sweep", "--help"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome = Train(arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(
        outcome.out.find("Recommended with the coach (--coach): --rate 0.01 --hidden-error textbook --init scaled"),
        std::string::npos)
        << outcome.out;
  }
  EXPECT_NE(Train({"--help"}).out.find("Its name ends in .ini"), std::string::npos);
}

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

// The program run from a test, and signals sent to it: Linux only (on Windows the comparison of
// the Windows build with this one runs the program, and the platform's tests deliver the stop
// requests).
#if !defined(_WIN32)
// The program itself: the summary on stdout, nothing on stderr when it is not a terminal, status 0;
// an unknown option gives status 2 and a message.
TEST(TrainerProgram, RunsAndExitsWithItsStatus) {
  TemporaryDirectory directory;
  const std::string out = directory.Path("out.txt");
  const std::string err = directory.Path("err.txt");
  const std::string network = directory.Path("net.ini");
  const auto run = [&](const std::string& arguments) {
    const std::string command =
        std::string("'") + ZELK_TRAIN_PROGRAM + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };

  EXPECT_EQ(run("--seed 4 --ticks 3000 --output '" + network + "'"), 0);
  EXPECT_NE(ReadFileText(out).find("learning steps per second"), std::string::npos) << ReadFileText(out);
  EXPECT_EQ(ReadFileText(err), "");
  ZELK_NETWORK loaded;
  std::string name, type, shape;
  EXPECT_TRUE(LoadFromIni(loaded, network, name, type, shape));
  EXPECT_EQ(shape, "5-3-10-1");

  EXPECT_EQ(run("--gravty"), 2);
  EXPECT_NE(ReadFileText(err).find("--gravty"), std::string::npos) << ReadFileText(err);
}

// Ctrl-C during a long run: the run stops after its tick, the network, the curve and the chart
// are saved whole, the summary says the run was
// interrupted, and the status is 130.
TEST(TrainerProgram, CtrlCSavesWhatTheRunLearnedAndExitsWith130) {
  TemporaryDirectory directory;
  RunningProgram program({"--seed", "1", "--ticks", "1e12", "--shape", "5-2-1", "--output", directory.Path("net.ini"),
                          "--csv", directory.Path("curve.csv"), "--svg", directory.Path("curve.svg")},
                         directory.Path("out.txt"));
  ASSERT_TRUE(program.Started());
  // The progress line gives the network's return rate once a rally has ended.
  ASSERT_TRUE(program.WaitUntil([&] {
    const std::string& shown = program.Terminal();
    for (std::size_t at = shown.find("network returns "); at != std::string::npos;
         at = shown.find("network returns ", at + 1)) {
      const std::size_t rate = at + std::string_view("network returns ").size();
      if (rate < shown.size() && std::isdigit(static_cast<unsigned char>(shown[rate]))) return true;
    }
    return false;
  })) << program.Terminal();
  ::kill(program.Pid(), SIGINT);
  const int status = program.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << program.Terminal();
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(program.Terminal().find("zelkping-train: interrupted"), std::string::npos) << program.Terminal();

  const std::string summary = ReadFileText(directory.Path("out.txt"));
  const std::string ticks = SummaryRow(summary, "ticks");
  EXPECT_EQ(SummaryRow(summary, "interrupted"), "after " + ticks + " of 1000000000000 ticks") << summary;
  EXPECT_EQ(SummaryRow(summary, "network file"), directory.Path("net.ini"));
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"curve.csv", "curve.svg", "net.ini", "out.txt"}));
  ZELK_NETWORK network;
  std::string name, type, shape;
  EXPECT_TRUE(LoadFromIni(network, directory.Path("net.ini"), name, type, shape));
  EXPECT_EQ(shape, "5-2-1");
  const std::vector<CurveBlock> curve = ReadCurveCsv(directory.Path("curve.csv"));
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(std::to_string(curve.back().firstRally + curve.back().rallies - 1), SummaryRow(summary, "rallies"));
  const std::string svg = ReadFileText(directory.Path("curve.svg"));
  EXPECT_NE(SvgTexts(svg).find(", interrupted at tick " + ticks + "; "), std::string::npos) << SvgTexts(svg);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

// What an interrupted run leaves: the network (loadable, of its shape) and the curve, whole, and
// no temporary file.
void ExpectTheInterruptedRunSaved(const TemporaryDirectory& directory, const std::string& out) {
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"curve.csv", "net.ini", out}));
  ZELK_NETWORK network;
  std::string name, type, shape;
  EXPECT_TRUE(LoadFromIni(network, directory.Path("net.ini"), name, type, shape));
  EXPECT_EQ(shape, "5-3-10-1");
  EXPECT_NO_THROW(ReadCurveCsv(directory.Path("curve.csv")));
}

// One stop request delivered twice (as `timeout` sends it to its child and then to the child's
// process group) is one request: the run stops after its tick and saves. Once with both signals
// surely handled one right after the other (the program stopped while they come), then repeated
// with two kills back to back, which caught the handler's race one time in six.
TEST(TrainerProgram, TwoSignalsTogetherAreOneRequestAndTheRunIsSaved) {
  const auto interruptTwice = [](bool stopped) {
    TemporaryDirectory directory;
    WriteFileText(directory.Path("net.ini"), "[NEURON NETWORK]\nNetwork=5-1\n");  // an earlier network
    RunningProgram program(
        {"--seed", "1", "--ticks", "1e12", "--output", directory.Path("net.ini"), "--csv", directory.Path("curve.csv")},
        directory.Path("out.txt"));
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor(" ticks/s")) << program.Terminal();
    if (stopped) ::kill(program.Pid(), SIGSTOP);
    ::kill(program.Pid(), SIGINT);
    ::kill(program.Pid(), stopped ? SIGTERM : SIGINT);
    if (stopped) ::kill(program.Pid(), SIGCONT);
    const int status = program.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << program.Terminal();
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(SummaryRow(ReadFileText(directory.Path("out.txt")), "interrupted"), "?");
    ExpectTheInterruptedRunSaved(directory, "out.txt");
  };
  {
    SCOPED_TRACE("SIGINT and SIGTERM handled together");
    interruptTwice(true);
  }
  for (int attempt = 1; attempt <= 12 && !HasFailure(); ++attempt) {
    SCOPED_TRACE("two SIGINTs back to back, attempt " + std::to_string(attempt));
    interruptTwice(false);
  }
}

// A signal more than a second after the first is a new request and ends the program at once:
// here while it waits to print its summary on a full pipe, its files already saved whole.
TEST(TrainerProgram, ASignalAfterASecondEndsTheProgramAtOnce) {
  TemporaryDirectory directory;
  const std::string pipe = directory.Path("summary.fifo");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // The test holds both ends, so that the program's open does not wait, and fills the pipe.
  const int held = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const std::string filler(4096, 'x');
  while (::write(held, filler.data(), filler.size()) > 0) {
  }
  RunningProgram program(
      {"--seed", "1", "--ticks", "1e12", "--output", directory.Path("net.ini"), "--csv", directory.Path("curve.csv")},
      pipe);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitFor(" ticks/s")) << program.Terminal();
  ::kill(program.Pid(), SIGINT);
  // The files are written after the signal was handled, so a second from now is a second after it.
  ASSERT_TRUE(program.WaitUntil([&] { return std::filesystem::exists(directory.Path("curve.csv")); }));
  WaitForTheGracePeriod(std::chrono::steady_clock::now());
  ASSERT_TRUE(program.Running()) << "the program did not wait for room on its stdout";
  ::kill(program.Pid(), SIGINT);
  const int status = program.Wait();
  ::close(held);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << program.Terminal();
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  ExpectTheInterruptedRunSaved(directory, "summary.fifo");
}

#endif

}  // namespace
