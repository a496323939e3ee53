// Growth of pipe-table conversion: each input built for 1 000 and 10 000 repetitions. Time is
// linear when the "per_rep" counter stays about the same between the two sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/RunConversion.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"

namespace {

const std::shared_ptr<Zarodor::MarkdownPipeline>& TablePipeline() {
  static const std::shared_ptr<Zarodor::MarkdownPipeline> pipeline = [] {
    Zarodor::MarkdownPipelineBuilder builder;
    Zarodor::MarkdownExtensions::Configure(builder, "pipetables+gridtables");
    return builder.Build();
  }();
  return pipeline;
}

void Convert(benchmark::State& state, const std::string& input) {
  ZarodorBench::RunGrowth(state, input, [](const std::string& text) {
    return Zarodor::Markdown::ToHtml(text, TablePipeline()).size();
  });
}

// One header row n cells wide and n body rows of one cell: padding every row to the widest
// would write n * n cells.
void WideRowPadding(benchmark::State& state) {
  const auto n = state.range(0);
  std::string text;
  for (std::int64_t i = 0; i < n; ++i) text += "a|";
  text += "\n";
  for (std::int64_t i = 0; i < n; ++i) text += "-|";
  text += "\n";
  for (std::int64_t i = 0; i < n; ++i) text += "b|\n";
  Convert(state, text);
}

// One row full of links whose text holds pipes: every link close is constant time.
void LinksWithPipes(benchmark::State& state) {
  const auto n = state.range(0);
  std::string text = "a | b\n--|--\n";
  for (std::int64_t i = 0; i < n; ++i) text += "[x|y](u) | ";
  text += "\n";
  Convert(state, text);
}

// Many rows of a plain table.
void ManyRows(benchmark::State& state) {
  const auto n = state.range(0);
  std::string text = "| a | b | c |\n|---|:-:|--:|\n";
  for (std::int64_t i = 0; i < n; ++i) text += "| one | *two* | `3` |\n";
  Convert(state, text);
}

// Pipes in a paragraph that is no table.
void PipesOutsideTables(benchmark::State& state) {
  Convert(state, "x " + std::string(static_cast<std::size_t>(state.range(0)), '|') + "\n");
}

}  // namespace

BENCHMARK(WideRowPadding)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LinksWithPipes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(PipesOutsideTables)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
