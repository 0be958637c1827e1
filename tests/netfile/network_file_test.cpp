// The network file: its exact text, loading by the item-list rules, refusals, and round trips.
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "network/numbers.h"
#include "tests/netfile/temporary_files.h"
#include "tests/support/cases.h"

namespace {

// The lines of a network file, one entry per line.
std::vector<std::string> Lines(const std::string& text) {
  // Splits on '\n' only, so a '\r' stays in its line. A final line break adds no empty entry. Text
  // whose last line has no break still gives that line, because find returns npos and substr then
  // takes the rest: "a\nb" gives "a","b", and "a\n" gives "a".
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Ends each line, the last one included, with '\n', which matches the form of the text SaveToIni
// writes in these tests.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Loads a network file from the given lines of the network section.
struct Loaded {
  // Filled by LoadFromIni. Whatever a test puts in it before Load shows what a refused or empty
  // load leaves behind.
  ZELK_NETWORK network;
  std::string name, type, shape;
  // LoadFromIni's result, which stays false until a load has run.
  bool built = false;
};
// Writes the text to net.ini in a new TemporaryDirectory and loads that file, so each call reads
// only the text it was given. The name, type and shape fields receive what LoadFromIni read.
void Load(const std::string& text, Loaded& loaded) {
  TemporaryDirectory directory;
  WriteFileText(directory.Path("net.ini"), text);
  loaded.built = LoadFromIni(loaded.network, directory.Path("net.ini"), loaded.name, loaded.type, loaded.shape);
}

// The expected text gives the order for each neuron: output, then _Weight, then _DeltaWeight.
// Input neurons write "Input" for both lists. Each layer but the last is followed by
// NeuronBiasN=-1, and a weight list ends with the bias weight, so 2 inputs give 3 values.
TEST(SaveToIni, Writes221NetworkExactlyInKeyOrder) {
  ZELK_NETWORK network;
  BuildFixture221(network);
  const double outputs[3][2] = {{0.25, 0.5}, {0.62, 0.4}, {0.55, 0.0}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < network.Layers[i].NeuronCount; ++j) network.Layers[i].Neurons[j].Output = outputs[i][j];
  }
  // The delta weights are written with the bias term last, "0.001,0,-0.0005", in the same layout
  // as the weights.
  network.Layers[1].Neurons[0].DeltaWeights = {0.001, 0.0};
  network.Layers[1].Neurons[0].BiasDeltaWeight = -0.0005;

  TemporaryDirectory directory;
  SaveToIni(network, directory.Path("net.ini"), BuildNameText(true, false), "");

  // Since Joined ends each line with "\n", the file must end with a line break and hold nothing
  // after the last key.
  EXPECT_EQ(ReadFileText(directory.Path("net.ini")), Joined({
                                                         "[NEURON NETWORK]",
                                                         "Name=ZelkPing - test environment PingPong;1;0",
                                                         "Type=",
                                                         "Network=2-2-1",
                                                         "Neuron0-0=0.25",
                                                         "Neuron0-0_Weight=Input",
                                                         "Neuron0-0_DeltaWeight=Input",
                                                         "Neuron0-1=0.5",
                                                         "Neuron0-1_Weight=Input",
                                                         "Neuron0-1_DeltaWeight=Input",
                                                         "NeuronBias0=-1",
                                                         "Neuron1-0=0.62",
                                                         "Neuron1-0_Weight=0.5,-0.25,0.125",
                                                         "Neuron1-0_DeltaWeight=0.001,0,-0.0005",
                                                         "Neuron1-1=0.4",
                                                         "Neuron1-1_Weight=-0.75,0.375,0.002",
                                                         "Neuron1-1_DeltaWeight=0,0,0",
                                                         "NeuronBias1=-1",
                                                         "Neuron2-0=0.55",
                                                         "Neuron2-0_Weight=1.5,-2,0.3",
                                                         "Neuron2-0_DeltaWeight=0,0,0",
                                                     }));
}

// Settings other than the defaults follow the shape as four keys, each value exact, and come back
// on Load; saving the defaults over such a file brings its keys back to the defaults.
TEST(NetworkFile, LearningSettingsAreWrittenWhenTheyDifferAndReadBack) {
  TemporaryDirectory directory;
  const std::string path = directory.Path("net.ini");
  ZELK_NETWORK network;
  BuildFixture221(network);
  // 0.1 + 0.2 is not exactly 0.3, and the file must show 0.30000000000000004. A shorter form would
  // not give the same double back on Load.
  const LearningSettings settings{.rate = 0.1 + 0.2, .momentum = 0.0, .gain = 1.5,
                                  .hiddenError = HiddenErrorRule::Textbook};
  ASSERT_TRUE(network.SetLearning(settings));
  SaveToIni(network, path, "n", "");
  const std::vector<std::string> lines = Lines(ReadFileText(path));
  ASSERT_GE(lines.size(), 9u);
  // Entries 3 to 8 are checked, which places the four settings right after Network= and before the
  // first neuron key.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 9),
            (std::vector<std::string>{"Network=2-2-1", "LearningRate=0.30000000000000004", "Momentum=0", "Gain=1.5",
                                      "HiddenError=textbook", "Neuron0-0=0"}));

