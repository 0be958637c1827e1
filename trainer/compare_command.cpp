// `zelkping-train compare`: the runs read back from their output directories and compared.
#include "trainer/compare_command.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "netfile/replace_file.h"
#include "platform/platform.h"
#include "trainer/comparison.h"
#include "trainer/comparison_chart.h"
#include "trainer/comparison_csv.h"
#include "trainer/comparison_table.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

// Reads the directories in the order given, each one's result files sorted by path; the first
// directory that is missing, unreadable or empty ends the reading with TrainingError.
std::vector<RunResult> ReadRunResults(const std::vector<std::string>& directories) {
  namespace fs = std::filesystem;
  constexpr std::string_view ResultSuffix = ".result.csv";
  std::vector<RunResult> runs;
  // The key adds ticks, returns and block to the run's name, so one run name with other lengths
  // counts as a different run.
  std::map<std::string, std::string> seen;  // each run's name and lengths -> its file
  for (const std::string& directory : directories) {
    std::error_code error;
    if (!fs::is_directory(PathFromUtf8(directory), error))
      throw TrainingError(Quoted(directory) + " is not a directory");
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathFromUtf8(directory), error)) {
      const std::string name = Utf8FromPath(entry.path().filename());
      // A name must be longer than the suffix, so a bare ".result.csv" is skipped, as is any name
      // starting with a dot.
      if (name.size() > ResultSuffix.size() && name.ends_with(ResultSuffix) && name.front() != '.') {
        files.push_back(Utf8FromPath(entry.path()));
      }
    }
    // Checked only after the loop: with an error_code the iterator reports a failure by ending, so
    // the loop alone cannot tell an unreadable directory from an empty one.
    if (error) throw TrainingError("cannot read the directory " + Quoted(directory) + ": " + error.message());
    if (files.empty()) throw TrainingError(Quoted(directory) + " holds no run (no *.result.csv file)");
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
      // For example "out/a.result.csv" gives "out/a", whose curve is read from "out/a.curve.csv".
      const std::string base = file.substr(0, file.size() - ResultSuffix.size());
      RunResult run = ReadRunResult(file, base + ".curve.csv");
      const RunSettings& s = run.settings;
      const std::string key = RunName(s, run.seed) + "/" + std::to_string(s.ticks) + "/" + std::to_string(s.returns) +
                              "/" + std::to_string(s.block);
      // The first file with a key stays in `seen`, so the message names both files.
      const auto [place, inserted] = seen.emplace(key, file);
      if (!inserted) throw TrainingError("the same run is in " + Quoted(place->second) + " and " + Quoted(file));
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

void CompareDirectories(const std::vector<std::string>& directories, const std::string& csvFile,
                        const std::string& svgFile, std::ostream& out) {
  // Both outputs are checked before any run is read, so a bad path fails before the work.
  if (!csvFile.empty()) CheckWritable(csvFile, "comparison CSV");
  if (!svgFile.empty()) CheckWritable(svgFile, "comparison SVG");
  if (!csvFile.empty() && csvFile == svgFile) throw TrainingError("--csv and --svg name the same file");
  const std::vector<RunResult> runs = ReadRunResults(directories);
  // The rows point into `runs`, which stays alive until this function returns.
  const std::vector<ComparisonRow> rows = CompareRuns(runs);
  const HeldInterrupts held;  // Ctrl-C ends the program once the files are whole
  if (!csvFile.empty()) ReplaceFile(csvFile, ComparisonCsv(rows));
  if (!svgFile.empty()) ReplaceFile(svgFile, ComparisonSvg(rows));
  out << ComparisonTable(rows) << std::flush;
}
