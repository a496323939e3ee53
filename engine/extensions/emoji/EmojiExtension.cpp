/*
 * Puts an inline emoji parser, built over a shared mapping, at the front of the pipeline; the
 * renderer step does nothing.
 */
#include "engine/extensions/emoji/EmojiExtension.h"

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emoji/EmojiParser.h"
#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Extensions::Emoji {

EmojiExtension::EmojiExtension(std::shared_ptr<const EmojiMapping> emojiMapping)
    : Mapping(std::move(emojiMapping)) {
  // Tests the member because the parameter is already empty after the move.
  if (Mapping == nullptr) Helpers::ThrowHelper::ArgumentNullException("emojiMapping");
}

void EmojiExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  // A parser already present stays, along with its own mapping.
  if (pipeline.InlineParsers.Contains<EmojiParser>()) return;
  pipeline.InlineParsers.Insert(0, std::make_unique<EmojiParser>(Mapping));
}

void EmojiExtension::Setup(MarkdownPipeline& /*pipeline*/,
                           Renderers::IMarkdownRenderer& /*renderer*/) {}

}  // namespace Zarodor::Extensions::Emoji
