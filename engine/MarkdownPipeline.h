#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/IMarkdownExtension.h"
#include "engine/ISelfPipelineExtension.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/ObjectCache.h"
#include "engine/helpers/OrderedList.h"
#include "engine/helpers/TextWriter.h"
#include "engine/parsers/BlockParserList.h"
#include "engine/parsers/InlineParserList.h"
#include "engine/renderers/HtmlRenderer.h"

namespace Zarodor::Syntax {
class Block;
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor {

/// Handler of the document-processed event: called with each document after its inline phase.
using ProcessDocumentDelegate = std::function<void(Syntax::MarkdownDocument&)>;

/// Handler of the document-processed event that works on one top-level block at a time: called
/// with each top-level block of a document (in order) and the document, once the inlines of the
/// block and everything that may still change it are done. It may read and change that block and
/// what it holds, read its document, and keeps no node of it past the call: on the staged road
/// the block is written right after, and its inlines go.
using ProcessTopLevelBlockDelegate = std::function<void(Syntax::Block&, Syntax::MarkdownDocument&)>;

/// One subscription of a document-processed event: a handler of the whole document, or, with
/// `BlockHandler` instead, of each top-level block.
struct ProcessDocumentSubscription {
  std::uint64_t Token = 0;
  ProcessDocumentDelegate Handler;
  ProcessTopLevelBlockDelegate BlockHandler;
};

/// The value of a document-processed event at one moment: its subscriptions in order, or null
/// when there are none. Immutable, so it is shared freely between threads.
using ProcessDocumentHandlers = std::shared_ptr<const std::vector<ProcessDocumentSubscription>>;

/// A pipeline's document-processed subscriptions: replaced as a whole and read as a snapshot,
/// both safe while conversions run on other threads. A conversion takes one snapshot when it
/// starts and keeps to it, whatever its handlers or other threads put here meanwhile.
class DocumentProcessedEvent {
 public:
  // Not explicit: the event is set and read as the list itself.
  DocumentProcessedEvent(ProcessDocumentHandlers handlers = nullptr) noexcept  // NOLINT
      : handlers_(std::move(handlers)) {}
  DocumentProcessedEvent(const DocumentProcessedEvent&) = delete;

  DocumentProcessedEvent& operator=(ProcessDocumentHandlers handlers) noexcept {
    handlers_.store(std::move(handlers));
    return *this;
  }
  DocumentProcessedEvent& operator=(const DocumentProcessedEvent&) = delete;

  /// The subscriptions at this moment (null when none).
  ProcessDocumentHandlers Load() const noexcept { return handlers_.load(); }
  operator ProcessDocumentHandlers() const noexcept { return Load(); }  // NOLINT

 private:
  std::atomic<ProcessDocumentHandlers> handlers_;
};

class MarkdownPipeline;

/// A renderer rented from a pipeline's pool, given back (reset) when this object goes, also when
/// rendering fails.
class RentedHtmlRenderer {
 public:
  using Cache = Helpers::ObjectCache<Renderers::HtmlRenderer>;

  RentedHtmlRenderer(Cache& cache, std::unique_ptr<Renderers::HtmlRenderer> instance) noexcept
      : cache_(&cache), instance_(std::move(instance)) {}
  RentedHtmlRenderer(RentedHtmlRenderer&& other) noexcept = default;
  RentedHtmlRenderer(const RentedHtmlRenderer&) = delete;
  RentedHtmlRenderer& operator=(const RentedHtmlRenderer&) = delete;
  RentedHtmlRenderer& operator=(RentedHtmlRenderer&&) = delete;
  ~RentedHtmlRenderer();

  /// The pool the renderer came from.
  Cache& GetCache() const noexcept { return *cache_; }
  /// The renderer.
  Renderers::HtmlRenderer* Instance() const noexcept { return instance_.get(); }
  Renderers::HtmlRenderer& operator*() const noexcept { return *instance_; }
  Renderers::HtmlRenderer* operator->() const noexcept { return instance_.get(); }

 private:
  Cache* cache_;
  std::unique_ptr<Renderers::HtmlRenderer> instance_;
};

/// What the engine parses and renders: the parser lists, the extensions and the renderer pools,
/// fixed by `MarkdownPipelineBuilder::Build`. Immutable afterwards and shareable: any number of
/// threads may convert through one pipeline at once (each rendering rents its own renderer).
class MarkdownPipeline {
 public:
  /// The pool of ready HTML renderers of one pipeline. A renderer is prepared once, when it is
  /// created (every extension's renderer set-up runs then), and reset when it comes back.
  class HtmlRendererCache final : public Helpers::ObjectCache<Renderers::HtmlRenderer> {
   public:
    HtmlRendererCache(MarkdownPipeline& pipeline, bool customWriter) noexcept
        : Pipeline(pipeline), CustomWriter(customWriter) {}

    /// The owning pipeline.
    MarkdownPipeline& Pipeline;
    /// True for the pool of renderers that write to a writer the caller supplies.
    const bool CustomWriter;

    /// The writer shared by every caller-writer renderer while it sits in a pool (nothing is
    /// written to it).
    static Helpers::FastStringWriter& DummyWriter();

   protected:
    std::unique_ptr<Renderers::HtmlRenderer> NewInstance() override;
    void Reset(Renderers::HtmlRenderer& renderer) override;

   private:
    struct OwnWriter {
      const Renderers::HtmlRenderer* Renderer;
      std::unique_ptr<Helpers::FastStringWriter> Writer;
    };

    // The own writer of each renderer this pool made (they live as long as the pool).
    Helpers::FastStringWriter* OwnWriterOf(const Renderers::HtmlRenderer& renderer);

    std::mutex writersMutex_;
    std::vector<OwnWriter> writers_;
  };

  /// Null parser lists raise ArgumentNullException ("blockParsers", "inlineParsers").
  MarkdownPipeline(Helpers::OrderedList<IMarkdownExtension> extensions,
                   std::unique_ptr<Parsers::BlockParserList> blockParsers,
                   std::unique_ptr<Parsers::InlineParserList> inlineParsers,
                   Helpers::TextWriter* debugLog, ProcessDocumentHandlers documentProcessed);
  ~MarkdownPipeline();

  MarkdownPipeline(const MarkdownPipeline&) = delete;
  MarkdownPipeline& operator=(const MarkdownPipeline&) = delete;

  /// The extensions, in the order their set-up runs.
  Helpers::OrderedList<IMarkdownExtension> Extensions;
  /// The block parsers, indexed by opening character.
  Parsers::BlockParserList& BlockParsers() const noexcept { return *blockParsers_; }
  /// The inline parsers, indexed by opening character.
  Parsers::InlineParserList& InlineParsers() const noexcept { return *inlineParsers_; }
  /// Handed to the inline processor; the engine writes nothing to it.
  Helpers::TextWriter* DebugLog = nullptr;
  /// Called with each document after its inline phase, in order (the subscriptions at `Build`
  /// time, unless replaced since; each conversion keeps to the ones it started with): a
  /// whole-document handler with the document, a top-level block handler with each
  /// top-level block. On the staged road (only block handlers) each block's handlers run just
  /// before it is written; otherwise each handler runs over the whole document in turn, which
  /// gives the same tree since a block handler touches its own block only.
  DocumentProcessedEvent DocumentProcessed;
  /// The first extension of `Extensions` that makes a pipeline of its own from each input text
  /// (`Markdown::GetPipeline`), or null.
  ISelfPipelineExtension* SelfPipeline = nullptr;
  /// The parse records line starts and precise inline positions.
  bool PreciseSourceLocation = false;
  /// The parse keeps white-space trivia for round-trip output.
  bool TrackTrivia = false;

  /// Whether a conversion may render in stages (`Markdown::ToHtml`): true when every extension
  /// allows it, nothing was added to the parsers since `Build` (no parser, no `Closed` or
  /// `InlinesProcessed` handler) and no document-processed handler needs the whole document
  /// (top-level block handlers do not).
  bool MayRenderInStages() const noexcept;
  /// Records the parsers and their `Closed` and `InlinesProcessed` handlers as they stand, for
  /// `MayRenderInStages`; `allowed` says whether the extensions and the parsers allow staged
  /// rendering at all.
  void SetStagedRoadBaseline(bool allowed);

  /// Runs every extension's renderer set-up on `renderer`, in list order. Null raises
  /// ArgumentNullException "renderer".
  void Setup(Renderers::IMarkdownRenderer* renderer);

  /// A renderer from the pool: one writing to `writer` when given, else to a writer of its own.
  RentedHtmlRenderer RentHtmlRenderer(Helpers::TextWriter* writer = nullptr);

 private:
  HtmlRendererCache& GetCache(bool customWriter);

  std::unique_ptr<Parsers::BlockParserList> blockParsers_;
  std::unique_ptr<Parsers::InlineParserList> inlineParsers_;
  // What `SetStagedRoadBaseline` saw.
  bool stagedRoadAllowed_ = false;
  int blockParserCount_ = 0;
  int inlineParserCount_ = 0;
  // Per block parser: the versions of its `Closed` and `InlinesProcessed` handlers.
  std::vector<const void*> handlerVersions_;
  // Made on first use, once (conversions may start on several threads at once).
  std::once_flag ownWriterCacheOnce_;
  std::once_flag customWriterCacheOnce_;
  std::unique_ptr<HtmlRendererCache> ownWriterCache_;
  std::unique_ptr<HtmlRendererCache> customWriterCache_;
};

}  // namespace Zarodor
