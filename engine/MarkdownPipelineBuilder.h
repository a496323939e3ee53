#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/IMarkdownExtension.h"
#include "engine/MarkdownPipeline.h"
#include "engine/helpers/OrderedList.h"
#include "engine/helpers/PipelineMemory.h"
#include "engine/helpers/TextWriter.h"
#include "engine/parsers/BlockParser.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor {

/// The mutable configuration from which `Build` makes a `MarkdownPipeline`: ordered lists of
/// block parsers, inline parsers and extensions, and the parse switches.
///
/// `Build` runs each extension's builder set-up once, then moves the three lists into the
/// pipeline, which owns the parser and extension objects from then on (the builder's lists are
/// left empty). Later changes to the builder therefore never reach the pipeline, and later
/// `Build` calls return the same pipeline; a parser object changed through a pointer taken
/// before `Build` is the pipeline's own, so that change does reach it.
class MarkdownPipelineBuilder {
 public:
  /// The CommonMark block and inline parsers, no extensions, both switches off.
  MarkdownPipelineBuilder();
  ~MarkdownPipelineBuilder();

  MarkdownPipelineBuilder(const MarkdownPipelineBuilder&) = delete;
  MarkdownPipelineBuilder& operator=(const MarkdownPipelineBuilder&) = delete;

  Helpers::OrderedList<Parsers::BlockParser> BlockParsers;
  Helpers::OrderedList<Parsers::InlineParser> InlineParsers;
  Helpers::OrderedList<IMarkdownExtension> Extensions;
  /// Handed to the pipeline and on to the inline processor; null by default.
  Helpers::TextWriter* DebugLog = nullptr;
  /// The parse records line starts and precise inline positions (the pipe-table extension
  /// sets it).
  bool PreciseSourceLocation = false;
  /// The parse keeps white-space trivia for round-trip output.
  bool TrackTrivia = false;

  /// Subscribes a handler to the document-processed event; the result identifies it for
  /// `RemoveDocumentProcessed`. Safe from several threads. An empty handler subscribes nothing
  /// and gives 0.
  std::uint64_t AddDocumentProcessed(ProcessDocumentDelegate handler);
  /// Subscribes a handler that works on one top-level block at a time
  /// (`ProcessTopLevelBlockDelegate`) to the same event, in the same order and token series:
  /// unlike a whole-document handler it leaves the conversion its staged road. An empty handler
  /// subscribes nothing and gives 0.
  std::uint64_t AddTopLevelBlockProcessed(ProcessTopLevelBlockDelegate handler);
  /// Removes a subscription of either kind; false when it is not subscribed.
  bool RemoveDocumentProcessed(std::uint64_t token);
  /// The current subscriptions (null when none).
  ProcessDocumentHandlers DocumentProcessed() const;

  /// Where the parsers and extensions made for this builder come from: open a
  /// `Helpers::PipelineMemory::Scope` of it around making them (the builder does so around its
  /// own, `MarkdownExtensions` around the extensions it adds, `Build` around the set-ups).
  Helpers::PipelineMemory* Memory() const noexcept { return memory_; }

  /// Makes the pipeline on the first call (each extension's builder set-up runs once, in list
  /// order; a null extension raises InvalidOperationException "An extension cannot be null")
  /// and returns that same pipeline on every later call.
  std::shared_ptr<MarkdownPipeline> Build();

 private:
  // Whether the parser lists hold only parsers this builder made itself, and no `Closed` or
  // `InlinesProcessed` handler watches them.
  bool OnlyCoreParsers() const;
  // Gives `subscription` its token and appends it.
  std::uint64_t AddSubscription(ProcessDocumentSubscription subscription);

  // Held until the builder goes; every object carved from it holds it too.
  Helpers::PipelineMemory* memory_;
  std::shared_ptr<MarkdownPipeline> pipeline_;
  // The parsers the constructor made.
  std::vector<const void*> coreParsers_;
  // Replaced as a whole under the lock, so readers always get a complete list.
  mutable std::mutex documentProcessedMutex_;
  ProcessDocumentHandlers documentProcessed_;
};

}  // namespace Zarodor
