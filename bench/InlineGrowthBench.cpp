// Growth of Markdown::ToHtml on inputs that defeat naive inline parsing: each pattern repeated
// 10 000 and 100 000 times. Parsing is linear when the time per repetition (the "per_rep"
// counter) stays about the same between the two sizes, i.e. the larger input takes about ten
// times as long.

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

std::string Repeat(std::string_view pattern, std::int64_t count) {
  std::string text;
  text.reserve(pattern.size() * static_cast<std::size_t>(count) + 1);
  for (std::int64_t i = 0; i < count; ++i) text.append(pattern);
  text.push_back('\n');
  return text;
}

void Convert(benchmark::State& state, const std::string& input,
             const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline = nullptr) {
  ZarodorBench::RunGrowth(state, input, [&pipeline](const std::string& text) {
    return Zarodor::Markdown::ToHtml(text, pipeline).size();
  });
}

// One paragraph of the pattern repeated (each pattern starts like a paragraph, not like another
// block).
void Repeated(benchmark::State& state, std::string_view pattern) {
  Convert(state, Repeat(pattern, state.range(0)));
}

// The pattern repeated, converted with the pipeline of the `Configure` keywords.
void RepeatedWith(benchmark::State& state, std::string_view keywords, std::string_view pattern) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, keywords);
  Convert(state, Repeat(pattern, state.range(0)), builder.Build());
}

// "[[[...a]]]": brackets nested as deep as the input is long.
void NestedBrackets(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Convert(state, std::string(n, '[') + "a" + std::string(n, ']') + "\n");
}

// "[[[...a](u)](u)...](u)": links nested as deep as the input is long; only the innermost forms.
void NestedLinks(benchmark::State& state) {
  const auto n = state.range(0);
  Convert(state, std::string(static_cast<std::size_t>(n), '[') + "a" + Repeat("](u)", n));
}

// One bracket around many open emphasis runs, then many closing brackets.
void BracketsAroundEmphasis(benchmark::State& state) {
  const auto n = state.range(0);
  std::string text(1, '[');
  text += Repeat("*a ", n);
  text.append(static_cast<std::size_t>(n), ']');
  text += '\n';
  Convert(state, text);
}

// Many definitions and as many references to them.
void ReferenceDefinitions(benchmark::State& state) {
  std::string text;
  const auto n = state.range(0);
  for (std::int64_t i = 0; i < n; ++i) text += "[l" + std::to_string(i) + "]: /u\n";
  text += "\n";
  for (std::int64_t i = 0; i < n; ++i) text += "[l" + std::to_string(i) + "] ";
  text += "\n";
  Convert(state, text);
}

// One backtick run as long as the input, never closed, over text with shorter runs.
void LongBacktickRun(benchmark::State& state) {
  const auto n = state.range(0);
  Convert(state, std::string(static_cast<std::size_t>(n), '`') + Repeat("a`` ", n));
}

// "++i" lines, then as many "i++" lines: code-like pairs nested as deep as the paragraph is long,
// all written back as their text at its end, with source positions (pipe tables ask for them).
void NestedCodeLikePairLines(benchmark::State& state) {
  Zarodor::MarkdownPipelineBuilder builder;
  Zarodor::MarkdownExtensions::Configure(builder, "emphasisextras+pipetables");
  const auto n = state.range(0);
  std::string text = Repeat("++i\n", n);
  text.pop_back();
  Convert(state, text + Repeat("i++\n", n), builder.Build());
}

// One link whose host is a list of labels as long as the input, each non-ASCII: "http://é.é.…".
void LinkHostLabels(benchmark::State& state) {
  std::string text = "[a](http://";
  for (std::int64_t i = 0; i < state.range(0); ++i) text += "\xC3\xA9.";
  Convert(state, text + ")\n");
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK_CAPTURE(Repeated, UnmatchedEmphasis, "*a ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnmatchedMixedEmphasis, "*a __b ***c _d ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnclosedBrackets, "[a ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnclosedImages, "![a ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, LinksInUnclosedBrackets, "[a [b](c) ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, ClosingBracketsOnly, "a] ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnclosedDestinations, "[a](b(")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnclosedTitles, "[a](b (")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnclosedAngleDestinations, "[a](<\\<")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UndefinedFullReferences, "[a][b] ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnmatchedBackticks, "`a ``b ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnterminatedComments, "a <!-- ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnterminatedProcessingInstructions, "a <?b ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnterminatedDeclarations, "a <!A b ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, UnterminatedCData, "a <![CDATA[b ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, EntitiesAndEscapes, "&amp; \\* &#35; &nope; ")->Apply(Sizes);
BENCHMARK_CAPTURE(Repeated, MatchedEmphasisAndLinks, "*a* **b** [c](d) `e` ")->Apply(Sizes);
BENCHMARK(NestedBrackets)->Apply(Sizes);
BENCHMARK(NestedLinks)->Apply(Sizes);
BENCHMARK(BracketsAroundEmphasis)->Apply(Sizes);
BENCHMARK(ReferenceDefinitions)->Apply(Sizes);
BENCHMARK(LongBacktickRun)->Apply(Sizes);
BENCHMARK(LinkHostLabels)->Apply(Sizes);
BENCHMARK(NestedCodeLikePairLines)->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, AttributeIdsNeverClosed, "attributes", "{#")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, AttributeValuesNeverClosed, "attributes", "{a=")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, AttributeQuotesNeverClosed, "attributes", "{#{ a=\"{b ")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, AttributeBareNames, "attributes", "{#{ a b c ")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, LoneAttributeGroups, "attributes", "{.a}\n> q\n\n")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, NestedLoneAttributeGroups, "attributes", "{.a}\n> {.b}\n> > q\n\n")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, UnclosedDoubleDollars, "mathematics", "$$a $b ")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, InlineFormulas, "mathematics", "$x$ ")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, ShellSubstitutions, "mathematics", "$(a)$/ $(b)$x ")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, CodeLikePlusPairs, "emphasisextras", "++i and i++ ++a b++ ")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, CodeLikePlusPairLines, "emphasisextras+pipetables", "++i and i++\n")
    ->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, MathBlocks, "mathematics", "$$\nx\n$$\n\n")->Apply(Sizes);
BENCHMARK_CAPTURE(RepeatedWith, Containers, "customcontainers", ":::a\nb ::c::\n:::\n\n")
    ->Apply(Sizes);