  Loaded loaded;
  Load(ReadFileText(path), loaded);
  ASSERT_TRUE(loaded.built);
  EXPECT_EQ(loaded.network.Learning(), settings);
  EXPECT_EQ(loaded.network.Layers[2].Neurons[0].Weights, network.Layers[2].Neurons[0].Weights);

  // Back to the defaults: the keys stay, with the default values, so that Load gives the defaults.
  ASSERT_TRUE(network.SetLearning({}));
  // Saving defaults over the same file rewrites the four keys in place with default values rather
  // than removing them.
  SaveToIni(network, path, "n", "");
  const std::string text = ReadFileText(path);
  // The default values are rate 0.1, momentum 0.5, gain 1 and hidden error "system".
  EXPECT_NE(text.find("LearningRate=0.1\nMomentum=0.5\nGain=1\nHiddenError=system\n"), std::string::npos) << text;
  Load(text, loaded);
  EXPECT_EQ(loaded.network.Learning(), LearningSettings{});

  // A file without the keys, or with some of them, gives the defaults for the missing ones; a
  // network's own settings before the load do not count.
  Loaded partial;
  // Settings set before the load must not survive it; keys missing from the file come back as
  // defaults.
  ASSERT_TRUE(partial.network.SetLearning(settings));
  // The key "hiddenerror" and the value "Textbook" match without regard to case, blanks around =
  // are skipped, and "2e0" reads as 2.
  Load("[NEURON NETWORK]\nNetwork=2-1\nhiddenerror = Textbook\nGain=2e0\n", partial);
  ASSERT_TRUE(partial.built);
  EXPECT_EQ(partial.network.Learning(), (LearningSettings{.gain = 2.0, .hiddenError = HiddenErrorRule::Textbook}));
  // With no keys at all, the Textbook rule taken from the previous load is gone too.
  Load("[NEURON NETWORK]\nNetwork=2-1\n", partial);
  EXPECT_EQ(partial.network.Learning(), LearningSettings{});
}

// A bad value makes the file one without a network, named by its key, before anything is loaded;
// LoadFromIni itself refuses it with an empty network.
TEST(NetworkFile, ABadLearningSettingIsRefusedNamingItsKey) {
  const struct {
    const char* line;
    const char* key;
    const char* why;
  } cases[] = {
      {"LearningRate=12", "LearningRate", "the learning rate must be a finite number above 0 and at most 10, not 12"},
      {"LearningRate=0", "LearningRate", "above 0"},
      {"LearningRate=", "LearningRate", "not a number"},
      {"LearningRate=0.1x", "LearningRate", "not a number"},
      {"LearningRate=0,1", "LearningRate", "not a number"},
      {"LearningRate=inf", "LearningRate", "not a number"},
      {"LearningRate=nan", "LearningRate", "not a number"},
      {"LearningRate=1e999", "LearningRate", "not inf"},
      {"Momentum=1", "Momentum", "the momentum must be at least 0 and below 1, not 1"},
      {"Momentum=-0.5", "Momentum", "at least 0"},
      {"Gain=10.5", "Gain", "the gain must be"},
      {"HiddenError=book", "HiddenError", "system or textbook"},
      {"HiddenError=", "HiddenError", "system or textbook"},
  };
  TemporaryDirectory directory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case puts one bad setting after a valid shape, so the shape cannot be the reason for
    // the refusal.
    const std::string text = std::string("[NEURON NETWORK]\nNetwork=2-1\n") + c.line + "\n";
    const IniFile file("net.ini", text);
    // CheckNetworkFile finds the bad setting on its own, before any network is built.
    EXPECT_EQ(CheckNetworkFile(file), NetworkFileProblem::BadLearningSetting);
    const FileLearningSettings read = ReadLearningSettings(file);
    ASSERT_NE(read.bad, nullptr);
    EXPECT_EQ(std::string(read.bad->fileKey), c.key);
    // The problem text must start with the whole offending line and ": ", followed by the reason;
    // rfind from position 0 tests for that prefix.
    EXPECT_EQ(read.problem.rfind(std::string(c.line) + ": ", 0), 0u) << read.problem;
    EXPECT_NE(read.problem.find(c.why), std::string::npos) << read.problem;

    Loaded loaded;
    // A rate of 0.5 set beforehand is still there after the refused load, while the layers are
    // gone: a refusal empties the network but keeps its settings.
    ASSERT_TRUE(loaded.network.SetLearning({.rate = 0.5}));
    Load(text, loaded);
    EXPECT_FALSE(loaded.built);
    EXPECT_EQ(loaded.network.LayerCount, 0);
    EXPECT_EQ(loaded.network.Learning(), LearningSettings{.rate = 0.5});
  }
}

