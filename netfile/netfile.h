// Network file: the INI file that holds one network (shape, outputs, weights and momentum terms)
// and the "Name" text with the two game settings. Owns the INI layer (IniFile), the key layout
// that SaveToIni and LoadFromIni write and read, and the file-name and Name-text
// steps of the window's Save and Load commands; the file dialogs are the window's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "netfile/replace_file.h"  // ReplaceFile, which IniFile::Save uses
#include "network/network.h"

// The one section of a network file, and the title that field 0 of its "Name" text holds.
inline constexpr char NetworkSection[] = "NEURON NETWORK";
inline constexpr char NetworkTitle[] = "ZelkPing - test environment PingPong";

// An INI file held in memory: section and key names match without regard to ASCII case, every
// line that is not written to is kept byte for byte (comments, other sections, a UTF-8 byte-order
// mark, each line's own "\n" or "\r\n"), and Save replaces the file on disk in one rename.
// Lines are "[section]", "key=value" (blanks around names, "=" and values are ignored when
// reading), comments starting with ";" or "#", and anything else, which is kept and ignored.
// Where a section or a key appears twice, the first one counts.
class IniFile {
public:
  // Larger files are treated as unreadable: far beyond the largest network file (some 60 MB for
  // the largest network Build accepts), and a bound on the memory a file can make us take.
  static constexpr std::uint64_t MaxFileSize = std::uint64_t{128} << 20;  // bytes
  static constexpr std::uint64_t MaxLines = std::uint64_t{1} << 20;

  // How the constructor found the file on disk.
  enum class Found : unsigned char {
    Read,        // read whole (also a file parsed from a text in memory)
    Missing,     // no such file
    Unreadable,  // exists, but is not a regular file or cannot be read
    TooLarge,    // beyond the bounds above
  };

  // Reads the file. A missing file starts empty; so does one that exists but cannot be read, is
  // not a regular file or is beyond the bounds above, which Save then refuses to replace.
  explicit IniFile(std::string fileName);
  // Parses `content` as the file's text without touching the disk; Save writes to `fileName`.
  IniFile(std::string fileName, std::string_view content);

  const std::string& FileName() const { return fileName_; }
  Found HowFound() const { return found_; }  // how the constructor found the file

  bool HasSection(std::string_view section) const;  // without regard to ASCII case, as ReadString
  bool HasKey(std::string_view section, std::string_view key) const;  // likewise

  // The value of `key` in `section` with blanks at both ends removed; `defaultValue` when the
  // section or the key is missing. Values have no length limit.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  // Sets `key` in `section` to `value`: an existing key's line is replaced where it stands, a new
  // key goes after the last non-blank line of its section, a missing section is added at the end.
  // The value is cut at its first "\n", which could not be read back as part of it. The
  // caller's names are written as given; a section name holding "]" or a key holding "=" would not
  // read back as itself.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

  // The whole text as Save writes it. New lines end in "\n", or in "\r\n" when the file's first
  // line does; a last line without a line break gets one only when a line is added after it.
  std::string Text() const;

  // Writes Text() to a temporary file in the file's directory and renames it over the file, so a
  // reader sees the old file or the new one, never a mixture. Throws std::runtime_error with the
  // message "Unable to write to " + file name on any failure, leaving the old file untouched.
  void Save() const;

private:
  enum class Ending : unsigned char { None, Lf, CrLf };
  struct Line {
    std::string text;  // without its line break
    Ending ending;
  };
  // The lines of one section, its "[name]" header first; keys maps a lower-case key name to the
  // index of its first line. sections_[0] holds the lines before any header and has no name.
  struct Section {
    std::vector<Line> lines;
    std::unordered_map<std::string, std::size_t> keys;
  };

  void Parse(std::string_view content);
  void AddLine(Line line);
  const Section* FindSection(std::string_view section) const;

  std::string fileName_;
  Found found_ = Found::Read;
  bool byteOrderMark_ = false;
  Ending newLine_ = Ending::Lf;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // lower-case name -> first section
};

