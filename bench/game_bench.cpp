// The game's hot paths: the learning pass at each return of the player's bat (up to 10000
// archived patterns), the fast cycle's burst of 1000 ticks, and a plain tick. The targets are
// medians (run with --benchmark_repetitions=10): a pass 2 ms, a burst 20 ms, a tick 1 us.
#include <benchmark/benchmark.h>

#include "game/game.h"
#include "network/network.h"
#include "tests/support/cases.h"

namespace {

void FillArchive(Game& game, int pairs) {
  const PatternSet patterns = GamePatterns(pairs, 1);
  for (int i = 0; i < pairs; ++i) {
    game.ListBoxInputArchiv.Append(patterns.inputs[i]);
    game.ListBoxOutputArchiv.Append(patterns.targets[i]);
  }
}

// The automatic opponent against the network, as the fast cycle trains it.
void StartGame(Game& game, bool learning) {
  game.SeedRandom(1);
  game.CheckBoxSledovat.SetChecked(true);
  game.CheckBoxUceni.SetChecked(learning);
  game.Serve();
}

void BM_LearningPassFullArchive(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  FillArchive(game, ArchiveLimit);
  for (auto _ : state) game.LearnFromArchive();
  state.SetItemsProcessed(state.iterations() * ArchiveLimit);
}
BENCHMARK(BM_LearningPassFullArchive)->Unit(benchmark::kMillisecond);

void BM_BurstOf1000TicksLearningFullArchive(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  FillArchive(game, ArchiveLimit);
  StartGame(game, true);
  const std::int64_t passesBefore = game.Statistics.LearningPasses;
  for (auto _ : state) {
    for (int tick = 0; tick < 1000; ++tick) game.TimerTimer();
  }
  state.counters["passes per burst"] = benchmark::Counter(
      static_cast<double>(game.Statistics.LearningPasses - passesBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BurstOf1000TicksLearningFullArchive)->Unit(benchmark::kMillisecond);

void BM_TickWithoutLearning(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  StartGame(game, false);
  for (auto _ : state) game.TimerTimer();
}
BENCHMARK(BM_TickWithoutLearning)->Unit(benchmark::kNanosecond);

}  // namespace
