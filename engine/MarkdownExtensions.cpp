/*
 * Turns extension switches, called directly or named by keyword, into objects in a builder's
 * `Extensions` list. A constant table pairs each keyword with a function; `Configure` splits its
 * string, lower-cases a part, searches the table and runs the function found, which ends in the
 * same operations a direct caller uses. Call order matters: new extensions are appended as the
 * calls come, and for a family that is added once the first call's options win. `UseReferralLinks`
 * merges values into the object already there, and `DisableHtml` edits the builder's parser lists
 * instead of adding an extension.
 */
#include "engine/MarkdownExtensions.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "engine/extensions/abbreviations/AbbreviationExtension.h"
#include "engine/extensions/alerts/AlertExtension.h"
#include "engine/extensions/autoidentifiers/AutoIdentifierExtension.h"
#include "engine/extensions/autolinks/AutoLinkExtension.h"
#include "engine/extensions/bootstrap/BootstrapExtension.h"
#include "engine/extensions/citations/CitationExtension.h"
#include "engine/extensions/customcontainers/CustomContainerExtension.h"
#include "engine/extensions/definitionlists/DefinitionListExtension.h"
#include "engine/extensions/diagrams/DiagramExtension.h"
#include "engine/extensions/emoji/EmojiExtension.h"
#include "engine/extensions/emoji/EmojiMapping.h"
#include "engine/extensions/emphasisextras/EmphasisExtraExtension.h"
#include "engine/extensions/figures/FigureExtension.h"
#include "engine/extensions/footers/FooterExtension.h"
#include "engine/extensions/footnotes/FootnoteExtension.h"
#include "engine/extensions/genericattributes/GenericAttributesExtension.h"
#include "engine/extensions/globalization/GlobalizationExtension.h"
#include "engine/extensions/hardlinebreak/SoftlineBreakAsHardlineExtension.h"
#include "engine/extensions/listextras/ListExtraExtension.h"
#include "engine/extensions/mathematics/MathExtension.h"
#include "engine/extensions/medialinks/MediaLinkExtension.h"
#include "engine/extensions/nonasciinoescape/NonAsciiNoEscapeExtension.h"
#include "engine/extensions/referrallinks/ReferralLinksExtension.h"
#include "engine/extensions/smartypants/SmartyPantOptions.h"
#include "engine/extensions/smartypants/SmartyPantsExtension.h"
#include "engine/extensions/tables/GridTableExtension.h"
#include "engine/extensions/tables/PipeTableExtension.h"
#include "engine/extensions/tables/PipeTableOptions.h"
#include "engine/extensions/tasklists/TaskListExtension.h"
#include "engine/extensions/yaml/YamlFrontMatterExtension.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"

