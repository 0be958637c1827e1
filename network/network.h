// Network engine: a small fully connected feed-forward network of logistic neurons, built from a
// shape text such as "5-3-10-1", computing outputs and learning one pattern at a time by
// backpropagation with momentum. Saving and loading are netfile/'s (netfile.h), the number texts
// that pattern texts use are numbers.h's.
//
// Sizes, stated once: layer 0 holds the inputs; a neuron of layer L >= 1 has InputCount ==
// NeuronCount of layer L-1 weights plus one bias weight on the constant input -1.0. Every neuron
// of layer 0 has one weight that nothing uses. Bad indexes are never errors: reads outside a
// ZELK_DATA give 0.0 and writes outside it are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "network/learning_settings.h"

// A vector of doubles with a count.
class ZELK_DATA {
public:
  explicit ZELK_DATA(int count = 0);
  ZELK_DATA(const ZELK_DATA&) = delete;
  ZELK_DATA& operator=(const ZELK_DATA&) = delete;
  ~ZELK_DATA();

  void Resize(int count);  // Count = count (0 when negative); the values are unset until written
  void SetValue(int index, double value);  // ignored outside 0 .. Count-1
  double GetValue(int index) const;        // 0.0 outside 0 .. Count-1
  void Clear();                            // Count = 0, no values

  int Count = 0;
  std::vector<double> Values;  // Count values, index 0 first
};

class ZELK_NEURON {
public:
  ZELK_NEURON();
  ZELK_NEURON(const ZELK_NEURON&) = delete;
  ZELK_NEURON& operator=(const ZELK_NEURON&) = delete;
  ~ZELK_NEURON();

  // No inputs, no arrays, Output and Delta 0, and a fresh random BiasWeight (never 0).
  void Clear();
  // Clear, then (for input count >= 1) InputCount random weights with zero delta weights.
  void Create(int inputCount);

  int InputCount = 0;
  std::vector<double> Weights;       // InputCount: Weights[k] weights Output of neuron k below
  double Delta = 0.0;                // error term of the last learning step
  std::vector<double> DeltaWeights;  // InputCount: the change last applied to each weight
  double BiasWeight = 0.0;           // weight of the constant bias input -1.0
  double BiasDeltaWeight = 0.0;      // the change last applied to BiasWeight
  double Output = 0.0;               // output of the last computation
};

class ZELK_LAYER {
public:
  ZELK_LAYER();
  ZELK_LAYER(const ZELK_LAYER&) = delete;
  ZELK_LAYER& operator=(const ZELK_LAYER&) = delete;
  ~ZELK_LAYER();

  void Clear();                                // no neurons
  void Create(int neuronCount, int inputCount);  // neuronCount <= 0 leaves the layer empty

  int NeuronCount = 0;
  std::vector<ZELK_NEURON> Neurons;  // NeuronCount neurons, in order
};

// Working room for ZELK_NETWORK::Evaluate, reused from call to call.
struct EvaluationScratch {
  std::vector<double> outputs;
  std::vector<std::size_t> layerStart;
};

class ZELK_NETWORK {
public:
  // Bounds on what Build accepts, far above any network a person plays with: the weights of all
  // neurons, bias weights and layer 0's unused weights included, and the neurons of all layers.
  static constexpr std::int64_t MaxWeights = std::int64_t{1} << 21;  // 2,097,152
  static constexpr std::int64_t MaxNeurons = std::int64_t{1} << 16;  // 65,536

  ZELK_NETWORK();
  ZELK_NETWORK(const ZELK_NETWORK&) = delete;
  ZELK_NETWORK& operator=(const ZELK_NETWORK&) = delete;
  ~ZELK_NETWORK();

  void Clear();  // no layers, SynapseCount 0

  // Replaces the network by a new one of the given shape with random weights (drawn as the learning
  // settings' initial weights say). A blank shape gives
  // an empty network. A shape over the bounds above (or whose counts do not fit 32 bits) is refused:
  // the network is left empty just the same and the result is false.
  bool Build(const std::string& shape);

  // New random weights and bias weights for layers 1 and up, their delta weights 0, drawn as the
  // learning settings' initial weights say.
  void RandomizeWeights();

  // Every neuron's Output for this input (missing inputs read 0.0); output gets the output layer's
  // values. An empty network does nothing and leaves output as it was; so does one whose layers a
  // caller has recreated so that a neuron no longer takes exactly the outputs of the layer below
  // (the same holds for ComputeText, Learn and LearnText).
  void Compute(const ZELK_DATA& input, ZELK_DATA& output);

  // The outputs Compute would give for this input (missing inputs read 0.0), bit for bit, computed
  // without writing into the network: its neurons keep their outputs, so a reader (a picture of
  // its decisions, a measure of what it learned) changes nothing. A view into `scratch`, valid
  // until its next use; empty for an empty network or one Compute would not compute.
  std::span<const double> Evaluate(std::span<const double> input, EvaluationScratch& scratch) const;

  // Compute on a pattern text; result is the outputs as a pattern text (FloatToText numbers joined
  // by "-", quoted where they hold a "-"), empty for an empty network or output layer.
  void ComputeText(const std::string& input, std::string& result);

