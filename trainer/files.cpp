// The checks made before a long run, so that a file that cannot be written is found before the
// training, not after it. The files themselves are written whole or not at all by ReplaceFile,
// whose temporary file the check creates and removes.
#include "trainer/run.h"

#include "platform/platform.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

namespace {

// Refuses a name that no file can have, and something in the file's place that a rename must not
// replace (a directory, a device, a FIFO).
void CheckTarget(const std::string& fileName, const std::string& target, std::string_view what) {
  if (fileName.empty()) throw TrainingError(std::string(what) + ": the file name is empty");
  if (fileName.find('\0') != std::string::npos) throw TrainingError(std::string(what) + ": bad file name");
  if (KindOfPath(target) == PathKind::Other) {
    throw TrainingError("cannot write the " + std::string(what) + " " + Quoted(fileName) +
                        ": something other than a regular file is in its place");
  }
}

}  // namespace

void CheckWritable(const std::string& fileName, std::string_view what) {
  CheckTarget(fileName, ReplaceTarget(fileName), what);
  std::string problem;
  {
    const HeldInterrupts held;  // Ctrl-C now ends the program after the probe is gone
    problem = ReplaceProblem(fileName);
  }
  if (!problem.empty()) throw TrainingError("cannot write the " + std::string(what) + " " + Quoted(fileName) + ": " + problem);
}

void CheckReadable(const std::string& fileName) {
  if (const std::string problem = ReadProblem(fileName); !problem.empty()) {
    throw TrainingError("cannot read the network file " + Quoted(fileName) + ": " + problem);
  }
}
