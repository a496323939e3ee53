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
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/TypeTest.h"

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

// `line` without an ATX heading's closing run of `marker` (one set off by a space or a tab, and
// the white space after it), which may follow the group: `# Intro {.c} #`.
StringSlice WithoutClosingRun(StringSlice line, char marker) noexcept {
  const auto at = [&line](int i) { return line.Text[static_cast<std::size_t>(i)]; };
  int i = line.End;
  while (i >= line.Start && Helpers::CharHelper::IsSpaceOrTab(at(i))) --i;
  const int runEnd = i;
  while (i >= line.Start && at(i) == marker) --i;
  if (i < runEnd && i >= line.Start && Helpers::CharHelper::IsSpaceOrTab(at(i))) line.End = i - 1;
  return line;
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
  if (line.Start >= line.End) return false;
  const auto* heading = Syntax::As<Syntax::HeadingBlock>(&block);
  const StringSlice content = heading != nullptr && !heading->IsSetext
                                  ? WithoutClosingRun(line, heading->HeaderChar)
                                  : line;
  // Most headings end in no group: refused before any attribute set is made.
  if (!EndsInBrace(content.AsSpan())) return false;
  StringSlice group;
  HtmlAttributes parsed;
  const BraceStart start = heading != nullptr ? BraceStart::SetOff : BraceStart::Anywhere;
  const std::size_t brace = FindEndingGroup(content, group, parsed, start);
  if (brace == std::string_view::npos) return false;
  GenericAttributesParser::FoldGroup(parsed, dropScripting);

  HtmlAttributes& attributes =
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(block, *processor.Document());
  parsed.CopyTo(attributes, /*mergeIdAndProperties=*/false);
  const int braceIndex = line.Start + static_cast<int>(brace);
  attributes.SetLine(processor.LineIndex());
  attributes.SetColumn(braceIndex - processor.CurrentLinePosition());
  attributes.Span = Syntax::SourceSpan(braceIndex, group.Start - 1);

  // The text before the group keeps no white space that only parted it from the group.
  line.End = braceIndex - 1;
  while (line.End >= line.Start &&
         Helpers::CharHelper::IsSpaceOrTab(line.Text[static_cast<std::size_t>(line.End)])) {
    --line.End;
  }
  return true;
}

}  // namespace Zarodor::Extensions::GenericAttributes