  // One step of backpropagation with momentum towards target. keep == 0 first randomises the
  // weights (a new learning). Networks of fewer than 2 layers do not learn.
  void Learn(const ZELK_DATA& input, const ZELK_DATA& target, int keep);

  // Learn on pattern texts; missing or unreadable fields read 0.0. An empty network does nothing.
  void LearnText(const std::string& input, const std::string& target, int keep);

  // How Learn and LearnText learn; Build, Clear and RandomizeWeights keep it. SetLearning applies
  // from the next step on; settings that CheckLearningSettings refuses change nothing and give false.
  const LearningSettings& Learning() const { return learning_; }
  bool SetLearning(const LearningSettings& settings);

  int LayerCount = 0;
  std::vector<ZELK_LAYER> Layers;  // LayerCount layers, input layer first
  int SynapseCount = 0;            // connection weights between layers, as counted by Build

private:
  void ForwardFromInputs();  // layers 1 and up, from layer 0's outputs
  void LearnFromInputs(const double* target, int targetCount);  // needs LayerCount >= 2
  void PrepareWorkingCopies();
  void ScaleInitialWeights();  // InitialWeights::Scaled on weights just drawn
  bool Consistent();  // the layers as Build shapes them; refreshes the working copies
  bool LayersAsBuilt();  // the full check behind Consistent
  // Every neuron takes exactly the outputs of the layer below (and, when asked, has a delta
  // weight per weight).
  bool ShapedAsBuilt(bool withDeltaWeights) const;

  // Working copies for the hot loops, sized once per shape: every layer's outputs side by side
  // (layer L from layerStart_[L]), and one error per neuron of the widest layer.
  std::vector<double> outputs_;
  std::vector<std::size_t> layerStart_;
  std::vector<double> errors_;
  LearningSettings learning_;
  std::uint64_t checkedShape_ = ~std::uint64_t{0};  // the count of shape changes at the last check
  int checkedLayers_ = -1;
  bool consistent_ = false;
};

// What a shape text asks of Build: its layer counts, read as Build reads them, and the neurons,
// weights (bias weights and layer 0's unused weights included) and synapses they make. The
// totals saturate at the 64-bit limits instead of overflowing. `fits` is Build's verdict: false
// for a shape beyond ZELK_NETWORK's bounds, which Build refuses.
struct ShapeSize {
  std::vector<std::int64_t> layers;
  std::int64_t neurons = 0;
  std::int64_t weights = 0;
  std::int64_t synapses = 0;
  bool fits = true;

  // The bound a refused shape breaks, the first of these that it does.
  enum class Excess : unsigned char { None, Neurons, Weights, Layers, Counts };
  Excess Exceeded() const;
  // The weights by kind: one input weight per input neuron, one bias weight per neuron, and the
  // connections between layers (the synapses when no count is negative).
  std::int64_t InputWeights() const { return !layers.empty() && layers[0] > 0 ? layers[0] : 0; }
  std::int64_t BiasWeights() const { return neurons; }
  std::int64_t ConnectionWeights() const { return weights - neurons - InputWeights(); }
};
ShapeSize MeasureShape(const std::string& shape);

// Why a shape text gives no network that can learn, for the commands that refuse such a shape
// (Build itself takes any text). A usable shape is whole numbers of at least 1 joined by "-",
// two of them at least, within Build's bounds; blanks around a number and "-" at the end are
// allowed. The first problem in this order is reported: no number at all; then, layer by layer,
// a field that is not a whole number (or is missing, as in "-5-10-1" or "5--1") or a layer of
// 0 neurons; then too large a network; then a single layer.
struct ShapeVerdict {
  enum class Problem : unsigned char { None, Empty, NotANumber, NoNeurons, TooLarge, OneLayer };
  Problem problem = Problem::None;
  int layer = 0;      // NotANumber, NoNeurons: the layer, 0 for the input layer
  std::string field;  // NotANumber, NoNeurons: that layer's field as written, without its blanks
  ShapeSize size;     // MeasureShape of the text; for TooLarge, size.Exceeded() says which bound
};
ShapeVerdict CheckShape(const std::string& shape);

// The logistic function 1 / (e^-x + 1), with Exponential; 0.0 where the exponential overflows
// (x below about -709.78) and for NaN.
double Sigmoid(double x);

// e^x within 1 ulp, the same bits on every machine and compiler: +inf above about 709.78, 0.0
// below about -745.13, NaN for NaN.
double Exponential(double x);

// y[i] = Exponential(x[i]) for i < count, several side by side, bit for bit the same; x and y may
// be the same array; nothing for count <= 0.
void Exponentials(const double* x, double* y, int count);

// One of the 1998 values +-0.001 .. +-0.999, uniformly; never 0.
double RandomWeight();

// Build reseeds RandomWeight's source from the clock; with a fixed seed it reseeds from that
// instead, so that runs repeat exactly. std::nullopt returns to the clock. The source and its
// fixed seed belong to the calling thread: runs in separate threads draw independent sequences.
void FixRandomWeightSeed(std::optional<std::uint32_t> seed);
