#include "engine/MarkdownExtensions.h"

#include <unicode/uchar.h>

#include <array>
#include <string>

#include "engine/extensions/medialinks/MediaLinkExtension.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"

namespace Zarodor {

namespace {

using Helpers::CharHelper;

/// One keyword of `Configure` and what it does to the builder.
struct KeywordAction {
  std::string_view Keyword;
  void (*Apply)(MarkdownPipelineBuilder& pipeline);
};

// One row per keyword, in the order they are documented; a new keyword is one more row.
constexpr std::array KeywordActions = {
    KeywordAction{"common", [](MarkdownPipelineBuilder&) {}},
    KeywordAction{"medialinks",
                  [](MarkdownPipelineBuilder& p) { MarkdownExtensions::UseMediaLinks(p); }},
    KeywordAction{"nohtml", [](MarkdownPipelineBuilder& p) { MarkdownExtensions::DisableHtml(p); }},
};

/// Lower-cases with the invariant culture: the simple (one to one) mapping of each code point.
std::string LowerInvariant(std::string_view text) {
  std::string lowered;
  lowered.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = CharHelper::DecodeUtf8(text, i);
    CharHelper::AppendUtf8(
        lowered, static_cast<char32_t>(u_tolower(static_cast<UChar32>(decoded.CodePoint))));
    i += static_cast<std::size_t>(decoded.Length);
  }
  return lowered;
}

const KeywordAction* FindKeyword(std::string_view lowered) {
  for (const KeywordAction& action : KeywordActions) {
    if (action.Keyword == lowered) return &action;
  }
  return nullptr;
}

}  // namespace

MarkdownPipelineBuilder& MarkdownExtensions::UseMediaLinks(MarkdownPipelineBuilder& pipeline) {
  return AddOnce<Extensions::MediaLinks::MediaLinkExtension>(pipeline);
}

MarkdownPipelineBuilder& MarkdownExtensions::UseMediaLinks(
    MarkdownPipelineBuilder& pipeline, const Extensions::MediaLinks::MediaOptions& options) {
  return AddOnce<Extensions::MediaLinks::MediaLinkExtension>(pipeline, options);
}

MarkdownPipelineBuilder& MarkdownExtensions::DisableHtml(MarkdownPipelineBuilder& pipeline) {
  if (auto* htmlBlocks = pipeline.BlockParsers.Find<Parsers::HtmlBlockParser>()) {
    pipeline.BlockParsers.Remove(htmlBlocks);
  }
  if (auto* autolinks = pipeline.InlineParsers.Find<Parsers::Inlines::AutolinkInlineParser>()) {
    autolinks->EnableHtmlParsing = false;
  }
  return pipeline;
}

MarkdownPipelineBuilder& MarkdownExtensions::Configure(MarkdownPipelineBuilder& pipeline,
                                                       std::optional<std::string_view> extensions) {
  if (!extensions) return pipeline;
  const std::string_view whole = *extensions;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('+', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view part = whole.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const KeywordAction* action = FindKeyword(LowerInvariant(part));
    if (action == nullptr) {
      Helpers::ThrowHelper::ArgumentException(
          "Invalid extension `" + std::string(part) + "` from `" + std::string(whole) + "`",
          "extensions");
    }
    action->Apply(pipeline);
  }
  return pipeline;
}

}  // namespace Zarodor
