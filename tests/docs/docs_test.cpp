// The documentation's checks, so that it stays true as the code changes:
// - every relative link and picture in README.md and docs/*.md names a file that exists, and a
//   heading that exists when it names one;
// - the trainer's manual page describes exactly the options that each command's --help lists;
// - the window's manual page names every control with its Czech caption and English translation,
//   as the sources and app/translations/zelkping_en.ts give them, and names no caption that is gone.
// Each failure says what is missing where, so that whoever adds an option or a control can add it.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trainer/run_trainer.h"

namespace {

namespace fs = std::filesystem;

const fs::path Source = ZELK_SOURCE_DIR;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << file;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// ---- Links in the Markdown files

// The Markdown files whose links are checked, relative to the source folder.
std::vector<fs::path> MarkdownFiles() {
  std::vector<fs::path> files{"README.md"};
  for (const fs::directory_entry& entry : fs::directory_iterator(Source / "docs")) {
    if (entry.path().extension() == ".md") files.push_back(fs::relative(entry.path(), Source));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Whether a line opens or closes a fenced code block, whose text is no Markdown.
bool IsFence(const std::string& line) { return line.rfind("```", 0) == 0; }

// A heading's anchor as GitHub makes it: lower case, ASCII punctuation but '-' and '_' left out,
// each space a '-' (letters outside ASCII stay as they are).
std::string AnchorOf(const std::string& heading) {
  std::string anchor;
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte) || c == '-' || c == '_') {
      anchor += static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

// The anchors of a Markdown text's headings; a repeated one also as anchor-1, anchor-2...
std::set<std::string> Anchors(const std::string& markdown) {
  std::set<std::string> anchors;
  std::map<std::string, int> seen;
  bool code = false;
  for (const std::string& line : Lines(markdown)) {
    if (IsFence(line)) code = !code;
    if (code || line.empty() || line[0] != '#') continue;
    const std::size_t text = line.find_first_not_of('#');
    if (text == std::string::npos || line[text] != ' ') continue;
    const std::string anchor = AnchorOf(line.substr(text + 1));
    const int repeats = seen[anchor]++;
    anchors.insert(repeats == 0 ? anchor : anchor + "-" + std::to_string(repeats));
  }
  return anchors;
}

struct Link {
  int line;            // 1-based
  std::string target;  // as written between the parentheses of [text](target) or ![alt](target)
};

// The links of a Markdown text outside its code blocks. The link text may span lines; the target
// never does.
std::vector<Link> LinksOf(const std::string& markdown) {
  std::vector<Link> links;
  bool code = false;
  int number = 0;
  for (const std::string& line : Lines(markdown)) {
    ++number;
    if (IsFence(line)) code = !code;
    if (code) continue;
    for (std::size_t at = line.find("]("); at != std::string::npos; at = line.find("](", at + 2)) {
      const std::size_t end = line.find(')', at + 2);
      if (end == std::string::npos) continue;
      links.push_back({number, line.substr(at + 2, end - at - 2)});
    }
  }
  return links;
}

bool IsExternal(const std::string& target) {
  return target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0 || target.rfind("mailto:", 0) == 0;
}

TEST(Docs, EveryRelativeLinkNamesAFileAndHeadingThatExist) {
  int checked = 0;
  for (const fs::path& file : MarkdownFiles()) {
    const std::string markdown = ReadText(Source / file);
    for (const Link& link : LinksOf(markdown)) {
      if (IsExternal(link.target)) continue;
      SCOPED_TRACE(file.generic_string() + ":" + std::to_string(link.line) + ": (" + link.target + ")");
      ++checked;
      const std::size_t hash = link.target.find('#');
      const std::string path = link.target.substr(0, hash);
      const fs::path named = path.empty() ? Source / file : (Source / file).parent_path() / path;
      if (!fs::exists(named)) {
        ADD_FAILURE() << file.generic_string() << " line " << link.line << " links to " << path
                      << ", which does not exist";
        continue;
      }
      if (hash == std::string::npos || named.extension() != ".md") continue;
      const std::string anchor = link.target.substr(hash + 1);
      EXPECT_EQ(Anchors(ReadText(named)).count(anchor), 1u)
          << file.generic_string() << " line " << link.line << " links to the heading #" << anchor << " of "
          << fs::relative(named, Source).generic_string() << ", which has no heading with that anchor";
    }
  }
  EXPECT_GT(checked, 20) << "the links were not found: has the way they are written changed?";
}

// The anchors as GitHub makes them, for the headings our guides have.
TEST(Docs, AnchorsAreMadeAsGitHubMakesThem) {
  EXPECT_EQ(Anchors("# Speed\n## Comparing networks side by side: `zelkping-train sweep`\n## Speed\n"),
            (std::set<std::string>{"speed", "comparing-networks-side-by-side-zelkping-train-sweep", "speed-1"}));
  EXPECT_EQ(Anchors("```\n# not a heading\n```\n## The learning view's cost\n"),
            (std::set<std::string>{"the-learning-views-cost"}));
}

// ---- Manual pages

// A manual page's lines by section: the text after .SH, unquoted, to the lines up to the next .SH.
std::map<std::string, std::vector<std::string>> ManualSections(const std::string& page) {
  std::map<std::string, std::vector<std::string>> sections;
  std::string section;
  for (const std::string& line : Lines(page)) {
    if (line.rfind(".SH ", 0) == 0) {
      section = line.substr(4);
      section.erase(std::remove(section.begin(), section.end(), '"'), section.end());
      continue;
    }
    sections[section].push_back(line);
  }
  return sections;
}

// A roff line's text with its escapes for '-' and the zero-width character resolved.
std::string Unescaped(const std::string& roff) {
  std::string text;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] == '\\' && i + 1 < roff.size() && (roff[i + 1] == '-' || roff[i + 1] == '&')) {
      if (roff[i + 1] == '-') text += '-';
      ++i;
    } else {
      text += roff[i];
    }
  }
  return text;
}

