// zelkping-train sweep and compare: runs that are exactly the single runs, parts that add up to
// the whole sweep, bad input found before any run, and an interrupted sweep that keeps only
// whole runs.
#if !defined(_WIN32)
#include <signal.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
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
#include "tests/trainer/svg_reading.h"
#include "trainer/chart.h"
#include "trainer/csv.h"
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
        settings.game.shape = shape;
        settings.game.coach = coach;
        settings.ticks = 12000;
        settings.block = 5;
        const std::string name = RunName(settings, static_cast<std::uint32_t>(std::stoul(seed)));
        SCOPED_TRACE(name);
        std::vector<std::string> single{"--shape",  shape,
                                        "--seed",   seed,
                                        "--ticks",  "12000",
                                        "--block",  "5",
                                        "--output", directory.Path("single.ini"),
                                        "--csv",    directory.Path("single.csv")};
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
// with that setting (the curve's block chosen as a single run chooses it), and the names, the
// table and the legend name the settings that differ from the defaults.
TEST(Sweep, TriesEachLearningSettingAndNamesThoseThatDiffer) {
  TemporaryDirectory directory;
  const Outcome sweep =
      Train({"sweep", "--shape", "5-3-1", "--rate", "0.1,0.02", "--hidden-error", "textbook", "--seed", "2", "--ticks",
             "60000", "--output-dir", directory.Path("runs"), "--svg", directory.Path("chart.svg")});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::string base = directory.Path("runs/5-3-1_coach-off_gravity-off_slowdown-off_pingpong-off");
  const std::string changed = base + "_rate-0.02_hidden-error-textbook_seed-2.ini";
  EXPECT_TRUE(std::filesystem::exists(base + "_hidden-error-textbook_seed-2.ini"));
  ASSERT_TRUE(std::filesystem::exists(changed));
  ASSERT_EQ(Train({"--shape", "5-3-1", "--rate", "0.02", "--hidden-error", "textbook", "--seed", "2", "--ticks",
                   "60000", "--output", directory.Path("single.ini"), "--csv", directory.Path("single.csv")})
                .status,
            0);
  EXPECT_EQ(ReadFileText(changed), ReadFileText(directory.Path("single.ini")));
  const std::string curve = changed.substr(0, changed.size() - 4) + ".curve.csv";
  EXPECT_EQ(ReadFileText(curve), ReadFileText(directory.Path("single.csv")));
  EXPECT_GT(ReadCurveCsv(curve).front().rallies, 1) << "the block never doubled: too short a run to show the rule";
  EXPECT_NE(sweep.out.find("\n5-3-1, rate 0.02, textbook hidden error  "), std::string::npos) << sweep.out;
  EXPECT_NE(sweep.out.find("\n5-3-1, textbook hidden error  "), std::string::npos) << sweep.out;
  EXPECT_NE(ReadFileText(directory.Path("chart.svg")).find(">5-3-1, rate 0.02, textbook hidden error (seed 2)"),
            std::string::npos);
  // Read back, the runs keep their settings apart.
  const Outcome compared = Train({"compare", directory.Path("runs")});
  EXPECT_EQ(compared.status, 0) << compared.err;
  EXPECT_NE(compared.out.find("\n5-3-1, rate 0.02, textbook hidden error  "), std::string::npos) << compared.out;
}

TEST(Sweep, PartsComparedTogetherGiveTheWholeSweepsTable) {
  TemporaryDirectory directory;
  const std::vector<std::string> common{"sweep",  "--shape", "5-3-1",   "--gravity", "off,on",  "--coach", "off,on",
                                        "--seed", "1,5,9",   "--ticks", "6000",      "--block", "4"};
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
  EXPECT_NE(whole.find("\n\"5-3-1, coach, gravity\",5-3-1,,on,on,off,off,,,,,,,0,0,teacher,,,,6000,0,4,1 5 9,3,"),
            std::string::npos)
      << whole;

  // The same runs found twice are refused.
  const Outcome twice = Train({"compare", directory.Path("whole"), directory.Path("part1")});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("the same run"), std::string::npos) << twice.err;
}

