// The network's hot paths: a learning pass makes one LearnText per archived pattern (up to
// 10000 at every return of the player's bat) and every game tick one ComputeText.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "network/network.h"
#include "network/numbers.h"
#include "tests/support/cases.h"

namespace {

constexpr int PatternCount = 1024;

// Learn on game patterns with the given hidden-error rule and activation (the other settings at
// their defaults).
void LearnOnGamePatterns(benchmark::State& state, HiddenErrorRule rule,
                         Activation activation = Activation::Sigmoid) {
  ZELK_NETWORK network;
  network.SetLearning({.hiddenError = rule, .activation = activation});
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

void BM_Learn(benchmark::State& state) { LearnOnGamePatterns(state, HiddenErrorRule::System); }
BENCHMARK(BM_Learn);

void BM_LearnTextbook(benchmark::State& state) { LearnOnGamePatterns(state, HiddenErrorRule::Textbook); }
BENCHMARK(BM_LearnTextbook);

// The hidden layers' other activations (the output layer stays logistic).
void BM_LearnActivation(benchmark::State& state) {
  LearnOnGamePatterns(state, HiddenErrorRule::System, static_cast<Activation>(state.range(0)));
}
BENCHMARK(BM_LearnActivation)->ArgName("activation")->DenseRange(0, 3);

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

void ComputeWith(benchmark::State& state, Activation activation) {
  ZELK_NETWORK network;
  network.SetLearning({.activation = activation});
  network.Build("5-3-10-1");
  ZELK_DATA input(5), output(1);
  for (int i = 0; i < 5; ++i) input.SetValue(i, 0.1 * (i + 1));
  for (auto _ : state) {
    network.Compute(input, output);
    benchmark::DoNotOptimize(output.Values.data());
  }
}

void BM_Compute(benchmark::State& state) { ComputeWith(state, Activation::Sigmoid); }
BENCHMARK(BM_Compute);

// 0 sigmoid, 1 tanh, 2 relu, 3 leaky-relu.
void BM_ComputeActivation(benchmark::State& state) { ComputeWith(state, static_cast<Activation>(state.range(0))); }
BENCHMARK(BM_ComputeActivation)->ArgName("activation")->DenseRange(0, 3);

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

// The exponential alone, beside the C library's: a chain in which each call waits for the one
// before (latency), and a layer of independent arguments (throughput). The arguments stay in
// the range the logistic function usually sees.
template <double (*Function)(double)>
void ExponentialChain(benchmark::State& state) {
  double x = 0.5;
  for (auto _ : state) {
    x = Function(x) * 0.25 - 1.0;  // e^x * 0.25 - 1 stays in (-1, 0): a fixed point near -0.87
    benchmark::DoNotOptimize(x);
  }
}

double LibraryExponential(double x) { return std::exp(x); }

void BM_ExponentialLatency(benchmark::State& state) { ExponentialChain<Exponential>(state); }
BENCHMARK(BM_ExponentialLatency);

void BM_LibraryExpLatency(benchmark::State& state) { ExponentialChain<LibraryExponential>(state); }
BENCHMARK(BM_LibraryExpLatency);

constexpr int LayerWidth = 16;

std::vector<double> LayerArguments() {
  std::vector<double> x(LayerWidth);
  for (int i = 0; i < LayerWidth; ++i) x[i] = -4.0 + 0.5 * i;
  return x;
}

void BM_ExponentialThroughput(benchmark::State& state) {
  const std::vector<double> x = LayerArguments();
  std::vector<double> y(LayerWidth);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x.data());
    for (int i = 0; i < LayerWidth; ++i) y[i] = Exponential(x[i]);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * LayerWidth);
}
BENCHMARK(BM_ExponentialThroughput);

void BM_ExponentialsThroughput(benchmark::State& state) {
  const std::vector<double> x = LayerArguments();
  std::vector<double> y(LayerWidth);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x.data());
    Exponentials(x.data(), y.data(), LayerWidth);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * LayerWidth);
}
BENCHMARK(BM_ExponentialsThroughput);

void BM_LibraryExpThroughput(benchmark::State& state) {
  const std::vector<double> x = LayerArguments();
  std::vector<double> y(LayerWidth);
  for (auto _ : state) {
    benchmark::DoNotOptimize(x.data());
    for (int i = 0; i < LayerWidth; ++i) y[i] = std::exp(x[i]);
    benchmark::DoNotOptimize(y.data());
  }
  state.SetItemsProcessed(state.iterations() * LayerWidth);
}
BENCHMARK(BM_LibraryExpThroughput);

}  // namespace