// The options that the tags of a section's .TP entries name, such as --rate and -h.
std::set<std::string> OptionsTagged(const std::vector<std::string>& lines) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[\s",(])(--?[A-Za-z][A-Za-z0-9-]*))");
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i] != ".TP") continue;
    static const std::regex font(R"(\\f.)");
    const std::string tag = Unescaped(std::regex_replace(lines[i + 1], font, ""));
    for (auto match = std::sregex_iterator(tag.begin(), tag.end(), option); match != std::sregex_iterator(); ++match) {
      options.insert((*match)[2]);
    }
  }
  return options;
}

// The options a --help text lists: its lines that start with two spaces and a '-'.
std::set<std::string> OptionsListed(const std::string& help) {
  std::set<std::string> options;
  for (const std::string& line : Lines(help)) {
    if (line.rfind("  -", 0) != 0) continue;
    std::istringstream names(line.substr(2, line.find(' ', 2) - 2));
    for (std::string name; std::getline(names, name, ',');) {
      if (name.rfind('-', 0) == 0) options.insert(name);
    }
  }
  return options;
}

constexpr char TrainerPage[] = "trainer/install/zelkping-train.1.in";

struct TrainerCommand {
  const char* name;                   // as typed after zelkping-train, "" for a single run
  const char* section;                // the manual page's section that describes its options
  std::vector<std::string> inherits;  // sections whose options it shares
};

TEST(Docs, TheTrainersManualPageDescribesEveryOptionOfEachCommand) {
  const std::vector<TrainerCommand> commands{
      {"", "OPTIONS", {}},
      {"sweep", "SWEEP OPTIONS", {"OPTIONS"}},
      {"compare", "COMPARE OPTIONS", {}},
  };
  const auto sections = ManualSections(ReadText(Source / TrainerPage));
  for (const TrainerCommand& command : commands) {
    const std::string typed = std::string("zelkping-train ") + command.name + (*command.name ? " " : "") + "--help";
    SCOPED_TRACE(typed);
    std::vector<std::string> arguments{"--help"};
    if (*command.name) arguments.insert(arguments.begin(), command.name);
    const Outcome help = Train(arguments);
    ASSERT_EQ(help.status, 0) << help.err;
    const std::set<std::string> listed = OptionsListed(help.out);
    ASSERT_GT(listed.size(), 2u) << "no options found in:\n" << help.out;

    ASSERT_TRUE(sections.count(command.section)) << TrainerPage << " has no section .SH \"" << command.section << "\"";
    const std::set<std::string> own = OptionsTagged(sections.at(command.section));
    std::set<std::string> described = own;
    for (const std::string& inherited : command.inherits) {
      const std::set<std::string> shared = OptionsTagged(sections.at(inherited));
      described.insert(shared.begin(), shared.end());
    }
    for (const std::string& option : listed) {
      EXPECT_TRUE(described.count(option))
          << "`" << typed << "` lists " << option << ", which " << TrainerPage
          << " does not describe: add a .TP entry whose tag names it under .SH " << command.section;
    }
    for (const std::string& option : own) {
      EXPECT_TRUE(listed.count(option))
          << TrainerPage << " describes " << option << " under .SH " << command.section << ", which `" << typed
          << "` does not list: the option is gone or renamed, so its entry should go or change too";
    }
  }
}