// Sweeps of different settings compared together: the rows in the order one sweep of all of them
// would have, each network's rows together, whichever sweep's directory comes first.
TEST(Sweep, ComparedSweepsAreOrderedByConfiguration) {
  TemporaryDirectory directory;
  const std::vector<std::string> common{"--shape", "5-3-1,5-4-1", "--seed", "1", "--ticks", "3000", "--jobs", "1"};
  const auto sweep = [&](const std::string& output, std::vector<std::string> settings) {
    std::vector<std::string> arguments{"sweep", "--output-dir", directory.Path(output)};
    arguments.insert(arguments.end(), common.begin(), common.end());
    arguments.insert(arguments.end(), settings.begin(), settings.end());
    return Train(arguments).status;
  };
  ASSERT_EQ(sweep("rates", {"--rate", "0.1,0.05"}), 0);
  ASSERT_EQ(sweep("textbook", {"--hidden-error", "textbook", "--rate", "0.1,0.05,0.02"}), 0);
  // Each line's network: its label up to the first ", " or the gap before the next column.
  const auto networks = [](const std::string& table) {
    std::vector<std::string> shapes;
    std::istringstream lines(table);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) shapes.push_back(line.substr(0, line.find_first_of(", ")));
    return shapes;
  };
  std::vector<std::string> grouped(5, "5-3-1");
  grouped.resize(10, "5-4-1");
  for (const auto& order :
       {std::vector<std::string>{"rates", "textbook"}, std::vector<std::string>{"textbook", "rates"}}) {
    SCOPED_TRACE(order.front() + " first");
    const Outcome compared = Train({"compare", directory.Path(order[0]), directory.Path(order[1])});
    ASSERT_EQ(compared.status, 0) << compared.err;
    EXPECT_EQ(networks(compared.out), grouped) << compared.out;
  }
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
  // A band and a mean line each; blocks of 4 rallies, under 10, are drawn as a running rate over 3 of
  // them. Under them, each configuration's agreement in play (a band and a mean) and with the
  // archive (a dashed mean).
  EXPECT_EQ(Count(svg, "<polygon"), 2 + 2);
  EXPECT_EQ(Count(svg, "<polyline"), 2 + 2 + 2);
  EXPECT_EQ(Count(svg, "stroke-dasharray=\"6,3\""), 2);
  EXPECT_NE(svg.find(">5-3-1 (seeds 1-3)</text>"), std::string::npos);
  EXPECT_NE(svg.find(">5-4-1 (seeds 1-3)</text>"), std::string::npos);
  EXPECT_NE(svg.find("return rate over the last 12 rallies</text>"), std::string::npos);
}

