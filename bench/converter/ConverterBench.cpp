// The converter's pipeline (every extension of the advanced set) side by side with md4c in its
// GitHub dialect (tables, strike-through, task lists, permissive auto-links) and cmark-gfm with
// its table, strike-through, autolink and tasklist extensions, on the same inputs: bytes of
// Markdown per second and what building a pipeline for each file costs (bench/peak-memory.sh
// gives each engine's peak memory). cmark-gfm is linked here only, apart from cmark, since both
// export the same names.

#include <benchmark/benchmark.h>
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>
#include <md4c-html.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/MarkdownConverter.h"
#include "app/MyShell.h"
#include "bench/BenchInputs.h"
#include "bench/RunConversion.h"
#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"

namespace {

// The test page that uses every extension, repeated to about 2 MB; footnote labels are numbered
// per copy so that every copy's notes are its own.
const std::string& EveryExtensionText() {
  static const std::string text = ZarodorBench::RepeatWithNumberedNotes(
      ZarodorBench::ReadFile(std::string(PELVAR_TEST_DATA_DIR) + "/pages/every-extension.md"),
      2'000'000);
  return text;
}

std::size_t PipelineConvert(const std::string& input) {
  static const std::shared_ptr<Zarodor::MarkdownPipeline> pipeline =
      pelvar::MarkdownConverter::BuildPipeline();
  const std::string html = Zarodor::Markdown::ToHtml(input, pipeline);
  benchmark::DoNotOptimize(html.data());
  return html.size();
}

void AppendOutput(const MD_CHAR* text, MD_SIZE size, void* userData) {
  static_cast<std::string*>(userData)->append(text, size);
}

std::size_t Md4cConvert(const std::string& input) {
  std::string html;
  html.reserve(input.size() + input.size() / 4);
  md_html(input.data(), static_cast<MD_SIZE>(input.size()), AppendOutput, &html, MD_DIALECT_GITHUB,
          0);
  benchmark::DoNotOptimize(html.data());
  return html.size();
}

std::size_t CmarkGfmConvert(const std::string& input) {
  cmark_gfm_core_extensions_ensure_registered();
  cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
  for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
    cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
  }
  cmark_parser_feed(parser, input.data(), input.size());
  cmark_node* document = cmark_parser_finish(parser);
  char* html =
      cmark_render_html(document, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parser));
  const std::size_t size = std::char_traits<char>::length(html);
  benchmark::DoNotOptimize(html);
  std::free(html);
  cmark_node_free(document);
  cmark_parser_free(parser);
  return size;
}

// What a run over many small files pays per file: a new converter pipeline, alone and with the
// conversion of a short page, against converting that page with a pipeline made once.
constexpr const char* kSmallPage = "# Notes\n\nSome *text*, a [link](https://example.org).\n";

void BM_PipelineBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(pelvar::MarkdownConverter::BuildPipeline());
}
void BM_PipelineBuildAndSmallPage(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Zarodor::Markdown::ToHtml(kSmallPage, pelvar::MarkdownConverter::BuildPipeline()));
  }
}
void BM_SmallPageOnBuiltPipeline(benchmark::State& state) {
  const auto pipeline = pelvar::MarkdownConverter::BuildPipeline();
  for (auto _ : state) benchmark::DoNotOptimize(Zarodor::Markdown::ToHtml(kSmallPage, pipeline));
}

// The file names of a run in one folder of 3,000 Markdown files: named one by one (as the shell
// expands `pelvar *.md`) against the quoted pattern the converter expands itself.
constexpr int kFolderFiles = 3000;

// Made on first use, removed when the bench ends.
class NotesFolderOnDisk {
 public:
  NotesFolderOnDisk()
      : path_(std::filesystem::temp_directory_path() /
              ("pelvar-bench-notes-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    for (int i = 0; i < kFolderFiles; ++i) {
      std::ofstream(path_ / ("note" + std::to_string(i) + ".md")) << "# Note\n";
    }
  }
  ~NotesFolderOnDisk() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::filesystem::path& NotesFolder() {
  static const NotesFolderOnDisk folder;
  return folder.Path();
}

void BM_ExpandNamesOneByOne(benchmark::State& state) {
  std::vector<std::string> names;
  for (int i = 0; i < kFolderFiles; ++i) {
    names.push_back((NotesFolder() / ("note" + std::to_string(i) + ".md")).string());
  }
  for (auto _ : state) benchmark::DoNotOptimize(pelvar::MyShell::ExpandFilePaths(names));
}
void BM_ExpandQuotedPattern(benchmark::State& state) {
  const std::vector<std::string> pattern = {(NotesFolder() / "*.md").string()};
  for (auto _ : state) benchmark::DoNotOptimize(pelvar::MyShell::ExpandFilePaths(pattern));
}

// Generated: the bench's large real-world-like document; EveryExtension: the page above.
#define PELVAR_ENGINE_BENCHMARKS(Engine, convert)                           \
  void BM_Generated_##Engine(benchmark::State& s) {                         \
    ZarodorBench::RunConversion(s, ZarodorBench::GeneratedText(), convert); \
  }                                                                         \
  void BM_EveryExtension_##Engine(benchmark::State& s) {                    \
    ZarodorBench::RunConversion(s, EveryExtensionText(), convert);          \
  }                                                                         \
  BENCHMARK(BM_Generated_##Engine)->Unit(benchmark::kMillisecond);          \
  BENCHMARK(BM_EveryExtension_##Engine)->Unit(benchmark::kMillisecond);

PELVAR_ENGINE_BENCHMARKS(Pipeline, PipelineConvert)
PELVAR_ENGINE_BENCHMARKS(Md4c, Md4cConvert)
PELVAR_ENGINE_BENCHMARKS(CmarkGfm, CmarkGfmConvert)

BENCHMARK(BM_PipelineBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PipelineBuildAndSmallPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallPageOnBuiltPipeline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExpandNamesOneByOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandQuotedPattern)->Unit(benchmark::kMillisecond);

}  // namespace
