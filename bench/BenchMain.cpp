// The benchmark program's entry: runs the benchmarks as usual and then prints, for every input,
// each engine's throughput relative to md4c, so one run shows the ratios side by side.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Console output as usual, plus the bytes per second of every plain run, keyed by name.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) rates_[run.benchmark_name()] = rate->second.value;
    }
  }

  // Benchmarks named BM_<input>_<engine>; an input with an md4c run gets one line of ratios.
  void PrintRatios() const {
    std::map<std::string, std::map<std::string, double>> byInput;
    for (const auto& [name, rate] : rates_) {
      if (name.rfind("BM_", 0) != 0) continue;
      const std::size_t split = name.rfind('_');
      if (split <= 3) continue;
      byInput[name.substr(3, split - 3)][name.substr(split + 1)] = rate;
    }
    bool header = false;
    for (const auto& [input, engines] : byInput) {
      const auto md4c = engines.find("Md4c");
      if (md4c == engines.end() || md4c->second <= 0) continue;
      if (!header) {
        std::printf("\nThroughput relative to md4c (MB/s, ratio):\n");
        header = true;
      }
      std::printf("  %-12s", input.c_str());
      for (const auto& [engine, rate] : engines) {
        std::printf("  %s %.1f (%.2f)", engine.c_str(), rate / 1e6, rate / md4c->second);
      }
      std::printf("\n");
    }
  }

 private:
  std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
