// zelkping-train sweep and compare: runs that are exactly the single runs, parts that add up to
// the whole sweep, bad input found before any run, and an interrupted sweep that keeps only
// whole runs.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "tests/netfile/temporary_files.h"
#include "tests/platform/stop_requests.h"
#include "tests/trainer/grace_period.h"
#include "tests/trainer/run_trainer.h"
#if !defined(_WIN32)
#include "tests/trainer/running_program.h"
#endif
#include "trainer/interrupt.h"
#include "trainer/trainer.h"

namespace {

// The CSV's lines without the column of ticks per second, which depends on the machine's load.
std::string WithoutSpeed(const std::string& csv) {
  std::string text;
  std::size_t start = 0;
  while (start < csv.size()) {
    const std::size_t end = csv.find('\n', start);
    const std::string line = csv.substr(start, end - start);
    text += line.substr(0, line.rfind(',')) + "\n";
    start = end + 1;
  }
  return text;
}

TEST(Sweep, EveryRunIsTheSingleRunByteForByte) {
  TemporaryDirectory directory;
  const Outcome sweep = Train({"sweep", "--shape", "5-3-10-1,5-4-1", "--coach", "off,on", "--seed", "3-4", "--ticks",
                               "12000", "--block", "5", "--jobs", "2", "--output-dir", directory.Path("runs")});
  ASSERT_EQ(sweep.status, 0) << sweep.err;

  int compared = 0;
  for (const char* shape : {"5-3-10-1", "5-4-1"}) {
    for (bool coach : {false, true}) {
      for (const char* seed : {"3", "4"}) {
        RunSettings settings;
        settings.shape = shape;
        settings.coach = coach;
        settings.ticks = 12000;
        settings.block = 5;
        const std::string name = RunName(settings, static_cast<std::uint32_t>(std::stoul(seed)));
        SCOPED_TRACE(name);
        std::vector<std::string> single{"--shape", shape, "--seed", seed, "--ticks", "12000", "--block", "5",
                                        "--output", directory.Path("single.ini"), "--csv", directory.Path("single.csv")};
        if (coach) single.push_back("--coach");
        ASSERT_EQ(Train(single).status, 0);
        EXPECT_EQ(ReadFileText(directory.Path("runs/" + name + ".ini")), ReadFileText(directory.Path("single.ini")));
        EXPECT_EQ(ReadFileText(directory.Path("runs/" + name + ".curve.csv")),
                  ReadFileText(directory.Path("single.csv")));
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 8);
  // The table: one row per configuration, in the lists' order.
  EXPECT_NE(sweep.out.find("5-3-10-1         3-4"), std::string::npos) << sweep.out;
  EXPECT_LT(sweep.out.find("5-3-10-1, coach"), sweep.out.find("5-4-1, coach")) << sweep.out;
}

// The learning's settings as lists: every value is a configuration, its runs are the single runs
// with that setting, and the names, the table and the legend name the settings that differ from
// the defaults.
TEST(Sweep, TriesEachLearningSettingAndNamesThoseThatDiffer) {
  TemporaryDirectory directory;
  const Outcome sweep = Train({"sweep", "--shape", "5-3-1", "--rate", "0.1,0.02", "--hidden-error", "textbook",
                               "--seed", "2", "--ticks", "8000", "--output-dir", directory.Path("runs"), "--svg",
                               directory.Path("chart.svg")});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::string base = directory.Path("runs/5-3-1_coach-off_gravity-off_slowdown-off_pingpong-off");
  const std::string changed = base + "_rate-0.02_hidden-error-textbook_seed-2.ini";
  EXPECT_TRUE(std::filesystem::exists(base + "_hidden-error-textbook_seed-2.ini"));
  ASSERT_TRUE(std::filesystem::exists(changed));
  ASSERT_EQ(Train({"--shape", "5-3-1", "--rate", "0.02", "--hidden-error", "textbook", "--seed", "2", "--ticks",
                   "8000", "--block", "50", "--output", directory.Path("single.ini")})
                .status,
            0);
  EXPECT_EQ(ReadFileText(changed), ReadFileText(directory.Path("single.ini")));
  EXPECT_NE(sweep.out.find("\n5-3-1, rate 0.02, textbook hidden error  "), std::string::npos) << sweep.out;
  EXPECT_NE(sweep.out.find("\n5-3-1, textbook hidden error  "), std::string::npos) << sweep.out;
  EXPECT_NE(ReadFileText(directory.Path("chart.svg")).find(">5-3-1, rate 0.02, textbook hidden error (seeds 2"),
            std::string::npos);
  // Read back, the runs keep their settings apart.
  const Outcome compared = Train({"compare", directory.Path("runs")});
  EXPECT_EQ(compared.status, 0) << compared.err;
  EXPECT_NE(compared.out.find("\n5-3-1, rate 0.02, textbook hidden error  "), std::string::npos) << compared.out;
}

TEST(Sweep, PartsComparedTogetherGiveTheWholeSweepsTable) {
  TemporaryDirectory directory;
  const std::vector<std::string> common{"sweep", "--shape", "5-3-1", "--gravity", "off,on", "--coach", "off,on",
                                        "--seed", "1,5,9", "--ticks", "6000", "--block", "4"};
  const auto sweep = [&](std::vector<std::string> extra) {
    std::vector<std::string> arguments = common;
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Train(arguments);
  };
  ASSERT_EQ(sweep({"--output-dir", directory.Path("whole"), "--csv", directory.Path("whole.csv"), "--svg",
                   directory.Path("whole.svg")})
                .status,
            0);
  // 12 runs: parts of 6, or of 3, 3, 3 and 3; each part runs only its own.
  ASSERT_EQ(sweep({"--output-dir", directory.Path("part1"), "--part", "1/2"}).status, 0);
  ASSERT_EQ(sweep({"--output-dir", directory.Path("part2"), "--part", "2/2"}).status, 0);
  EXPECT_EQ(directory.Entries().count("part1"), 1u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path("part1")), {}), 6 * 3);

  const Outcome parts = Train({"compare", directory.Path("part2"), directory.Path("part1"), "--csv",
                               directory.Path("parts.csv"), "--svg", directory.Path("parts.svg")});
  ASSERT_EQ(parts.status, 0) << parts.err;
  const std::string whole = ReadFileText(directory.Path("whole.csv"));
  EXPECT_EQ(WithoutSpeed(ReadFileText(directory.Path("parts.csv"))), WithoutSpeed(whole));
  // Read back from the runs' files, the whole sweep gives its own table exactly.
  ASSERT_EQ(Train({"compare", directory.Path("whole"), "--csv", directory.Path("again.csv")}).status, 0);
  EXPECT_EQ(ReadFileText(directory.Path("again.csv")), whole);
  EXPECT_NE(whole.find("\n\"5-3-1, coach, gravity\",5-3-1,,on,on,off,off,,,,,6000,0,4,1 5 9,3,"), std::string::npos)
      << whole;

  // The same runs found twice are refused.
  const Outcome twice = Train({"compare", directory.Path("whole"), directory.Path("part1")});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("the same run"), std::string::npos) << twice.err;
}