TEST(SaveToIni, OneLayerAndEmptyNetworks) {
  TemporaryDirectory directory;
  ZELK_NETWORK network;
  network.Build("5");
  SaveToIni(network, directory.Path("one.ini"), "n", "t");
  const std::vector<std::string> lines = Lines(ReadFileText(directory.Path("one.ini")));
  // The header line, then Name, Type and Network, then output, _Weight and _DeltaWeight for each
  // neuron: 1 + 3 + 15 = 19 lines. The only layer is also the last, so no NeuronBias key is
  // written.
  ASSERT_EQ(lines.size(), 1u + 3u + 3u * 5u);  // the header, 3 keys and 3 per neuron, no NeuronBias
  for (int j = 0; j < 5; ++j) {
    const std::string key = "Neuron0-" + std::to_string(j);
    EXPECT_EQ(lines[4 + 3 * j], key + "=0");
    EXPECT_EQ(lines[5 + 3 * j], key + "_Weight=Input");
    EXPECT_EQ(lines[6 + 3 * j], key + "_DeltaWeight=Input");
  }

  // An empty shape saves just the header and the three keys, with Network left empty.
  network.Build("");
  SaveToIni(network, directory.Path("empty.ini"), "n", "");
  EXPECT_EQ(ReadFileText(directory.Path("empty.ini")), "[NEURON NETWORK]\nName=n\nType=\nNetwork=\n");
  Loaded loaded;
  // Loading the empty network over a 2-2 one counts as built and leaves no layers; the name still
  // comes back.
  loaded.network.Build("2-2");
  Load(ReadFileText(directory.Path("empty.ini")), loaded);
  EXPECT_TRUE(loaded.built);
  EXPECT_EQ(loaded.network.LayerCount, 0);
  EXPECT_EQ(loaded.name, "n");
}

TEST(LoadFromIni, AFileWithoutTheSectionGivesAnEmptyNetworkAndNoSettings) {
  // Covers an empty file and a file whose keys sit in another section.
  for (const char* text : {"", "[OTHER]\nName=x;1;1\nNetwork=2-1\n"}) {
    SCOPED_TRACE(text);
    Loaded loaded;
    loaded.network.Build("5-3-10-1");
    Load(text, loaded);
    EXPECT_TRUE(loaded.built);
    EXPECT_EQ(loaded.network.LayerCount, 0);
    // All three texts come back empty, so ReadNameSettings of that name turns both settings off.
    EXPECT_EQ(loaded.name + loaded.type + loaded.shape, "");
    EXPECT_FALSE(ReadNameSettings(loaded.name).gravity);
    EXPECT_FALSE(ReadNameSettings(loaded.name).slowdown);
  }
  // A file that does not exist also leaves no layers; the function's result is not checked here.
  Loaded missing;
  LoadFromIni(missing.network, "/nonexistent/net.ini", missing.name, missing.type, missing.shape);
  EXPECT_EQ(missing.network.LayerCount, 0);
}

