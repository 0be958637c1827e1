// The network's data and its API: ZELK_DATA, ZELK_NEURON, ZELK_LAYER and ZELK_NETWORK, Build and
// the shape's measure, the random weights and their seeding, and Compute and Learn on vectors and
// pattern texts, which run the fastest lane path (paths.h) over the network's working copies.
#include "network/network.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

#include "fields/fields.h"
#include "network/numbers.h"
#include "network/activations.h"
#include "network/paths.h"

namespace {

constexpr char Delimiter = '-';
constexpr char Quote = '"';

// Counts the changes of any layer's or neuron's shape (their Clear, which their Create calls), so
// that a network checks its layers again only after one of them may have changed. Atomic: the
// trainer's sweep runs networks in several threads at once.
std::atomic<std::uint64_t> shapeChanges{0};

// The random source behind RandomWeight, reseeded by every Build. One per thread, so that runs in
// parallel threads (the trainer's sweep) each repeat their own seeded sequence.
struct WeightSource {
  std::mt19937 generator;
  std::optional<std::uint32_t> fixedSeed;
};

WeightSource& Source() {
  thread_local WeightSource source;
  return source;
}

void ReseedWeights() {
  WeightSource& source = Source();
  if (source.fixedSeed) {
    source.generator.seed(*source.fixedSeed);
    return;
  }
  // The time of day in milliseconds, so that each build starts a different sequence.
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
  source.generator.seed(static_cast<std::uint32_t>(milliseconds % 86'400'000));
}

// Appends one more field to a pattern text that holds the fields before it, in its quoted form.
// Equal to SetField at the next index: a number's text is never empty, so nothing is trimmed.
void AppendNumberField(std::string& text, bool first, double value) {
  char number[32];
  const std::string_view digits(number, static_cast<std::size_t>(WriteFloatText(value, number) - number));
  if (!first) text += Delimiter;
  if (digits.find(Delimiter) == std::string_view::npos) {
    text += digits;
  } else {
    text += Quote;
    text += digits;
    text += Quote;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

double Sigmoid(double x) {
  double y;
  Activate<Activation::Sigmoid, 1>(x, y);
  return y;
}

double RandomWeight() {
  std::mt19937& generator = Source().generator;
  const int sign = std::uniform_int_distribution<int>(0, 1)(generator);
  const int magnitude = std::uniform_int_distribution<int>(1, 999)(generator);
  return (sign == 0 ? 1.0 : -1.0) * magnitude * 0.001;
}

void FixRandomWeightSeed(std::optional<std::uint32_t> seed) { Source().fixedSeed = seed; }

// ---------------------------------------------------------------------------------------------

bool ZELK_NETWORK::SetLearning(const LearningSettings& settings) {
  if (!CheckLearningSettings(settings).empty()) return false;
  learning_ = settings;
  return true;
}

// ---------------------------------------------------------------------------------------------

ZELK_DATA::ZELK_DATA(int count) { Resize(count); }

ZELK_DATA::~ZELK_DATA() { Clear(); }

void ZELK_DATA::Resize(int count) {
  Count = count > 0 ? count : 0;
  Values.resize(static_cast<std::size_t>(Count));  // keeps its memory when the size repeats
}

void ZELK_DATA::SetValue(int index, double value) {
  if (index >= 0 && index < Count) Values[static_cast<std::size_t>(index)] = value;
}

double ZELK_DATA::GetValue(int index) const {
  return index >= 0 && index < Count ? Values[static_cast<std::size_t>(index)] : 0.0;
}

void ZELK_DATA::Clear() {
  Values.clear();
  Count = 0;
}

// ---------------------------------------------------------------------------------------------

ZELK_NEURON::ZELK_NEURON() { Clear(); }

// Releasing a neuron draws no bias weight: nobody could read it, and the draw would only shift
// the random sequence that a fixed seed is meant to repeat.
ZELK_NEURON::~ZELK_NEURON() = default;

void ZELK_NEURON::Clear() {
  shapeChanges.fetch_add(1, std::memory_order_relaxed);
  InputCount = 0;
  Weights.clear();
  Output = 0.0;
  Delta = 0.0;
  DeltaWeights.clear();
  BiasWeight = RandomWeight();
  BiasDeltaWeight = 0.0;
}

void ZELK_NEURON::Create(int inputCount) {
  Clear();
  if (inputCount < 1) return;
  InputCount = inputCount;
  Weights.resize(static_cast<std::size_t>(inputCount));
  DeltaWeights.resize(static_cast<std::size_t>(inputCount));
  for (int k = 0; k < inputCount; ++k) {
    Weights[k] = RandomWeight();
    DeltaWeights[k] = 0.0;
  }
}

ZELK_LAYER::ZELK_LAYER() { Clear(); }

ZELK_LAYER::~ZELK_LAYER() { Clear(); }

void ZELK_LAYER::Clear() {
  shapeChanges.fetch_add(1, std::memory_order_relaxed);
  Neurons.clear();
  NeuronCount = 0;
}

void ZELK_LAYER::Create(int neuronCount, int inputCount) {
  Clear();
  if (neuronCount <= 0) return;
  NeuronCount = neuronCount;
  Neurons = std::vector<ZELK_NEURON>(static_cast<std::size_t>(neuronCount));
  for (ZELK_NEURON& neuron : Neurons) neuron.Create(inputCount);
}

// ---------------------------------------------------------------------------------------------

ZELK_NETWORK::ZELK_NETWORK() { Clear(); }

ZELK_NETWORK::~ZELK_NETWORK() { Clear(); }

void ZELK_NETWORK::Clear() {
  Layers.clear();
  LayerCount = 0;
  SynapseCount = 0;
  PrepareWorkingCopies();
}

namespace {

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b) {
  std::int64_t product;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a > 0) == (b > 0) ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

ShapeSize MeasureShape(const std::string& shape) {
  ShapeSize size;

  // The layer counts: the leading fields that are not blank (codes up to 32 count as blank),
  // each read like atol.
  FieldWalker walker(UpToZero(shape), Delimiter, Quote);
  for (;;) {
    const std::string_view field = walker.Next();
    bool blank = true;
    for (char c : field) blank = blank && static_cast<unsigned char>(c) <= 32;
    if (blank) break;
    if (static_cast<std::int64_t>(size.layers.size()) == ZELK_NETWORK::MaxNeurons) {
      size.fits = false;  // absurdly many layers: stop reading
      break;
    }
    size.layers.push_back(ReadInteger(field));
  }

  // A neuron stores InputCount weights (1 in layer 0, none after a layer without neurons) and its
  // bias weight. The totals saturate rather than overflow, so that any text can be measured.
  constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
  std::int64_t previous = 1;
  for (std::size_t i = 0; i < size.layers.size(); ++i) {
    const std::int64_t n = size.layers[i];
    if (n > int32Max || n < int32Min) size.fits = false;
    if (n > 0) {
      size.neurons = SaturatingAdd(size.neurons, n);
      size.weights = SaturatingAdd(size.weights, SaturatingMultiply(n, SaturatingAdd(previous > 0 ? previous : 0, 1)));
    }
    if (i > 0) {
      size.synapses = SaturatingAdd(size.synapses, SaturatingMultiply(n, previous));
      if (size.synapses > int32Max || size.synapses < int32Min) size.fits = false;
    }
    previous = n;
  }
  if (size.neurons > ZELK_NETWORK::MaxNeurons || size.weights > ZELK_NETWORK::MaxWeights) size.fits = false;
  return size;
}

ShapeSize::Excess ShapeSize::Exceeded() const {
  if (fits) return Excess::None;
  if (neurons > ZELK_NETWORK::MaxNeurons) return Excess::Neurons;
  if (weights > ZELK_NETWORK::MaxWeights) return Excess::Weights;
  if (static_cast<std::int64_t>(layers.size()) >= ZELK_NETWORK::MaxNeurons) return Excess::Layers;
  return Excess::Counts;  // a count beyond 32 bits, or negative counts whose synapses are
}

ShapeVerdict CheckShape(const std::string& shape) {
  ShapeVerdict verdict;
  verdict.size = MeasureShape(shape);

  // Every field of the text: one with d delimiters has at most d + 1, and reading that many is
  // exact (a piece that is no field of its own reads as an empty one, as a field beyond the last).
  const std::string_view text = UpToZero(shape);
  std::vector<std::string_view> fields;
  FieldWalker walker(text, Delimiter, Quote);
  const auto count = static_cast<std::size_t>(std::count(text.begin(), text.end(), Delimiter)) + 1;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view field = walker.Next();
    while (!field.empty() && static_cast<unsigned char>(field.front()) <= 32) field.remove_prefix(1);
    while (!field.empty() && static_cast<unsigned char>(field.back()) <= 32) field.remove_suffix(1);
    fields.push_back(field);
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();  // "5-10-1-" is 5-10-1
  if (fields.empty()) {
    verdict.problem = ShapeVerdict::Problem::Empty;
    return verdict;
  }

  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view field = fields[i];
    const bool digits =
        !field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || ReadInteger(field) == 0) {
      verdict.problem = digits ? ShapeVerdict::Problem::NoNeurons : ShapeVerdict::Problem::NotANumber;
      verdict.layer = static_cast<int>(i);
      verdict.field = std::string(field);
      return verdict;
    }
  }
  if (!verdict.size.fits) {
    verdict.problem = ShapeVerdict::Problem::TooLarge;
  } else if (fields.size() < 2) {
    verdict.problem = ShapeVerdict::Problem::OneLayer;
  }
  return verdict;
}

bool ZELK_NETWORK::Build(const std::string& shape) {
  ReseedWeights();
  Clear();

  // Check the bounds before allocating anything.
  const ShapeSize size = MeasureShape(shape);
  if (!size.fits) return false;
  const std::vector<std::int64_t>& counts = size.layers;
  const std::int64_t synapses = size.synapses;

  LayerCount = static_cast<int>(counts.size());
  Layers = std::vector<ZELK_LAYER>(counts.size());
  int prev = 1;
  for (int i = 0; i < LayerCount; ++i) {
    const int n = static_cast<int>(counts[static_cast<std::size_t>(i)]);
    Layers[i].Create(n, prev);
    prev = n;
  }
  SynapseCount = static_cast<int>(synapses);
  ScaleInitialWeights();
  PrepareWorkingCopies();
  return true;
}

void ZELK_NETWORK::RandomizeWeights() {
  if (LayerCount < 2) return;
  for (int i = 1; i < LayerCount; ++i) {
    for (ZELK_NEURON& neuron : Layers[i].Neurons) {
      for (int k = 0; k < neuron.InputCount; ++k) {
        neuron.Weights[k] = RandomWeight();
        neuron.DeltaWeights[k] = 0.0;
      }
      neuron.BiasWeight = RandomWeight();
      neuron.BiasDeltaWeight = 0.0;
    }
  }
  ScaleInitialWeights();
}

// The values are drawn as the system draws them, one sequence for either setting, and then scaled:
// the same seed gives the same network on every machine (std::sqrt rounds exactly).
void ZELK_NETWORK::ScaleInitialWeights() {
  if (learning_.initialWeights != InitialWeights::Scaled) return;
  for (int L = 1; L < LayerCount; ++L) {
    const Activation activation =
        LayerActivation(static_cast<std::size_t>(L), static_cast<std::size_t>(LayerCount), learning_.activation);
    const bool relu = activation == Activation::Relu || activation == Activation::LeakyRelu;
    for (ZELK_NEURON& neuron : Layers[L].Neurons) {
      if (neuron.InputCount < 1) continue;
      const double inputs = neuron.InputCount;
      const double factor = relu ? std::sqrt(2.0 / inputs) : 1.0 / std::sqrt(inputs);
      for (double& weight : neuron.Weights) weight = weight * factor;
    }
  }
}


void ZELK_NETWORK::PrepareWorkingCopies() {
  layerStart_.assign(1, 0);
  std::size_t widest = 0;
  for (const ZELK_LAYER& layer : Layers) {
    layerStart_.push_back(layerStart_.back() + layer.Neurons.size());
    widest = std::max(widest, layer.Neurons.size());
  }
  outputs_.assign(layerStart_.back(), 0.0);
  errors_.assign(widest, 0.0);
}

// Whether the layers still have the shape that Build gave them: every neuron of a layer takes the
// outputs of the whole layer below. A caller can break that with the layers' and neurons' own
// Create; such a network is not computed (the plain rule would read past the ends of its arrays).
// The working copies follow a layer that was recreated with a new size.
bool ZELK_NETWORK::Consistent() {
  const std::uint64_t changes = shapeChanges.load(std::memory_order_relaxed);
  if (checkedShape_ == changes && checkedLayers_ == LayerCount) return consistent_;
  checkedShape_ = changes;
  checkedLayers_ = LayerCount;
  consistent_ = LayersAsBuilt();
  return consistent_;
}

bool ZELK_NETWORK::LayersAsBuilt() {
  if (!ShapedAsBuilt(true)) return false;
  bool fits = layerStart_.size() == Layers.size() + 1;
  for (int L = 0; L < LayerCount && fits; ++L) fits = layerStart_[L + 1] - layerStart_[L] == Layers[L].Neurons.size();
  if (!fits) PrepareWorkingCopies();
  return true;
}

bool ZELK_NETWORK::ShapedAsBuilt(bool withDeltaWeights) const {
  if (static_cast<std::size_t>(LayerCount) != Layers.size()) return false;
  for (int L = 0; L < LayerCount; ++L) {
    const ZELK_LAYER& layer = Layers[L];
    if (static_cast<std::size_t>(layer.NeuronCount) != layer.Neurons.size()) return false;
    if (L == 0) continue;
    for (const ZELK_NEURON& neuron : layer.Neurons) {
      const auto inputs = static_cast<std::size_t>(neuron.InputCount);
      if (neuron.InputCount != Layers[L - 1].NeuronCount || neuron.Weights.size() != inputs ||
          (withDeltaWeights && neuron.DeltaWeights.size() != inputs)) {
        return false;
      }
    }
  }
  return true;
}

namespace {

// The widest vector path, looked up once here: a call into vector_paths.cpp on every step would
// cost a few per cent of a small network's forward pass (measured).
const LanePath& Fastest() {
  static const LanePath& path = FastestVectorPath();
  return path;
}

}  // namespace

void ZELK_NETWORK::Compute(const ZELK_DATA& input, ZELK_DATA& output) {
  if (LayerCount == 0 || !Consistent()) return;
  std::vector<ZELK_NEURON>& inputs = Layers[0].Neurons;
  for (int i = 0; i < Layers[0].NeuronCount; ++i) inputs[i].Output = input.GetValue(i);
  ForwardFromInputs();
  const ZELK_LAYER& last = Layers[LayerCount - 1];
  output.Resize(last.NeuronCount);
  for (int i = 0; i < last.NeuronCount; ++i) output.SetValue(i, last.Neurons[i].Output);
}

// The layers' outputs side by side in the scratch's own arrays, computed by the same path as
// Compute, so the bits are Compute's; the network's neurons are only read.
std::span<const double> ZELK_NETWORK::Evaluate(std::span<const double> input, EvaluationScratch& scratch) const {
  if (LayerCount == 0 || !ShapedAsBuilt(false)) return {};
  scratch.layerStart.assign(1, 0);
  for (const ZELK_LAYER& layer : Layers) scratch.layerStart.push_back(scratch.layerStart.back() + layer.Neurons.size());
  scratch.outputs.resize(scratch.layerStart.back());
  for (std::size_t i = 0; i < Layers[0].Neurons.size(); ++i) scratch.outputs[i] = i < input.size() ? input[i] : 0.0;
  Fastest().evaluate(Layers, scratch.outputs.data(), scratch.layerStart.data(), learning_.activation);
  const std::size_t last = static_cast<std::size_t>(LayerCount - 1);
  return {scratch.outputs.data() + scratch.layerStart[last], Layers[last].Neurons.size()};
}

// Reads the fields straight into layer 0 and writes the outputs straight into the result, with
// the same values as going through two ZELK_DATA vectors, GetField and SetField.
void ZELK_NETWORK::ComputeText(const std::string& input, std::string& result) {
  result.clear();
  if (LayerCount == 0 || !Consistent()) return;
  FieldWalker fields(UpToZero(input), Delimiter, Quote);
  for (ZELK_NEURON& neuron : Layers[0].Neurons) neuron.Output = ReadFloat(fields.Next());
  ForwardFromInputs();
  const ZELK_LAYER& last = Layers[LayerCount - 1];
  for (int i = 0; i < last.NeuronCount; ++i) AppendNumberField(result, i == 0, last.Neurons[i].Output);
}

void ZELK_NETWORK::ForwardFromInputs() {
  for (int i = 0; i < Layers[0].NeuronCount; ++i) outputs_[i] = Layers[0].Neurons[i].Output;
  Fastest().forward(Layers, outputs_.data(), layerStart_.data(), learning_.activation);
}

void ZELK_NETWORK::LearnFromInputs(const double* target, int targetCount) {
  for (int i = 0; i < Layers[0].NeuronCount; ++i) outputs_[i] = Layers[0].Neurons[i].Output;
  Fastest().learn(Layers, outputs_.data(), layerStart_.data(), errors_.data(), target, targetCount,
                            learning_);
}

void ZELK_NETWORK::Learn(const ZELK_DATA& input, const ZELK_DATA& target, int keep) {
  if (keep == 0) RandomizeWeights();
  if (LayerCount < 2 || !Consistent()) return;
  std::vector<ZELK_NEURON>& inputs = Layers[0].Neurons;
  for (int i = 0; i < Layers[0].NeuronCount; ++i) inputs[i].Output = input.GetValue(i);
  LearnFromInputs(target.Values.data(), target.Count);
}

// Reads the input fields straight into layer 0 and the targets into a small buffer: the same
// values as the two ZELK_DATA vectors of Learn, without allocating for the usual few outputs.
void ZELK_NETWORK::LearnText(const std::string& input, const std::string& target, int keep) {
  if (LayerCount == 0) return;
  if (keep == 0) RandomizeWeights();
  if (LayerCount < 2 || !Consistent()) return;

  FieldWalker inputFields(UpToZero(input), Delimiter, Quote);
  for (ZELK_NEURON& neuron : Layers[0].Neurons) neuron.Output = ReadFloat(inputFields.Next());

  const int targetCount = Layers[LayerCount - 1].NeuronCount;
  constexpr int SmallCount = 16;
  double small[SmallCount];
  std::vector<double> large;
  double* targets = small;
  if (targetCount > SmallCount) {
    large.resize(static_cast<std::size_t>(targetCount));
    targets = large.data();
  }
  FieldWalker targetFields(UpToZero(target), Delimiter, Quote);
  for (int i = 0; i < targetCount; ++i) targets[i] = ReadFloat(targetFields.Next());

  LearnFromInputs(targets, targetCount);
}
