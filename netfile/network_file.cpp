// The network file's key layout: WriteNetwork and ReadNetwork over an IniFile, SaveToIni and
// LoadFromIni on disk, the check of why a file holds no network, and the file-name and "Name"
// text steps of the window's Save and Load.
#include "netfile/netfile.h"

#include "fields/fields.h"
#include "network/numbers.h"

// Keys of a network file, per neuron j of layer i:
//   "Neuron<i>-<j>"               Output
//   "Neuron<i>-<j>_Weight"        layer 0: "Input"; later: the InputCount weights, then BiasWeight
//   "Neuron<i>-<j>_DeltaWeight"   layer 0: "Input"; later: the InputCount delta weights, then
//                                 BiasDeltaWeight
// and "NeuronBias<i>" = "-1" after every layer but the last. Lists are joined by ",".

namespace {

constexpr char NameKey[] = "Name";
constexpr char TypeKey[] = "Type";
constexpr char ShapeKey[] = "Network";
constexpr char InputWord[] = "Input";

std::string NeuronKey(int layer, int neuron) { return "Neuron" + IntegerText(layer) + "-" + IntegerText(neuron); }

// The values joined by ",", then "," and the bias value. A neuron without inputs therefore gets
// "," and its bias value, which reads back as an empty first item (see ReadItemList).
std::string ItemList(const std::vector<double>& values, int count, double bias) {
  std::string list;
  for (int k = 0; k < count; ++k) {
    if (k > 0) list += ',';
    list += FloatToText(values[static_cast<std::size_t>(k)]);
  }
  list += ',';
  list += FloatToText(bias);
  return list;
}

// Reads the items of a list into values[0 .. count-1] and then bias. A cursor walks the text: an
// item is the number at the cursor (0 when there is none); the cursor then moves past the next
// ",", or stays at the end of the text, where every later item reads 0, or, when no "," follows,
// is exhausted and the remaining targets keep their values. So a short list leaves the built
// values in place, an empty item or a trailing "," reads 0, and items beyond count + 1 are ignored.
void ReadItemList(std::string_view list, std::vector<double>& values, int count, double& bias) {
  std::size_t cursor = 0;
  for (int k = 0; k <= count; ++k) {
    double& target = k < count ? values[static_cast<std::size_t>(k)] : bias;
    target = ReadFloat(list.substr(cursor));
    if (cursor == list.size()) continue;
    const std::size_t comma = list.find(',', cursor);
    if (comma == std::string_view::npos) return;
    cursor = comma + 1;
  }
}

// A network with the default settings writes none of them. The settings of the first group are
// written together once one of them differs (or the file has one of their keys already); any
// other setting only where it differs (or the file has its key).
void WriteLearningSettings(IniFile& file, const LearningSettings& settings) {
  const LearningSettings defaults;
  const auto wanted = [&](const LearningSettingInfo& info) {
    return info.get(settings) != info.get(defaults) || file.HasKey(NetworkSection, info.fileKey);
  };
  bool firstGroup = false;
  for (const LearningSettingInfo& info : LearningSettingTable()) firstGroup = firstGroup || (info.firstGroup && wanted(info));
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    if (info.firstGroup ? firstGroup : wanted(info)) file.WriteString(NetworkSection, info.fileKey, SettingText(info, settings));
  }
}

}  // namespace

FileLearningSettings ReadLearningSettings(const IniFile& file) {
  FileLearningSettings read;
  for (const LearningSettingInfo& info : LearningSettingTable()) {
    if (!file.HasKey(NetworkSection, info.fileKey)) continue;
    std::string text = file.ReadString(NetworkSection, info.fileKey, "");
    // The file writes numbers with "." as the shortest exact text; ReadWholeFloat takes what the
    // INI layer's other numbers take as well.
    std::string problem;
    if (info.IsNumber()) {
      const std::optional<double> value = ReadWholeFloat(text);
      if (value) info.set(read.settings, *value);
      problem = !value ? "not a number" : SettingProblem(info, read.settings);
    } else if (ReadSetting(info, text, read.settings) == SettingRead::NotAValue) {
      problem = "the " + std::string(info.name) + " must be " + info.allowed;
    }
    if (!problem.empty()) {
      read.bad = &info;
      read.badValue = std::move(text);
      read.problem = std::string(info.fileKey) + "=" + read.badValue + ": " + problem;
      read.settings = LearningSettings{};
      return read;
    }
  }
  return read;
}

void WriteNetwork(IniFile& file, const ZELK_NETWORK& network, const std::string& name, const std::string& type) {
  file.WriteString(NetworkSection, NameKey, name);
  file.WriteString(NetworkSection, TypeKey, type);
  std::string shape;
  for (int i = 0; i < network.LayerCount; ++i) {
    if (i > 0) shape += '-';
    shape += IntegerText(network.Layers[i].NeuronCount);
  }
  file.WriteString(NetworkSection, ShapeKey, shape);
  WriteLearningSettings(file, network.Learning());

  for (int i = 0; i < network.LayerCount; ++i) {
    const ZELK_LAYER& layer = network.Layers[i];
    for (int j = 0; j < layer.NeuronCount; ++j) {
      const ZELK_NEURON& neuron = layer.Neurons[j];
      const std::string key = NeuronKey(i, j);
      file.WriteString(NetworkSection, key, FloatToText(neuron.Output));
      if (i == 0) {
        file.WriteString(NetworkSection, key + "_Weight", InputWord);
        file.WriteString(NetworkSection, key + "_DeltaWeight", InputWord);
      } else {
        file.WriteString(NetworkSection, key + "_Weight", ItemList(neuron.Weights, neuron.InputCount, neuron.BiasWeight));
        file.WriteString(NetworkSection, key + "_DeltaWeight",
                         ItemList(neuron.DeltaWeights, neuron.InputCount, neuron.BiasDeltaWeight));
      }
    }
    // Records the constant bias input -1 that this layer feeds into the next; never read.
    if (i < network.LayerCount - 1) file.WriteString(NetworkSection, "NeuronBias" + IntegerText(i), "-1");
  }
}

