#include "engine/MarkdownExtensions.h"

#include <unicode/uchar.h>

#include <string>
#include <utility>

#include "engine/extensions/autolinks/AutoLinkExtension.h"
#include "engine/extensions/citations/CitationExtension.h"
#include "engine/extensions/diagrams/DiagramExtension.h"
#include "engine/extensions/emoji/EmojiExtension.h"
#include "engine/extensions/emoji/EmojiMapping.h"
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"
#include "engine/extensions/listextras/ListExtraExtension.h"
#include "engine/extensions/smartypants/SmartyPantOptions.h"
#include "engine/extensions/smartypants/SmartyPantsExtension.h"
#include "engine/extensions/tables/GridTableExtension.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/extensions/tables/PipeTableOptions.h"
#include "engine/extensions/tasklists/TaskListExtension.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"

namespace Zarodor {

namespace {

using Helpers::CharHelper;

using B = MarkdownPipelineBuilder;
using E = MarkdownExtensions;
namespace AutoLinks = Extensions::AutoLinks;
namespace Citations = Extensions::Citations;
namespace Diagrams = Extensions::Diagrams;
namespace ListExtras = Extensions::ListExtras;
namespace Tables = Extensions::Tables;
namespace TaskLists = Extensions::TaskLists;

/// One keyword of `Configure` and what it does to the builder.
struct KeywordAction {
  std::string_view Keyword;
  void (*Apply)(B& pipeline);
};

template <class X>
void AddOnce(B& pipeline) {
  E::AddOnce<X>(pipeline);
}

void UseGfmPipeTables(B& pipeline) {
  Tables::PipeTableOptions options;
  options.ColumnCountFromHeader = true;
  E::UsePipeTables(pipeline, &options);
}

// One row per keyword, in the order they are documented; a new keyword is one more row.
constexpr KeywordAction KeywordActions[] = {
    {"common", [](B&) {}},
    {"pipetables", [](B& p) { E::UsePipeTables(p); }},
    {"gfm-pipetables", UseGfmPipeTables},
    {"emphasisextras", [](B& p) { E::UseEmphasisExtras(p); }},
    {"listextras", AddOnce<ListExtras::ListExtraExtension>},
    {"citations", AddOnce<Citations::CitationExtension>},
    {"gridtables", AddOnce<Tables::GridTableExtension>},
    {"emojis", [](B& p) { E::UseEmojiAndSmiley(p, /*enableSmileys=*/true); }},
    {"smartypants", [](B& p) { E::UseSmartyPants(p); }},
    {"tasklists", AddOnce<TaskLists::TaskListExtension>},
    {"diagrams", AddOnce<Diagrams::DiagramExtension>},
    {"nohtml", [](B& p) { E::DisableHtml(p); }},
    {"autolinks", [](B& p) { E::UseAutoLinks(p); }},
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

MarkdownPipelineBuilder& MarkdownExtensions::UseSmartyPants(
    MarkdownPipelineBuilder& pipeline, const Extensions::SmartyPants::SmartyPantOptions* options) {
  return AddOnce<Extensions::SmartyPants::SmartyPantsExtension>(pipeline, options);
}

MarkdownPipelineBuilder& MarkdownExtensions::UsePipeTables(
    MarkdownPipelineBuilder& pipeline, const Extensions::Tables::PipeTableOptions* options) {
  return AddOnce<Extensions::Tables::PipeTableExtension>(pipeline, options);
}

MarkdownPipelineBuilder& MarkdownExtensions::UseEmphasisExtras(
    MarkdownPipelineBuilder& pipeline, Extensions::EmphasisExtras::EmphasisExtraOptions options) {
  return AddOnce<Extensions::EmphasisExtras::EmphasisExtraExtension>(pipeline, options);
}

MarkdownPipelineBuilder& MarkdownExtensions::UseEmojiAndSmiley(MarkdownPipelineBuilder& pipeline,
                                                               bool enableSmileys) {
  using Extensions::Emoji::EmojiMapping;
  return AddOnce<Extensions::Emoji::EmojiExtension>(
      pipeline, enableSmileys ? EmojiMapping::DefaultEmojiAndSmileyMapping()
                              : EmojiMapping::DefaultEmojiOnlyMapping());
}

MarkdownPipelineBuilder& MarkdownExtensions::UseAutoLinks(MarkdownPipelineBuilder& pipeline) {
  return UseAutoLinks(pipeline, Extensions::AutoLinks::AutoLinkOptions());
}

MarkdownPipelineBuilder& MarkdownExtensions::UseAutoLinks(
    MarkdownPipelineBuilder& pipeline, Extensions::AutoLinks::AutoLinkOptions options) {
  return ReplaceOrAdd<Extensions::AutoLinks::AutoLinkExtension>(pipeline, std::move(options));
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
