#include "engine/Markdown.h"

#include <memory>
#include <optional>

#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor {

const std::shared_ptr<MarkdownPipeline>& Markdown::DefaultPipeline() {
  static const std::shared_ptr<MarkdownPipeline> pipeline = [] {
    MarkdownPipelineBuilder builder;
    return builder.Build();
  }();
  return pipeline;
}

std::shared_ptr<MarkdownPipeline> Markdown::GetPipeline(
    const std::shared_ptr<MarkdownPipeline>& pipeline, std::string_view markdown) {
  if (pipeline == nullptr) return DefaultPipeline();
  if (pipeline->SelfPipeline != nullptr) {
    return pipeline->SelfPipeline->CreatePipelineFromInput(markdown);
  }
  return pipeline;
}

namespace {

// The writer's first capacity for the HTML of `markdown`: real text's HTML runs to about 1.6
// times its length with the core and past twice it with many extensions, so three times it holds
// nearly every page without the doubling that would copy the text written so far and hold both
// buffers at once. A large reservation costs only address space: the writer's size runs just
// ahead of its text, so no page past it is touched.
std::size_t ExpectedHtmlSize(std::string_view markdown) noexcept {
  return markdown.size() * 3 + 256;
}

// The writer of `renderer` when it is the plain writer the pool gave it, presized for
// `expectedSize` characters; else null.
Helpers::FastStringWriter* PresizedWriter(RentedHtmlRenderer& renderer, std::size_t expectedSize) {
  auto* writer = dynamic_cast<Helpers::FastStringWriter*>(&renderer->Writer());
  if (writer != nullptr) writer->Reserve(expectedSize);
  return writer;
}

// The text `renderer` wrote (moved out of `writer`, its own, when it still writes there).
std::string TakeText(RentedHtmlRenderer& renderer, Helpers::FastStringWriter* writer) {
  renderer->Writer().Flush();
  // A setup may have pointed the renderer at a writer of its own.
  if (writer == nullptr || &renderer->Writer() != writer) return renderer->Writer().ToString();
  return writer->TakeString();
}

// Whether a conversion with `pipeline` may take the staged road: the core's parsers keep no
// inline beyond its top-level block and its renderers write a document as its children; an
// extension says whether its own do (`IMarkdownExtension::AllowsStagedRendering`). Nothing may
// watch the parse either (a `Closed` handler added since the build may subscribe to any block's
// events or keep the blocks, a document-processed handler sees and may change the whole
// document). Handlers may come and go at any time, so this is asked for each conversion.
bool MayRenderInStages(const std::shared_ptr<MarkdownPipeline>& pipeline) {
  return pipeline->MayRenderInStages();
}

// How much text a writer of the caller's receives at a time.
constexpr std::size_t DrainSize = 64 * 1024;

// Hands the text written so far on to a writer of the caller's, in pieces of a useful size, at
// the moments when that text is final (no deferred piece waits for a place in it).
class Drain {
 public:
  Drain(Helpers::FastStringWriter& buffer, Helpers::TextWriter& sink) noexcept
      : buffer_(buffer), sink_(sink) {}

  // A piece is due: the buffer holds enough, and no gap.
  void MaybeDrain(const Renderers::HtmlRenderer& renderer) {
    if (buffer_.Length() >= DrainSize && !renderer.HoldsDeferredPieces()) All();
  }

  // In pieces of at most `DrainSize`, so that a writer that buffers never holds more.
  void All() {
    const std::string_view text = buffer_.View();
    for (std::size_t at = 0; at < text.size(); at += DrainSize) {
      sink_.Write(text.substr(at, DrainSize));
    }
    buffer_.Reset();
  }

