// Replays a fuzz target's corpus without libFuzzer: every file of the folders given is passed to
// the target's check, in name order, as libFuzzer would pass it. Built with the tests, so that the
// seed corpus and every input a fuzzing run found and that was added to it are checked by each
// build, the sanitizer build included. A failed check aborts; the file's name is printed before.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (error) {
      std::cerr << argv[i] << ": " << error.message() << "\n";
      return 1;
    }
  }
  if (files.empty()) {
    std::cerr << "no inputs: name the corpus folders\n";
    return 1;
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
      std::cerr << file.string() << ": unreadable\n";
      return 1;
    }
    std::cout << file.filename().string() << std::endl;  // before the check, which aborts on failure
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::cout << files.size() << " inputs checked\n";
  return 0;
}
