// The platform layer on Windows: file names passed to the system as UTF-16, the atomic replace by
// ReplaceFileW (an existing file, whose access control list and attributes it keeps) or MoveFileExW
// (a new one), and stop requests through the console's control handler.
#include "platform/platform.h"

#include <chrono>
#include <stdexcept>

#include <windows.h>
// After windows.h, which these need.
#include <aclapi.h>
#include <shellapi.h>
// windows.h names ReplaceFileA or ReplaceFileW so; ours is platform.h's, and the system's is called
// by its full name.
#undef ReplaceFile

// ---- File names ---------------------------------------------------------------------------------

namespace {

// UTF-8 to UTF-16 and back; a byte that is not UTF-8 becomes U+FFFD, which no file name holds.
std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  std::wstring wide(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string text(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), static_cast<int>(text.size()), nullptr, nullptr);
  return text;
}

}  // namespace

std::filesystem::path PathFromUtf8(const std::string& name) { return Widen(name); }

std::string Utf8FromPath(const std::filesystem::path& path) { return Narrow(path.native()); }

// ---- Files --------------------------------------------------------------------------------------

namespace {

[[noreturn]] void UnableToWrite(const std::string& fileName) {
  throw std::runtime_error("Unable to write to " + fileName);
}

// The system's words for an error, in the user's language, without the line break at their end.
std::string ErrorText(DWORD error) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::string text = length > 0 ? Narrow({words, length}) : "error " + std::to_string(error);
  LocalFree(words);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

// A handle closed when it goes.
class Handle {
public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  bool Close() {
    const bool closed = !Valid() || CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

private:
  HANDLE handle_;
};

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_FILENAME_EXCED_RANGE;
}

// Opens an existing file for `access` (0: only to look at it); a directory too.
HANDLE OpenExisting(const std::wstring& name, DWORD access) {
  return CreateFileW(name.c_str(), access, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// What stands at the path: a regular file is a file on a disk, not a directory, a device (NUL,
// CON, COM1) or a pipe.
PathKind KindOf(const std::wstring& name) {
  const Handle file(OpenExisting(name, 0));
  if (!file.Valid()) {
    if (IsMissingError(GetLastError())) return PathKind::Missing;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::Other : PathKind::RegularFile;
  }
  BY_HANDLE_FILE_INFORMATION information;
  const bool regular = GetFileType(file.Get()) == FILE_TYPE_DISK &&
                       GetFileInformationByHandle(file.Get(), &information) != 0 &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  return regular ? PathKind::RegularFile : PathKind::Other;
}

// Whether the user may write the existing file (not read-only, and its access control list allows
// it); the error otherwise. A file another program holds open may still be replaced.
DWORD WriteError(const std::wstring& name) {
  const Handle file(OpenExisting(name, GENERIC_WRITE));
  if (file.Valid()) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  return error == ERROR_SHARING_VIOLATION ? ERROR_SUCCESS : error;
}

// The full path of a file name, so that the replace does not depend on how the system resolves a
// bare name (Wine's ReplaceFileW fails for one in the working directory).
std::wstring FullPath(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

// The directory part of a path with its separator ("/", "\" or the ":" of a drive); "" for a bare
// name.
std::size_t DirectoryLength(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"/\\:");
  return separator == std::wstring::npos ? 0 : separator + 1;
}

// Creates a new, empty temporary file beside `target`, named for the file it belongs to: "." +
// name + "." + process + "-" + count + ".tmp", with the security descriptor given (nullptr: the
// directory's). Its name goes to `temporary`. Safe from several threads.
HANDLE CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary, SECURITY_ATTRIBUTES* security,
                             DWORD flags = 0) {
  const std::size_t directory = DirectoryLength(target);
  const std::wstring prefix = target.substr(0, directory) + L"." + target.substr(directory, 200) + L".";
  static std::atomic<unsigned> counter{0};  // a sweep writes its runs' files from several threads
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) + L".tmp";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, security, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, std::string_view data) {
  while (!data.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(file, data.data(), chunk, &written, nullptr) == 0 || written == 0) return false;
    data.remove_prefix(written);
  }
  return true;
}