namespace Zarodor {

namespace {

using Helpers::CharHelper;

using B = MarkdownPipelineBuilder;
using E = MarkdownExtensions;
namespace Abbreviations = Extensions::Abbreviations;
namespace AutoIdentifiers = Extensions::AutoIdentifiers;
namespace AutoLinks = Extensions::AutoLinks;
namespace Bootstrap = Extensions::Bootstrap;
namespace Citations = Extensions::Citations;
namespace CustomContainers = Extensions::CustomContainers;
namespace DefinitionLists = Extensions::DefinitionLists;
namespace Diagrams = Extensions::Diagrams;
namespace Figures = Extensions::Figures;
namespace Footers = Extensions::Footers;
namespace Footnotes = Extensions::Footnotes;
namespace GenericAttributes = Extensions::GenericAttributes;
namespace Globalization = Extensions::Globalization;
namespace HardLineBreak = Extensions::HardLineBreak;
namespace ListExtras = Extensions::ListExtras;
namespace Mathematics = Extensions::Mathematics;
namespace NonAsciiNoEscape = Extensions::NonAsciiNoEscape;
namespace Tables = Extensions::Tables;
namespace TaskLists = Extensions::TaskLists;
namespace Yaml = Extensions::Yaml;

/// One keyword of `Configure` and what it does to the builder.
struct KeywordAction {
  // Must be lower case, since `Configure` lowers its input and then compares exactly: a capital
  // here would never match. It views a string literal, so `Keywords` can hand it out without
  // copying.
  std::string_view Keyword;
  // A plain function pointer, which lets the table be constexpr; a lambda used in a row must
  // therefore capture nothing.
  void (*Apply)(B& pipeline);
};

// Gives the member template the signature `Apply` needs, taking only the builder and returning
// nothing, so a row can name it directly. X is built by its default constructor.
template <class X>
void AddOnce(B& pipeline) {
  E::AddOnce<X>(pipeline);
}

// The one option set shared by the "autoidentifiers" keyword and `UseAdvancedExtensions`, so both
// ask for the same heading identifiers whichever of them runs first.
void UseAutoIdentifiers(B& pipeline) {
  E::UseAutoIdentifiers(pipeline, AutoIdentifiers::AutoIdentifierOptions::HeadingLinkReferences |
                                      AutoIdentifiers::AutoIdentifierOptions::AllowOnlyAscii);
}

// Adds the same extension type as "pipetables", once, so the earlier keyword decides:
// "pipetables+gfm-pipetables" and "advanced+gfm-pipetables" both keep the default options, while
// "gfm-pipetables+advanced" keeps these.
void UseGfmPipeTables(B& pipeline) {
  Tables::PipeTableOptions options;
  options.ColumnCountFromHeader = true;
  // `options` dies when this function returns; that is fine because the extension holds its own
  // copy.
  E::UsePipeTables(pipeline, &options);
}

// One row per keyword; a new keyword is one more row, after the last.
constexpr KeywordAction KeywordActions[] = {
    {"common", [](B&) {}},
    {"advanced", [](B& p) { E::UseAdvancedExtensions(p); }},
    {"alerts", [](B& p) { E::UseAlertBlocks(p); }},
    {"pipetables", [](B& p) { E::UsePipeTables(p); }},
    {"gfm-pipetables", UseGfmPipeTables},
    {"emphasisextras", [](B& p) { E::UseEmphasisExtras(p); }},
    {"listextras", AddOnce<ListExtras::ListExtraExtension>},
    {"hardlinebreak", AddOnce<HardLineBreak::SoftlineBreakAsHardlineExtension>},
    {"globalization", AddOnce<Globalization::GlobalizationExtension>},
    {"footnotes", AddOnce<Footnotes::FootnoteExtension>},
    {"footers", AddOnce<Footers::FooterExtension>},
    {"citations", AddOnce<Citations::CitationExtension>},
    {"attributes", AddOnce<GenericAttributes::GenericAttributesExtension>},
    {"gridtables", AddOnce<Tables::GridTableExtension>},
    {"abbreviations", AddOnce<Abbreviations::AbbreviationExtension>},
    {"emojis", [](B& p) { E::UseEmojiAndSmiley(p, /*enableSmileys=*/true); }},
    {"definitionlists", AddOnce<DefinitionLists::DefinitionListExtension>},
    {"customcontainers", AddOnce<CustomContainers::CustomContainerExtension>},
    {"figures", AddOnce<Figures::FigureExtension>},
    {"mathematics", AddOnce<Mathematics::MathExtension>},
    {"bootstrap", AddOnce<Bootstrap::BootstrapExtension>},
    {"medialinks", [](B& p) { E::UseMediaLinks(p); }},
    {"smartypants", [](B& p) { E::UseSmartyPants(p); }},
    {"autoidentifiers", UseAutoIdentifiers},
    {"tasklists", AddOnce<TaskLists::TaskListExtension>},
    {"diagrams", AddOnce<Diagrams::DiagramExtension>},
    {"nofollowlinks", [](B& p) { E::UseReferralLinks(p, {"nofollow"}); }},
    {"noopenerlinks", [](B& p) { E::UseReferralLinks(p, {"noopener"}); }},
    {"noreferrerlinks", [](B& p) { E::UseReferralLinks(p, {"noreferrer"}); }},
    {"nohtml", [](B& p) { E::DisableHtml(p); }},
    {"yaml", AddOnce<Yaml::YamlFrontMatterExtension>},
    {"nonascii-noescape", AddOnce<NonAsciiNoEscape::NonAsciiNoEscapeExtension>},
    {"autolinks", [](B& p) { E::UseAutoLinks(p); }},
};

/// Lower-cases with the invariant culture: the simple (one to one) mapping of each code point.
std::string LowerInvariant(std::string_view text) {
  std::string lowered;
  // Only a first guess, because a mapping can change the byte count: U+023A takes two bytes and
  // its lower case U+2C65 three, while the Kelvin sign U+212A takes three and becomes the one-byte
  // "k".
  lowered.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto decoded = CharHelper::DecodeUtf8(text, i);
    CharHelper::AppendUtf8(
        lowered, static_cast<char32_t>(u_tolower(static_cast<UChar32>(decoded.CodePoint))));
    // Steps by the bytes decoded, not by one, so a multi-byte character is mapped once and whole.
    // The loop ends only if `Length` is at least one for whatever bytes stand here.
    i += static_cast<std::size_t>(decoded.Length);
  }
  return lowered;
}

// Expects text that is already lowered. The search runs in table order and stops at the first
// match, so a second row with the same keyword would never be reached. The result points into the
// static table, not into `lowered`, and is null for an unknown keyword.
const KeywordAction* FindKeyword(std::string_view lowered) {
  for (const KeywordAction& action : KeywordActions) {
    if (action.Keyword == lowered) return &action;
  }
  return nullptr;
}

}  // namespace

