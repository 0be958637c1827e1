// The command line of zelkping-train: options parsed with CLI11, then train, save and summarise.
#include "trainer/trainer.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <limits>
#include <thread>
#include <tuple>

#include <CLI/CLI.hpp>
#include <signal.h>

namespace {

// Set by Ctrl-C during a sweep; the sweep's runs look at it every few thousand ticks.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  constexpr int BadInput = 2;
  constexpr int Interrupted = 130;  // as a shell reports a program ended by Ctrl-C
  TrainingOptions options;
  std::uint32_t seed = 0;

  CLI::App app{
      "Trains ZelkPing's network without the window: the pong game with the automatic opponent (\"Sledovat "
      "míč\") as the player and learning (\"Učení\") on, played as fast as the machine allows. Saves the "
      "trained network for the window's Load button (\"Načíst\") and, when asked, the learning curve: the "
      "network's return rate per block of rallies.",
      "zelkping-train"};
  app.set_version_flag("--version", "zelkping-train " ZELK_VERSION, "Print the version and exit");
  // Shown in --help as plain "N", not with the whole int64 range.
  const CLI::Validator atLeastOne =
      CLI::Range(std::int64_t{1}, std::numeric_limits<std::int64_t>::max()).description("");

  CLI::Option* ticks = app.add_option("--ticks", options.ticks, "Game ticks to play")
                           ->type_name("N")
                           ->capture_default_str()
                           ->check(atLeastOne);
  app.add_option("--returns", options.returns,
                 "Play until the automatic opponent has returned this many balls, instead of --ticks")
      ->type_name("N")
      ->check(atLeastOne)
      ->excludes(ticks);
  CLI::Option* shape =
      app.add_option("--shape", options.shape, "Shape of a new network: neurons per layer, inputs first; at least an input and an output layer, none of them empty")
          ->type_name("TEXT")
          ->capture_default_str();
  app.add_option("--load", options.loadFile,
                 "Go on training the network in this file (saved by the window or by this program) instead of "
                 "a new one; its gravity and slowdown settings apply")
      ->type_name("FILE")
      ->excludes(shape);
  app.add_flag("--gravity", options.gravity, "Gravity on: the ball falls");
  app.add_flag("--slowdown", options.slowdown, "Slowdown on: the ball loses speed as it flies");
  app.add_flag("--pingpong", options.pingpong, "Serves from both sides in turn (otherwise the network serves)");
  app.add_flag("--coach", options.coach,
               "The coach (\"Trenér\") on: the automatic opponent also labels the situations of the network's own "
               "bat, so that the network learns from its own play");
  CLI::Option* seedOption =
      app.add_option("--seed", seed,
                     "Seed of the game's and the initial weights' random sources: the same seed and options give "
                     "the same network file. Without it both come from the clock, as in the window")
          ->type_name("N");
  app.add_option("--output", options.outputFile,
                 "The trained network, with the gravity and slowdown settings, as a network file")
      ->type_name("FILE")
      ->capture_default_str();
  app.add_option("--csv", options.csvFile, "Write the learning curve to this CSV file")->type_name("FILE");
  app.add_option("--svg", options.svgFile, "Draw the learning curve as an SVG chart into this file")->type_name("FILE");
  app.add_option("--block", options.block, "Rallies per point of the learning curve (a rally ends at a point)")
      ->type_name("N")
      ->capture_default_str()
      ->check(atLeastOne);
  app.footer(
      "Exit status: 0 when done, 2 for bad input (an unknown option, a shape the network refuses, a network "
      "file that cannot be read, an output file that cannot be written), 130 when a sweep is interrupted. "
      "Every file is written whole or not at all. A progress line is shown on stderr when it is a terminal; "
      "the summary goes to stdout.\n");