 private:
  Helpers::FastStringWriter& buffer_;
  Helpers::TextWriter& sink_;
};

// Writes the top-level block at `index` of `container` as a deferred piece: its inlines are
// final only once the document is parsed. The piece writes it as the children's walk would
// have, from the line state found here; every top-level block ends its line.
void WriteBlockLater(Renderers::HtmlRenderer& renderer, Syntax::ContainerBlock& container,
                     int index) {
  renderer.WriteDeferred([&container, index, previousWasLine = renderer.PreviousWasLine](
                             Renderers::HtmlRenderer& later) {
    later.PreviousWasLine = previousWasLine;
    Renderers::RendererBase::ChildrenWriter children(later, container);
    children.Write(index, index + 1);
    children.End();
  });
  renderer.PreviousWasLine = true;
}

// Parses `markdown` with `pipeline` and renders it with `renderer`. When nothing but this call
// sees the document (`MayRenderInStages`), the top-level blocks are written as soon as their
// inlines are parsed and that memory goes to the next blocks'; otherwise the document is parsed
// whole first. With `drain`, the text goes on to the caller's writer as it becomes final.
void ParseAndRender(Parsers::MarkdownParser::CheckedText markdown,
                    const std::shared_ptr<MarkdownPipeline>& pipeline,
                    MarkdownParserContext* context, Renderers::HtmlRenderer& renderer,
                    Drain* drain = nullptr) {
  if (!MayRenderInStages(pipeline)) {
    // The document does not outlive this call, so it may view the caller's text.
    const std::unique_ptr<Syntax::MarkdownDocument> document =
        Parsers::MarkdownParser::ParseBorrowed(markdown, pipeline, context);
    renderer.Render(*document);
    return;
  }
  std::optional<Renderers::RendererBase::ChildrenWriter> children;
  const Parsers::MarkdownParser::BlocksDone writeBlocks = [&](Syntax::ContainerBlock& container,
                                                              int from, int to) {
    if (!children) children.emplace(renderer, container);
    children->Write(from, to);
    if (drain != nullptr) drain->MaybeDrain(renderer);
  };
  const Parsers::MarkdownParser::BlockWaits writeLater = [&](Syntax::ContainerBlock& container,
                                                             int index) {
    if (!children) children.emplace(renderer, container);
    WriteBlockLater(renderer, container, index);
  };
  // Blocks written as later texts may become final before the end: their texts are written
  // then, as a top-level block is (out of the children's walk), and the text goes on.
  const Parsers::MarkdownParser::WaitingFinal writeWaiting = [&] {
    --renderer.ChildrenDepth;
    renderer.WritePendingPieces();
    ++renderer.ChildrenDepth;
    if (drain != nullptr) drain->MaybeDrain(renderer);
  };
  // Texts known only at the end (a footnote reference's number, say) are filled in then, while
  // the document they read still lives; a writer that cannot take them keeps such documents
  // whole until the end instead.
  const auto laterText = renderer.StartDeferring() ? Parsers::MarkdownParser::LaterText::Allowed
                                                   : Parsers::MarkdownParser::LaterText::Refused;
  const std::unique_ptr<Syntax::MarkdownDocument> document =
      Parsers::MarkdownParser::ParseBorrowedInStages(markdown, pipeline, writeBlocks, context,
                                                     laterText, &writeLater, &writeWaiting);
  if (children) children->End();
  renderer.WriteDeferredPieces();
}

// Whether `writer` keeps all its text, so that the renderer may defer pieces into it directly.
bool KeepsItsText(Helpers::TextWriter& writer) {
  auto* fast = dynamic_cast<Helpers::FastStringWriter*>(&writer);
  return fast != nullptr && fast->KeepsText();
}

// `WriteHtml` in stages into a writer that cannot take deferred pieces: the renderer writes
// into its own buffer, which goes on to `writer` whenever its text is final, so the page never
// sits in memory whole and later texts still find their places. When the conversion fails,
// the text written before stays, as far as it is final.
void WriteHtmlInStages(Parsers::MarkdownParser::CheckedText markdown, Helpers::TextWriter& writer,
                       const std::shared_ptr<MarkdownPipeline>& pipeline,
                       MarkdownParserContext* context) {
  RentedHtmlRenderer renderer = pipeline->RentHtmlRenderer(nullptr);
  // Sized as for the whole page: once a block waits for the end, the text after it stays.
  Helpers::FastStringWriter* buffer = PresizedWriter(renderer, ExpectedHtmlSize(markdown.Text()));
  if (buffer == nullptr || &renderer->Writer() != buffer) {
    // A setup pointed the renderer at a writer of its own: the page goes on at the end.
    ParseAndRender(markdown, pipeline, context, *renderer);
    renderer->Writer().Flush();
    writer.Write(renderer->Writer().ToString());
    writer.Flush();
    return;
  }
  Drain drain(*buffer, writer);
  try {
    ParseAndRender(markdown, pipeline, context, *renderer, &drain);
  } catch (...) {
    if (!renderer->HoldsDeferredPieces()) drain.All();
    renderer->DiscardDeferredPieces();
    writer.Flush();
    throw;
  }
  buffer->Flush();
  drain.All();
  writer.Flush();
}

}  // namespace

std::string Markdown::ToHtml(std::string_view markdown,
                             const std::shared_ptr<MarkdownPipeline>& pipeline,
                             MarkdownParserContext* context) {
  // Before the writer is sized for it; the parse takes it as checked.
  const auto checked = Parsers::MarkdownParser::CheckLength(markdown);
  const std::shared_ptr<MarkdownPipeline> used = GetPipeline(pipeline, markdown);
  RentedHtmlRenderer renderer = used->RentHtmlRenderer(nullptr);
  Helpers::FastStringWriter* writer = PresizedWriter(renderer, ExpectedHtmlSize(markdown));
  ParseAndRender(checked, used, context, *renderer);
  return TakeText(renderer, writer);
}

std::string Markdown::ToHtml(Syntax::MarkdownDocument& document,
                             const std::shared_ptr<MarkdownPipeline>& pipeline) {
  MarkdownPipeline& used = pipeline != nullptr ? *pipeline : *DefaultPipeline();
  RentedHtmlRenderer renderer = used.RentHtmlRenderer(nullptr);
  Helpers::FastStringWriter* writer =
      PresizedWriter(renderer, ExpectedHtmlSize(document.SourceText()));
  renderer->Render(document);
  return TakeText(renderer, writer);
}

void Markdown::WriteHtml(std::string_view markdown, Helpers::TextWriter& writer,
                         const std::shared_ptr<MarkdownPipeline>& pipeline,
                         MarkdownParserContext* context) {
  const auto checked = Parsers::MarkdownParser::CheckLength(markdown);
  const std::shared_ptr<MarkdownPipeline> used = GetPipeline(pipeline, markdown);
  if (!KeepsItsText(writer) && used->MayRenderInStages() &&
      Parsers::MarkdownParser::MayStream(*used)) {
    WriteHtmlInStages(checked, writer, used, context);
    return;
  }
  RentedHtmlRenderer renderer = used->RentHtmlRenderer(&writer);
  ParseAndRender(checked, used, context, *renderer);
  // A setup may have pointed the renderer at a writer of its own.
  if (&renderer->Writer() != &writer) writer.Write(renderer->Writer().ToString());
  writer.Flush();
}

}  // namespace Zarodor