// The old file's access control list, for the file that replaces it, so that its content is never
// readable by more users than the old file's was; freed when it goes.
class OldFileSecurity {
public:
  explicit OldFileSecurity(const std::wstring& name) {
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                              nullptr, &descriptor_) == ERROR_SUCCESS) {
      attributes_ = {sizeof attributes_, descriptor_, FALSE};
    }
  }
  ~OldFileSecurity() { LocalFree(descriptor_); }
  OldFileSecurity(const OldFileSecurity&) = delete;
  OldFileSecurity& operator=(const OldFileSecurity&) = delete;

  SECURITY_ATTRIBUTES* Attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

}  // namespace

std::string ReplaceTarget(const std::string& fileName) { return fileName; }

// The temporary file lies in the file's own directory: a rename is atomic only within one volume.
void ReplaceFile(const std::string& fileName, std::string_view content) {
  if (fileName.empty() || fileName.find('\0') != std::string::npos) UnableToWrite(fileName);
  const std::wstring target = FullPath(Widen(fileName));
  const PathKind kind = KindOf(target);
  if (kind == PathKind::Other) UnableToWrite(fileName);  // never replace a directory or a device
  const bool exists = kind == PathKind::RegularFile;
  if (exists && WriteError(target) != ERROR_SUCCESS) UnableToWrite(fileName);  // a read-only file stays

  std::wstring temporary;
  OldFileSecurity security(exists ? target : std::wstring());
  Handle file(CreateTemporaryBeside(target, temporary, exists ? security.Attributes() : nullptr));
  if (!file.Valid()) UnableToWrite(fileName);
  bool written = WriteAll(file.Get(), content) && FlushFileBuffers(file.Get()) != 0;
  written = file.Close() && written;
  // ReplaceFileW keeps the old file's access control list, attributes and creation time.
  const bool replaced =
      written && (exists ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                        nullptr, nullptr) != 0
                         : MoveFileExW(temporary.c_str(), target.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
  if (!replaced) {
    DeleteFileW(temporary.c_str());
    UnableToWrite(fileName);
  }
}

PathKind KindOfPath(const std::string& name) { return KindOf(Widen(name)); }

std::string ReplaceProblem(const std::string& fileName) {
  const std::wstring target = FullPath(Widen(fileName));
  std::wstring temporary;
  {
    const Handle probe(CreateTemporaryBeside(target, temporary, nullptr, FILE_FLAG_DELETE_ON_CLOSE));
    if (!probe.Valid()) return ErrorText(GetLastError());
  }
  if (KindOf(target) == PathKind::RegularFile) {
    if (const DWORD error = WriteError(target); error != ERROR_SUCCESS) return ErrorText(error);
  }
  return {};
}

std::string ReadProblem(const std::string& fileName) {
  const std::wstring name = Widen(fileName);
  const Handle file(OpenExisting(name, GENERIC_READ));
  if (!file.Valid()) return ErrorText(GetLastError());
  return KindOf(name) == PathKind::RegularFile ? std::string() : "not a regular file";
}

bool MayCreateFilesIn(const std::string& directory) {
  const DWORD attributes = GetFileAttributesW(Widen(directory).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileRead ReadWholeFile(const std::string& fileName, std::uint64_t maxSize, std::string& content) {
  content.clear();
  if (fileName.find('\0') != std::string::npos) return FileRead::Missing;  // no such file can exist
  const std::wstring name = Widen(fileName);
  const Handle file(CreateFileW(name.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    // A directory cannot be opened so: it exists, but is not a file.
    return IsMissingError(error) ? FileRead::Missing : FileRead::Unreadable;
  }
  LARGE_INTEGER size;
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || GetFileSizeEx(file.Get(), &size) == 0) return FileRead::Unreadable;
  if (static_cast<std::uint64_t>(size.QuadPart) > maxSize) return FileRead::TooLarge;
  content.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[65536];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(file.Get(), buffer, sizeof buffer, &count, nullptr) == 0) {
      content.clear();
      return FileRead::Unreadable;
    }
    if (count == 0) return FileRead::Read;
    content.append(buffer, count);
    if (content.size() > maxSize) {  // it grew while we read
      content.clear();
      return FileRead::TooLarge;
    }
  }
}

// ---- The program ----------------------------------------------------------------------------------

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Narrow(wide[i]));
  LocalFree(wide);
  return arguments;
}

