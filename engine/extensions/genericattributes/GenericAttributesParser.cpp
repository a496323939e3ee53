#include "engine/extensions/genericattributes/GenericAttributesParser.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisDelimiterInline.h"
#include "engine/syntax/inlines/Inline.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::GenericAttributes {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Renderers::Html::HtmlAttributes;
using Syntax::MarkdownObject;

namespace {

constexpr bool IsNameStart(char c) noexcept {
  return CharHelper::IsAsciiLetter(c) || c == '_' || c == ':';
}

constexpr bool IsNameChar(char c) noexcept {
  return CharHelper::IsAsciiLetterOrDigit(c) || c == '_' || c == ':' || c == '.' || c == '-';
}

// The text of one group scan, with the memo's answers where there is a memo.
class GroupReader {
 public:
  GroupReader(const StringSlice& slice, AttributeScanMemo* memo, GroupPlace place) noexcept
      : text_(slice.Text.substr(0, static_cast<std::size_t>(slice.End + 1))),
        end_(slice.End),
        memo_(memo),
        mustEndLine_(place == GroupPlace::EndOfLine) {}

  int End() const noexcept { return end_; }
  char At(int position) const noexcept {
    return position <= end_ ? text_[static_cast<std::size_t>(position)] : '\0';
  }
  std::string_view Text(int start, int stop) const noexcept {
    return text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(stop - start));
  }
  int WhitespaceLength(int position) const noexcept {
    return CharHelper::WhitespaceLengthAt(text_, static_cast<std::size_t>(position));
  }
  int SkipWhitespace(int position) const noexcept {
    while (const int length = WhitespaceLength(position)) position += length;
    return position;
  }
  int NextStop(int position) const {
    if (memo_ != nullptr) return memo_->NextStop(position);
    while (position <= end_ && At(position) != '}' && WhitespaceLength(position) == 0) ++position;
    return position;
  }
  int NextQuote(int position, char quote) const {
    if (memo_ != nullptr) return memo_->NextQuote(position, quote);
    while (position <= end_ && At(position) != quote) ++position;
    return position;
  }
  // Whether the item loop at `position` is known to fail; records it otherwise.
  bool KnownToFail(int position) const {
    if (memo_ == nullptr) return false;
    if (memo_->IsKnownToFail(position, mustEndLine_)) return true;
    memo_->Visit(position);
    return false;
  }
  // Whether nothing but white space stands from `position` to the end of its line.
  bool EndsLine(int position) const noexcept {
    for (;;) {
      const char c = At(position);
      if (position > end_ || c == '\n' || c == '\r') return true;
      const int length = WhitespaceLength(position);
      if (length == 0) return false;
      position += length;
    }
  }

 private:
  std::string_view text_;
  int end_;
  AttributeScanMemo* memo_;
  bool mustEndLine_;
};

// What a group holds.
struct ParsedGroup {
  std::optional<std::string> Id;
  std::shared_ptr<HtmlAttributes::ClassList> Classes;
  std::shared_ptr<HtmlAttributes::PropertyList> Properties;
  bool HasValue = false;  // some property has a value

  // Bare names alone are words in braces (`{Object}`, `{ type a }`), not attributes.
  bool IsAttributes() const noexcept { return Id || Classes != nullptr || HasValue; }

  void AddProperty(std::string_view name, std::optional<std::string_view> value) {
    HasValue = HasValue || value.has_value();
    if (Properties == nullptr) Properties = std::make_shared<HtmlAttributes::PropertyList>();
    Properties->emplace_back(std::string(name), value ? std::optional<std::string>(*value)
                                                      : std::optional<std::string>());
  }
};

// The value after '=' (white space skipped) at `position`; the position after it, or -1.
int ReadValue(const GroupReader& reader, int position, std::string_view& value) {
  const char quote = reader.At(position);
  if (quote == '"' || quote == '\'') {
    const int closing = reader.NextQuote(position + 1, quote);
    if (closing > reader.End()) return -1;
    value = reader.Text(position + 1, closing);
    return closing + 1;
  }
  const int stop = reader.NextStop(position);
  if (stop == position || stop > reader.End()) return -1;
  value = reader.Text(position, stop);
  return stop;
}

