// Saving and loading the game's 5-3-10-1 network: through the disk (the save includes the
// temporary file, its fsync and the rename) and in memory (the key layout and the INI text alone).
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "netfile/netfile.h"

namespace {

// A directory of this run's own, removed with its files when the run ends.
std::string BenchDirectory() {
  static char pattern[] = "/tmp/zelk-netfile-bench-XXXXXX";
  static const std::string directory = [] {
    if (::mkdtemp(pattern) == nullptr) std::abort();
    std::atexit([] {
      for (const char* name : {"/save.ini", "/load.ini"}) ::unlink((std::string(pattern) + name).c_str());
      ::rmdir(pattern);
    });
    return std::string(pattern);
  }();
  return directory;
}

void SaveToIniOnDisk(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const std::string path = BenchDirectory() + "/save.ini";
  for (auto _ : state) SaveToIni(network, path, BuildNameText(true, false), "");
}
BENCHMARK(SaveToIniOnDisk);

void LoadFromIniOnDisk(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const std::string path = BenchDirectory() + "/load.ini";
  SaveToIni(network, path, BuildNameText(true, false), "");
  std::string name, type, shape;
  for (auto _ : state) benchmark::DoNotOptimize(LoadFromIni(network, path, name, type, shape));
}
BENCHMARK(LoadFromIniOnDisk);

void WriteNetworkInMemory(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  for (auto _ : state) {
    IniFile file("net.ini", "");
    WriteNetwork(file, network, BuildNameText(true, false), "");
    benchmark::DoNotOptimize(file.Text());
  }
}
BENCHMARK(WriteNetworkInMemory);

void ReadNetworkInMemory(benchmark::State& state) {
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  IniFile saved("net.ini", "");
  WriteNetwork(saved, network, BuildNameText(true, false), "");
  const std::string text = saved.Text();
  std::string name, type, shape;
  for (auto _ : state) benchmark::DoNotOptimize(ReadNetwork(IniFile("net.ini", text), network, name, type, shape));
}
BENCHMARK(ReadNetworkInMemory);

}  // namespace
