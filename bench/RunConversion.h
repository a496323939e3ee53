#pragma once

// The measuring loop every conversion benchmark shares, and its form for the growth benchmarks.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZarodorBench {

/// Runs `convert` (input text to output bytes) on `input` for every iteration, reporting input
/// bytes per second and the output's size.
template <class Convert>
void RunConversion(benchmark::State& state, const std::string& input, Convert convert) {
  std::size_t outputBytes = 0;
  for (auto _ : state) {
    outputBytes = convert(input);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(input.size()));
  state.counters["out_bytes"] = static_cast<double>(outputBytes);
}

/// `RunConversion` for a growth benchmark, whose input holds `state.range(0)` repetitions of a
/// pattern: adds the counter `name` of the time per repetition, which stays about the same from
/// size to size when the time grows linearly.
template <class Convert>
void RunGrowth(benchmark::State& state, const std::string& input, Convert convert,
               const char* name = "per_rep") {
  RunConversion(state, input, convert);
  state.counters[name] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace ZarodorBench
