// The checks made before a long run, so that a file that cannot be written is found before the
// training, not after it. The files themselves are written whole or not at all by ReplaceFile,
// whose temporary file the check creates and removes.
#include "trainer/run.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "netfile/replace_file.h"
#include "trainer/interrupt.h"
#include "trainer/texts.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

// Refuses a name that no file can have, and something in the file's place that a rename must not
// replace (a directory, a device, a FIFO).
void CheckTarget(const std::string& fileName, const std::string& target, std::string_view what) {
  if (fileName.empty()) throw TrainingError(std::string(what) + ": the file name is empty");
  if (fileName.find('\0') != std::string::npos) throw TrainingError(std::string(what) + ": bad file name");
  struct stat status;
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    throw TrainingError("cannot write the " + std::string(what) + " " + Quoted(fileName) +
                        ": something other than a regular file is in its place");
  }
}

}  // namespace

void CheckWritable(const std::string& fileName, std::string_view what) {
  const std::string target = ReplaceTarget(fileName);
  CheckTarget(fileName, target, what);
  std::string temporary;
  {
    const HeldInterrupts held;  // Ctrl-C now ends the program after the probe is gone
    const int descriptor = CreateTemporaryBeside(target, temporary);
    if (descriptor < 0) {
      throw TrainingError("cannot write the " + std::string(what) + " " + Quoted(fileName) + ": " + Reason(errno));
    }
    ::close(descriptor);
    ::unlink(temporary.c_str());
  }
  // Replacing needs only the directory's permission; a file the user may not write is not ours.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    throw TrainingError("cannot write the " + std::string(what) + " " + Quoted(fileName) + ": " + Reason(errno));
  }
}

void CheckReadable(const std::string& fileName) {
  // Non-blocking, so that a FIFO in the file's place does not hang the check.
  const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    throw TrainingError("cannot read the network file " + Quoted(fileName) + ": " + Reason(errno));
  }
  struct stat status;
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  ::close(descriptor);
  if (!regular) throw TrainingError("cannot read the network file " + Quoted(fileName) + ": not a regular file");
}
