// The platform layer on Linux (POSIX): files through descriptors, the atomic replace by rename(),
// and stop requests as the signals SIGINT and SIGTERM.
#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- File names ---------------------------------------------------------------------------------

std::filesystem::path PathFromUtf8(const std::string& name) { return name; }

std::string Utf8FromPath(const std::filesystem::path& path) { return path.string(); }

// ---- Files --------------------------------------------------------------------------------------

namespace {

[[noreturn]] void UnableToWrite(const std::string& fileName) {
  throw std::runtime_error("Unable to write to " + fileName);
}

bool WriteAll(int descriptor, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(descriptor, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a failure here does not undo the save, so it is not reported.
void SyncDirectory(const std::string& directory) {
  const int descriptor = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  (void)::fsync(descriptor);
  ::close(descriptor);
}

// Gives the new file the old one's owner, where allowed, and then its permissions (a change of
// owner clears the set-id bits).
bool TakeOwnerAndPermissions(int descriptor, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
      // Only a privileged user may give a file away; the content is saved all the same.
    }
  }
  return ::fchmod(descriptor, old.st_mode & 07777) == 0;
}

// The directory part of a path, with its slash; "" for a bare name.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Creates a new, empty temporary file beside `target` (which ReplaceTarget gave), hidden and named
// for the file it belongs to: "." + name + "." + process + "-" + count + ".tmp". Its name goes to
// `temporary`, its permissions are `mode` less the umask. Returns the open descriptor, or -1 with
// errno set. Safe from several threads.
int CreateTemporaryBeside(const std::string& target, std::string& temporary, mode_t mode) {
  const std::string directory = DirectoryOf(target);
  const std::string base = target.substr(directory.size());
  // Hidden, and named for the file it belongs to; short enough for any file system.
  const std::string prefix = directory + "." + base.substr(0, 200) + ".";
  static std::atomic<unsigned> counter{0};  // a sweep writes its runs' files from several threads
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string ReplaceTarget(const std::string& fileName) {
  struct stat status;
  if (::lstat(fileName.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    if (char* resolved = ::realpath(fileName.c_str(), nullptr)) {
      std::string target = resolved;
      std::free(resolved);
      return target;
    }
  }
  return fileName;
}

// The temporary file lies in the file's own directory: a rename is atomic only within one file
// system.
void ReplaceFile(const std::string& fileName, std::string_view content) {
  if (fileName.empty() || fileName.find('\0') != std::string::npos) UnableToWrite(fileName);
  const std::string target = ReplaceTarget(fileName);
  struct stat status;
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode)) UnableToWrite(fileName);  // never replace a directory or a device
  // The rename needs only the directory's permission; a file the user may not write stays as it is.
  if (exists && ::access(target.c_str(), W_OK) != 0) UnableToWrite(fileName);

  // A replacing file starts private and takes the old one's owner and permissions before any
  // content goes in, so that a private network is never readable by others during a save.
  std::string temporary;
  const int descriptor = CreateTemporaryBeside(target, temporary, exists ? 0600 : 0666);
  if (descriptor < 0) UnableToWrite(fileName);

  bool written = !exists || TakeOwnerAndPermissions(descriptor, status);
  written = written && WriteAll(descriptor, content);
  written = written && ::fsync(descriptor) == 0;
  written = ::close(descriptor) == 0 && written;
  if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    UnableToWrite(fileName);
  }
  SyncDirectory(DirectoryOf(target));
}

PathKind KindOfPath(const std::string& name) {
  struct stat status;
  if (::stat(name.c_str(), &status) != 0) return PathKind::Missing;
  return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

std::string ReplaceProblem(const std::string& fileName) {
  const std::string target = ReplaceTarget(fileName);
  std::string temporary;
  const int descriptor = CreateTemporaryBeside(target, temporary, 0666);
  if (descriptor < 0) return std::strerror(errno);
  ::close(descriptor);
  ::unlink(temporary.c_str());
  // Replacing needs only the directory's permission; a file the user may not write is not ours.
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) return std::strerror(errno);
  return {};
}

std::string ReadProblem(const std::string& fileName) {
  // Non-blocking, so that a FIFO in the file's place does not hang the check.
  const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return std::strerror(errno);
  struct stat status;
  const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  ::close(descriptor);
  return regular ? std::string() : "not a regular file";
}

bool MayCreateFilesIn(const std::string& directory) { return ::access(directory.c_str(), W_OK | X_OK) == 0; }

