// Seeded runs held to files that an earlier build made: the same seed and options give the same
// network file byte for byte, and the curve the same figures in every column the file has (newer
// builds may add columns). A change that alters the game or the learning for a seed shows here.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/netfile/temporary_files.h"
#include "tests/trainer/run_trainer.h"
#include "trainer/csv.h"

namespace {

struct ReferenceRun {
  const char* name;  // the files' base name in the reference folder
  std::vector<std::string> arguments;
};

// The reference curve's columns, as the fresh curve has them.
void ExpectSameColumns(const std::string& referenceFile, const std::string& freshFile) {
  const std::vector<std::string> reference = FileLines(referenceFile);
  const std::vector<std::string> fresh = FileLines(freshFile);
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(reference.size(), fresh.size());
  const std::vector<std::string> names = CsvFields(reference[0]);
  CsvReader expected(referenceFile, reference[0]);
  CsvReader actual(freshFile, fresh[0]);
  for (std::size_t line = 1; line < reference.size(); ++line) {
    expected.StartLine(reference[line], line + 1);
    actual.StartLine(fresh[line], line + 1);
    for (const std::string& name : names) {
      ASSERT_EQ(actual.Text(name), expected.Text(name)) << "line " << line + 1 << ", column " << name;
    }
  }
}

TEST(ReferenceRuns, SeededRunsGiveTheReferenceFiles) {
  const std::string folder = ZELK_REFERENCE_RUNS;
  const ReferenceRun runs[] = {
      {"default-seed7", {"--seed", "7", "--ticks", "40000", "--pingpong"}},
      {"coach-5-10-1-seed3",
       {"--seed", "3", "--ticks", "40000", "--coach", "--gravity", "--shape", "5-10-1", "--block", "5"}},
  };
  TemporaryDirectory directory;
  for (const ReferenceRun& run : runs) {
    SCOPED_TRACE(run.name);
    std::vector<std::string> arguments = run.arguments;
    const std::string network = directory.Path(std::string(run.name) + ".ini");
    const std::string curve = directory.Path(std::string(run.name) + ".csv");
    arguments.insert(arguments.end(), {"--output", network, "--csv", curve});
    const Outcome outcome = Train(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadFileText(network), ReadFileText(folder + "/" + run.name + ".ini"));
    ExpectSameColumns(folder + "/" + run.name + ".csv", curve);
  }
}

}  // namespace