TEST(Sweep, ChartHasAMeanCurveAndABandPerConfigurationAndNamesThem) {
  TemporaryDirectory directory;
  const Outcome outcome = Train({"sweep", "--shape", "5-3-1,5-4-1", "--seed", "1-3", "--ticks", "8000", "--block", "4",
                                 "--svg", directory.Path("chart.svg")},
                                true);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // One progress line for the whole sweep, redrawn in place and erased at the end.
  EXPECT_EQ(outcome.err.rfind("\r0/6 runs done  0 ticks/s in all  left ?\x1b[K", 0), 0u) << outcome.err;
  EXPECT_EQ(outcome.err.substr(outcome.err.size() - 4), "\r\x1b[K");
  const std::string svg = ReadFileText(directory.Path("chart.svg"));
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("</svg>\n"), std::string::npos);
  std::size_t polygons = 0, polylines = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++polygons;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++polylines;
  EXPECT_EQ(polygons, 2u);
  // A mean line each, and a dotted one where a configuration goes on from fewer seeds, which its
  // legend entry then names.
  const int dotted = Count(svg, "stroke-dasharray=\"1.5,3\"");
  EXPECT_EQ(static_cast<int>(polylines), 2 + dotted);
  EXPECT_EQ(Count(svg, "; dotted: fewer seeds)</text>"), dotted);
  EXPECT_NE(svg.find(">5-3-1 (seeds 1-3"), std::string::npos);
  EXPECT_NE(svg.find(">5-4-1 (seeds 1-3"), std::string::npos);
  EXPECT_NE(svg.find("per block of 4 rallies"), std::string::npos);
}

