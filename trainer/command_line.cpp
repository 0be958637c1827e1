// The command line of zelkping-train: options parsed with CLI11, then train, save and summarise.
#include "trainer/trainer.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <thread>
#include <tuple>

#include <CLI/CLI.hpp>

#include "netfile/netfile.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

namespace {

// Hands CLI11 the option's value as plain decimal digits once ParseWholeNumber has taken it, so
// that CLI11's own conversion (which would read "010" as octal and clamp a number that does not
// fit) sees only a number in range. Refuses anything else; CLI11 puts the option's name first.
CLI::Validator WholeNumberIn(std::int64_t min, std::int64_t max, bool decimalForms) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<std::int64_t> value = ParseWholeNumber(text, min, max, decimalForms);
        if (!value) {
          return Quoted(text) + " is not a whole number from " + IntegerText(min) + " to " + IntegerText(max);
        }
        text = IntegerText(*value);
        return {};
      },
      "");  // nothing in --help: the option's text gives the range where it matters
}

// The network file's name as the window's Save makes it: the extension replaced by ".ini", or
// ".ini" added when there is none, so that the window's Load, which lists only *.ini files,
// shows it. A leading dot starts a hidden name, not an extension (".net" gives ".net.ini"). A
// directory's name ("runs", "runs/", "..") stays as it is, for the check to refuse: whoever gives
// one more likely meant a file in it than a file beside it.
std::string NetworkFileName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view base = std::string_view(name).substr(slash == std::string::npos ? 0 : slash + 1);
  std::error_code ignored;
  if (base.empty() || base == "." || base == ".." || std::filesystem::is_directory(name, ignored)) return name;
  if (base.rfind('.') == 0) return name + ".ini";
  return ForceIniExtension(name);
}

}  // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max,
                                             bool decimalForms) {
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The number is digits x 10^exponent: the digits with the point left out, the exponent less
  // one for each digit after the point.
  std::string digits;
  std::int64_t exponent = 0;
  std::size_t i = 0;
  while (i < text.size() && isDigit(text[i])) digits += text[i++];
  if (digits.empty()) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    if (!decimalForms) return std::nullopt;
    const std::size_t first = ++i;
    for (; i < text.size() && isDigit(text[i]); ++i, --exponent) digits += text[i];
    if (i == first) return std::nullopt;  // "5." and "5.e3" are not numbers we write
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    if (!decimalForms) return std::nullopt;
    ++i;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size() || !isDigit(text[i])) return std::nullopt;
    std::int64_t power = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), power);
    // Beyond 10^1000 either way the number is far out of any range, or not whole.
    if (error != std::errc() || power > 1000) return std::nullopt;
    exponent += negative ? -power : power;
    i = static_cast<std::size_t>(end - text.data());
  }
  if (i != text.size()) return std::nullopt;

  // Leading zeros say nothing; trailing ones make up for a negative exponent, or it is a fraction.
  digits.erase(0, digits.find_first_not_of('0'));
  std::int64_t value = 0;
  if (!digits.empty()) {
    while (exponent < 0 && digits.back() == '0') {
      digits.pop_back();
      ++exponent;
    }
    if (exponent < 0) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc()) return std::nullopt;  // beyond int64
    for (; exponent > 0; --exponent) {
      if (value > max / 10) return std::nullopt;
      value *= 10;
    }
  }
  if (value < min || value > max) return std::nullopt;
  return value;
}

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
  // Counts: from 1 to MaxCount, also written as "1e6". Seeds and jobs: plain digits.
  const CLI::Validator count = WholeNumberIn(1, MaxCount, true);

  CLI::Option* ticks = app.add_option("--ticks", options.ticks, "Game ticks to play, such as 1000000 or 1e6 (at most 1e12)")
                           ->type_name("N")
                           ->capture_default_str()
                           ->transform(count);
  app.add_option("--returns", options.returns,
                 "Play until the automatic opponent has returned this many balls, instead of --ticks (at most 1e12)")
      ->type_name("N")
      ->transform(count)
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
          ->type_name("N")
          ->transform(WholeNumberIn(0, 0xFFFFFFFF, false));
  app.add_option("--output", options.outputFile,
                 "The trained network, with the gravity and slowdown settings, as a network file. Its extension "
                 "becomes .ini (added when there is none), as the window's Save names it, so that the window's "
                 "Load lists it")
      ->type_name("FILE")
      ->capture_default_str();
  app.add_option("--csv", options.csvFile, "Write the learning curve to this CSV file")->type_name("FILE");
  app.add_option("--svg", options.svgFile, "Draw the learning curve as an SVG chart into this file")->type_name("FILE");
  app.add_option("--block", options.block, "Rallies per point of the learning curve (a rally ends at a point)")
      ->type_name("N")
      ->capture_default_str()
      ->transform(count);
  app.footer(
      "Exit status: 0 when done, 2 for bad input (an unknown option, a number that is not whole or out of "
      "range, a shape the network refuses, a network file that cannot be read, an output file that cannot be "
      "written), 130 when interrupted. Ctrl-C (or "
      "SIGTERM) stops a run after its current tick and saves what it learned, with the summary; a sweep keeps "
      "the runs that finished. A second signal within a second of the first is the same request (job runners "
      "such as timeout may deliver one stop twice); a second Ctrl-C later than that ends the program at once. "
      "Every file is written whole or not at all. A progress line is shown on stderr when it is a terminal; the summary goes to stdout.\n");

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
  CLI::Option* sweepTicks = sweep->add_option("--ticks", sweepOptions.ticks, "Game ticks of each run, such as 1e6 (at most 1e12)")
                                ->type_name("N")
                                ->capture_default_str()
                                ->transform(count);
  sweep->add_option("--returns", sweepOptions.returns,
                    "Each run until the automatic opponent has returned this many balls, instead of --ticks (at "
                    "most 1e12)")
      ->type_name("N")
      ->transform(count)
      ->excludes(sweepTicks);
  sweep->add_option("--block", sweepOptions.block, "Rallies per point of the learning curves")
      ->type_name("N")
      ->capture_default_str()
      ->transform(count);
  sweep->add_option("--jobs", sweepOptions.jobs, "Runs at once (default: the machine's hardware threads)")
      ->type_name("N")
      ->transform(WholeNumberIn(1, 4096, false));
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
      // Ctrl-C (or SIGTERM) stops the runs; the finished ones keep their files, whole. One more,
      // a second after the first or later, ends the program once no file is being written. After
      // the runs, one no longer stops anything: the comparison is written all the same.
      const InterruptRequest interrupt;
      const bool finished = run.Run(progress ? &err : nullptr, interrupt.Flag());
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
  if (!options.outputFile.empty()) options.outputFile = NetworkFileName(options.outputFile);

  try {
    Trainer trainer(std::move(options));
    // Ctrl-C (or SIGTERM) stops the run after its current tick, and what it learned is saved and
    // summarised as usual; one more, a second after the first or later, ends the program at once,
    // leaving only whole files. One that comes while a finished run is saved changes nothing.
    const InterruptRequest interrupt;
    const bool finished = trainer.Run(progress ? &err : nullptr, {&interrupt.Flag()});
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
    if (!finished) {
      err << "zelkping-train: interrupted; what the run learned so far is saved\n";
      return Interrupted;
    }
    return 0;
  } catch (const TrainingError& error) {
    err << "zelkping-train: " << error.what() << '\n';
    return BadInput;
  }
}
