/*
 * Builds a pipeline for each input text from the keywords found in it, falling back to
 * DefaultExtensions.
 */
#include "engine/extensions/selfpipeline/SelfPipelineExtension.h"

#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/helpers/StringSlice.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Extensions::SelfPipeline {

using Helpers::StringSlice;

void SelfPipelineExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (pipeline.Extensions.Count() > 1) {
    Helpers::ThrowHelper::InvalidOperationException(
        "The SelfPipeline extension cannot be configured with other extensions");
  }
}

void SelfPipelineExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                  Renderers::IMarkdownRenderer& /*renderer*/) {}

// The returned view points into the input or into DefaultExtensions, so it must not outlive
// either.
std::string_view SelfPipelineExtension::FindKeywords(std::string_view inputText) const {
  const StringSlice text(inputText);
  const int tag = text.IndexOf(SelfPipelineHintTag, 0, /*ignoreCase=*/true);
  if (tag < 0) return DefaultExtensions;
  const int listStart = tag + static_cast<int>(SelfPipelineHintTag.size());
  const int close = text.IndexOf("-->", listStart, /*ignoreCase=*/true);
  if (close < 0) return DefaultExtensions;
  // The slice's end is inclusive, hence close - 1. With the default tag at 0 and " a+b -->" after
  // it, the list spans 16 to 20 and trims to "a+b". A blank list yields empty keywords, not the
  // defaults.
  StringSlice list(inputText, listStart, close - 1);
  list.Trim();
  return list.AsSpan();
}

std::shared_ptr<MarkdownPipeline> SelfPipelineExtension::CreatePipelineFromInput(
    std::string_view inputText) const {
  // A fresh builder, without this extension.
  MarkdownPipelineBuilder builder;
  const std::string_view keywords = FindKeywords(inputText);
  if (!keywords.empty()) MarkdownExtensions::Configure(builder, keywords);
  return builder.Build();
}

}  // namespace Zarodor::Extensions::SelfPipeline