TEST(CheckNetworkFile, FindsAFileWithoutANetworkBeforeAnythingIsLoaded) {
  using Problem = NetworkFileProblem;
  using namespace std::literals;
  // content is a string_view so that the "sv" case keeps its bytes after the embedded NUL, where a
  // plain C string would end.
  const struct {
    std::string_view content;
    Problem problem;
  } cases[] = {
      {"[NEURON NETWORK]\nNetwork=5-3-10-1\n", Problem::None},
      {"[neuron network]\nnetwork = 2-1\n", Problem::None},       // names match without case
      {"[NEURON NETWORK]\nNetwork=2-1\nNeuron1_0=\n", Problem::None},  // missing values read as 0
      {"", Problem::NoSection},
      {"just some text\nline two\n", Problem::NoSection},
      {"\x89PNG\r\n\x1a\n\x00\x01\x02"sv, Problem::NoSection},
      {"[OTHER]\nNetwork=2-1\n", Problem::NoSection},
      {"[NEURON NETWORK]\nName=x;1;1\n", Problem::NoShape},
      {"[NEURON NETWORK]\nNetwork=   \n", Problem::NoShape},
      {"[NEURON NETWORK]\nNetwork=-\n", Problem::NoShape},
      {"[NEURON NETWORK]\nNetwork=abc\n", Problem::BadShape},
      {"[NEURON NETWORK]\nNetwork=0-0\n", Problem::BadShape},
      {"[NEURON NETWORK]\nNetwork=5-x-1\nNeuron0-0=0\n", Problem::BadShape},
      {"[NEURON NETWORK]\nNetwork=5-0-1\n", Problem::BadShape},
      {"[NEURON NETWORK]\nNetwork=5-\nNeuron0-0=0\n", Problem::BadShape},  // cut after the input layer
      {"[NEURON NETWORK]\nNetwork=2048-1024\n", Problem::ShapeTooLarge},
  };
  TemporaryDirectory directory;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    WriteFileText(directory.Path("net.ini"), std::string(c.content));
    EXPECT_EQ(CheckNetworkFile(IniFile(directory.Path("net.ini"))), c.problem);
  }
  // A file that does not exist is Missing. The directory path itself exists but is not a file, so
  // it is Unreadable.
  EXPECT_EQ(CheckNetworkFile(IniFile(directory.Path("none.ini"))), Problem::Missing);
  EXPECT_EQ(CheckNetworkFile(IniFile(directory.Path(""))), Problem::Unreadable);  // the directory itself
  // MaxLines line breaks after a valid network push the file past the line bound, so it is
  // TooLarge even though its section and shape are fine.
  WriteFileText(directory.Path("lines.ini"), "[NEURON NETWORK]\nNetwork=2-1\n" + std::string(IniFile::MaxLines, '\n'));
  EXPECT_EQ(CheckNetworkFile(IniFile(directory.Path("lines.ini"))), Problem::TooLarge);
}