// Inside the class, `AddOnce` names the member template, not the one-argument helper above.
// `options` is read only when an extension is actually made; if one is present, they are ignored
// without an error.
MarkdownPipelineBuilder& MarkdownExtensions::UseSmartyPants(
    MarkdownPipelineBuilder& pipeline, const Extensions::SmartyPants::SmartyPantOptions* options) {
  return AddOnce<Extensions::SmartyPants::SmartyPantsExtension>(pipeline, options);
}

// A caller who wants its own options must call this before `UseAdvancedExtensions`, which passes
// null and would otherwise have added the default object first.
MarkdownPipelineBuilder& MarkdownExtensions::UsePipeTables(
    MarkdownPipelineBuilder& pipeline, const Extensions::Tables::PipeTableOptions* options) {
  return AddOnce<Extensions::Tables::PipeTableExtension>(pipeline, options);
}

// Stops the build when the enum's default changes and the header's number does not; without it the
// default argument would quietly switch on a different set of kinds.
static_assert(static_cast<Extensions::EmphasisExtras::EmphasisExtraOptions>(
                  MarkdownExtensions::AllEmphasisExtras) ==
              Extensions::EmphasisExtras::EmphasisExtraOptions::Default);

MarkdownPipelineBuilder& MarkdownExtensions::UseEmphasisExtras(
    MarkdownPipelineBuilder& pipeline, Extensions::EmphasisExtras::EmphasisExtraOptions options) {
  return AddOnce<Extensions::EmphasisExtras::EmphasisExtraExtension>(pipeline, options);
}

// The mapping is an argument, so it is fetched even when an emoji extension is present and nothing
// is added. A later call with the other flag changes nothing: "emojis" after a call with false
// leaves smileys off.
MarkdownPipelineBuilder& MarkdownExtensions::UseEmojiAndSmiley(MarkdownPipelineBuilder& pipeline,
                                                               bool enableSmileys) {
  using Extensions::Emoji::EmojiMapping;
  return AddOnce<Extensions::Emoji::EmojiExtension>(
      pipeline, enableSmileys ? EmojiMapping::DefaultEmojiAndSmileyMapping()
                              : EmojiMapping::DefaultEmojiOnlyMapping());
}

// Because this replaces, it also resets: "autolinks" or "advanced" applied after a call with
// custom options puts the defaults back.
MarkdownPipelineBuilder& MarkdownExtensions::UseAutoLinks(MarkdownPipelineBuilder& pipeline) {
  return UseAutoLinks(pipeline, Extensions::AutoLinks::AutoLinkOptions());
}

MarkdownPipelineBuilder& MarkdownExtensions::UseAutoLinks(
    MarkdownPipelineBuilder& pipeline, Extensions::AutoLinks::AutoLinkOptions options) {
  return ReplaceOrAdd<Extensions::AutoLinks::AutoLinkExtension>(pipeline, std::move(options));
}

// An empty `renderKind` replaces an earlier one too, so a custom title writer has to be set after
// `UseAdvancedExtensions`, not before.
MarkdownPipelineBuilder& MarkdownExtensions::UseAlertBlocks(
    MarkdownPipelineBuilder& pipeline,
    std::function<void(Renderers::HtmlRenderer&, const Helpers::StringSlice&)> renderKind) {
  return ReplaceOrAdd<Extensions::Alerts::AlertExtension>(pipeline, std::move(renderKind));
}

MarkdownPipelineBuilder& MarkdownExtensions::UseAutoIdentifiers(
    MarkdownPipelineBuilder& pipeline, Extensions::AutoIdentifiers::AutoIdentifierOptions options) {
  return AddOnce<Extensions::AutoIdentifiers::AutoIdentifierExtension>(pipeline, options);
}

MarkdownPipelineBuilder& MarkdownExtensions::UseAdvancedExtensions(
    MarkdownPipelineBuilder& pipeline) {
  // Room for the nineteen below at once.
  const Helpers::PipelineMemory::Scope scope(pipeline.Memory());
  // The number must follow the calls below. It is an upper bound, since families already present
  // add nothing: a builder holding three extensions reserves 22 places and may fill fewer.
  pipeline.Extensions.Reserve(pipeline.Extensions.size() + 19);
  UseAlertBlocks(pipeline);
  AddOnce<Abbreviations::AbbreviationExtension>(pipeline);
  // The qualifier is needed: unqualified, the name would find the class member, which wants
  // options, instead of the helper above with its fixed ones.
  Zarodor::UseAutoIdentifiers(pipeline);
  AddOnce<Citations::CitationExtension>(pipeline);
  AddOnce<CustomContainers::CustomContainerExtension>(pipeline);
  AddOnce<DefinitionLists::DefinitionListExtension>(pipeline);
  UseEmphasisExtras(pipeline);
  AddOnce<Figures::FigureExtension>(pipeline);
  AddOnce<Footers::FooterExtension>(pipeline);
  AddOnce<Footnotes::FootnoteExtension>(pipeline);
  AddOnce<Tables::GridTableExtension>(pipeline);
  AddOnce<Mathematics::MathExtension>(pipeline);
  UseMediaLinks(pipeline);
  UsePipeTables(pipeline);
  AddOnce<ListExtras::ListExtraExtension>(pipeline);
  AddOnce<TaskLists::TaskListExtension>(pipeline);
  AddOnce<Diagrams::DiagramExtension>(pipeline);
  UseAutoLinks(pipeline);
  AddOnce<GenericAttributes::GenericAttributesExtension>(pipeline);
  return pipeline;
}