// Seeds that chose different blocks are compared at the largest: each run's blocks merged into it.
// A configuration is drawn tick by tick as far as every one of its seeds played, and one of a
// single point as a marked point with a bar over its seeds.
TEST(Sweep, ChartMergesTheSeedsBlocksAndDrawsAsFarAsEverySeedPlayed) {
  std::vector<RunResult> runs(4);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    RunResult& run = runs[i];
    run.settings.game.shape = run.networkShape = i < 2 ? "5-3-1" : "5-4-1";
    run.settings.ticks = 10000;
    run.configuration = i < 2 ? 0 : 1;
    run.seed = static_cast<std::uint32_t>(i % 2 + 1);
  }
  // 5-3-1, blocks chosen: seed 1 seven blocks of 16 rallies, returning a quarter and three
  // quarters of the balls by turns, seed 2 five blocks of 32, returning half and from the third on
  // all; each a short one after.
  runs[0].curveBlock = 16;
  for (int b = 0; b < 7; ++b) {
    runs[0].curve.push_back({.firstRally = 16 * b + 1,
                             .rallies = 16,
                             .endTick = 1000 * (b + 1),
                             .networkReturns = b % 2 == 0 ? 4 : 12,
                             .playerPoints = b % 2 == 0 ? 12 : 4});
  }
  runs[0].curve.push_back({.firstRally = 113, .rallies = 5, .endTick = 7100, .networkReturns = 1, .playerPoints = 5});
  runs[1].curveBlock = 32;
  for (int b = 0; b < 5; ++b) {
    runs[1].curve.push_back({.firstRally = 32 * b + 1,
                             .rallies = 32,
                             .endTick = 1500 * (b + 1),
                             .networkReturns = b < 2 ? 16 : 32,
                             .playerPoints = b < 2 ? 16 : 0});
  }
  runs[1].curve.push_back({.firstRally = 161, .rallies = 20, .endTick = 9000, .networkReturns = 0, .playerPoints = 20});
  // 5-4-1, a block of 50 asked for: one full block each, returning 60 % and 80 %.
  for (std::size_t i = 2; i < 4; ++i) {
    runs[i].settings.block = runs[i].curveBlock = 50;
    runs[i].curve = {{.firstRally = 1,
                      .rallies = 50,
                      .endTick = 4000,
                      .networkReturns = i == 2 ? 6 : 8,
                      .playerPoints = i == 2 ? 4 : 2},
                     {.firstRally = 51, .rallies = 7, .endTick = 4500}};
  }
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].block, 32);
  EXPECT_EQ(rows[1].block, 50);
  EXPECT_NE(ComparisonCsv(rows).find(",10000,0,32,1-2,2,"), std::string::npos) << ComparisonCsv(rows);

  const std::string svg = ComparisonSvg(rows);
  const auto lines = PolylinePoints(svg);
  ASSERT_EQ(lines.size(), 1u);  // 5-3-1's mean; 5-4-1 is a single point
  // The seeds are compared tick by tick, at every tick where a block of either ends (seed 1's at
  // 2000, 4000 and 6000: its seventh full block has no pair, its short one is left out; seed 2's
  // every 1500), each by the block it was playing then, as far as both played: to tick 6000. Seed
  // 1's blocks merged in pairs return half; seed 2's half until tick 3000, then all: a mean of 50 %,
  // then 75 %.
  const auto x = [](double tick) { return chart::PlotLeft + (chart::PlotRight - chart::PlotLeft) * tick / 10000; };
  const auto height = [](double y) { return chart::PlotBottom - y; };  // the rate's share of the plot's height
  const std::vector<std::pair<double, double>> expected = {{1500, 0.5},  {2000, 0.5},  {3000, 0.5},
                                                           {4000, 0.75}, {4500, 0.75}, {6000, 0.75}};
  ASSERT_EQ(lines[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_NEAR(lines[0][i].first, x(expected[i].first), 0.051);  // written to the tenth
    EXPECT_NEAR(height(lines[0][i].second), height(lines[0][0].second) * expected[i].second / 0.5, 0.1);
  }
  const std::string texts = SvgTexts(svg);
  EXPECT_NE(texts.find("each as far as all its seeds played"), std::string::npos) << texts;
  EXPECT_NE(texts.find("5-3-1, 10000 ticks, block chosen (seeds 1-2, per block of 32 rallies)"), std::string::npos)
      << texts;
  EXPECT_NE(texts.find("5-4-1, 10000 ticks, block 50 (seeds 1-2, per block of 50 rallies)"), std::string::npos)
      << texts;
  // 5-4-1's single point: a large dot in the plot and on its legend line, and a bar with its ends.
  EXPECT_EQ(Count(svg, "<circle r=\"4.5\""), 2);
  EXPECT_EQ(Count(svg, "stroke=\"#1f6fb4\"/>"), 3);
}

// Long names of network files are cut in the legend, and the last label of a long axis moves in,
// so that every text stays inside the chart.
TEST(Sweep, ChartKeepsItsTextsInsideThePicture) {
  std::vector<RunResult> runs(4);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].settings.loadFile = "runs/" + std::string(120, static_cast<char>('a' + i)) + ".ini";
    runs[i].settings.ticks = 1000000000;  // the axis ends at "1000000000"
    runs[i].settings.learning.Set(LearningSetting::Rate, 0.02);
    runs[i].networkShape = "5-3-10-1";
    runs[i].curveBlock = 16;
    for (int b = 0; b < 3; ++b) {
      runs[i].curve.push_back(
          {.firstRally = 16 * b + 1, .rallies = 16, .endTick = 1000 * (b + 1), .networkReturns = 8, .playerPoints = 8});
    }
  }
  const std::string svg = ComparisonSvg(CompareRuns(runs));
  ExpectTextsInside(svg);
  ExpectNoTextsOverlap(svg);
  EXPECT_EQ(Count(svg, "…</text>"), 4);
}

