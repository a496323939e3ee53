#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ISelfPipelineExtension.h"

namespace Zarodor::Extensions::SelfPipeline {

/// The self-configuring pipeline: each input text names its own extension keywords, in an HTML
/// comment such as `<!-- extensions: pipetables+footnotes -->`, and is converted by a pipeline
/// made from them. It must be the only extension of its builder.
///
/// Files: SelfPipelineExtension.
class SelfPipelineExtension : public ISelfPipelineExtension {
 public:
  /// The hint tag used when none is given.
  static constexpr std::string_view DefaultHintTag = "<!-- extensions:";
  /// The keywords used when none are given: none, so a text that names no extensions is read
  /// as CommonMark, as with the default pipeline.
  static constexpr std::string_view DefaultKeywords = "";

  explicit SelfPipelineExtension(std::string_view tag = DefaultHintTag,
                                 std::string_view defaultExtensions = DefaultKeywords)
      : DefaultExtensions(defaultExtensions), SelfPipelineHintTag(tag) {}

  /// The keywords (`MarkdownExtensions::Configure` syntax) for a text that names none.
  std::string DefaultExtensions;
  /// The text after which an input lists its keywords, up to the next "-->" (found ignoring
  /// ASCII case).
  std::string SelfPipelineHintTag;

  /// Refuses a builder holding any other extension: InvalidOperationException "The SelfPipeline
  /// extension cannot be configured with other extensions".
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;

  /// A new pipeline with the keywords between the hint tag and the following "-->" (trimmed),
  /// or with `DefaultExtensions` when the text has no such list. An unknown keyword raises
  /// ArgumentException as `Configure` does.
  std::shared_ptr<MarkdownPipeline> CreatePipelineFromInput(
      std::string_view inputText) const override;

 private:
  /// The keyword list the text names, or `DefaultExtensions`.
  std::string_view FindKeywords(std::string_view inputText) const;
};

}  // namespace Zarodor::Extensions::SelfPipeline