// The item-list rules, on neuron 0 of layer 1 of a 5-1 network. A fixed seed makes the load's
// Build give the same random values as a reference build, so "kept" values can be checked.
TEST(LoadFromIni, ReadsItemListsByTheCursorRules) {
  // 1e300 is used as a marker because no case's list contains it. A kept weight is compared with
  // the reference build, and a kept delta weight with 0.
  constexpr double Kept = 1e300;  // marks a target that keeps its built value
  struct Case {
    const char* name;
    const char* line;  // the "_Weight" line, or nullptr for a missing key
    // A list that ends early leaves the built values past its end. A trailing comma, an empty
    // value or a missing key give 0 to each remaining target. Words and empty items inside a list
    // read 0 but still take their place. "+.5;7" is one item, read as 0.5.
    std::vector<double> weights;  // five weights, then the bias weight
  } cases[] = {
      {"short list", "0.1,0.2", {0.1, 0.2, Kept, Kept, Kept, Kept}},
      {"long list", "0.1,0.2,0.3,0.4,0.5,0.6,0.7", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
      {"trailing comma", "0.1,", {0.1, 0, 0, 0, 0, 0}},
      {"empty value", "", {0, 0, 0, 0, 0, 0}},
      {"missing key", nullptr, {0, 0, 0, 0, 0, 0}},
      {"blanks, words and empty items", "0.1 , x,,1e-3", {0.1, 0, 0, 0.001, Kept, Kept}},
      {"number prefixes", "-2.5e1abc,+.5;7", {-25, 0.5, Kept, Kept, Kept, Kept}},
  };
  // The seed is set before the reference build and cleared after the loop. The kept-value checks
  // rely on each Build under it drawing the same weights.
  FixRandomWeightSeed(11);
  ZELK_NETWORK reference;
  reference.Build("5-1");
  const ZELK_NEURON& built = reference.Layers[1].Neurons[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // "0.75abc" reads as 0.75, so the output also takes the leading number and drops the rest.
    std::string text = "[NEURON NETWORK]\nNetwork=5-1\nNeuron1-0=0.75abc\n";
    // The same list goes under both keys, so weights and delta weights are checked against the
    // same rules; the missing-key case writes neither.
    if (c.line != nullptr) text += std::string("Neuron1-0_Weight=") + c.line + "\nNeuron1-0_DeltaWeight=" + c.line + "\n";
    Loaded loaded;
    Load(text, loaded);
    const ZELK_NEURON& neuron = loaded.network.Layers[1].Neurons[0];
    EXPECT_EQ(neuron.Output, 0.75);
    // k from 0 to 4 are the five input weights; k equal to 5 is the bias weight at the end of the
    // list.
    for (int k = 0; k < 6; ++k) {
      SCOPED_TRACE(k);
      const bool kept = c.weights[k] == Kept;
      const double weight = k < 5 ? neuron.Weights[k] : neuron.BiasWeight;
      const double deltaWeight = k < 5 ? neuron.DeltaWeights[k] : neuron.BiasDeltaWeight;
      EXPECT_EQ(weight, kept ? (k < 5 ? built.Weights[k] : built.BiasWeight) : c.weights[k]);
      EXPECT_EQ(deltaWeight, kept ? 0.0 : c.weights[k]);  // built delta weights are 0
    }
  }
  FixRandomWeightSeed(std::nullopt);
}

TEST(LoadFromIni, InputNeuronsGetWeightOneAndNoMomentumWhateverTheFileSays) {
  FixRandomWeightSeed(5);
  ZELK_NETWORK reference;
  reference.Build("2-1");
  Loaded loaded;
  // The first input neuron gets three weights and a delta weight, and the second an empty weight
  // list. Only the output 0.3 may come from the file.
  Load("[NEURON NETWORK]\nNetwork=2-1\nNeuron0-0=0.3\nNeuron0-0_Weight=5,6,7\nNeuron0-0_DeltaWeight=3\n"
       "Neuron0-1_Weight=\n",
       loaded);
  FixRandomWeightSeed(std::nullopt);
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    const ZELK_NEURON& neuron = loaded.network.Layers[0].Neurons[j];
    EXPECT_EQ(neuron.Weights, std::vector<double>{1.0});
    EXPECT_EQ(neuron.DeltaWeights, std::vector<double>{0.0});
    // The bias weight stays as built, which the seed fixed before both builds makes comparable.
    EXPECT_EQ(neuron.BiasWeight, reference.Layers[0].Neurons[j].BiasWeight);
    EXPECT_EQ(neuron.BiasDeltaWeight, 0.0);
  }
  EXPECT_EQ(loaded.network.Layers[0].Neurons[0].Output, 0.3);
}

TEST(NetworkFile, ANeuronWithoutInputsLosesItsBiasWeight) {
  ZELK_NETWORK network;
  // "5-0-1" has an empty middle layer, so the last neuron has no inputs and its lists hold only
  // the bias term.
  network.Build("5-0-1");
  ZELK_NEURON& last = network.Layers[2].Neurons[0];
  last.BiasWeight = 0.25;
  last.BiasDeltaWeight = 0.125;
  TemporaryDirectory directory;
  SaveToIni(network, directory.Path("net.ini"), "", "");
  const std::string text = ReadFileText(directory.Path("net.ini"));
  EXPECT_NE(text.find("\nNetwork=5-0-1\n"), std::string::npos);
  // With no input weights, each list starts with a comma before the bias value.
  EXPECT_NE(text.find("\nNeuron2-0_Weight=,0.25\nNeuron2-0_DeltaWeight=,0.125\n"), std::string::npos);

  Loaded loaded;
  Load(text, loaded);
  ASSERT_EQ(loaded.network.LayerCount, 3);
  // On load, the bias weight and its delta read as 0 even though 0.25 and 0.125 were written.
  EXPECT_EQ(loaded.network.Layers[2].Neurons[0].BiasWeight, 0.0);
  EXPECT_EQ(loaded.network.Layers[2].Neurons[0].BiasDeltaWeight, 0.0);
}