// A configuration whose seeds played different numbers of blocks is drawn as far as the furthest
// seed went: solid while every seed counts, dotted on from there, and its legend says so.
TEST(Sweep, ChartDrawsEachConfigurationAsFarAsItsSeedsWent) {
  std::vector<RunResult> runs(2);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].settings.shape = runs[i].networkShape = "5-3-1";
    runs[i].settings.block = 10;
    runs[i].seed = static_cast<std::uint32_t>(i + 1);
    for (int b = 0; b < (i == 0 ? 3 : 5); ++b) {
      runs[i].curve.push_back({.firstRally = 10 * b + 1, .rallies = 10, .endTick = 1000 * (b + 1),
                               .networkReturns = 5 + b, .playerPoints = 5, .playerReturns = 9, .networkPoints = 1});
    }
    runs[i].curve.push_back({.firstRally = 10 * static_cast<int>(runs[i].curve.size()) + 1, .rallies = 3});  // short
  }
  const std::string svg = ComparisonSvg(CompareRuns(runs));
  std::vector<std::string> lines, points;  // each polyline's tag, and its points
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) {
    lines.push_back(svg.substr(at, svg.find('>', at) - at));
    const std::size_t first = lines.back().find("points=\"") + 8;
    points.push_back(lines.back().substr(first, lines.back().find('"', first) - first));
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Count(points[0], ","), 3);  // blocks 1-3, from both seeds
  EXPECT_EQ(Count(points[1], ","), 3);  // from block 3 on to block 5, from the second seed alone
  EXPECT_EQ(lines[0].find("stroke-dasharray"), std::string::npos);
  EXPECT_NE(lines[1].find("stroke-dasharray=\"1.5,3\""), std::string::npos);
  EXPECT_NE(svg.find(">5-3-1 (seeds 1-2; dotted: fewer seeds)</text>"), std::string::npos);
}

TEST(Sweep, ComparesTheSecondHalfOverTheSeeds) {
  std::vector<RunResult> runs(4);
  const int returns[] = {9, 5, 1, 7};  // of 10 balls in the second half
  for (int i = 0; i < 4; ++i) {
    runs[i].settings.shape = runs[i].networkShape = i == 3 ? "5-1" : "5-3-1";
    runs[i].configuration = i == 3 ? 0 : 1;  // the sweep's order, not the files'
    runs[i].seed = i == 1 ? 7 : static_cast<std::uint32_t>(i + 1);
    runs[i].networkReturns = returns[i];
    runs[i].networkMissed = 10 - returns[i];
    runs[i].opponentReturns = 9;
    runs[i].opponentMissed = 1;
    runs[i].learningSteps = 1000 * (i + 1);
    runs[i].ticks = 1000;
    runs[i].seconds = 0.5;
  }
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].settings.shape, "5-1");
  const ComparisonRow& row = rows[1];
  EXPECT_EQ(SeedsText(row.seeds), "1 3 7");
  EXPECT_DOUBLE_EQ(*row.networkMean, 0.5);  // (0.9 + 0.5 + 0.1) / 3
  EXPECT_DOUBLE_EQ(*row.networkMin, 0.1);
  EXPECT_DOUBLE_EQ(*row.networkMax, 0.9);
  EXPECT_DOUBLE_EQ(*row.opponentMean, 0.9);
  EXPECT_DOUBLE_EQ(row.learningSteps, 2000.0);
  EXPECT_DOUBLE_EQ(row.ticksPerSecond, 2000.0);
  EXPECT_EQ(ComparisonCsv(rows).substr(ComparisonCsv(rows).find("\n5-3-1,")),
            "\n5-3-1,5-3-1,,off,off,off,off,,,,,1000000,0,50,1 3 7,3,0.5000,0.1000,0.9000,0.9000,2000,2000\n");
}

