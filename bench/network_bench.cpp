// The network's hot paths: a learning pass makes one LearnText per archived pattern (up to
// 10000 at every return of the player's bat) and every game tick one ComputeText.
#include <benchmark/benchmark.h>

#include "network/network.h"
#include "tests/support/cases.h"

namespace {

constexpr int PatternCount = 1024;

void BM_Learn(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const PatternSet patterns = GamePatterns(PatternCount, 1);
  std::vector<ZELK_DATA> inputs(PatternCount), targets(PatternCount);
  for (int p = 0; p < PatternCount; ++p) {
    inputs[p].Resize(5);
    targets[p].Resize(1);
    for (int i = 0; i < 5; ++i) inputs[p].SetValue(i, ReadFloat(patterns.inputs[p].substr(12 * i)));
    targets[p].SetValue(0, ReadFloat(patterns.targets[p]));
  }
  int p = 0;
  for (auto _ : state) {
    network.Learn(inputs[p], targets[p], 1);
    p = (p + 1) % PatternCount;
  }
}
BENCHMARK(BM_Learn);

void BM_LearnText(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const PatternSet patterns = GamePatterns(PatternCount, 1);
  int p = 0;
  for (auto _ : state) {
    network.LearnText(patterns.inputs[p], patterns.targets[p], 1);
    p = (p + 1) % PatternCount;
  }
}
BENCHMARK(BM_LearnText);

void BM_Compute(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  ZELK_DATA input(5), output(1);
  for (int i = 0; i < 5; ++i) input.SetValue(i, 0.1 * (i + 1));
  for (auto _ : state) {
    network.Compute(input, output);
    benchmark::DoNotOptimize(output.Values.data());
  }
}
BENCHMARK(BM_Compute);

void BM_ComputeText(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const PatternSet patterns = GamePatterns(PatternCount, 2);
  std::string result;
  int p = 0;
  for (auto _ : state) {
    network.ComputeText(patterns.inputs[p], result);
    benchmark::DoNotOptimize(result.data());
    p = (p + 1) % PatternCount;
  }
}
BENCHMARK(BM_ComputeText);

}  // namespace
