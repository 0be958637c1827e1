// The trainer's tests run the whole program in process: its status and what it printed.
#pragma once

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/netfile/temporary_files.h"
#include "trainer/trainer.h"

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

inline Outcome Train(const std::vector<std::string>& arguments, bool progress = false) {
  std::vector<const char*> argv{"zelkping-train"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunTrainer(static_cast<int>(argv.size()), argv.data(), out, err, progress);
  return {status, out.str(), err.str()};
}

// The value of the summary's row `name`; "?" when it has no such row.
inline std::string SummaryRow(const std::string& summary, const std::string& name) {
  const std::string start = "\n" + name + std::string(30 - name.size(), ' ');
  const std::size_t at = ("\n" + summary).find(start);
  if (at == std::string::npos) return "?";
  const std::size_t value = at + start.size() - 1;
  return summary.substr(value, summary.find('\n', value) - value);
}

// How often `part` occurs in `text`, not overlapping.
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A bad input: the arguments that make it, and a part of the message it must give on stderr.
struct BadInputCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* message;
};

// Runs every case with the arguments `complete` makes of it (the rest of a short run): each must
// give status 2 and its message after the program's name, print nothing on stdout and leave
// `directory` as it was.
inline void ExpectEachRefused(const std::vector<BadInputCase>& cases, const TemporaryDirectory& directory,
                              const std::function<std::vector<std::string>(const BadInputCase&)>& complete) {
  const std::set<std::string> before = directory.Entries();
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Train(complete(c));
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with("zelkping-train: ")) << outcome.err;  // CLI11's messages too
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(directory.Entries(), before);
  }
}