  // zelkping-train sweep: every combination of the settings, with every seed, on every core.
  CLI::App* sweep = app.add_subcommand(
      "sweep",
      "Runs every combination of the settings given, each with every seed, several at once, and compares them: "
      "a table on stdout, and as CSV and SVG when asked. Lists are comma-separated; each run is exactly the "
      "single run with the same settings and seed.");
  SweepOptions sweepOptions;
  sweepOptions.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string shapeList = "5-3-10-1";
  std::string seedList = "1";
  std::string coachList = "off", gravityList = "off", slowdownList = "off", pingpongList = "off";
  std::string part = "1/1";
  CLI::Option* sweepShape =
      sweep->add_option("--shape", shapeList, "Shapes of new networks, such as 5-3-10-1,5-10-1")
          ->type_name("LIST")
          ->capture_default_str();
  sweep->add_option("--load", sweepOptions.loadFiles,
                    "Go on training the networks in these files instead of new ones (one or more, each after "
                    "--load or all after one)")
      ->type_name("FILE")
      ->excludes(sweepShape);
  sweep->add_option("--seed", seedList, "Seeds: numbers and ranges, such as 1-4 or 1,5,9")
      ->type_name("LIST")
      ->capture_default_str();
  for (auto [name, list, what] :
       {std::tuple{"--coach", &coachList, "the coach (\"Trenér\")"}, std::tuple{"--gravity", &gravityList, "gravity"},
        std::tuple{"--slowdown", &slowdownList, "the ball's slowdown"},
        std::tuple{"--pingpong", &pingpongList, "serves from both sides"}}) {
    sweep->add_option(name, *list, std::string("Without or with ") + what + ": off, on or off,on")
        ->type_name("LIST")
        ->capture_default_str();
  }
  CLI::Option* sweepTicks = sweep->add_option("--ticks", sweepOptions.ticks, "Game ticks of each run")
                                ->type_name("N")
                                ->capture_default_str()
                                ->check(atLeastOne);
  sweep->add_option("--returns", sweepOptions.returns,
                    "Each run until the automatic opponent has returned this many balls, instead of --ticks")
      ->type_name("N")
      ->check(atLeastOne)
      ->excludes(sweepTicks);
  sweep->add_option("--block", sweepOptions.block, "Rallies per point of the learning curves")
      ->type_name("N")
      ->capture_default_str()
      ->check(atLeastOne);
  sweep->add_option("--jobs", sweepOptions.jobs, "Runs at once (default: the machine's hardware threads)")
      ->type_name("N")
      ->check(CLI::Range(1, 4096).description(""));
  sweep->add_option("--output-dir", sweepOptions.outputDirectory,
                    "Write every run's network file (.ini), learning curve (.curve.csv) and result (.result.csv) "
                    "into this directory, named by its settings and seed")
      ->type_name("DIR");
  sweep->add_option("--csv", sweepOptions.csvFile, "Write the comparison table to this CSV file")->type_name("FILE");
  sweep->add_option("--svg", sweepOptions.svgFile, "Draw the comparison as an SVG chart into this file")
      ->type_name("FILE");
  sweep->add_option("--part", part,
                    "Run only the K-th of N equal shares of the runs, for a cluster; compare the parts' output "
                    "directories afterwards")
      ->type_name("K/N")
      ->capture_default_str();

  // zelkping-train compare DIR...: the comparison of runs already made.
  CLI::App* compare = app.add_subcommand(
      "compare", "Compares the runs in the output directories of one or more sweeps or sweep parts, as a sweep "
                 "compares its own runs.");
  std::vector<std::string> directories;
  std::string compareCsv, compareSvg;
  compare->add_option("DIR", directories, "Output directories of sweeps (--output-dir)")->required();
  compare->add_option("--csv", compareCsv, "Write the comparison table to this CSV file")->type_name("FILE");
  compare->add_option("--svg", compareSvg, "Draw the comparison as an SVG chart into this file")->type_name("FILE");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);  // prints --help, or the error with a hint
    return status == 0 ? 0 : BadInput;
  }
  if (sweep->parsed() || compare->parsed()) {
    for (const CLI::Option* option : app.get_options()) {
      if (option->count() > 0) {
        err << "zelkping-train: " << option->get_name() << " belongs to a single run; give a "
            << (sweep->parsed() ? "sweep" : "comparison") << "'s options after its name\n";
        return BadInput;
      }
    }
  }
  if (compare->parsed()) {
    try {
      CompareDirectories(directories, compareCsv, compareSvg, out);
      return 0;
    } catch (const TrainingError& error) {
      err << "zelkping-train: " << error.what() << '\n';
      return BadInput;
    }
  }
  if (sweep->parsed()) {
    try {
      sweepOptions.shapes = ParseTextList("--shape", shapeList);
      sweepOptions.seeds = ParseSeedList(seedList);
      sweepOptions.coach = ParseSwitchList("--coach", coachList);
      sweepOptions.gravity = ParseSwitchList("--gravity", gravityList);
      sweepOptions.slowdown = ParseSwitchList("--slowdown", slowdownList);
      sweepOptions.pingpong = ParseSwitchList("--pingpong", pingpongList);
      std::tie(sweepOptions.part, sweepOptions.parts) = ParsePart(part);
      Sweep run(std::move(sweepOptions));
      // Ctrl-C stops the runs; the finished ones keep their files, whole. A second one ends the program.
      interrupted = false;
      struct sigaction action {};
      struct sigaction previous {};
      action.sa_handler = OnInterrupt;
      action.sa_flags = SA_RESETHAND;
      sigemptyset(&action.sa_mask);
      sigaction(SIGINT, &action, &previous);
      bool finished = false;
      try {
        finished = run.Run(progress ? &err : nullptr, interrupted);
      } catch (...) {
        sigaction(SIGINT, &previous, nullptr);
        throw;
      }
      sigaction(SIGINT, &previous, nullptr);
      if (!finished) {
        err << "zelkping-train: interrupted; " << run.Results().size() << " of " << run.Planned().size()
            << " runs finished and kept their files\n";
        return Interrupted;
      }
      run.Save();
      out << ComparisonTable(CompareRuns(run.Results())) << std::flush;
      return 0;
    } catch (const TrainingError& error) {
      err << "zelkping-train: " << error.what() << '\n';
      return BadInput;
    }
  }

  if (seedOption->count() > 0) options.seed = seed;

  try {
    Trainer trainer(std::move(options));
    trainer.Run(progress ? &err : nullptr);
    std::string failure;
    try {
      trainer.Save();
    } catch (const TrainingError& error) {
      failure = error.what();
    }
    out << trainer.Summary() << std::flush;
    if (!failure.empty()) {
      err << "zelkping-train: " << failure << '\n';
      return BadInput;
    }
    return 0;
  } catch (const TrainingError& error) {
    err << "zelkping-train: " << error.what() << '\n';
    return BadInput;
  }
}
