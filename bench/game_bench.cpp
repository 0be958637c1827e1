// The game's hot paths: the learning pass at each return of the player's bat (up to 10000
// archived patterns), the fast cycle's burst of 1000 ticks, a plain tick, and a window's tick with
// the recommended learning steps between ticks. The targets are medians (run with
// --benchmark_repetitions=10): a pass 2 ms, a burst 20 ms, a tick 1 us; and the window's tick
// with its steps well inside the 15 ms of each 25 ms interval that they may use, in 99 % of the
// ticks and more (so that no tick is late for them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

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

// A tick of the window's timer with the recommended steps between ticks, 5-3-10-1 learning from a
// full archive with the coach, as a person's session reaches it: the tick (with the learning pass
// where the opponent returns) and then the steps. Counters: the 99th percentile and the longest
// of the ticks, and the share of ticks whose work outlasts the steps' 15 ms.
void BM_WindowTickWithRecommendedStepsBetweenTicks(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  Game game(network);
  FillArchive(game, ArchiveLimit);
  StartGame(game, true);
  game.CheckBoxTrener.SetChecked(true);
  game.ArchiveLearning = RecommendedArchiveLearningFor(LearningWay::Imitation);
  std::vector<double> microseconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    game.TimerTimer();
    game.LearnBetweenTicks();
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(microseconds.begin(), microseconds.end());
  state.counters["p99 us"] = microseconds[microseconds.size() * 99 / 100];
  state.counters["max us"] = microseconds.back();
  state.counters["over 15 ms"] = static_cast<double>(std::count_if(microseconds.begin(), microseconds.end(),
                                                                   [](double us) { return us > 15000.0; })) /
                                 static_cast<double>(microseconds.size());
}
BENCHMARK(BM_WindowTickWithRecommendedStepsBetweenTicks)->Unit(benchmark::kMicrosecond);

}  // namespace
