#pragma once

#include <memory>
#include <string_view>

#include "engine/IMarkdownExtension.h"

namespace Zarodor {

/// An extension that makes, from each input text, the pipeline that converts it. A pipeline
/// holding one hands every text to it first (`Markdown::GetPipeline`).
class ISelfPipelineExtension : public IMarkdownExtension {
 public:
  /// A new pipeline configured by what `inputText` asks for.
  virtual std::shared_ptr<MarkdownPipeline> CreatePipelineFromInput(
      std::string_view inputText) const = 0;
};

}  // namespace Zarodor
