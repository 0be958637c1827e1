// The command line of zelkping-train: options parsed with CLI11, then train, save and summarise.
#include "trainer/trainer.h"

#include <limits>

#include <CLI/CLI.hpp>

int RunTrainer(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progress) {
  constexpr int BadInput = 2;
  TrainingOptions options;
  std::uint32_t seed = 0;

  CLI::App app{
      "Trains ZelkPing's network without the window: the pong game with the automatic opponent (\"Sledovat "
      "míč\") as the player and learning (\"Učení\") on, played as fast as the machine allows. Saves the "
      "trained network for the window's Load button (\"Načíst\") and, when asked, the learning curve: the "
      "network's return rate per block of rallies.",
      "zelkping-train"};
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
      "file that cannot be read, an output file that cannot be written). Every file is written whole or not "
      "at all. A progress line is shown on stderr when it is a terminal; the summary goes to stdout.\n");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);  // prints --help, or the error with a hint
    return status == 0 ? 0 : BadInput;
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
