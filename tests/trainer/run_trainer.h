// The trainer's tests run the whole program in process: its status and what it printed.
#pragma once

#include <sstream>
#include <string>
#include <vector>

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