// The item loop from just after the '{'; the position of the closing '}', or -1.
int ReadGroup(const GroupReader& reader, int position, ParsedGroup& group) {
  for (;;) {
    if (reader.KnownToFail(position)) return -1;
    const char c = reader.At(position);
    if (c == '}') return position;
    if (position > reader.End()) return -1;

    if (c == '#' || c == '.') {
      const int nameStart = position + 1;
      const int stop = reader.NextStop(nameStart);
      if (stop == nameStart || stop > reader.End()) return -1;
      const std::string_view name = reader.Text(nameStart, stop);
      if (c == '#') {
        group.Id = std::string(name);
      } else {
        if (group.Classes == nullptr) group.Classes = std::make_shared<HtmlAttributes::ClassList>();
        group.Classes->emplace_back(name);
      }
      position = stop;
      continue;
    }

    if (const int length = reader.WhitespaceLength(position)) {
      position += length;
      continue;
    }

    if (!IsNameStart(c)) return -1;
    const int nameStart = position;
    while (IsNameChar(reader.At(position))) ++position;
    const std::string_view name = reader.Text(nameStart, position);
    const bool spaceOrTabAfterName = reader.At(position) == ' ' || reader.At(position) == '\t';
    position = reader.SkipWhitespace(position);
    const char next = reader.At(position);
    if ((spaceOrTabAfterName && (next == '.' || next == '#' || IsNameStart(next))) || next == '}') {
      group.AddProperty(name, std::nullopt);
      continue;
    }
    if (next != '=') return -1;
    std::string_view value;
    position = ReadValue(reader, reader.SkipWhitespace(position + 1), value);
    if (position < 0) return -1;
    group.AddProperty(name, value);
  }
}

// Where the last lone group's paragraph was found among the children of a container.
struct SiblingHint {
  int Index = 0;
};

// The tag whose address keys a container's `SiblingHint`.
constinit char siblingHintKey = 0;

// The next sibling of `paragraph`, or null. Lone groups are met in document order, so the
// search starts where the previous one of the same container was found (and looks back from
// there, should a handler have changed the container since): a container full of lone groups is
// searched once, not once per group.
Syntax::Block* FindNextSibling(Syntax::MarkdownDocument& document, Syntax::Block& paragraph) {
  Syntax::ContainerBlock* parent = paragraph.Parent();
  if (parent == nullptr) return nullptr;
  auto* hint = parent->GetData<SiblingHint>(&siblingHintKey);
  if (hint == nullptr) {
    hint = document.New<SiblingHint>();
    parent->SetData(&siblingHintKey, hint);
  }
  const auto children = parent->Children();
  const int count = static_cast<int>(children.size());
  const int from = std::min(hint->Index, count);
  int index = -1;
  for (int i = from; i < count; ++i) {
    if (children[static_cast<std::size_t>(i)] == &paragraph) {
      index = i;
      break;
    }
  }
  for (int i = from - 1; index < 0 && i >= 0; --i) {
    if (children[static_cast<std::size_t>(i)] == &paragraph) index = i;
  }
  if (index < 0) return nullptr;
  hint->Index = index;
  return index + 1 < count ? children[static_cast<std::size_t>(index + 1)] : nullptr;
}

// Text: a literal, or a plain container that stands in a literal's place after a family split
// the literal's text around its own inlines (abbreviations do). A group after either belongs
// where a group after the unsplit text would, so defining an abbreviation moves no attributes.
// Line breaks, entities, raw HTML, the plain delimiters of families (table cell bars), opening
// emphasis runs and the inlines their families register as text-like (typographic quotes,
// footnote references) write no attributes either: a group after them is no group of theirs.
bool IsTextLike(const Syntax::Inlines::Inline& inl) noexcept {
  switch (inl.GetNodeType()) {
    case Syntax::NodeType::LiteralInline:
    case Syntax::NodeType::ContainerInline:
    case Syntax::NodeType::LineBreakInline:
    case Syntax::NodeType::HtmlEntityInline:
    case Syntax::NodeType::HtmlInline:
    case Syntax::NodeType::DelimiterInline:
      return true;
    case Syntax::NodeType::EmphasisDelimiterInline:
      // A run that can only open starts an emphasis, whose group follows its closing run.
      return (static_cast<const Syntax::Inlines::EmphasisDelimiterInline&>(inl).Type &
              Syntax::Inlines::DelimiterType::Close) != Syntax::Inlines::DelimiterType::Close;
    default:
      return Syntax::NodeCapability<Syntax::Capabilities::TextLikeForAttributes>::Of(inl);
  }
}

