// Throughput of Markdown::ToHtml with the default pipeline, side by side with the cmark and md4c
// C libraries on the same inputs (their public C API only). Results are bytes of Markdown per
// second; the program's own main prints each engine's speed relative to md4c after the run.

#include <benchmark/benchmark.h>
#include <cmark.h>
#include <md4c-html.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "bench/BenchInputs.h"
#include "bench/RunConversion.h"
#include "engine/Markdown.h"

namespace {

void AppendOutput(const MD_CHAR* text, MD_SIZE size, void* userData) {
  static_cast<std::string*>(userData)->append(text, size);
}

std::size_t ZarodorConvert(const std::string& input) {
  const std::string html = Zarodor::Markdown::ToHtml(input);
  benchmark::DoNotOptimize(html.data());
  return html.size();
}

std::size_t CmarkConvert(const std::string& input) {
  char* html = cmark_markdown_to_html(input.data(), input.size(), CMARK_OPT_DEFAULT);
  const std::size_t size = std::char_traits<char>::length(html);
  benchmark::DoNotOptimize(html);
  std::free(html);
  return size;
}

std::size_t Md4cConvert(const std::string& input) {
  std::string html;
  html.reserve(input.size() + input.size() / 4);
  md_html(input.data(), static_cast<MD_SIZE>(input.size()), AppendOutput, &html, 0, 0);
  benchmark::DoNotOptimize(html.data());
  return html.size();
}

void BM_Spec_Zarodor(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::SpecText(), ZarodorConvert);
}
void BM_Spec_Cmark(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::SpecText(), CmarkConvert);
}
void BM_Spec_Md4c(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::SpecText(), Md4cConvert);
}
void BM_Generated_Zarodor(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::GeneratedText(), ZarodorConvert);
}
void BM_Generated_Cmark(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::GeneratedText(), CmarkConvert);
}
void BM_Generated_Md4c(benchmark::State& state) {
  ZarodorBench::RunConversion(state, ZarodorBench::GeneratedText(), Md4cConvert);
}

BENCHMARK(BM_Spec_Zarodor);
BENCHMARK(BM_Spec_Cmark);
BENCHMARK(BM_Spec_Md4c);
BENCHMARK(BM_Generated_Zarodor);
BENCHMARK(BM_Generated_Cmark);
BENCHMARK(BM_Generated_Md4c);

}  // namespace
