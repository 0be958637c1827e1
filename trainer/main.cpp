// zelkping-train: the headless trainer. Everything but the terminal check is in the library.
#include <iostream>

#include <unistd.h>

#include "trainer/command_line.h"

int main(int argc, char** argv) {
  return RunTrainer(argc, argv, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
