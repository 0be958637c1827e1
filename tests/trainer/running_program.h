// The trainer's program started from a test, as from a user's terminal: its stderr on a
// pseudo-terminal, where its progress line shows once its run has begun, its stdout to a file.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

class RunningProgram {
public:
  RunningProgram(const std::vector<std::string>& arguments, const std::string& outFile) {
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) return;
    const std::string terminalName = ::ptsname(terminal_);
    std::vector<char*> argv{const_cast<char*>(ZELK_TRAIN_PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminalName.c_str(), O_RDWR | O_NOCTTY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
  }

  bool Started() const { return terminal_ >= 0 && pid_ > 0; }
  pid_t Pid() const { return pid_; }
  const std::string& Terminal() const { return shown_; }  // all it wrote there so far

  // Reads the terminal until `done()` holds; false after three minutes without.
  bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline || !Read()) return false;
    }
    return true;
  }
  bool WaitFor(const std::string& text) {
    return WaitUntil([&] { return shown_.find(text) != std::string::npos; });
  }

  // Whether the program has not ended yet (its status is kept for Wait).
  bool Running() {
    if (ended_) return false;
    const pid_t ended = ::waitpid(pid_, &status_, WNOHANG);
    ended_ = ended == pid_;
    return !ended_;
  }

  // The program's status from waitpid, once it ended; the terminal is read meanwhile, so that
  // the program never waits for room on it. A program that has not ended after three minutes is
  // killed (its status then says so, and the terminal's text ends with a note), so that a test
  // fails instead of hanging.
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status_, 0);
        shown_ += "\n(killed: the program had not ended three minutes after the test began to wait)\n";
        break;
      }
      Read();
    }
    ended_ = true;
    while (Read()) {
    }
    return status_;
  }

private:
  // What the terminal has within 20 ms; false once it is closed.
  bool Read() {
    pollfd ready{terminal_, POLLIN, 0};
    if (::poll(&ready, 1, 20) <= 0) return true;
    char buffer[4096];
    const ssize_t count = ::read(terminal_, buffer, sizeof buffer);
    if (count <= 0) return false;
    shown_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  int terminal_ = -1;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
  std::string shown_;
};