// Whether white space (or nothing) stands in the leaf just before the group at `slice`: a group
// for the whole block is set off from the text (`Text {.c}`), so braces glued to a word
// (`f(){x=1}`, `obj{a=b}`) stay text.
bool IsSetOff(const Parsers::InlineProcessor& processor, const StringSlice& slice) noexcept {
  const std::string_view before = processor.TextBefore(slice);
  return before.empty() || CharHelper::WhitespaceLengthBefore(before, before.size()) > 0;
}

// What a group must hold to be taken by `target`. Bare names go on links, images and code
// spans, where authors write them (`[f](a.zip){download}`); elsewhere braces of bare names are
// text, such as the subscript of unrendered TeX after an emphasis run (`b_{t-1}`).
GroupContent ContentFor(const MarkdownObject& target) noexcept {
  if (!target.IsInline()) return GroupContent::Attributes;
  switch (static_cast<const Syntax::Inlines::Inline&>(target).GetNodeType()) {
    case Syntax::NodeType::LinkInline:
    case Syntax::NodeType::AutolinkInline:
    case Syntax::NodeType::CodeInline:
      return GroupContent::BareNamesToo;
    default:
      return GroupContent::Attributes;
  }
}

bool IsAtxHeading(const Syntax::Block& block) noexcept {
  const auto* heading = Syntax::As<Syntax::HeadingBlock>(&block);
  return heading != nullptr && !heading->IsSetext;
}

// A block that renders nothing, so that a group handed to it would vanish.
bool WritesNothing(const Syntax::Block& block) noexcept {
  const Syntax::NodeType type = block.GetNodeType();
  return type == Syntax::NodeType::LinkReferenceDefinitionGroup ||
         type == Syntax::NodeType::LinkReferenceDefinition;
}

// "a\" on the line before a group that ends the paragraph: the backslash no longer stands before
// a line of the paragraph, and a backslash at a paragraph's end is text, not a line break.
void KeepTrailingBackslash(Parsers::InlineProcessor& processor, const StringSlice& rest) {
  auto* lineBreak = Syntax::As<Syntax::Inlines::LineBreakInline>(processor.Inline());
  if (lineBreak == nullptr || !lineBreak->IsHard || !lineBreak->IsBackslash ||
      !rest.IsEmptyOrWhitespace()) {
    return;
  }
  auto* backslash = processor.New<Syntax::Inlines::LiteralInline>(std::string_view("\\"));
  backslash->Span = lineBreak->Span;
  backslash->Span.End = lineBreak->Span.Start;
  backslash->SetLine(lineBreak->Line());
  backslash->SetColumn(lineBreak->Column());
  lineBreak->ReplaceBy(backslash);
  processor.Emit(backslash);
}

}  // namespace

MarkdownObject* GenericAttributesParser::FindTarget(Parsers::InlineProcessor& processor,
                                                    DelimiterPath& path) {
  MarkdownObject* target = processor.Inline();
  if (processor.Inline() != nullptr && IsTextLike(*processor.Inline())) {
    target = path.NearestNonDelimiter(processor.Inline()->Parent());
  }
  if (target == nullptr || target == processor.Root()) target = processor.Block();
  return target;
}

Syntax::Block* GenericAttributesParser::FindLoneGroupTarget(Parsers::InlineProcessor& processor,
                                                            const StringSlice& rest,
                                                            const MarkdownObject& target) {
  // Only a plain paragraph (a block class of its own reports another kind) holding nothing
  // but the group hands it on.
  if (&target != processor.Block() ||
      processor.Block()->GetNodeType() != Syntax::NodeType::ParagraphBlock ||
      processor.Inline() != nullptr || processor.Root()->FirstChild() != nullptr ||
      !rest.IsEmptyOrWhitespace()) {
    return nullptr;
  }
  return FindNextSibling(*processor.Document(), *processor.Block());
}

