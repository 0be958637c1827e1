// Feeds arbitrary bytes to LoadFromIni as a network file on disk, and checks what holds for any
// file: the INI layer gives an unwritten text back byte for byte and reads back what it writes,
// and a loaded network that can be stored exactly, written, read and written again, gives the
// same text. Sanitizers, the leak check and the run's memory limits do the rest.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "netfile/netfile.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// One file in a directory of this run's own, rewritten for every input; both go when the run ends.
const std::string& FuzzFile() {
  static char directory[] = "/tmp/zelk-netfile-fuzz-XXXXXX";
  static const std::string path = [] {
    Check(::mkdtemp(directory) != nullptr);
    std::atexit([] {
      ::unlink((std::string(directory) + "/net.ini").c_str());
      ::rmdir(directory);
    });
    return std::string(directory) + "/net.ini";
  }();
  return path;
}

void WriteFuzzFile(std::string_view bytes) {
  const int descriptor = ::open(FuzzFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Check(descriptor >= 0);
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    Check(written > 0);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(descriptor);
}

// True when a write and a read give every stored value back: all numbers finite (an infinity is
// written as "inf", which reads as 0) and no neuron without inputs (its bias weight reads as 0).
// Large networks are skipped only to keep each run short.
bool StoredExactly(const ZELK_NETWORK& network) {
  long long values = 0;
  for (int i = 0; i < network.LayerCount; ++i) {
    for (const ZELK_NEURON& neuron : network.Layers[i].Neurons) {
      if (!std::isfinite(neuron.Output)) return false;
      values += neuron.InputCount + 1;
      if (i == 0) continue;
      if (neuron.InputCount == 0 || !std::isfinite(neuron.BiasWeight) || !std::isfinite(neuron.BiasDeltaWeight))
        return false;
      for (int k = 0; k < neuron.InputCount; ++k) {
        if (!std::isfinite(neuron.Weights[k]) || !std::isfinite(neuron.DeltaWeights[k])) return false;
      }
    }
  }
  return values <= 20000;
}

}  // namespace

// The weights a file leaves out are drawn from the random source: a fixed seed makes an input do
// the same every time, so that a run with a fixed seed of its own repeats.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FixRandomWeightSeed(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  IniFile ini("fuzz.ini", bytes);
  Check(ini.Text() == bytes);
  ini.WriteString(NetworkSection, "Name", "probe");
  IniFile reread("fuzz.ini", ini.Text());
  Check(reread.ReadString(NetworkSection, "name", "") == "probe");
  reread.WriteString(NetworkSection, "Name", "probe");  // the same line again
  Check(reread.Text() == ini.Text());

  WriteFuzzFile(bytes);
  ZELK_NETWORK network;
  std::string name, type, shape;
  const bool built = LoadFromIni(network, FuzzFile(), name, type, shape);
  Check(built || network.LayerCount == 0);
  Check(shape == IniFile("fuzz.ini", bytes).ReadString(NetworkSection, "Network", ""));

  if (StoredExactly(network)) {
    IniFile first("first.ini", "");
    WriteNetwork(first, network, name, type);
    ZELK_NETWORK again;
    std::string nameAgain, typeAgain, shapeAgain;
    Check(ReadNetwork(IniFile("first.ini", first.Text()), again, nameAgain, typeAgain, shapeAgain));
    Check(nameAgain == name && typeAgain == type);
    IniFile second("second.ini", "");
    WriteNetwork(second, again, nameAgain, typeAgain);
    Check(second.Text() == first.Text());
  }
  return 0;
}