bool ReadNetwork(const IniFile& file, ZELK_NETWORK& network, std::string& name, std::string& type,
                 std::string& shape) {
  name = file.ReadString(NetworkSection, NameKey, "");
  type = file.ReadString(NetworkSection, TypeKey, "");
  shape = NetworkShapeText(file);
  // Build bounds the network, and with it all the reading below, whatever the file holds.
  if (!network.Build(shape)) return false;
  const FileLearningSettings learning = ReadLearningSettings(file);
  if (!learning.problem.empty()) {
    network.Clear();
    return false;
  }
  network.SetLearning(learning.settings);

  for (int i = 0; i < network.LayerCount; ++i) {
    ZELK_LAYER& layer = network.Layers[i];
    for (int j = 0; j < layer.NeuronCount; ++j) {
      ZELK_NEURON& neuron = layer.Neurons[j];
      const std::string key = NeuronKey(i, j);
      neuron.Output = ReadFloat(file.ReadString(NetworkSection, key, ""));
      if (i == 0) {
        // An input neuron's one weight is never used; it is fixed rather than read ("Input").
        for (double& weight : neuron.Weights) weight = 1.0;
        for (double& deltaWeight : neuron.DeltaWeights) deltaWeight = 0.0;
        continue;
      }
      ReadItemList(file.ReadString(NetworkSection, key + "_Weight", ""), neuron.Weights, neuron.InputCount,
                   neuron.BiasWeight);
      ReadItemList(file.ReadString(NetworkSection, key + "_DeltaWeight", ""), neuron.DeltaWeights,
                   neuron.InputCount, neuron.BiasDeltaWeight);
    }
  }
  return true;
}

std::string NetworkShapeText(const IniFile& file) { return file.ReadString(NetworkSection, ShapeKey, ""); }

NetworkFileProblem CheckNetworkFile(const IniFile& file) {
  switch (file.HowFound()) {
    case IniFile::Found::Read: break;
    case IniFile::Found::Missing: return NetworkFileProblem::Missing;
    case IniFile::Found::Unreadable: return NetworkFileProblem::Unreadable;
    case IniFile::Found::TooLarge: return NetworkFileProblem::TooLarge;
  }
  if (!file.HasSection(NetworkSection)) return NetworkFileProblem::NoSection;
  const std::string shape = NetworkShapeText(file);
  if (shape.empty()) return NetworkFileProblem::NoShape;
  switch (CheckShape(shape).problem) {
    case ShapeVerdict::Problem::None:
      return ReadLearningSettings(file).problem.empty() ? NetworkFileProblem::None
                                                         : NetworkFileProblem::BadLearningSetting;
    case ShapeVerdict::Problem::Empty: return NetworkFileProblem::NoShape;
    case ShapeVerdict::Problem::TooLarge: return NetworkFileProblem::ShapeTooLarge;
    case ShapeVerdict::Problem::NotANumber:
    case ShapeVerdict::Problem::NoNeurons:
    case ShapeVerdict::Problem::OneLayer: break;
  }
  return NetworkFileProblem::BadShape;
}

void SaveToIni(const ZELK_NETWORK& network, const std::string& fileName, const std::string& name,
               const std::string& type) {
  IniFile file(fileName);
  WriteNetwork(file, network, name, type);
  file.Save();
}

bool LoadFromIni(ZELK_NETWORK& network, const std::string& fileName, std::string& name, std::string& type,
                 std::string& shape) {
  return ReadNetwork(IniFile(fileName), network, name, type, shape);
}

// ---------------------------------------------------------------------------------------------
// The file-name and Name-text steps of the window's Save and Load commands.

std::string ForceIniExtension(const std::string& fileName) {
  const std::size_t last = fileName.find_last_of("./\\:");
  if (last != std::string::npos && fileName[last] == '.') return fileName.substr(0, last) + ".ini";
  return fileName + ".ini";
}

std::string BuildNameText(bool gravity, bool slowdown) {
  std::string text;
  SetField(text, ';', NetworkTitle, 0, '"');
  SetField(text, ';', gravity ? "1" : "0", 1, '"');
  SetField(text, ';', slowdown ? "1" : "0", 2, '"');
  return text;
}

NameSettings ReadNameSettings(const std::string& nameText) {
  std::string gravity, slowdown;
  GetField(nameText, ';', gravity, 1, '"');
  GetField(nameText, ';', slowdown, 2, '"');
  return {ReadInteger(gravity) != 0, ReadInteger(slowdown) != 0};
}
