#pragma once

// The measuring loop every conversion benchmark shares.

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

}  // namespace ZarodorBench
