// The trainer's one kind of error: bad input, or a file that cannot be read or written. The
// program reports it with exit status 2. Internal to trainer/; the other headers include it
// where they throw it.
#pragma once

#include <stdexcept>

// The message names the option or file and the reason.
class TrainingError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};
