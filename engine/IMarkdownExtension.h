#pragma once

#include "engine/helpers/PipelineMemory.h"

namespace Zarodor::Renderers {
class IMarkdownRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor {

class MarkdownPipeline;
class MarkdownPipelineBuilder;

/// An extension of the engine. It plugs in at two moments: when a pipeline is built (it edits
/// the builder's parser lists) and when the pipeline prepares a renderer (it edits the
/// renderer's object-renderer list). Set-up is idempotent: an extension inserts a parser or
/// renderer only when none of its type is present.
class IMarkdownExtension : public Helpers::PipelineObject {
 public:
  virtual ~IMarkdownExtension();

  /// Runs once per builder, inside `Build`, before the pipeline exists.
  virtual void Setup(MarkdownPipelineBuilder& pipeline) = 0;

  /// Runs once for every renderer the pipeline creates for its pools (and for any renderer
  /// passed to `MarkdownPipeline::Setup`).
  virtual void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) = 0;

  /// Whether a pipeline with this extension may write top-level blocks as soon as their inlines
  /// are done and then reuse the memory of those inlines (`Markdown::ToHtml`). An extension that
  /// answers true promises that its parsers keep no inline made by `InlineProcessor::New` past
  /// the top-level block it belongs to, that a block it writes depends on nothing a later block
  /// sets (or else it calls `InlineProcessor::KeepTreeToEnd`, or writes that part as a deferred
  /// piece when `InlineProcessor::DefersOutput`), and that it changes the top-level blocks at the
  /// document's end only through a `ProcessInlinesEnd` handler on the document or the work that
  /// finishes a block kept to the end (`InlineProcessor::KeepBlockToEnd`).
  /// Work after the parse goes into top-level block handlers
  /// (`MarkdownPipelineBuilder::AddTopLevelBlockProcessed`): a whole-document handler keeps
  /// every conversion on the whole-tree road whatever this says.
  virtual bool AllowsStagedRendering() const noexcept { return false; }

  /// Whether a pipeline that may render in stages may also parse the inlines of each top-level
  /// block as soon as the block phase closes it, before the lines below are read, and write it
  /// then (`MarkdownParser::ParseBorrowedInStages`). An extension that answers true promises,
  /// beyond `AllowsStagedRendering`, that its block parsers never change a top-level block once
  /// it is closed and that its inline parsers read nothing a later block sets.
  virtual bool AllowsStreaming() const noexcept { return false; }
};

}  // namespace Zarodor
