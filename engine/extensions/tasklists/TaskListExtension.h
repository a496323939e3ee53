#pragma once

#include "engine/IMarkdownExtension.h"

namespace Zarodor::Extensions::TaskLists {

/// Task lists: "[ ]", "[x]" and "[X]" inside list items become disabled checkboxes, and the
/// item and its list get CSS classes.
///
/// Files: TaskListExtension (with its two small renderers, HtmlTaskListRenderer and
/// NormalizeTaskListRenderer), TaskList (the node), TaskListInlineParser.
class TaskListExtension : public IMarkdownExtension {
 public:
  /// Inserts a `TaskListInlineParser` before the link parser (none without a link parser), so
  /// the link parser never sees a task marker. Registers the marker as passed over when the
  /// direction of its text is decided (`DirectionSource::PassedOver`).
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// Adds the HTML renderer to an `HtmlRenderer`, the Markdown one to a `NormalizeRenderer`.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }
};

}  // namespace Zarodor::Extensions::TaskLists