TEST(NetworkFile, ASmallerNetworkSavedOverALargerOneLeavesItsKeysAndOtherSections) {
  TemporaryDirectory directory;
  const std::string path = directory.Path("net.ini");
  // Text before the network section, another section included, must stay at the top of the file.
  WriteFileText(path, "; my networks\n[OTHER]\nkeep=me\n\n");
  ZELK_NETWORK large, small;
  large.Build("5-3-10-1");
  SaveToIni(large, path, "large", "");
  small.Build("5-2-1");
  small.Layers[2].Neurons[0].Output = 0.5;
  SaveToIni(small, path, "small", "");

  const std::string text = ReadFileText(path);
  // The small network's header and shape are written where the large one's stood, after the kept
  // text.
  EXPECT_EQ(text.rfind("; my networks\n[OTHER]\nkeep=me\n\n[NEURON NETWORK]\nName=small\nType=\nNetwork=5-2-1\n", 0), 0u);
  // Keys that only the large network had stay in the file, such as its fourth layer, its third
  // hidden neuron and NeuronBias2. The 5-2-1 shape never writes these.
  EXPECT_NE(text.find("\nNeuron3-0_DeltaWeight="), std::string::npos);  // layer 3 of the large network
  EXPECT_NE(text.find("\nNeuron1-2="), std::string::npos);              // its third hidden neuron
  EXPECT_NE(text.find("\nNeuronBias2=-1"), std::string::npos);
  // Neuron2-0 exists in both shapes, so its value is rewritten on its old line.
  EXPECT_NE(text.find("\nNeuron2-0=0.5\n"), std::string::npos);         // replaced where it stood

  Loaded loaded;
  Load(text, loaded);
  // Network= decides the layers, so the leftover keys of the larger shape are not loaded.
  ASSERT_EQ(loaded.network.LayerCount, 3);
  EXPECT_EQ(loaded.shape, "5-2-1");
  EXPECT_EQ(loaded.network.Layers[1].NeuronCount, 2);
  for (int k = 0; k < 2; ++k) {  // the file keeps 10 significant digits
    EXPECT_EQ(FloatToText(loaded.network.Layers[2].Neurons[0].Weights[k]),
              FloatToText(small.Layers[2].Neurons[0].Weights[k]));
  }
  EXPECT_EQ(loaded.network.Layers[2].Neurons[0].Output, 0.5);
}

TEST(LoadFromIni, ARefusedShapeLoadsAsAnEmptyNetworkAndSaysSo) {
  Loaded loaded;
  loaded.network.Build("2-1");
  // A shape of 100000 neurons per layer is refused. The loader still hands back the name and shape
  // it read, and the 2-1 network it held is emptied.
  Load("[NEURON NETWORK]\nName=x;1;1\nNetwork=100000-100000-100000\nNeuron0-0=1\n", loaded);
  EXPECT_FALSE(loaded.built);
  EXPECT_EQ(loaded.network.LayerCount, 0);
  EXPECT_EQ(loaded.shape, "100000-100000-100000");
  EXPECT_EQ(loaded.name, "x;1;1");
}

TEST(SaveToIni, AFailedWriteNamesTheFileAndLeavesTheOldFileAsItWas) {
  TemporaryDirectory directory;
  // "plain" is a regular file, so nothing can be created under plain/.
  WriteFileText(directory.Path("plain"), "");
  ZELK_NETWORK network;
  network.Build("5-3-10-1");
  const std::string unreachable = directory.Path("plain/net.ini");
  try {
    SaveToIni(network, unreachable, "n", "");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + unreachable);
  }

  // A write that fails half-way, as on a full disk: the file size limit stops the new content
  // after 100 bytes (even for root; the signal it raises is ignored so that write reports it).
  const std::string path = directory.Path("net.ini");
  ZELK_NETWORK old;
  old.Build("2-1");
  SaveToIni(old, path, "old", "");
  const std::string before = ReadFileText(path);
  // Reading the current limits first lets only the soft limit drop to 100 bytes while the hard
  // maximum stays, and lets the old limit be restored.
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{100, limit.rlim_max};
  // SIGXFSZ is ignored while the limit holds, so an oversized write fails with an error instead of
  // ending the process; the old handler is put back afterwards.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  // If the save does not throw, message stays empty and the check below reports it.
  try {
    SaveToIni(network, path, "new", "");
  } catch (const std::runtime_error& error) {
    message = error.what();
  }
  // The limit is restored before any check, so later writes by the test run are not cut at 100
  // bytes.
  setrlimit(RLIMIT_FSIZE, &limit);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Unable to write to " + path);
  EXPECT_EQ(ReadFileText(path), before);
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"net.ini", "plain"}));  // no temporary file left
}

