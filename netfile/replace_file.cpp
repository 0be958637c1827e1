// Replacing a file whole through a temporary file beside it, and the temporary file's name.
#include "netfile/replace_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
