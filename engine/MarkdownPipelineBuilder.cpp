/*
 * Collects parsers, extensions, switches and event subscriptions, and turns them once into a
 * shared pipeline. The constructor fills both parser lists and remembers the address of each
 * parser it made; Build compares the lists with those addresses before the extension set-ups run,
 * to decide whether staged rendering stays possible. It then lets the extensions change the
 * builder, moves the lists out and caches the result. Subscriptions sit apart in an immutable list
 * that is replaced under a mutex, so a pipeline can share it without copying.
 */
#include "engine/MarkdownPipelineBuilder.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/FencedCodeBlockParser.h"
#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/IndentedCodeBlockParser.h"
#include "engine/parsers/ListBlockParser.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/parsers/QuoteBlockParser.h"
#include "engine/parsers/ThematicBreakParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"
#include "engine/parsers/inlines/CodeInlineParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/parsers/inlines/EscapeInlineParser.h"
#include "engine/parsers/inlines/HtmlEntityParser.h"
#include "engine/parsers/inlines/LineBreakInlineParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"

namespace Zarodor {

using Helpers::ThrowHelper;

MarkdownPipelineBuilder::MarkdownPipelineBuilder() : memory_(Helpers::PipelineMemory::Create()) {
  const Helpers::PipelineMemory::Scope scope(memory_);
  // One allocation for each list of the core parsers below.
  BlockParsers.Reserve(8);
  InlineParsers.Reserve(7);
  BlockParsers.Add(std::make_unique<Parsers::ThematicBreakParser>());
  BlockParsers.Add(std::make_unique<Parsers::HeadingBlockParser>());
  BlockParsers.Add(std::make_unique<Parsers::QuoteBlockParser>());
  BlockParsers.Add(std::make_unique<Parsers::ListBlockParser>());
  BlockParsers.Add(std::make_unique<Parsers::HtmlBlockParser>());
  BlockParsers.Add(std::make_unique<Parsers::FencedCodeBlockParser>());
  BlockParsers.Add(std::make_unique<Parsers::IndentedCodeBlockParser>());
  auto paragraphs = std::make_unique<Parsers::ParagraphBlockParser>();
  // Set while the parser is still held by its own type, before the list takes it over.
  paragraphs->ParseSetexHeadings = true;
  BlockParsers.Add(std::move(paragraphs));

  InlineParsers.Add(std::make_unique<Parsers::Inlines::HtmlEntityParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::LinkInlineParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::EscapeInlineParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::EmphasisInlineParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::CodeInlineParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::AutolinkInlineParser>());
  InlineParsers.Add(std::make_unique<Parsers::Inlines::LineBreakInlineParser>());
  // Taken once both lists are filled, so whatever is added later counts as foreign. The addresses
  // serve for comparison only and own nothing.
  for (const auto& parser : BlockParsers) coreParsers_.push_back(parser.get());
  for (const auto& parser : InlineParsers) coreParsers_.push_back(parser.get());
}

// Looks for additions only: a core parser that was removed or moved within its list still gives
// true, while a foreign parser or a subscribed handler gives false.
bool MarkdownPipelineBuilder::OnlyCoreParsers() const {
  const auto isCore = [this](const void* parser) {
    return std::find(coreParsers_.begin(), coreParsers_.end(), parser) != coreParsers_.end();
  };
  for (const auto& parser : BlockParsers) {
    if (!isCore(parser.get()) || parser->Closed.HasSubscribers() ||
        parser->InlinesProcessed.HasSubscribers()) {
      return false;
    }
  }
  for (const auto& parser : InlineParsers) {
    if (!isCore(parser.get())) return false;
  }
  return true;
}

// The memory goes with the last of the objects carved from it.
MarkdownPipelineBuilder::~MarkdownPipelineBuilder() { memory_->Release(); }

std::uint64_t MarkdownPipelineBuilder::AddDocumentProcessed(ProcessDocumentDelegate handler) {
  if (!handler) return 0;
  return AddSubscription(ProcessDocumentSubscription{0, std::move(handler), nullptr});
}

// Fills BlockHandler and leaves Handler empty; MayRenderInStages tests Handler to tell the two
// kinds apart.
std::uint64_t MarkdownPipelineBuilder::AddTopLevelBlockProcessed(
    ProcessTopLevelBlockDelegate handler) {
  if (!handler) return 0;
  return AddSubscription(ProcessDocumentSubscription{0, nullptr, std::move(handler)});
}

std::uint64_t MarkdownPipelineBuilder::AddSubscription(ProcessDocumentSubscription subscription) {
  static std::atomic<std::uint64_t> nextToken{0};
  // The counter is shared by all builders, so a token from one matches nothing in another. The
  // first token is 1, which keeps 0 free for "nothing subscribed". Relaxed order is enough because
  // only uniqueness matters.
  subscription.Token = nextToken.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::uint64_t token = subscription.Token;
  // Copy on write: a pipeline built meanwhile keeps the list it took.
  std::lock_guard<std::mutex> guard(documentProcessedMutex_);
  auto next = documentProcessed_
                  ? std::make_shared<std::vector<ProcessDocumentSubscription>>(*documentProcessed_)
                  : std::make_shared<std::vector<ProcessDocumentSubscription>>();
  next->push_back(std::move(subscription));
  documentProcessed_ = std::move(next);
  return token;
}

// Builds a new list without the match, so snapshots already handed out stay whole: with tokens 1,
// 2 and 3, removing 2 publishes 1 and 3. An unknown token leaves the current list in place.
bool MarkdownPipelineBuilder::RemoveDocumentProcessed(std::uint64_t token) {
  std::lock_guard<std::mutex> guard(documentProcessedMutex_);
  if (!documentProcessed_) return false;
  auto next = std::make_shared<std::vector<ProcessDocumentSubscription>>();
  bool found = false;
  for (const ProcessDocumentSubscription& subscription : *documentProcessed_) {
    if (!found && subscription.Token == token) {
      found = true;
    } else {
      next->push_back(subscription);
    }
  }
  if (!found) return false;
  // An emptied list becomes null again, the one form that stands for no subscriptions.
  documentProcessed_ = next->empty() ? nullptr : ProcessDocumentHandlers(std::move(next));
  return true;
}

ProcessDocumentHandlers MarkdownPipelineBuilder::DocumentProcessed() const {
  std::lock_guard<std::mutex> guard(documentProcessedMutex_);
  return documentProcessed_;
}

std::shared_ptr<MarkdownPipeline> MarkdownPipelineBuilder::Build() {
  if (pipeline_ != nullptr) return pipeline_;
  const Helpers::PipelineMemory::Scope scope(memory_);

  // Staged rendering needs every extension's consent, and no parser added besides theirs.
  bool stagedRoadAllowed = OnlyCoreParsers();
  // Asked before any set-up runs, since a set-up may add parsers of its own, which must not count
  // as foreign. A null extension merely turns the flag off here; the loop below raises the error.
  for (const auto& extension : Extensions) {
    stagedRoadAllowed =
        stagedRoadAllowed && extension != nullptr && extension->AllowsStagedRendering();
  }
  // The list must stay as it is while the extensions set up the builder.
  const std::uint64_t version = Extensions.Version();
  for (int i = 0; i < Extensions.Count(); ++i) {
    IMarkdownExtension* extension = Extensions[i];
    if (extension == nullptr) ThrowHelper::InvalidOperationException("An extension cannot be null");
    extension->Setup(*this);
    if (Extensions.Version() != version) {
      ThrowHelper::InvalidOperationException(
          "Collection was modified; enumeration operation may not execute.");
    }
  }

  auto blockParsers = std::make_unique<Parsers::BlockParserList>(std::move(BlockParsers));
  auto inlineParsers = std::make_unique<Parsers::InlineParserList>(std::move(InlineParsers));
  // DocumentProcessed is read after the set-ups, so handlers the extensions subscribed are
  // included.
  auto pipeline =
      std::make_shared<MarkdownPipeline>(std::move(Extensions), std::move(blockParsers),
                                         std::move(inlineParsers), DebugLog, DocumentProcessed());
  // Both switches are copied after the set-ups, which may change them, and TrackTrivia must be in
  // place before SetStagedRoadBaseline reads it.
  pipeline->PreciseSourceLocation = PreciseSourceLocation;
  pipeline->TrackTrivia = TrackTrivia;
  pipeline->SetStagedRoadBaseline(stagedRoadAllowed);
  // Assigned afresh so that the lists are empty whatever state the moves left them in.
  BlockParsers = {};
  InlineParsers = {};
  Extensions = {};
  pipeline_ = std::move(pipeline);
  return pipeline_;
}

}  // namespace Zarodor