// Random networks of several shapes: outputs, weights and momentum terms over many magnitudes.
void Randomize(ZELK_NETWORK& network, std::mt19937& random) {
  // Each value is a normal mantissa times 10 to an exponent from -12 to 6, which covers magnitudes
  // from about 1e-12 to millions.
  std::normal_distribution<double> mantissa(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-12, 6);
  auto value = [&] { return mantissa(random) * std::pow(10.0, exponent(random)); };
  for (int i = 0; i < network.LayerCount; ++i) {
    for (ZELK_NEURON& neuron : network.Layers[i].Neurons) {
      neuron.Output = value();
      neuron.Delta = value();
      // Input neurons get only an output and a delta; their weights stay as built.
      if (i == 0) continue;
      for (double& weight : neuron.Weights) weight = value();
      for (double& deltaWeight : neuron.DeltaWeights) deltaWeight = value();
      neuron.BiasWeight = value();
      neuron.BiasDeltaWeight = value();
    }
  }
}

TEST(NetworkFile, RoundTripKeepsTenDigitsAndASecondSaveGivesTheSameFile) {
  // "1" is a single input layer, and "5-0" ends in an empty layer.
  const char* shapes[] = {"1", "2-2-1", "5-3-10-1", "3-7-2", "1-1-1-1-1", "20-1", "5-0"};
  // A fixed seed makes every run draw the same networks.
  std::mt19937 random(2024);
  TemporaryDirectory directory;
  for (const char* shape : shapes) {
    SCOPED_TRACE(shape);
    ZELK_NETWORK original;
    original.Build(shape);
    Randomize(original, random);
    const std::string first = directory.Path("first.ini"), second = directory.Path("second.ini");
    SaveToIni(original, first, BuildNameText(false, true), "type");

    ZELK_NETWORK loaded;
    // Loading into a 4-4 network checks that the file's shape replaces the one already built.
    loaded.Build("4-4");
    std::string name, type, loadedShape;
    ASSERT_TRUE(LoadFromIni(loaded, first, name, type, loadedShape));
    EXPECT_EQ(name, BuildNameText(false, true));
    EXPECT_EQ(type, "type");
    ASSERT_EQ(loaded.LayerCount, original.LayerCount);
    EXPECT_EQ(loaded.SynapseCount, original.SynapseCount);
    for (int i = 0; i < original.LayerCount; ++i) {
      ASSERT_EQ(loaded.Layers[i].NeuronCount, original.Layers[i].NeuronCount);
      for (int j = 0; j < original.Layers[i].NeuronCount; ++j) {
        const ZELK_NEURON& a = original.Layers[i].Neurons[j];
        const ZELK_NEURON& b = loaded.Layers[i].Neurons[j];
        ASSERT_EQ(b.InputCount, a.InputCount);
        // Values are compared through FloatToText, because the file keeps ten significant digits
        // and the raw doubles may differ beyond them.
        EXPECT_EQ(FloatToText(b.Output), FloatToText(a.Output));
        // Delta is not saved, so it loads as 0 whatever Randomize set.
        EXPECT_EQ(b.Delta, 0.0);
        if (i == 0) {
          EXPECT_EQ(b.Weights, std::vector<double>{1.0});
          continue;
        }
        for (int k = 0; k < a.InputCount; ++k) {
          EXPECT_EQ(FloatToText(b.Weights[k]), FloatToText(a.Weights[k]));
          EXPECT_EQ(FloatToText(b.DeltaWeights[k]), FloatToText(a.DeltaWeights[k]));
        }
        EXPECT_EQ(FloatToText(b.BiasWeight), FloatToText(a.BiasWeight));
        EXPECT_EQ(FloatToText(b.BiasDeltaWeight), FloatToText(a.BiasDeltaWeight));
      }
    }
    SaveToIni(loaded, second, name, type);
    // A second save gives the same bytes, because values already cut to ten digits write back as
    // the same text.
    EXPECT_EQ(ReadFileText(second), ReadFileText(first));
    // Removing both files makes each shape's save start from a new file rather than one holding
    // the previous shape's keys.
    std::filesystem::remove(first);
    std::filesystem::remove(second);
  }
}

}  // namespace