// Shares its type with the overload below, so whichever of the two is called first settles the
// options.
MarkdownPipelineBuilder& MarkdownExtensions::UseMediaLinks(MarkdownPipelineBuilder& pipeline) {
  return AddOnce<Extensions::MediaLinks::MediaLinkExtension>(pipeline);
}

MarkdownPipelineBuilder& MarkdownExtensions::UseMediaLinks(
    MarkdownPipelineBuilder& pipeline, const Extensions::MediaLinks::MediaOptions& options) {
  return AddOnce<Extensions::MediaLinks::MediaLinkExtension>(pipeline, options);
}

// Keeps a single extension however often it is called: "nofollowlinks+noopenerlinks" first adds
// one with "nofollow", then finds it and appends "noopener" to its values.
MarkdownPipelineBuilder& MarkdownExtensions::UseReferralLinks(
    MarkdownPipelineBuilder& pipeline, const std::vector<std::string>& rels) {
  using Extensions::ReferralLinks::ReferralLinksExtension;
  auto* referralLinks = pipeline.Extensions.Find<ReferralLinksExtension>();
  if (referralLinks == nullptr) {
    const Helpers::PipelineMemory::Scope scope(pipeline.Memory());
    pipeline.Extensions.Add(std::make_unique<ReferralLinksExtension>(rels));
    return pipeline;
  }
  // A reference to the extension's own list, so the values pushed below change the object in the
  // builder.
  std::vector<std::string>& held = referralLinks->Rels;
  for (const std::string& rel : rels) {
    // `held` grows during the loop, so repeats within `rels` are dropped as well: "nofollow" held
    // and "noopener" given twice end as two values.
    if (std::find(held.begin(), held.end(), rel) == held.end()) held.push_back(rel);
  }
  return pipeline;
}

// Acts on the parsers the builder holds now; one added afterwards is not affected. A parser that
// is absent is simply skipped.
MarkdownPipelineBuilder& MarkdownExtensions::DisableHtml(MarkdownPipelineBuilder& pipeline) {
  if (auto* htmlBlocks = pipeline.BlockParsers.Find<Parsers::HtmlBlockParser>()) {
    pipeline.BlockParsers.Remove(htmlBlocks);
  }
  if (auto* autolinks = pipeline.InlineParsers.Find<Parsers::Inlines::AutolinkInlineParser>()) {
    // The parser stays in the list, because the same object also reads autolinks; only its HTML
    // half is switched off.
    autolinks->EnableHtmlParsing = false;
  }
  return pipeline;
}

// For "Footnotes++yaml" (15 characters) the parts are 0 to 9, lowered to "footnotes", then an
// empty one at 10, which is dropped, then 11 to 15, "yaml"; `start` becomes 16 and the loop ends.
MarkdownPipelineBuilder& MarkdownExtensions::Configure(MarkdownPipelineBuilder& pipeline,
                                                       std::optional<std::string_view> extensions) {
  if (!extensions) return pipeline;
  const std::string_view whole = *extensions;
  std::size_t start = 0;
  // `start` may equal the size, after a trailing '+' or for an empty string; that pass sees an
  // empty part and drops it.
  while (start <= whole.size()) {
    std::size_t end = whole.find('+', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view part = whole.substr(start, end - start);
    // Moved on before the empty check, or `continue` would meet the same empty part forever.
    start = end + 1;
    if (part.empty()) continue;
    const KeywordAction* action = FindKeyword(LowerInvariant(part));
    if (action == nullptr) {
      // Quotes the part as the caller wrote it, not lowered. This call must not return, since
      // `action` is null here and is used right after.
      Helpers::ThrowHelper::ArgumentException(
          "Invalid extension `" + std::string(part) + "` from `" + std::string(whole) + "`",
          "extensions");
    }
    action->Apply(pipeline);
  }
  return pipeline;
}

std::vector<std::string_view> MarkdownExtensions::Keywords() {
  std::vector<std::string_view> keywords;
  keywords.reserve(std::size(KeywordActions));
  for (const KeywordAction& action : KeywordActions) keywords.push_back(action.Keyword);
  return keywords;
}

}  // namespace Zarodor