TEST(Sweep, ListsOfSettings) {
  EXPECT_EQ(ParseSeedList("1-4"), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(ParseSeedList("1,5,9"), (std::vector<std::uint32_t>{1, 5, 9}));
  EXPECT_EQ(ParseSeedList("7, 2-3"), (std::vector<std::uint32_t>{7, 2, 3}));
  EXPECT_EQ(ParseSeedList("4294967295"), (std::vector<std::uint32_t>{4294967295u}));
  EXPECT_EQ(ParseSwitchList("--coach", "off,on"), (std::vector<bool>{false, true}));
  EXPECT_EQ(ParseSwitchList("--coach", "on"), (std::vector<bool>{true}));
  EXPECT_EQ(ParseTextList("--shape", "5-3-10-1, 5-10-1"), (std::vector<std::string>{"5-3-10-1", "5-10-1"}));
  EXPECT_EQ(ParsePart("2/4"), (std::pair<int, int>{2, 4}));
  EXPECT_EQ(SeedsText({1, 2, 3, 4, 7, 9, 10}), "1-4 7 9-10");
}

TEST(Sweep, BadInputIsFoundBeforeTheFirstRunAndWritesNothing) {
  TemporaryDirectory directory;
  WriteFileText(directory.Path("plain-file"), "x");
  const std::string refused = directory.Path("refused.ini");
  WriteFileText(refused, "[NEURON NETWORK]\nNetwork=5-100000-1\n");
  ZELK_NETWORK network;
  network.Build("5-3-1");
  for (const char* folder : {"a", "b"}) {
    std::filesystem::create_directory(directory.Path(folder));
    SaveToIni(network, directory.Path(std::string(folder) + "/net.ini"), "", "");
  }
  const std::vector<BadInputCase> cases = {
      {"unknown option", {"--bogus"}, "--bogus"},
      {"refused shape in a list", {"--shape", "5-3-10-1,5-100000-1"}, "5-100000-1"},
      {"unusable shape in a list", {"--shape", "5-10-1,5"}, "\"5\""},
      {"empty list", {"--shape", ""}, "--shape"},
      {"empty item", {"--shape", "5-10-1,,5-3-1"}, "empty item"},
      {"reversed range", {"--seed", "4-1"}, "4-1"},
      {"seed not a number", {"--seed", "1,x"}, "\"x\""},
      {"switch neither off nor on", {"--coach", "yes"}, "\"yes\""},
      {"unreadable network file", {"--load", directory.Path("none.ini")}, "none.ini"},
      {"network file refused", {"--load", refused}, "5-100000-1"},
      {"two files of one name", {"--load", directory.Path("a/net.ini"), directory.Path("b/net.ini")}, "share the name"},
      {"output directory is a file", {"--output-dir", directory.Path("plain-file")}, "plain-file"},
      {"CSV in a missing folder", {"--csv", directory.Path("missing/t.csv")}, "missing/t.csv"},
      {"SVG in a missing folder", {"--svg", directory.Path("missing/t.svg")}, "missing/t.svg"},
      {"part out of range", {"--part", "3/2"}, "3/2"},
      {"jobs 0", {"--jobs", "0"}, "--jobs"},
      {"jobs beyond int64", {"--jobs", "99999999999999999999"}, "--jobs: \"99999999999999999999\""},
      {"block beyond 1e12", {"--block", "2e12"}, "--block: \"2e12\""},
      {"block with a fraction", {"--block", "2.5"}, "--block: \"2.5\""},
      {"a rate out of range in a list", {"--rate", "0.1,20"}, "--rate: the learning rate must be a finite number above 0 and at most 10, not 20"},
      {"a momentum that is not a number", {"--momentum", "0.5,x"}, "--momentum \"x\": not a number"},
      {"a gain of 0", {"--gain", "1,0"}, "--gain: the gain must be a finite number above 0 and at most 10, not 0"},
      {"an unknown hidden-error rule", {"--hidden-error", "system,other"}, "--hidden-error \"other\""},
  };
  ExpectEachRefused(cases, directory, [&directory](const BadInputCase& c) {
    std::vector<std::string> arguments{"sweep", "--ticks", "100", "--output-dir", directory.Path("runs")};
    if (c.arguments.front() == "--output-dir") arguments.resize(3);
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    return arguments;
  });
  const Outcome early = Train({"--ticks", "5", "sweep"});
  EXPECT_EQ(early.status, 2);
  EXPECT_NE(early.err.find("--ticks"), std::string::npos) << early.err;
  const Outcome empty = Train({"compare", directory.Path(".")});
  EXPECT_EQ(empty.status, 2);
  EXPECT_NE(empty.err.find("holds no run"), std::string::npos) << empty.err;
  std::filesystem::create_directory(directory.Path("broken"));
  WriteFileText(directory.Path("broken/x.result.csv"), "shape,seed\n5-3-1,one\n");
  const Outcome broken = Train({"compare", directory.Path("broken")});
  EXPECT_EQ(broken.status, 2);
  EXPECT_NE(broken.err.find("x.result.csv"), std::string::npos) << broken.err;
}

// Saves a finished run's files in a thread of its own, as a sweep does, and ends the program by a
// stop request (a new one, after the first's grace period) once one of the files is seen half
// written: by its temporary file beside it. Tried again until it is seen.
[[noreturn]] void EndTheProgramWhileARunIsSaved(const std::string& directory) {
  TrainingOptions options;
  options.seed = 1;
  options.ticks = 200;
  options.shape = "5-200-200-1";  // a network file of a few megabytes, long enough to be seen writing
  options.outputFile = directory + "/run.ini";
  options.csvFile = directory + "/run.curve.csv";
  Trainer trainer(options);
  trainer.Run(nullptr);
  RunSettings settings;
  settings.shape = options.shape;
  const RunResult result = ResultOf(trainer, settings, 1, 0);

  const InterruptRequest interrupt;
  const auto first = std::chrono::steady_clock::now();
  DeliverStopRequest();  // the first request, which the sweep takes to stop its runs
  WaitForTheGracePeriod(first);
  const auto halfWritten = [&directory] {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
      if (entry.path().extension() == ".tmp") return true;
    }
    return false;
  };
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::atomic<bool> saved{false};
    std::thread writer([&] {
      SaveRun(trainer, result, directory + "/run.result.csv");
      saved = true;
    });
    while (!saved && !halfWritten()) {
    }
    if (!saved) DeliverStopRequest();  // from this thread, which writes nothing: the writer's end ends the program
    writer.join();
    for (const char* name : {"/run.ini", "/run.curve.csv", "/run.result.csv"}) std::filesystem::remove(directory + name);
  }
  std::_Exit(5);  // never seen writing
}

