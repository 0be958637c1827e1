// The INI layer: IniFile, which reads a file into lines and sections, changes keys in place and
// writes the text back byte for byte, through the platform layer's whole-file read and replace.
#include "netfile/netfile.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsBlankLine(std::string_view text) { return Trim(text).empty(); }

// Names compare without regard to ASCII case and to blanks at their ends.
std::string LookupName(std::string_view name) {
  std::string lower(Trim(name));
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The name of a "[name]" line, or false when the line is not a section header.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  name = line.substr(1, close - 1);
  return true;
}

// Splits a "key=value" line, or returns false for a header, a comment or a line without "=".
bool KeyAndValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#' || trimmed.front() == '[') return false;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = line.substr(0, equals);
  value = Trim(line.substr(equals + 1));
  return true;
}

// Reads a regular file whole. A file that exists but cannot be read, is not a regular file (a
// FIFO would block, a device may never end) or is beyond the bounds gives "" and says so.
IniFile::Found ReadIniFile(const std::string& fileName, std::string& content) {
  using Found = IniFile::Found;
  switch (ReadWholeFile(fileName, IniFile::MaxFileSize, content)) {
    case FileRead::Missing: return Found::Missing;
    case FileRead::Unreadable: return Found::Unreadable;
    case FileRead::TooLarge: return Found::TooLarge;
    case FileRead::Read: break;
  }
  // Each line costs some 60 bytes in memory however short it is: a file of a million empty lines
  // would take far more memory than its size.
  if (static_cast<std::uint64_t>(std::count(content.begin(), content.end(), '\n')) > IniFile::MaxLines) {
    content.clear();
    return Found::TooLarge;
  }
  return Found::Read;
}

}  // namespace

IniFile::IniFile(std::string fileName) : fileName_(std::move(fileName)) {
  std::string content;
  found_ = ReadIniFile(fileName_, content);
  Parse(content);
}

IniFile::IniFile(std::string fileName, std::string_view content) : fileName_(std::move(fileName)) {
  Parse(content);
}

void IniFile::Parse(std::string_view content) {
  byteOrderMark_ = content.substr(0, ByteOrderMark.size()) == ByteOrderMark;
  if (byteOrderMark_) content.remove_prefix(ByteOrderMark.size());
  const std::size_t firstBreak = content.find('\n');
  newLine_ = firstBreak != std::string_view::npos && firstBreak > 0 && content[firstBreak - 1] == '\r'
                 ? Ending::CrLf
                 : Ending::Lf;
  sections_.assign(1, Section{});
  sectionIndex_.clear();
  while (!content.empty()) {
    const std::size_t lineBreak = content.find('\n');
    if (lineBreak == std::string_view::npos) {
      AddLine({std::string(content), Ending::None});
      break;
    }
    const bool crlf = lineBreak > 0 && content[lineBreak - 1] == '\r';
    AddLine({std::string(content.substr(0, crlf ? lineBreak - 1 : lineBreak)), crlf ? Ending::CrLf : Ending::Lf});
    content.remove_prefix(lineBreak + 1);
  }
}

void IniFile::AddLine(Line line) {
  std::string_view name, key, value;
  if (SectionName(line.text, name)) {
    sectionIndex_.emplace(LookupName(name), sections_.size());
    sections_.emplace_back();
  } else if (KeyAndValue(line.text, key, value)) {
    sections_.back().keys.emplace(LookupName(key), sections_.back().lines.size());
  }
  sections_.back().lines.push_back(std::move(line));
}

const IniFile::Section* IniFile::FindSection(std::string_view section) const {
  const auto found = sectionIndex_.find(LookupName(section));
  return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

bool IniFile::HasSection(std::string_view section) const { return FindSection(section) != nullptr; }

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  return found != nullptr && found->keys.contains(LookupName(key));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  if (const Section* found = FindSection(section)) {
    const auto line = found->keys.find(LookupName(key));
    if (line != found->keys.end()) {
      std::string_view name, value;
      KeyAndValue(found->lines[line->second].text, name, value);
      return std::string(value);
    }
  }
  return std::string(defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  std::string text(key);
  text += '=';
  text += value.substr(0, value.find('\n'));  // a lone "\r" is no line break here

  const auto found = sectionIndex_.find(LookupName(section));
  if (found == sectionIndex_.end()) {
    std::string header(1, '[');
    header += section;
    header += ']';
    AddLine({std::move(header), newLine_});
    AddLine({std::move(text), newLine_});
    return;
  }
  Section& target = sections_[found->second];
  const std::string lookup = LookupName(key);
  const auto line = target.keys.find(lookup);
  if (line != target.keys.end()) {
    target.lines[line->second].text = std::move(text);  // its own line break stays
    return;
  }
  // After the last non-blank line: only blank lines move down, so no key's index changes.
  std::size_t position = target.lines.size();
  while (position > 1 && IsBlankLine(target.lines[position - 1].text)) --position;
  target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(position), Line{std::move(text), newLine_});
  target.keys.emplace(lookup, position);
}

std::string IniFile::Text() const {
  const Line* last = nullptr;
  for (const Section& section : sections_) {
    if (!section.lines.empty()) last = &section.lines.back();
  }
  std::string text;
  if (byteOrderMark_) text += ByteOrderMark;
  for (const Section& section : sections_) {
    for (const Line& line : section.lines) {
      text += line.text;
      const Ending ending = line.ending == Ending::None && &line != last ? newLine_ : line.ending;
      if (ending == Ending::CrLf) text += "\r\n";
      if (ending == Ending::Lf) text += '\n';
    }
  }
  return text;
}

void IniFile::Save() const {
  // A file we could not read whole is not ours to overwrite.
  if (found_ == Found::Unreadable || found_ == Found::TooLarge) {
    throw std::runtime_error("Unable to write to " + fileName_);
  }
  ReplaceFile(fileName_, Text());
}
