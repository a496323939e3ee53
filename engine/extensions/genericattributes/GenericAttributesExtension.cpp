#include "engine/extensions/genericattributes/GenericAttributesExtension.h"

#include <memory>
#include <string_view>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/genericattributes/GenericAttributesParser.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/DynamicTypeCache.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/HtmlBlockParser.h"
#include "engine/parsers/IAttributesParseable.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/Block.h"
#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Extensions::GenericAttributes {

using Helpers::StringSlice;
using Renderers::Html::HtmlAttributes;

namespace {

// Whether the pipeline parses no raw HTML, neither blocks nor inline tags (`DisableHtml`).
bool ParsesNoRawHtml(const MarkdownPipelineBuilder& pipeline) {
  if (pipeline.BlockParsers.Contains<Parsers::HtmlBlockParser>()) return false;
  const auto* autolinks = pipeline.InlineParsers.Find<Parsers::Inlines::AutolinkInlineParser>();
  return autolinks == nullptr || !autolinks->EnableHtmlParsing;
}

}  // namespace

void GenericAttributesExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  pipeline.InlineParsers.InsertIfNotAlready<GenericAttributesParser>(0);
  const bool dropScripting = ParsesNoRawHtml(pipeline);
  pipeline.InlineParsers.Find<GenericAttributesParser>()->DropsScriptingProperties = dropScripting;
  for (const auto& parser : pipeline.BlockParsers) {
    // A cross-cast to the hook interface, answered once per parser type.
    if (auto* parseable =
            Helpers::DynamicCastCache<Parsers::IAttributesParseable, Parsers::BlockParser>::Cast(
                parser.get())) {
      parseable->TryParseAttributes = [dropScripting](Parsers::BlockProcessor& processor,
                                                      StringSlice& line, Syntax::Block& block) {
        return TryProcessAttributesForHeading(processor, line, block, dropScripting);
      };
    }
  }
}

void GenericAttributesExtension::Setup(MarkdownPipeline&, Renderers::IMarkdownRenderer&) {}

namespace {

// Whether the last character of `text` that is no space or tab is a '}': only then can a group
// end the line.
bool EndsInBrace(std::string_view text) noexcept {
  const std::size_t last = text.find_last_not_of(" \t");
  return last != std::string_view::npos && text[last] == '}';
}

// Where a brace may open a group on an opening line.
enum class BraceStart {
  Anywhere,
  /// After white space or at the line's start: heading text is prose, and braces glued to a word
  /// (`# f(){x=1}`) are part of it.
  SetOff,
};

// The first '{' of `line` (which ends in a '}') that opens a group ending the line, with the
// group read into `parsed` and `group` moved past it; npos when there is none.
std::size_t FindEndingGroup(const StringSlice& line, StringSlice& group, HtmlAttributes& parsed,
                            BraceStart start) {
  const std::string_view text = line.AsSpan();
  const std::size_t first = text.find('{');
  // Braces inside values and names are tried again; one brace alone is tried once, with no
  // memo to fill.
  AttributeScanMemo memo;
  AttributeScanMemo* const memoOrNone =
      first != std::string_view::npos && text.find('{', first + 1) != std::string_view::npos
          ? &memo
          : nullptr;
  for (std::size_t brace = first; brace != std::string_view::npos;
       brace = text.find('{', brace + 1)) {
    if (start == BraceStart::SetOff && brace > 0 &&
        Helpers::CharHelper::WhitespaceLengthBefore(text, brace) == 0) {
      continue;
    }
    group = line;
    group.Start = line.Start + static_cast<int>(brace);
    if (GenericAttributesParser::TryParse(group, parsed, memoOrNone, GroupPlace::EndOfLine)) {
      return brace;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool GenericAttributesExtension::TryProcessAttributesForHeading(Parsers::BlockProcessor& processor,
                                                                StringSlice& line,
                                                                Syntax::Block& block) {
  return TryProcessAttributesForHeading(processor, line, block, /*dropScripting=*/false);
}

bool GenericAttributesExtension::TryProcessAttributesForHeading(Parsers::BlockProcessor& processor,
                                                                StringSlice& line,
                                                                Syntax::Block& block,
                                                                bool dropScripting) {
  // Most headings end in no group: refused before any attribute set is made.
  if (line.Start >= line.End || !EndsInBrace(line.AsSpan())) return false;
  StringSlice group;
  HtmlAttributes parsed;
  const BraceStart start = block.GetNodeType() == Syntax::NodeType::HeadingBlock
                               ? BraceStart::SetOff
                               : BraceStart::Anywhere;
  const std::size_t brace = FindEndingGroup(line, group, parsed, start);
  if (brace == std::string_view::npos) return false;
  GenericAttributesParser::FoldGroup(parsed, dropScripting);

  HtmlAttributes& attributes =
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(block, *processor.Document);
  parsed.CopyTo(attributes, /*mergeIdAndProperties=*/false);
  const int braceIndex = line.Start + static_cast<int>(brace);
  attributes.SetLine(processor.LineIndex);
  attributes.SetColumn(braceIndex - processor.CurrentLinePosition);
  attributes.Span = Syntax::SourceSpan(braceIndex, group.Start - 1);

  line.End = braceIndex - 1;
  return true;
}

}  // namespace Zarodor::Extensions::GenericAttributes
