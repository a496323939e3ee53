// Growth of attribute groups merged into one node, with the converter's set of extensions
// ("advanced"): each case at 4 000 and 32 000 groups. Merging is constant time per group when
// the time per group (the "per_group" counter) stays about the same between the two sizes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bench/RunConversion.h"
#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"

namespace {

const std::shared_ptr<Zarodor::MarkdownPipeline>& Advanced() {
  static const std::shared_ptr<Zarodor::MarkdownPipeline> pipeline = [] {
    Zarodor::MarkdownPipelineBuilder builder;
    Zarodor::MarkdownExtensions::Configure(builder, "advanced");
    return builder.Build();
  }();
  return pipeline;
}

// `make(i)` for every group i, after `head` and before a line end.
template <class Make>
void Groups(benchmark::State& state, std::string head, const Make& make) {
  const std::int64_t count = state.range(0);
  std::string input = std::move(head);
  for (std::int64_t i = 0; i < count; ++i) input += make(i);
  input += '\n';
  ZarodorBench::RunGrowth(
      state, input,
      [](const std::string& text) { return Zarodor::Markdown::ToHtml(text, Advanced()).size(); },
      "per_group");
}

// `x{k0=v}x{k1=v}…`: properties of distinct names, all on the paragraph.
void DistinctProperties(benchmark::State& state) {
  Groups(state, "", [](std::int64_t i) { return "x{k" + std::to_string(i) + "=v}"; });
}

// `p{k0=1}{k1=1}…`: groups one after the other on the same text.
void GroupsInARow(benchmark::State& state) {
  Groups(state, "p", [](std::int64_t i) { return "{k" + std::to_string(i) + "=1}"; });
}

// `p{.c0}{.c1}…`: distinct classes on the paragraph.
void DistinctClasses(benchmark::State& state) {
  Groups(state, "p", [](std::int64_t i) { return "{.c" + std::to_string(i) + "}"; });
}

// `[[[…x{.c}x{.c}…`: as many open brackets as groups before them.
void GroupsAfterBrackets(benchmark::State& state) {
  Groups(state, std::string(static_cast<std::size_t>(state.range(0)), '['),
         [](std::int64_t) { return std::string("x{.c}"); });
}

// `|x{.c}|x{.c}…`: a row of cells that each end in a group.
void TableRowOfGroups(benchmark::State& state) {
  Groups(state, "|a|\n|-|\n", [](std::int64_t) { return std::string("|x{.c}"); });
}

}  // namespace

BENCHMARK(DistinctProperties)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupsInARow)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(DistinctClasses)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(GroupsAfterBrackets)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
BENCHMARK(TableRowOfGroups)->Arg(4000)->Arg(32000)->Unit(benchmark::kMillisecond);
