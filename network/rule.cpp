// The network's rule written out plainly, one neuron and one weight at a time: the forward pass
// and the learning step as a reader checks them. The vector paths (vector_paths.cpp) compute the
// same operations in the same order several at once, and the tests hold them to this path bit for
// bit.
#include <cstddef>
#include <vector>

#include "network/activations.h"
#include "network/paths.h"

namespace {

// Forward pass. For each neuron of layers 1 and up: s = Weights[k] * (output k below) + s for k
// upwards from s = 0, then s = BiasWeight * -1.0 + s; its output is its layer's activation of s
// (activations.h): the chosen one in the hidden layers, the logistic function in the output
// layer. Read from the working array, written into it.
void PlainEvaluate(const std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart,
                   Activation hidden) {
  for (std::size_t L = 1; L < layers.size(); ++L) {
    const Activation activation = LayerActivation(L, layers.size(), hidden);
    const double* below = outputs + layerStart[L - 1];
    for (std::size_t j = 0; j < layers[L].Neurons.size(); ++j) {
      const ZELK_NEURON& neuron = layers[L].Neurons[j];
      double s = 0.0;
      for (int k = 0; k < neuron.InputCount; ++k) s = neuron.Weights[k] * below[k] + s;
      s = neuron.BiasWeight * BiasInput + s;
      outputs[layerStart[L] + j] = ActivationOf(activation, s);
    }
  }
}

// The forward pass, and each neuron's Output set as the working array has it.
void PlainForward(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, Activation hidden) {
  PlainEvaluate(layers, outputs, layerStart, hidden);
  for (std::size_t L = 1; L < layers.size(); ++L) {
    for (std::size_t j = 0; j < layers[L].Neurons.size(); ++j) layers[L].Neurons[j].Output = outputs[layerStart[L] + j];
  }
}

// Learning step: the forward pass; then, from the output layer down to layer 1, each neuron's
// error e, its delta and the changes of its weights; then every weight takes its change.
//   output layer:  e = target - Output (target 0.0 beyond the given targets)
//   hidden layer:  e = sum over the neurons m of the layer above, in order, of
//                  Delta(m) * (m's weight from this neuron), then (the bias-weighted rule, not
//                  the textbook's) Delta(m) * (m's bias weight)
//   Delta = gain * (the layer's activation's derivative, from Output) * e   (activations.h;
//           gain * Output * (1 - Output) * e for the logistic function)
//   change of weight k = rate * Delta * (output k below) + previous change * momentum
//   change of the bias weight = rate * Delta * -1.0 + previous change * momentum
// A layer's errors are taken from the weights above as they were before this step.
void PlainLearn(std::vector<ZELK_LAYER>& layers, double* outputs, const std::size_t* layerStart, double* /*errors*/,
                const double* target, int targetCount, const LearningSettings& settings) {
  const double rate = settings.rate;
  const double momentum = settings.momentum;
  const double gain = settings.gain;
  const bool biasTerm = settings.hiddenError == HiddenErrorRule::System;
  PlainForward(layers, outputs, layerStart, settings.activation);
  const int last = static_cast<int>(layers.size()) - 1;
  for (int L = last; L >= 1; --L) {
    const Activation activation = LayerActivation(static_cast<std::size_t>(L), layers.size(), settings.activation);
    const std::vector<ZELK_NEURON>& below = layers[L - 1].Neurons;
    for (int j = 0; j < layers[L].NeuronCount; ++j) {
      ZELK_NEURON& neuron = layers[L].Neurons[j];
      const double o = neuron.Output;
      double e = 0.0;
      if (L == last) {
        e = (j < targetCount ? target[j] : 0.0) - o;
      } else {
        for (const ZELK_NEURON& m : layers[L + 1].Neurons) {
          e = m.Delta * m.Weights[j] + e;
          if (biasTerm) e = m.Delta * m.BiasWeight + e;
        }
      }
      neuron.Delta = DeltaOf(activation, gain, o, e);
      for (int k = 0; k < neuron.InputCount; ++k) {
        neuron.DeltaWeights[k] = rate * neuron.Delta * below[k].Output + neuron.DeltaWeights[k] * momentum;
      }
      neuron.BiasDeltaWeight = rate * neuron.Delta * BiasInput + neuron.BiasDeltaWeight * momentum;
    }
  }
  for (int L = 1; L <= last; ++L) {
    for (ZELK_NEURON& neuron : layers[L].Neurons) {
      for (int k = 0; k < neuron.InputCount; ++k) neuron.Weights[k] = neuron.Weights[k] + neuron.DeltaWeights[k];
      neuron.BiasWeight = neuron.BiasWeight + neuron.BiasDeltaWeight;
    }
  }
}

void PlainExponentials(const double* x, double* y, int count) {
  for (int i = 0; i < count; ++i) y[i] = Exponential(x[i]);
}

}  // namespace

const LanePath& PlainPath() {
  static const LanePath path{"plain, 1 lane", true, PlainExponentials, PlainEvaluate, PlainForward, PlainLearn};
  return path;
}
