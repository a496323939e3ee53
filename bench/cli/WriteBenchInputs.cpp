// bench_inputs FOLDER: writes the inputs of bench/cli-compare.sh into FOLDER (made if missing):
// spec50.md (the CommonMark text 50 times), generated.md (the generated document),
// every-extension.md (the test page that uses every extension, repeated to about 2 MB) and
// nest-1000.md, nest-2000.md, nest-4000.md (bullet lists nested that deep). Prints each path.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "bench/BenchInputs.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
  std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_inputs FOLDER\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::string spec50;
    spec50.reserve(ZarodorBench::SpecText().size() * 50);
    for (int copy = 0; copy < 50; ++copy) spec50 += ZarodorBench::SpecText();
    Write(folder / "spec50.md", spec50);
    Write(folder / "generated.md", ZarodorBench::GeneratedText());
    Write(folder / "every-extension.md",
          ZarodorBench::RepeatWithNumberedNotes(
              ZarodorBench::ReadFile(PELVAR_TEST_DATA_DIR "/pages/every-extension.md"), 2'000'000));
    for (const int depth : {1000, 2000, 4000}) {
      Write(folder / ("nest-" + std::to_string(depth) + ".md"),
            ZarodorBench::NestedListText(depth));
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_inputs: %s\n", error.what());
    return 1;
  }
  return 0;
}