// Runs of `count` configurations, seeds 1 and 2 each, with a curve of three blocks; `configure`
// sets each configuration's settings.
std::vector<RunResult> ChartRuns(int count, const std::function<void(int, RunResult&)>& configure) {
  std::vector<RunResult> runs;
  for (int c = 0; c < count; ++c) {
    for (std::uint32_t seed = 1; seed <= 2; ++seed) {
      RunResult run;
      run.networkShape = run.settings.game.shape = "5-3-1";
      run.settings.ticks = 10000;
      run.configuration = c;
      run.seed = seed;
      run.curveBlock = 16;
      for (int b = 0; b < 3; ++b) {
        run.curve.push_back({.firstRally = 16 * b + 1,
                             .rallies = 16,
                             .endTick = 1000 * (b + 1),
                             .networkReturns = (c + b + static_cast<int>(seed)) % 16,
                             .playerPoints = 4});
      }
      configure(c, run);
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

// Where a person took the network's bat over, the drift panel draws the share taken over, dotted, and
// says so; the table has a column for it.
TEST(Sweep, ChartAndTableShowTheShareTakenOverWhereAPersonTookOver) {
  const std::vector<RunResult> runs = ChartRuns(2, [](int c, RunResult& run) {
    run.settings.game.coach = true;
    run.settings.game.takeover = c == 1;
    run.approachTicks = 1000;
    run.takenOverTicks = c == 1 ? 80 : 0;
    for (CurveBlock& block : run.curve) {
      block.networkApproachTicks = 100;
      block.takenOverTicks = c == 1 ? 10 : 0;
    }
  });
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  const std::string svg = ComparisonSvg(rows);
  EXPECT_NE(svg.find("dotted: the share taken over"), std::string::npos);
  EXPECT_EQ(Count(svg, "stroke-dasharray=\"1,3\""), 1);
  const std::string table = ComparisonTable(rows);
  EXPECT_NE(table.find("taken over"), std::string::npos);
  EXPECT_NE(table.find("8.0 %"), std::string::npos);
  EXPECT_EQ(ComparisonSvg(CompareRuns(ChartRuns(2, [](int, RunResult&) {}))).find("taken over"), std::string::npos);
}

// A chart of many configurations stays readable: beyond one configuration per colour it is drawn
// as small multiples, a panel per network or per share of them, each configuration a solid line
// in a colour of its panel (dashes are the drift's archive alone); no text overlaps another or
// leaves the picture, the rate axis's name is whole, and every configuration is drawn and named.
TEST(Sweep, ChartOfManyConfigurationsIsDrawnInPanelsThatCanBeRead) {
  const auto rate = [](int c, RunResult& run) {
    run.settings.learning.Set(LearningSetting::Rate, 0.01 * (c % 16 + 1));
  };
  struct Case {
    const char* name;
    int count;
    std::function<void(int, RunResult&)> configure;
    int panels;
  };
  const Case cases[] = {
      {"6 configurations", 6, rate, 1},
      {"8 with long names, a legend line each", 8,
       [](int c, RunResult& run) {
         run.settings.loadFile = "runs/" + std::string(40, static_cast<char>('a' + c)) + ".ini";
       },
       1},
      {"16: two networks of 8", 16,
       [&rate](int c, RunResult& run) {
         rate(c, run);
         run.networkShape = run.settings.game.shape = c < 8 ? "5-3-1" : "5-4-1";
       },
       2},
      {"32: two networks of 16", 32,
       [&rate](int c, RunResult& run) {
         rate(c, run);
         run.networkShape = run.settings.game.shape = c < 16 ? "5-3-1" : "5-4-1";
       },
       4},
      {"32 of one network", 32,
       [](int c, RunResult& run) {
         run.settings.learning.Set(LearningSetting::Rate, 0.01 * (c + 1));
         run.settings.game.coach = c % 2 == 1;
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RunResult> runs = ChartRuns(c.count, c.configure);
    const std::vector<ComparisonRow> rows = CompareRuns(runs);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.count));
    const std::string svg = ComparisonSvg(rows);
    ExpectTextsInside(svg);
    ExpectNoTextsOverlap(svg);
    // Every configuration: a band, and its name in a legend (the long ones cut to fit).
    EXPECT_EQ(Count(svg, "<polygon"), c.count);
    const std::string texts = SvgTexts(svg);
    std::istringstream table(ComparisonTable(rows));
    std::string line;
    std::getline(table, line);  // the header
    int named = 0;
    while (std::getline(table, line)) {
      const std::string label = line.substr(0, line.find("  "));
      named += svg.find(">" + label + " (seeds 1-2)</text>") != std::string::npos ||
                       (label.size() > 60 && svg.find(">" + label.substr(0, 30)) != std::string::npos)
                   ? 1
                   : 0;
    }
    EXPECT_EQ(named, c.count) << texts;
    EXPECT_EQ(Count(svg, "stroke-dasharray"), 0);  // no drift measured: nothing dashed
    EXPECT_EQ(Count(svg, ">balls returned / balls that reached the bat</text>"), c.panels);
    EXPECT_EQ(Count(svg, ">configurations "), c.panels > 1 ? c.panels : 0) << texts;
  }
}

// The CSV text without the named columns, as a file written before they existed has it.
std::string WithoutColumns(const std::string& csv, const std::set<std::string>& names) {
  std::vector<std::size_t> dropped;
  std::string text;
  std::size_t start = 0;
  for (int line = 0; start < csv.size(); ++line) {
    const std::size_t end = csv.find('\n', start);
    const std::vector<std::string> fields = CsvFields(csv.substr(start, end - start));
    std::string kept;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (line == 0 && names.count(fields[i]) > 0) dropped.push_back(i);
      if (std::find(dropped.begin(), dropped.end(), i) != dropped.end()) continue;
      if (!kept.empty()) kept += ',';
      AppendCsvField(kept, fields[i]);
    }
    text += kept + "\n";
    start = end + 1;
  }
  return text;
}

// A run's result file reads back as it was written, every field, also from a file written before
// the learning's settings had columns; a field that cannot be read is named with its file and line.
TEST(Sweep, ARunsResultReadsBackAsWritten) {
  RunResult result;
  result.settings.game.shape = "5-3,1";  // a comma, to be quoted
  result.settings.loadFile = "nets/a \"b\".ini";
  result.settings.game.coach = result.settings.game.pingpong = true;
  result.settings.learning.Set(LearningSetting::Rate, 0.02);
  result.settings.learning.Set(LearningSetting::Momentum, 0.9);
  result.settings.learning.Set(LearningSetting::HiddenError, static_cast<double>(HiddenErrorRule::Textbook));
  result.settings.learning.Set(LearningSetting::Activation, static_cast<double>(Activation::LeakyRelu));
  result.settings.ticks = 0;
  result.settings.returns = 700;
  result.settings.block = 8;
  result.curveBlock = 8;
  result.seed = 4294967295u;
  result.configuration = 3;
  result.networkShape = "5-3-1";
  result.ticks = 123456;
  result.learningSteps = 98765;
  result.seconds = 1.25;
  result.networkReturns = 11;
  result.networkMissed = 12;
  result.opponentReturns = 13;
  result.opponentMissed = 14;
  result.settings.game.way = LearningWay::Evolution;
  result.settings.game.ways.approaches = 12;
  result.settings.game.ways.step = 0.25;
  result.networkOwnReturns = 11;
  result.networkOwnMissed = 12;
  result.judgedTicks = 100000;
  result.reached[0] = RunResult::Reached{5000, 40};
  TemporaryDirectory directory;
  const std::vector<CurveBlock> curve = {{.firstRally = 1,
                                          .rallies = 8,
                                          .endTick = 900,
                                          .networkReturns = 3,
                                          .playerPoints = 5,
                                          .playerReturns = 8,
                                          .networkPoints = 0}};
  WriteFileText(directory.Path("run.curve.csv"), CurveCsv(curve, "on"));
  const std::string written = RunResultCsv(result);
  WriteFileText(directory.Path("run.result.csv"), written);

  const RunResult read = ReadRunResult(directory.Path("run.result.csv"), directory.Path("run.curve.csv"));
  EXPECT_EQ(read.settings, result.settings);
  EXPECT_EQ(read.seed, result.seed);
  EXPECT_EQ(read.configuration, 3);
  EXPECT_EQ(read.networkShape, "5-3-1");
  EXPECT_EQ(read.ticks, 123456);
  EXPECT_EQ(read.learningSteps, 98765);
  EXPECT_EQ(read.seconds, 1.25);
  EXPECT_EQ(
      std::vector<std::int64_t>({read.networkReturns, read.networkMissed, read.opponentReturns, read.opponentMissed}),
      std::vector<std::int64_t>({11, 12, 13, 14}));
  ASSERT_EQ(read.curve.size(), 1u);
  EXPECT_EQ(read.curve[0].playerPoints, 5);
  EXPECT_EQ(read.judgedTicks, 100000);
  ASSERT_TRUE(read.reached[0].has_value());
  EXPECT_EQ(read.reached[0]->rally, 40);
  EXPECT_FALSE(read.reached[1].has_value());
  EXPECT_EQ(RunResultCsv(read), written);

  // Written before the learning's settings had columns: the network's own; before the curve's
  // block had one: the block asked for, as every run then had; before the ways to learn:
  // imitation, every approach the network's own play.
  WriteFileText(directory.Path("old.result.csv"),
                WithoutColumns(written, {"rate", "momentum", "gain", "hidden_error", "activation", "initial_weights",
                                         "curve_block", "learn_from", "exploration", "candidate_approaches",
                                         "step_size", "network_own_returns_second_half",
                                         "network_own_missed_second_half", "judged_ticks", "tick_at_50_percent",
                                         "rally_at_50_percent", "tick_at_90_percent", "rally_at_90_percent"}));
  RunResult expected = result;
  expected.settings.learning = {};
  expected.settings.game.way = LearningWay::Imitation;
  expected.settings.game.ways = {};
  const RunResult old = ReadRunResult(directory.Path("old.result.csv"), directory.Path("run.curve.csv"));
  EXPECT_EQ(old.settings, expected.settings);
  EXPECT_EQ(old.curveBlock, 8);
  EXPECT_EQ(old.networkOwnReturns, 11);
  EXPECT_EQ(old.networkOwnMissed, 12);
  EXPECT_FALSE(old.reached[0].has_value());

  struct Case {
    const char* name;
    std::string from, to;  // in the result's line
    const char* message;
  };
  const Case cases[] = {
      {"seed beyond 32 bits", ",4294967295,", ",4294967296,", "line 2: \"seed\" is out of range"},
      {"a switch neither on nor off", ".ini\",on,", ".ini\",yes,", "line 2: \"coach\" is not on or off, or takeover"},
      {"an unknown hidden-error rule", ",textbook,", ",book,", "line 2: \"hidden_error\" is not system or textbook"},
      {"an unknown activation", ",leaky-relu,", ",linear,",
       "line 2: \"activation\" is not sigmoid, tanh, relu or leaky-relu"},
      {"a rate that is not a number", ",0.02,", ",0.02x,", "line 2: \"rate\" is not a number"},
      {"a curve's block of 0", ",8,8,", ",8,0,", "line 2: \"curve_block\" is not a block of at least 1 rally"},
      {"an unknown way", ",evolution,", ",evolve,",
       "line 2: \"learn_from\" is not teacher, successes, evolution or none"},
      {"a step size out of range", ",0.25,", ",20,", "line 2: \"step_size\" is not a number from 0.001 to 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string broken = written;
    const std::size_t at = broken.find(c.from, broken.find('\n'));
    ASSERT_NE(at, std::string::npos);
    broken.replace(at, c.from.size(), c.to);
    WriteFileText(directory.Path("broken.result.csv"), broken);
    try {
      ReadRunResult(directory.Path("broken.result.csv"), directory.Path("run.curve.csv"));
      ADD_FAILURE() << "read";
    } catch (const TrainingError& error) {
      EXPECT_EQ(std::string(error.what()), Quoted(directory.Path("broken.result.csv")) + " " + c.message);
    }
  }
}

TEST(Sweep, ComparesTheSecondHalfOverTheSeeds) {
  std::vector<RunResult> runs(4);
  const int returns[] = {9, 5, 1, 7};  // of 10 balls in the second half
  for (int i = 0; i < 4; ++i) {
    runs[i].settings.game.shape = runs[i].networkShape = i == 3 ? "5-1" : "5-3-1";
    runs[i].configuration = i == 3 ? 0 : 1;  // the sweep's order, not the files'
    runs[i].seed = i == 1 ? 7 : static_cast<std::uint32_t>(i + 1);
    runs[i].networkReturns = returns[i];
    runs[i].networkMissed = 10 - returns[i];
    runs[i].opponentReturns = 9;
    runs[i].opponentMissed = 1;
    runs[i].learningSteps = 1000 * (i + 1);
    runs[i].ticks = 1000;
    runs[i].seconds = 0.5;
    runs[i].curveBlock = 50;
    // Of 5 approaches played without exploring, 4, 2 and 1 returned.
    runs[i].networkOwnReturns = i == 0 ? 4 : i == 1 ? 2 : 1;
    runs[i].networkOwnMissed = 5 - runs[i].networkOwnReturns;
  }
  // Half the opponent's rate reached by two seeds, nine tenths by one.
  runs[0].reached = {RunResult::Reached{300, 50}, RunResult::Reached{900, 150}};
  runs[1].reached[0] = RunResult::Reached{500, 100};
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].settings.game.shape, "5-1");
  const ComparisonRow& row = rows[1];
  EXPECT_EQ(SeedsText(row.seeds), "1 3 7");
  EXPECT_DOUBLE_EQ(*row.networkMean, 0.5);  // (0.9 + 0.5 + 0.1) / 3
  EXPECT_DOUBLE_EQ(*row.networkMin, 0.1);
  EXPECT_DOUBLE_EQ(*row.networkMax, 0.9);
  EXPECT_DOUBLE_EQ(*row.opponentMean, 0.9);
  EXPECT_DOUBLE_EQ(row.learningSteps, 2000.0);
  EXPECT_DOUBLE_EQ(row.ticksPerSecond, 2000.0);
  EXPECT_DOUBLE_EQ(*row.ownMean, (0.8 + 0.4 + 0.2) / 3);
  EXPECT_EQ(row.reached[0].seeds, 2);
  EXPECT_EQ(ComparisonCsv(rows).substr(ComparisonCsv(rows).find("\n5-3-1,")),
            "\n5-3-1,5-3-1,,off,off,off,off,,,,,,,0,0,teacher,,,,1000000,0,50,1 3 7,3,0.5000,0.1000,0.9000,0.9000,"
            ",,,0.4667,0.2000,0.8000,2,400,75,1,900,150,2000,2000\n");
}

// The teacher's manner as lists: each value a configuration, named where it is not 0, the same
// run as the single run with it.
TEST(Sweep, TriesEachTeachersMannerAndNamesTheLateAndUnsteady) {
  TemporaryDirectory directory;
  const Outcome sweep =
      Train({"sweep", "--shape", "5-3-1", "--coach", "--teacher-delay", "0,6", "--teacher-noise", "0.2", "--seed", "4",
             "--ticks", "20000", "--output-dir", directory.Path("runs"), "--csv", directory.Path("table.csv")});
  ASSERT_EQ(sweep.status, 0) << sweep.err;
  const std::string late = directory.Path(
      "runs/5-3-1_coach-on_gravity-off_slowdown-off_pingpong-off_teacher-delay-6_teacher-noise-0.2_seed-4.ini");
  ASSERT_TRUE(std::filesystem::exists(late));
  ASSERT_EQ(Train({"--shape", "5-3-1", "--coach", "--teacher-delay", "6", "--teacher-noise", "0.2", "--seed", "4",
                   "--ticks", "20000", "--output", directory.Path("single.ini")})
                .status,
            0);
  EXPECT_EQ(ReadFileText(late), ReadFileText(directory.Path("single.ini")));
  EXPECT_NE(sweep.out.find("\n5-3-1, coach, teacher delay 6, teacher noise 0.2  "), std::string::npos) << sweep.out;
  EXPECT_NE(ReadFileText(directory.Path("table.csv")).find(",6,0.2,"), std::string::npos);
}

TEST(Sweep, ListsOfSettings) {
  EXPECT_EQ(ParseSeedList("1-4"), (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(ParseSeedList("1,5,9"), (std::vector<std::uint32_t>{1, 5, 9}));
  EXPECT_EQ(ParseSeedList("7, 2-3"), (std::vector<std::uint32_t>{7, 2, 3}));
  EXPECT_EQ(ParseSeedList("4294967295"), (std::vector<std::uint32_t>{4294967295u}));
  EXPECT_EQ(ParseSwitchList(InfoOf(GameSwitch::Coach), "off,on"), (std::vector<double>{0, 1}));
  EXPECT_EQ(ParseSwitchList(InfoOf(GameSwitch::Coach), "on"), (std::vector<double>{1}));
  EXPECT_EQ(ParseTextList("--shape", "5-3-10-1, 5-10-1"), (std::vector<std::string>{"5-3-10-1", "5-10-1"}));
  EXPECT_EQ(ParsePart("2/4"), (std::pair<int, int>{2, 4}));
  EXPECT_EQ(SeedsText({1, 2, 3, 4, 7, 9, 10}), "1-4 7 9-10");
  // The learning settings, each as its table's row reads it: choices by their index.
  EXPECT_EQ(ParseSettingList(InfoOf(LearningSetting::Activation), "sigmoid, Leaky-ReLU,tanh"),
            (std::vector<double>{0, 3, 1}));
  EXPECT_EQ(ParseSettingList(InfoOf(LearningSetting::InitialWeights), "system,scaled"), (std::vector<double>{0, 1}));
  EXPECT_EQ(ParseSettingList(InfoOf(LearningSetting::Rate), "0.1,0.02"), (std::vector<double>{0.1, 0.02}));
  EXPECT_EQ(ParseSettingList(InfoOf(TeacherSetting::Delay), "0, 4,8,12"), (std::vector<double>{0, 4, 8, 12}));
  EXPECT_EQ(ParseSettingList(InfoOf(TeacherSetting::Noise), "0,0.1,0.5"), (std::vector<double>{0, 0.1, 0.5}));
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
      {"switch neither off nor on", {"--coach", "yes"}, "--coach \"yes\": give off, on or off,on"},
      {"an activation that is none", {"--activation", "relu,linear"}, "--activation \"linear\": give sigmoid"},
      {"a teacher delay out of range",
       {"--teacher-delay", "0,50"},
       "--teacher-delay: the teacher's delay must be a whole number of ticks from 0 to 40, not 50"},
      {"a teacher noise out of range", {"--teacher-noise", "0,0.9"}, "not 0.9"},
      {"initial weights that are none", {"--init", "xavier"}, "--init \"xavier\": give system or scaled"},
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
      {"a rate out of range in a list",
       {"--rate", "0.1,20"},
       "--rate: the learning rate must be a finite number above 0 and at most 10, not 20"},
      {"a momentum that is not a number", {"--momentum", "0.5,x"}, "--momentum \"x\": not a number"},
      {"a rate with a decimal comma",
       {"--rate", "0.1,0,05"},
       "--rate \"0.1,0,05\": write the decimal point as \".\", such as 0.05"},
      {"a momentum with a decimal comma",
       {"--momentum", "0,9"},
       "--momentum \"0,9\": write the decimal point as \".\", such as 0.9"},
      {"a gain of 0", {"--gain", "1,0.0"}, "--gain: the gain must be a finite number above 0 and at most 10, not 0"},
      {"an unknown hidden-error rule", {"--hidden-error", "system,other"}, "--hidden-error \"other\""},
      {"an unknown way in a list", {"--learn-from", "teacher,play"}, "--learn-from \"play\": give teacher, successes"},
      {"an exploration out of range in a list",
       {"--learn-from", "successes", "--exploration", "0.1,2"},
       "--exploration: the exploration must be a share from 0 to 1, not 2"},
      {"a step size for none of the ways",
       {"--learn-from", "teacher,successes", "--step-size", "1,2"},
       "--step-size belongs to --learn-from evolution"},
      {"a part of an approach in a list",
       {"--learn-from", "evolution", "--candidate-approaches", "10,2.5"},
       "--candidate-approaches: the approaches a candidate is judged on must be a whole number from 1 to 1000, not "
       "2.5"},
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
  options.game.shape = "5-200-200-1";  // a network file of a few megabytes, long enough to be seen writing
  options.outputFile = directory + "/run.ini";
  options.csvFile = directory + "/run.curve.csv";
  Trainer trainer(options);
  trainer.Run(nullptr);
  RunSettings settings;
  settings.game.shape = options.game.shape;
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
    for (const char* name : {"/run.ini", "/run.curve.csv", "/run.result.csv"})
      std::filesystem::remove(directory + name);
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
// whole, and the table, CSV and chart compare it; nothing else is written, no temporary file is
// left, and the status is 130. The second
// run's network is large, so that it is still playing, many seconds later, when the signal comes.
// The request comes twice back to back, as a job runner may deliver it: still one request.
TEST(SweepProgram, InterruptedKeepsTheFinishedRunsWholeAndComparesThem) {
  TemporaryDirectory directory;
  const std::string runs = directory.Path("runs");
  const std::string out = directory.Path("out.txt");
  RunningProgram program(
      {"sweep", "--shape", "5-3-1,5-200-200-1", "--seed", "1", "--ticks", "30000", "--jobs", "1", "--output-dir", runs,
       "--csv", directory.Path("table.csv"), "--svg", directory.Path("chart.svg")},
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
  // The finished run compared, and only it: a line in the table and the CSV, a curve in the chart.
  EXPECT_NE(program.Terminal().find("1 of 2 runs finished"), std::string::npos) << program.Terminal();
  const std::vector<std::string> table = FileLines(out);
  ASSERT_EQ(table.size(), 2u) << ReadFileText(out);
  EXPECT_TRUE(table[1].starts_with("5-3-1 ")) << table[1];
  const std::vector<std::string> csv = FileLines(directory.Path("table.csv"));
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_TRUE(csv[1].starts_with("5-3-1,")) << csv[1];
  const std::string chart = SvgTexts(ReadFileText(directory.Path("chart.svg")));
  EXPECT_NE(chart.find("5-3-1"), std::string::npos) << chart;
  EXPECT_EQ(chart.find("5-200-200-1"), std::string::npos) << chart;
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"chart.svg", "out.txt", "runs", "table.csv"}));
}

#endif

}  // namespace
