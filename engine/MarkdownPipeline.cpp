#include "engine/MarkdownPipeline.h"

#include <string_view>

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor {

using Helpers::ThrowHelper;
using Renderers::HtmlRenderer;

namespace {

// Fails when an extension list changed while it was walked.
void CheckUnchanged(const Helpers::OrderedList<IMarkdownExtension>& list, std::uint64_t version) {
  if (list.Version() != version) {
    ThrowHelper::InvalidOperationException(
        "Collection was modified; enumeration operation may not execute.");
  }
}

}  // namespace

RentedHtmlRenderer::~RentedHtmlRenderer() {
  if (instance_ == nullptr) return;
  try {
    cache_->Release(std::move(instance_));
  } catch (...) {
    // A renderer whose reset fails is dropped instead of pooled.
  }
}

Helpers::FastStringWriter& MarkdownPipeline::HtmlRendererCache::DummyWriter() {
  static Helpers::FastStringWriter* const writer = [] {
    static Helpers::FastStringWriter instance;
    // Set once, so that renderers attaching it never change it (they share it across threads).
    instance.SetNewLine(std::string_view("\n"));
    return &instance;
  }();
  return *writer;
}

std::unique_ptr<HtmlRenderer> MarkdownPipeline::HtmlRendererCache::NewInstance() {
  // The renderer and its object renderers are carved from memory of their own: renderers may be
  // made on several threads at once, and the pipeline's memory is carved on one.
  Helpers::PipelineMemory* memory = Helpers::PipelineMemory::Create();
  const Helpers::PipelineMemory::Scope scope(memory);
  const struct Hold {
    Helpers::PipelineMemory* Memory;
    ~Hold() { Memory->Release(); }
  } hold{memory};
  if (CustomWriter) {
    auto renderer = std::make_unique<HtmlRenderer>(&DummyWriter());
    Pipeline.Setup(renderer.get());
    return renderer;
  }
  auto writer = std::make_unique<Helpers::FastStringWriter>();
  auto renderer = std::make_unique<HtmlRenderer>(writer.get());
  // Kept only for a renderer that is set up: one whose set-up fails goes, and its writer too.
  Pipeline.Setup(renderer.get());
  std::lock_guard<std::mutex> guard(writersMutex_);
  writers_.push_back(OwnWriter{renderer.get(), std::move(writer)});
  return renderer;
}

Helpers::FastStringWriter* MarkdownPipeline::HtmlRendererCache::OwnWriterOf(
    const HtmlRenderer& renderer) {
  std::lock_guard<std::mutex> guard(writersMutex_);
  // Newest first: an address may come back after a renderer was dropped.
  for (auto own = writers_.rbegin(); own != writers_.rend(); ++own) {
    if (own->Renderer == &renderer) return own->Writer.get();
  }
  return nullptr;
}

void MarkdownPipeline::HtmlRendererCache::Reset(HtmlRenderer& renderer) {
  renderer.Reset();
  renderer.DiscardDeferredPieces();  // left by a conversion that failed half-way
  if (CustomWriter) {
    renderer.SetWriter(&DummyWriter());
  } else if (Helpers::FastStringWriter* own = OwnWriterOf(renderer)) {
    // The renderer may have been pointed at another writer meanwhile: it goes back to its own.
    own->Reset();
    if (&renderer.Writer() != own) renderer.SetWriter(own);
  }
}

MarkdownPipeline::MarkdownPipeline(Helpers::OrderedList<IMarkdownExtension> extensions,
                                   std::unique_ptr<Parsers::BlockParserList> blockParsers,
                                   std::unique_ptr<Parsers::InlineParserList> inlineParsers,
                                   Helpers::TextWriter* debugLog,
                                   ProcessDocumentHandlers documentProcessed)
    : Extensions(std::move(extensions)),
      DebugLog(debugLog),
      DocumentProcessed(std::move(documentProcessed)),
      blockParsers_(std::move(blockParsers)),
      inlineParsers_(std::move(inlineParsers)) {
  if (blockParsers_ == nullptr) ThrowHelper::ArgumentNullException("blockParsers");
  if (inlineParsers_ == nullptr) ThrowHelper::ArgumentNullException("inlineParsers");
  SelfPipeline = Extensions.Find<ISelfPipelineExtension>();
}

MarkdownPipeline::~MarkdownPipeline() = default;

void MarkdownPipeline::SetStagedRoadBaseline(bool allowed) {
  stagedRoadAllowed_ = allowed && !TrackTrivia && SelfPipeline == nullptr;
  blockParserCount_ = BlockParsers().Count();
  inlineParserCount_ = InlineParsers().Count();
  handlerVersions_.clear();
  for (const std::unique_ptr<Parsers::BlockParser>& parser : BlockParsers()) {
    handlerVersions_.push_back(parser->Closed.Version());
    handlerVersions_.push_back(parser->InlinesProcessed.Version());
  }
}

bool MarkdownPipeline::MayRenderInStages() const noexcept {
  if (!stagedRoadAllowed_) return false;
  // A whole-document handler sees and may change every block, and may keep any of them; a
  // top-level block handler runs just before its block is written.
  if (const ProcessDocumentHandlers handlers = DocumentProcessed.Load()) {
    for (const ProcessDocumentSubscription& subscription : *handlers) {
      if (subscription.Handler) return false;
    }
  }
  if (BlockParsers().Count() != blockParserCount_ ||
      InlineParsers().Count() != inlineParserCount_) {
    return false;
  }
  // A `Closed` or `InlinesProcessed` handler added since may subscribe to any block's events or
  // keep the blocks and their inlines; the extensions' own were there at the baseline.
  std::size_t index = 0;
  for (const std::unique_ptr<Parsers::BlockParser>& parser : BlockParsers()) {
    if (parser->Closed.Version() != handlerVersions_[index++] ||
        parser->InlinesProcessed.Version() != handlerVersions_[index++]) {
      return false;
    }
  }
  return true;
}

void MarkdownPipeline::Setup(Renderers::IMarkdownRenderer* renderer) {
  if (renderer == nullptr) ThrowHelper::ArgumentNullException("renderer");
  const std::uint64_t version = Extensions.Version();
  for (int i = 0; i < Extensions.Count(); ++i) {
    Extensions[i]->Setup(*this, *renderer);
    CheckUnchanged(Extensions, version);
  }
}

MarkdownPipeline::HtmlRendererCache& MarkdownPipeline::GetCache(bool customWriter) {
  if (customWriter) {
    std::call_once(customWriterCacheOnce_, [this] {
      customWriterCache_ = std::make_unique<HtmlRendererCache>(*this, true);
    });
    return *customWriterCache_;
  }
  std::call_once(ownWriterCacheOnce_,
                 [this] { ownWriterCache_ = std::make_unique<HtmlRendererCache>(*this, false); });
  return *ownWriterCache_;
}

RentedHtmlRenderer MarkdownPipeline::RentHtmlRenderer(Helpers::TextWriter* writer) {
  HtmlRendererCache& cache = GetCache(writer != nullptr);
  RentedHtmlRenderer rented(cache, cache.Get());
  if (writer != nullptr) rented->SetWriter(writer);
  return rented;
}

}  // namespace Zarodor
