// What differs between Linux and Windows, behind one small interface: files replaced whole and read
// whole, file names, the program's arguments and terminal, and the user's requests to stop.
// posix.cpp implements it for Linux, windows.cpp for Windows; the build takes its system's. Above
// this layer every file name is UTF-8 text (on Windows each is passed to the system as UTF-16), and
// nothing else needs a system header.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// ---- File names ---------------------------------------------------------------------------------

// A UTF-8 file name as the standard library's path, and back: on Linux the bytes as they are, on
// Windows UTF-16 (the standard library would read a std::string in the C library's code page).
std::filesystem::path PathFromUtf8(const std::string& name);
std::string Utf8FromPath(const std::filesystem::path& path);

// ---- Files --------------------------------------------------------------------------------------

// Replaces the file by `content`: written to a temporary file in the same directory, flushed to
// the disk, and renamed over the file, so a reader sees the old file or the new one, never a
// mixture. The old file's permissions are kept (on Windows its access control list and
// attributes), and the new content is never readable by more users than the old file was. Throws
// std::runtime_error with the message "Unable to write to " + file name on any failure (a
// directory or a device in the file's place, a file the user may not write, an empty name or one
// holding "\0"), leaving the old file untouched and no temporary file behind.
void ReplaceFile(const std::string& fileName, std::string_view content);

// The file a replace really writes: the target of a symbolic link on Linux, so that the link stays
// a link (a dangling link is replaced by the file); otherwise, and on Windows, `fileName` itself.
std::string ReplaceTarget(const std::string& fileName);

// What stands at a path, a symbolic link followed.
enum class PathKind : unsigned char { Missing, RegularFile, Other };
PathKind KindOfPath(const std::string& name);

// Why ReplaceFile could not write the file, found without touching it: a temporary file is created
// beside ReplaceTarget(fileName) and removed again, and an existing file must be one the user may
// write. The system's reason in words, or "" when nothing is in the way.
std::string ReplaceProblem(const std::string& fileName);

// Why the file cannot be read: the system's reason, or "not a regular file"; "" when it can. Never
// blocks, also for a FIFO.
std::string ReadProblem(const std::string& fileName);

// Whether the user may create files in the directory (on Windows, whether it is one: its access
// control list decides only when a file is created, and ReplaceProblem finds that).
bool MayCreateFilesIn(const std::string& directory);

// Reads a regular file whole, without blocking on a FIFO or reading a device.
enum class FileRead : unsigned char {
  Read,        // `content` holds the file
  Missing,     // no such file (or no such directory on the way)
  Unreadable,  // exists, but is not a regular file or cannot be read
  TooLarge,    // larger than maxSize bytes, also when it grew while it was read
};
FileRead ReadWholeFile(const std::string& fileName, std::uint64_t maxSize, std::string& content);

// ---- The program ----------------------------------------------------------------------------------

// The program's arguments as UTF-8: argv as it is on Linux; on Windows read again from the
// command line in UTF-16, since argv holds them in the system's code page, which has no letter
// for much of a user's folder name. On Windows it also sets the console's output to UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether the standard error output is a terminal, where a progress line that redraws itself makes
// sense: on Windows a console that takes a terminal's control sequences (it is asked to).
bool StandardErrorIsTerminal();

// ---- Stop requests -------------------------------------------------------------------------------

// The user's requests to stop: Ctrl-C and SIGTERM on Linux; Ctrl-C, Ctrl-Break, closing the
// console window, logging off and shutting down on Windows. While an InterruptRequest lives, the
// first request sets Flag() instead of ending the program, and so does any that comes within a
// second of it (job runners often deliver one request twice). One that comes later ends the
// program at once as the system would have (killed by the signal; on Windows exit status
// 0xC000013A, STATUS_CONTROL_C_EXIT), or, while a file is being written (HeldInterrupts, in any
// thread), as soon as no file is. On Windows, closing the console, logging off and shutting down
// give the program a few seconds before the system ends it whatever it does: such a request sets
// Flag() and holds the system's end back until the program has ended on its own. What handled
// the requests before comes back when it is destroyed. One at a time: the flag is the process's.
class InterruptRequest {
public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  const std::atomic<bool>& Flag() const;
};

// While it lives, a file is being written: a request that ends the program does so once the file
// has been renamed into place, not while its temporary file lies beside it. Under an
// InterruptRequest a request is handled when it comes, and one that ends the program waits for
// every thread's writing to end; without one, on Linux, signals wait in this thread.
class HeldInterrupts {
public:
  HeldInterrupts();
  ~HeldInterrupts();
  HeldInterrupts(const HeldInterrupts&) = delete;
  HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
  bool blocked_ = false;  // Linux: this object blocked the signals in its thread
};

#if defined(_WIN32)
// The console control handler an InterruptRequest installs, which the system calls in a thread of
// its own for each request (CTRL_C_EVENT, CTRL_CLOSE_EVENT, ...). Declared for the tests, which
// deliver requests through it as the system does.
int __stdcall ConsoleControlHandler(unsigned long event);
#endif