FileRead ReadWholeFile(const std::string& fileName, std::uint64_t maxSize, std::string& content) {
  content.clear();
  if (fileName.find('\0') != std::string::npos) return FileRead::Missing;  // no such file can exist
  const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG ? FileRead::Missing : FileRead::Unreadable;
  }
  struct stat status;
  FileRead found = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) ? FileRead::Read : FileRead::Unreadable;
  if (found == FileRead::Read && static_cast<std::uint64_t>(status.st_size) > maxSize) found = FileRead::TooLarge;
  if (found == FileRead::Read && status.st_size > 0) content.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  while (found == FileRead::Read) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      found = FileRead::Unreadable;
      break;
    }
    content.append(buffer, static_cast<std::size_t>(count));
    if (content.size() > maxSize) found = FileRead::TooLarge;  // it grew while we read
  }
  ::close(descriptor);
  if (found != FileRead::Read) content.clear();
  return found;
}

// ---- The program ----------------------------------------------------------------------------------

std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv, argv + argc}; }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

// ---- Stop requests -------------------------------------------------------------------------------

namespace {

// A job runner often delivers one stop request twice within microseconds (`timeout` signals its
// child, then the child's process group): signals this close to the first are the same request.
constexpr std::int64_t SameRequestNanoseconds = 1000000000;

std::atomic<bool> requested{false};
std::atomic<std::int64_t> firstSignalAt{0};  // the monotonic clock at the first signal; 0: none yet
std::atomic<int> writing{0};                 // HeldInterrupts alive, in all threads
std::atomic<int> endingSignal{0};            // a later signal that waits for the writing to end
std::atomic<bool> handled{false};            // an InterruptRequest lives
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::int64_t>::is_always_lock_free,
              "the signal handler needs lock-free atomics");

struct sigaction previousInterrupt {};  // the actions before the InterruptRequest
struct sigaction previousTerminate {};
thread_local int heldDepth = 0;         // HeldInterrupts alive in this thread
thread_local sigset_t maskBeforeHeld;   // this thread's signal mask before the outermost one

// The monotonic clock in nanoseconds, never 0. clock_gettime is async-signal-safe.
std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::int64_t nanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
  return nanoseconds > 0 ? nanoseconds : 1;
}

// Ends the program as the signal's default action does. Only async-signal-safe calls.
void EndBy(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered once the handler returns, or at once outside it
}

// The first signal only asks the run to stop, and so does any within a second of it. A later one
// ends the program, unless a file is being written: then the writer ends it when it is done. Both
// sides publish first and look second, so that at least one of them sees the other. The first
// signal's time is claimed before the flag is set, so that a signal handled at the same moment in
// another thread of a sweep finds it.
extern "C" void OnInterrupt(int signal) {
  const int savedErrno = errno;
  const std::int64_t now = MonotonicNanoseconds();
  std::int64_t first = 0;
  if (firstSignalAt.compare_exchange_strong(first, now)) {
    requested.store(true);
  } else if (now - first >= SameRequestNanoseconds) {
    endingSignal.store(signal);
    if (writing.load() == 0) EndBy(signal);
  }
  errno = savedErrno;
}

sigset_t InterruptSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

InterruptRequest::InterruptRequest() {
  requested = false;
  firstSignalAt = 0;
  endingSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The other signal waits while the handler runs; SA_RESTART keeps a write to the terminal from
  // failing with EINTR.
  action.sa_mask = InterruptSignals();
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, &previousInterrupt);
  sigaction(SIGTERM, &action, &previousTerminate);
  handled = true;
}

InterruptRequest::~InterruptRequest() {
  handled = false;
  sigaction(SIGINT, &previousInterrupt, nullptr);
  sigaction(SIGTERM, &previousTerminate, nullptr);
}

const std::atomic<bool>& InterruptRequest::Flag() const { return requested; }

// Under an InterruptRequest the handler itself defers the end (through `writing`), and a signal
// must be handled when it comes: held back through a long save, a duplicate of the request that
// stopped the run would be timed at the save's end and taken for a second request. Without one,
// the signals' default action would end the program mid-file, so they wait in this thread, from
// the outermost HeldInterrupts to its end.
HeldInterrupts::HeldInterrupts() {
  writing.fetch_add(1);
  blocked_ = heldDepth++ == 0 && !handled.load();
  if (blocked_) {
    const sigset_t signals = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &signals, &maskBeforeHeld);
  }
}

HeldInterrupts::~HeldInterrupts() {
  --heldDepth;
  if (blocked_) pthread_sigmask(SIG_SETMASK, &maskBeforeHeld, nullptr);  // a signal that waited arrives now
  if (writing.fetch_sub(1) == 1) {
    if (const int signal = endingSignal.load(); signal != 0) EndBy(signal);
  }
}