GenericAttributesParser::GenericAttributesParser() { OpeningCharacters = {U'{'}; }

bool GenericAttributesParser::TryParse(StringSlice& slice, HtmlAttributes& attributes) {
  return TryParse(slice, attributes, nullptr);
}

bool GenericAttributesParser::TryParse(StringSlice& slice, HtmlAttributes& attributes,
                                       AttributeScanMemo* memo, GroupPlace place,
                                       GroupContent content) {
  if (slice.CurrentChar() != '{' || slice.PeekCharExtra(-1) == '{') return false;
  if (memo != nullptr) memo->Bind(slice);
  const GroupReader reader(slice, memo, place);
  ParsedGroup group;
  int closing = ReadGroup(reader, slice.Start + 1, group);
  if (closing < 0) {
    if (memo != nullptr) memo->MarkVisitedFailed();
    return false;
  }
  if (place == GroupPlace::EndOfLine) {
    // Groups glued one to the next end the line together; should one of them fail, the scans
    // that reach it fail at the end of a line only, as one ended by more text would.
    while (closing >= 0 && reader.At(closing + 1) == '{') {
      closing = ReadGroup(reader, closing + 2, group);
    }
    if (closing < 0 || !reader.EndsLine(closing + 1)) {
      if (memo != nullptr) memo->MarkVisitedUnended();
      return false;
    }
  }
  // Not remembered: a group of bare names holds no other brace, so no later scan passes it.
  if (memo != nullptr) memo->ForgetVisited();
  const bool bareNamesAllowed =
      content == GroupContent::BareNamesToo && group.Properties != nullptr;
  if (!group.IsAttributes() && !bareNamesAllowed) return false;
  if (group.Id) attributes.Id = std::move(group.Id);
  if (group.Classes) attributes.Classes = std::move(group.Classes);
  if (group.Properties) attributes.Properties = std::move(group.Properties);
  slice.Start = closing + 1;
  return true;
}

void GenericAttributesParser::FoldGroup(HtmlAttributes& group, bool dropScripting) {
  if (dropScripting) group.RemoveScriptingProperties();
  group.FoldProperties();
}

bool GenericAttributesParser::Match(Parsers::InlineProcessor& processor, StringSlice& slice) {
  const int start = slice.Start;
  auto& state = Parsers::Inlines::GetLeafState<GroupLeafState>(processor, *this);
  MarkdownObject* target = FindTarget(processor, state.Targets);
  // A group for the whole block is set off from the text and ends its line; one on an inline
  // element may stand anywhere and may be bare names. An ATX heading's group was read off its
  // opening line, which a group left in its text did not end.
  const bool forBlock = target == processor.Block();
  if (forBlock && (!IsSetOff(processor, slice) || IsAtxHeading(*processor.Block()))) return false;
  HtmlAttributes parsed;
  if (!TryParse(slice, parsed, &state.Scan, forBlock ? GroupPlace::EndOfLine : GroupPlace::Anywhere,
                ContentFor(*target))) {
    return false;
  }
  Syntax::Block* next = FindLoneGroupTarget(processor, slice, *target);
  if (next != nullptr && WritesNothing(*next)) {
    slice.Start = start;
    return false;
  }
  FoldGroup(parsed, DropsScriptingProperties);

  if (forBlock) KeepTrailingBackslash(processor, slice);
  if (next != nullptr) {
    processor.Block()->RemoveAfterProcessInlines = true;
    target = next;
  }

  HtmlAttributes& attributes =
      Renderers::Html::HtmlAttributesExtensions::GetAttributes(*target, *processor.Document());
  parsed.CopyTo(attributes, /*mergeIdAndProperties=*/true);
  Parsers::Inlines::SetSourceSpan(processor, attributes, start, slice.Start - 1);
  if (target == processor.Inline() &&
      processor.Inline()->GetNodeType() == Syntax::NodeType::EmphasisDelimiterInline) {
    state.Runs.Add(
        processor, attributes,
        static_cast<const Syntax::Inlines::EmphasisDelimiterInline&>(*processor.Inline()),
        StringSlice(slice.Text, start, slice.Start - 1), attributes.Span);
  }
  return true;
}

}  // namespace Zarodor::Extensions::GenericAttributes