// The progress line erases itself with a terminal's control sequence, which a console takes once
// asked to (Windows 10 and later); an older console gets no progress line rather than garbage.
bool StandardErrorIsTerminal() {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return GetConsoleMode(error, &mode) != 0 && SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

// ---- Stop requests -------------------------------------------------------------------------------

namespace {

// A job runner often delivers one stop request twice within microseconds: requests this close to
// the first are the same request.
constexpr std::int64_t SameRequestNanoseconds = 1000000000;
// The exit status of a program that Ctrl-C ended, as the system's own handler gives it.
constexpr UINT ControlCExit = 0xC000013A;

std::atomic<bool> requested{false};
std::atomic<std::int64_t> firstRequestAt{0};  // the steady clock at the first request; 0: none yet
std::atomic<int> writing{0};                  // HeldInterrupts alive, in all threads
std::atomic<bool> ending{false};              // a later request that waits for the writing to end
std::atomic<bool> handled{false};             // an InterruptRequest lives
thread_local int heldDepth = 0;               // HeldInterrupts alive in this thread

std::int64_t SteadyNanoseconds() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  const std::int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  return nanoseconds > 0 ? nanoseconds : 1;
}

// Ends the program once no file is being written; otherwise the last writer ends it.
void EndOnceWritten() {
  ending = true;
  if (writing.load() == 0) ExitProcess(ControlCExit);
}

}  // namespace

// Called by the system in a thread of its own, each handler in turn from the last installed, until
// one returns TRUE; the system's own, last, ends the program. Both sides of `writing` publish first
// and look second, as on Linux.
BOOL WINAPI ConsoleControlHandler(DWORD event) {
  const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  if (!handled.load()) {
    // Only a file being written holds the end back (HeldInterrupts installed the handler); without
    // one, the system's handler ends the program.
    ending = true;
    if (writing.load() == 0) return FALSE;
  } else {
    const std::int64_t now = SteadyNanoseconds();
    std::int64_t first = 0;
    if (firstRequestAt.compare_exchange_strong(first, now)) {
      requested.store(true);
    } else if (!closing && now - first >= SameRequestNanoseconds) {
      EndOnceWritten();
    }
  }
  // The system ends the program once this returns from a close, log-off or shut-down (or some
  // seconds later in any case): it waits here while the run stops and saves, and the program's
  // own end ends this thread too.
  if (closing) Sleep(INFINITE);
  return TRUE;
}

InterruptRequest::InterruptRequest() {
  requested = false;
  firstRequestAt = 0;
  ending = false;
  handled = true;
  SetConsoleCtrlHandler(ConsoleControlHandler, TRUE);
}

InterruptRequest::~InterruptRequest() {
  SetConsoleCtrlHandler(ConsoleControlHandler, FALSE);
  handled = false;
}

const std::atomic<bool>& InterruptRequest::Flag() const { return requested; }

// Without an InterruptRequest the handler is installed for the writing, so that Ctrl-C waits for
// the file, from the outermost HeldInterrupts of this thread to its end.
HeldInterrupts::HeldInterrupts() {
  writing.fetch_add(1);
  blocked_ = heldDepth++ == 0 && !handled.load();
  if (blocked_) SetConsoleCtrlHandler(ConsoleControlHandler, TRUE);
}

HeldInterrupts::~HeldInterrupts() {
  --heldDepth;
  if (blocked_) SetConsoleCtrlHandler(ConsoleControlHandler, FALSE);
  if (writing.fetch_sub(1) == 1 && ending.load()) ExitProcess(ControlCExit);
}