// ---- The window's controls

constexpr char WindowPage[] = "app/install/zelkping.1.in";
constexpr char Translations[] = "app/translations/zelkping_en.ts";

// The text between `open` and `close` starting at `from`, or "" when there is none.
std::string Between(const std::string& text, const std::string& open, const std::string& close, std::size_t from = 0) {
  const std::size_t start = text.find(open, from);
  if (start == std::string::npos) return {};
  const std::size_t end = text.find(close, start + open.size());
  return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

std::string XmlDecoded(std::string text) {
  for (const auto& [entity, character] : std::vector<std::pair<std::string, std::string>>{
           {"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, entity.size(), character);
    }
  }
  return text;
}

// Each Czech source text of the translation file with its English translation; the messages
// lupdate has marked as gone (vanished or obsolete) are left out.
std::map<std::string, std::string> EnglishCaptions() {
  const std::string ts = ReadText(Source / Translations);
  std::map<std::string, std::string> english;
  for (std::size_t at = ts.find("<message"); at != std::string::npos; at = ts.find("<message", at + 1)) {
    const std::string message = Between(ts, "<message", "</message>", at);
    if (message.find("type=\"vanished\"") != std::string::npos ||
        message.find("type=\"obsolete\"") != std::string::npos) {
      continue;
    }
    const std::size_t translation = message.find("<translation");
    if (translation == std::string::npos) continue;
    english[XmlDecoded(Between(message, "<source>", "</source>"))] =
        XmlDecoded(Between(message, ">", "</translation>", translation));
  }
  return english;
}

// A caption as the manual page names it: without the colon that a field's label ends with.
std::string Bare(std::string caption) {
  if (!caption.empty() && caption.back() == ':') caption.pop_back();
  return caption;
}

struct Control {
  std::string czech;  // the caption, or a picture button's hint
  std::string file;   // where the control is made, relative to the source folder
};

// The window's controls, found where the sources make them: the main window's buttons and check
// boxes (MakeButton, MakeCheckBox; a picture button by its hint; not one the code hides), and the
// learning view's buttons, its form's field labels (addRow) and the names of its settings' fields.
std::vector<Control> Controls() {
  static const std::vector<std::regex> made{
      std::regex(R"re((\w+) = Make(?:CheckBox|Button)\([^,]+, "[^"]*", tr\("([^"\\]*)"\))re"),
      std::regex(R"re((\w+) = MakeButton\([^,]+, "[^"]*", QString\(\), \{[^}]*\}, tr\("([^"\\]*)"\))re"),
      std::regex(R"re(()addRow\(tr\("([^"\\]*)"\))re"),
      std::regex(R"re(()new Q(?:PushButton|CheckBox|RadioButton)\(tr\("([^"\\]*)"\))re"),
      std::regex(R"re(()return \{tr\("([^"\\]*)"\))re"),
  };
  std::vector<Control> controls;
  std::vector<fs::path> sources;
  for (const fs::directory_entry& entry : fs::directory_iterator(Source / "app")) {
    if (entry.path().extension() == ".cpp") sources.push_back(entry.path());
  }
  std::sort(sources.begin(), sources.end());
  for (const fs::path& source : sources) {
    const std::string code = ReadText(source);
    for (const std::string& line : Lines(code)) {
      for (const std::regex& pattern : made) {
        std::smatch match;
        if (!std::regex_search(line, match, pattern)) continue;
        const std::string variable = match[1];
        if (!variable.empty() && code.find(variable + "->hide();") != std::string::npos) continue;
        controls.push_back({match[2], fs::relative(source, Source).generic_string()});
      }
    }
  }
  return controls;
}

// Runs of a roff line's text, each with whether it is set in bold.
std::vector<std::pair<std::string, bool>> FontRuns(const std::string& line) {
  std::vector<std::string> arguments;
  bool macro = !line.empty() && line[0] == '.';
  std::string name;
  std::string rest = line;
  if (macro) {
    const std::size_t space = line.find(' ');
    name = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    rest = space == std::string::npos ? std::string() : line.substr(space + 1);
    // Macro arguments: separated by spaces, or quoted.
    std::string argument;
    bool quoted = false, any = false;
    for (const char c : rest) {
      if (c == '"') {
        quoted = !quoted;
        any = true;
      } else if (c == ' ' && !quoted) {
        if (any) arguments.push_back(argument);
        argument.clear();
        any = false;
      } else {
        argument += c;
        any = true;
      }
    }
    if (any) arguments.push_back(argument);
  } else {
    arguments.push_back(line);
  }
  // Each argument's font: .B all bold (joined by spaces), .BR and .BI bold first then alternating,
  // .RB and .IB alternating from the other font; other macros set nothing in bold.
  std::vector<std::pair<std::string, bool>> runs;
  const auto add = [&runs](const std::string& text, bool bold) {
    bool font = bold, previous = bold;
    std::string run;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'f') {
        const char wanted = text[i + 2];
        runs.emplace_back(Unescaped(run), font);
        run.clear();
        const bool next = wanted == 'B' ? true : wanted == 'P' ? previous : false;
        previous = font;
        font = next;
        i += 2;
      } else {
        run += text[i];
      }
    }
    runs.emplace_back(Unescaped(run), font);
  };
  if (!macro) {
    add(line, false);
  } else if (name == "B") {
    std::string joined;
    for (const std::string& argument : arguments) joined += (joined.empty() ? "" : " ") + argument;
    add(joined, true);
  } else if (name == "BR" || name == "BI" || name == "RB" || name == "IB") {
    const bool boldFirst = name[0] == 'B';
    for (std::size_t i = 0; i < arguments.size(); ++i) add(arguments[i], (i % 2 == 0) == boldFirst);
  }
  return runs;
}

// The controls the manual page's CONTROLS section names, each as a line has it: its Czech caption
// in bold, then " (", its English caption in bold, and ")".
std::set<std::pair<std::string, std::string>> ControlsNamed() {
  std::set<std::pair<std::string, std::string>> named;
  const auto sections = ManualSections(ReadText(Source / WindowPage));
  EXPECT_TRUE(sections.count("CONTROLS")) << WindowPage << " has no section .SH CONTROLS";
  if (!sections.count("CONTROLS")) return named;
  for (const std::string& line : sections.at("CONTROLS")) {
    std::vector<std::pair<std::string, bool>> runs;
    for (auto& run : FontRuns(line)) {
      if (run.first.empty()) continue;
      if (!runs.empty() && runs.back().second == run.second) {
        runs.back().first += run.first;
      } else {
        runs.push_back(run);
      }
    }
    for (std::size_t i = 0; i + 3 < runs.size(); ++i) {
      if (runs[i].second && !runs[i + 1].second && runs[i + 1].first == " (" && runs[i + 2].second &&
          !runs[i + 3].second && runs[i + 3].first.rfind(")", 0) == 0) {
        named.insert({runs[i].first, runs[i + 2].first});
      }
    }
  }
  return named;
}

TEST(Docs, TheWindowsManualPageNamesEveryControlWithItsCaptions) {
  const std::vector<Control> controls = Controls();
  ASSERT_GT(controls.size(), 10u) << "the controls were not found in app/*.cpp: has the way they are made changed?";
  const std::map<std::string, std::string> english = EnglishCaptions();
  const std::set<std::pair<std::string, std::string>> named = ControlsNamed();
  for (const Control& control : controls) {
    SCOPED_TRACE(control.czech);
    const auto translation = english.find(control.czech);
    if (translation == english.end()) {
      ADD_FAILURE() << "the control \"" << control.czech << "\" of " << control.file << " has no translation in "
                    << Translations << ": run the target update_translations and translate it";
      continue;
    }
    const std::pair<std::string, std::string> caption{Bare(control.czech), Bare(translation->second)};
    EXPECT_TRUE(named.count(caption)) << "the control \"" << caption.first << "\" (\"" << caption.second << "\") of "
                                      << control.file << " is not in " << WindowPage
                                      << "'s CONTROLS: add an entry whose tag reads .BR \"" << caption.first
                                      << "\" \" (\" \"" << caption.second << "\" )";
  }
}

TEST(Docs, EveryControlTheWindowsManualPageNamesExists) {
  const std::map<std::string, std::string> english = EnglishCaptions();
  const std::set<std::pair<std::string, std::string>> named = ControlsNamed();
  ASSERT_GT(named.size(), 10u) << "no controls found in " << WindowPage << ": has the way they are written changed?";
  for (const auto& [czech, inEnglish] : named) {
    SCOPED_TRACE(czech);
    auto translation = english.find(czech);
    if (translation == english.end()) translation = english.find(czech + ":");
    if (translation == english.end()) {
      ADD_FAILURE() << WindowPage << " names the control \"" << czech << "\" (\"" << inEnglish << "\"), but "
                    << Translations << " has no such Czech caption: the control is gone or renamed";
      continue;
    }
    EXPECT_EQ(Bare(translation->second), inEnglish)
        << WindowPage << " gives the control \"" << czech << "\" the English caption \"" << inEnglish << "\", but "
        << Translations << " translates it as \"" << translation->second << "\"";
  }
}

}  // namespace