// A request that ends a sweep while a run saves its files leaves that run with all three files,
// whole, and no temporary file: the network, the curve and the result are written under one hold.
TEST(SweepDeathTest, ARequestThatEndsTheProgramWhileARunIsSavedLeavesTheRunWhole) {
#if defined(_WIN32)
  // There a death test's child is this program started again, which would make a folder of its
  // own: it takes the parent's from the environment instead.
  constexpr char ParentsFolder[] = "ZELK_SWEEP_DEATH_TEST_FOLDER";
  if (const char* folder = std::getenv(ParentsFolder)) EndTheProgramWhileARunIsSaved(folder);
  TemporaryDirectory directory;
  _putenv_s(ParentsFolder, directory.Path("").c_str());
  EXPECT_EXIT(EndTheProgramWhileARunIsSaved(directory.Path("")), EndedByStopRequest(), "");
  _putenv_s(ParentsFolder, "");  // removes it
#else
  TemporaryDirectory directory;
  EXPECT_EXIT(EndTheProgramWhileARunIsSaved(directory.Path("")), EndedByStopRequest(), "");
#endif
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"run.curve.csv", "run.ini", "run.result.csv"}));
  EXPECT_NO_THROW(ReadRunResult(directory.Path("run.result.csv"), directory.Path("run.curve.csv")));
}

#if !defined(_WIN32)  // the program run from a test, and signals sent to it, are Linux's
// The program itself, stopped by Ctrl-C while its second run plays: the first run's files stay,
// whole; nothing else is written, no temporary file is left, and the status is 130. The second
// run's network is large, so that it is still playing, many seconds later, when the signal comes.
// The request comes twice back to back, as a job runner may deliver it: still one request.
TEST(SweepProgram, InterruptedKeepsOnlyTheFinishedRunsWhole) {
  TemporaryDirectory directory;
  const std::string runs = directory.Path("runs");
  const std::string out = directory.Path("out.txt");
  RunningProgram program({"sweep", "--shape", "5-3-1,5-200-200-1", "--seed", "1", "--ticks", "30000", "--jobs",
                          "1", "--output-dir", runs, "--csv", directory.Path("table.csv")},
                         out);
  ASSERT_TRUE(program.Started());

  // Wait for the first run's result, then interrupt.
  const auto finishedRuns = [&runs] {
    int count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(runs, ignored)) {
      count += entry.path().string().ends_with(".result.csv") ? 1 : 0;
    }
    return count;
  };
  ASSERT_TRUE(program.WaitUntil([&] { return finishedRuns() > 0; })) << program.Terminal();
  ::kill(program.Pid(), SIGINT);
  ::kill(program.Pid(), SIGINT);
  const int status = program.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_NE(program.Terminal().find("interrupted"), std::string::npos);

  // Every run that left a file left all three, whole; the rest left nothing.
  std::map<std::string, int> files;
  for (const auto& entry : std::filesystem::directory_iterator(runs)) {
    const std::string name = entry.path().filename().string();
    ASSERT_NE(name.front(), '.') << "a temporary file is left: " << name;
    const std::string run = name.substr(0, name.find('.'));
    ++files[run];
  }
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files.begin()->first.starts_with("5-3-1_")) << files.begin()->first;
  for (const auto& [run, count] : files) {
    EXPECT_EQ(count, 3) << run;
    EXPECT_NO_THROW(ReadRunResult(runs + "/" + run + ".result.csv", runs + "/" + run + ".curve.csv"));
  }
  EXPECT_FALSE(std::filesystem::exists(directory.Path("table.csv")));
}

#endif

}  // namespace
