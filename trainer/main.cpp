// zelkping-train: the headless trainer. Everything but the arguments and the terminal check is in
// the library.
#include <iostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "trainer/command_line.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  return RunTrainer(static_cast<int>(pointers.size()), pointers.data(), std::cout, std::cerr, StandardErrorIsTerminal());
}