// A network's learning settings are keys of its section, each named in the settings' table
// (LearningSettingInfo::fileKey: LearningRate, Momentum, Gain, HiddenError, Activation,
// InitialWeights). A network with the default settings writes none of them (its file is as it
// always was); the first four are written together once one of them differs, the others each
// where it differs; a key the file has already is brought up to date. A reader that does not know
// them ignores them.

// The learning settings a file holds, each missing key at its default; or why one is refused.
struct FileLearningSettings {
  LearningSettings settings;
  const LearningSettingInfo* bad = nullptr;  // the first refused setting, in the table's order; none when none
  std::string badValue;  // its value as written
  std::string problem;   // why, naming the key and the allowed values; "" when none
};
FileLearningSettings ReadLearningSettings(const IniFile& file);

// Writes the network into the file in memory, key by key in the network file's order: "Name",
// "Type", "Network", the learning settings (see above), then each neuron's output, weights and
// delta weights, and "NeuronBias" i after every layer but the last. Keys that the network does
// not write stay as they were.
void WriteNetwork(IniFile& file, const ZELK_NETWORK& network, const std::string& name, const std::string& type);

// Rebuilds the network from the file in memory: the three texts as read (empty where missing),
// Build on the shape, the learning settings (defaults where missing), then every neuron's values
// as far as the file has them. Returns false, with an empty network, when Build refused the shape
// or a learning setting is refused (the network's settings then stay as they were).
bool ReadNetwork(const IniFile& file, ZELK_NETWORK& network, std::string& name, std::string& type,
                 std::string& shape);

// Saves the network into the file: WriteNetwork on the file as it is (a missing one starts empty),
// then Save. Throws std::runtime_error("Unable to write to " + file name) when the file cannot
// be written, leaving any old file as it was.
void SaveToIni(const ZELK_NETWORK& network, const std::string& fileName, const std::string& name,
               const std::string& type);

// ReadNetwork on the file on disk (a missing file, section or key reads as empty): false when the
// file's shape was refused by Build.
bool LoadFromIni(ZELK_NETWORK& network, const std::string& fileName, std::string& name, std::string& type,
                 std::string& shape);

// Why a file holds no network that the window's Load can take, found before any network is
// touched. A file with the network section and a shape that CheckShape finds usable (whole numbers
// of neurons, two layers at least, within Build's bounds) has none: missing keys then read as
// empty, as ReadNetwork reads them.
enum class NetworkFileProblem : unsigned char {
  None,
  Missing,          // no such file
  Unreadable,       // not a regular file, or it cannot be read
  TooLarge,         // beyond IniFile's bounds
  NoSection,        // no "NEURON NETWORK" section: not a network file
  NoShape,          // the section has no "Network" value, or a blank one
  BadShape,         // the shape gives no network that can learn ("5-x-1", "5-0-1", "5"; CheckShape tells why)
  ShapeTooLarge,    // Build refuses the shape (MeasureShape tells why)
  BadLearningSetting,  // a learning setting's value is refused (ReadLearningSettings tells which and why)
};
NetworkFileProblem CheckNetworkFile(const IniFile& file);
// The "Network" value of the file's network section, as ReadNetwork reads it ("" when missing).
std::string NetworkShapeText(const IniFile& file);

// The file name with its extension replaced by ".ini", or ".ini" appended when it has none: the
// last of ".", "/", "\" and ":" decides ("net." gives "net.ini", "data.old/net" "data.old/net.ini").
std::string ForceIniExtension(const std::string& fileName);

// The two game settings that a network file's "Name" text carries.
struct NameSettings {
  bool gravity = false;
  bool slowdown = false;
};

// The "Name" text: the title, then "1" or "0" for gravity and for slowdown, as fields joined by ";".
std::string BuildNameText(bool gravity, bool slowdown);

// The settings in fields 1 and 2 of a "Name" text, each on when its leading integer is not 0;
// a missing or non-numeric field reads as off.
NameSettings ReadNameSettings(const std::string& nameText);
