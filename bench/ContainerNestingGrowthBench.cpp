// Growth of nested custom containers and of grid tables turned back into paragraphs: each input
// built at 1x, 4x and 16x. Time is linear when the "per_rep" counter stays about the same.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/RunConversion.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/Exceptions.h"

namespace {

const std::shared_ptr<Zarodor::MarkdownPipeline>& BlockPipeline() {
  static const std::shared_ptr<Zarodor::MarkdownPipeline> pipeline = [] {
    Zarodor::MarkdownPipelineBuilder builder;
    Zarodor::MarkdownExtensions::Configure(builder, "customcontainers+gridtables");
    return builder.Build();
  }();
  return pipeline;
}

void Convert(benchmark::State& state, const std::string& input) {
  ZarodorBench::RunGrowth(state, input, [](const std::string& text) -> std::size_t {
    try {
      return Zarodor::Markdown::ToHtml(text, BlockPipeline()).size();
    } catch (const Zarodor::Helpers::ArgumentException&) {
      return 0;  // the depth limit: what the input is built to reach
    }
  });
}

std::string Repeat(const std::string& piece, std::int64_t count) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) text += piece;
  return text;
}

// 100 nested containers, just inside the depth limit, then n lines of text: a line that ends
// no container costs the same at any depth.
void LinesInNestedContainers(benchmark::State& state) {
  Convert(state, Repeat(":::a\n", 100) + Repeat("x\n", state.range(0)));
}

// n containers opened one inside the other, then 2n lines: the parse stops at the depth limit
// as soon as it is reached, whatever follows.
void NestingPastTheLimit(benchmark::State& state) {
  const auto n = state.range(0);
  Convert(state, Repeat(":::a\n", n) + Repeat("x\n", 2 * n));
}

// 100 nested containers, then n containers opened and closed in the innermost: each closing
// fence is looked for among the open containers, which stay as many.
void ClosingFencesInNestedContainers(benchmark::State& state) {
  Convert(state, Repeat(":::a\n", 100) + Repeat(":::b\nx\n:::\n", state.range(0)));
}

// n titled containers opened one inside the other: the parse stops at the depth limit.
void TitledNestingPastTheLimit(benchmark::State& state) {
  const auto n = state.range(0);
  Convert(state, Repeat(":::a[The *title* [x]]\n", n) + Repeat("x\n", 2 * n));
}

// n first lines of grid tables that open no row, each followed by text: every table is turned
// back into a paragraph where it stood.
void UndoneGridTables(benchmark::State& state) {
  Convert(state, Repeat("+---+\nword\n\n", state.range(0)));
}

}  // namespace

BENCHMARK(LinesInNestedContainers)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NestingPastTheLimit)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClosingFencesInNestedContainers)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TitledNestingPastTheLimit)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(UndoneGridTables)->Arg(2500)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
