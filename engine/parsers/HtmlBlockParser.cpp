#include "engine/parsers/HtmlBlockParser.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/CompactPrefixTree.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Parsers {

using Helpers::CharHelper;
using Helpers::StringSlice;
using Syntax::HtmlBlock;
using Syntax::HtmlBlockType;

namespace {

using TagTree = Helpers::CompactPrefixTree<std::int32_t, std::string_view>;

// The tag names that open a block of kind 4 (pre, script, style, textarea) or 5 (the others),
// with their index.
const TagTree& BlockTags() {
  static const TagTree tags = [] {
    constexpr std::string_view names[] = {
        "address", "article",  "aside",   "base",     "basefont", "blockquote", "body",
        "caption", "center",   "col",     "colgroup", "dd",       "details",    "dialog",
        "dir",     "div",      "dl",      "dt",       "fieldset", "figcaption", "figure",
        "footer",  "form",     "frame",   "frameset", "h1",       "h2",         "h3",
        "h4",      "h5",       "h6",      "head",     "header",   "hr",         "html",
        "iframe",  "legend",   "li",      "link",     "main",     "menu",       "menuitem",
        "nav",     "noframes", "ol",      "optgroup", "option",   "p",          "param",
        "pre",     "script",   "section", "style",    "summary",  "table",      "textarea",
        "tbody",   "td",       "tfoot",   "th",       "thead",    "title",      "tr",
        "track",   "ul",       "search"};
    static_assert(std::size(names) == 66);
    TagTree tree(66, 96, 86);
    for (std::int32_t i = 0; i < 66; ++i) tree.Add(names[i], i);
    return tree;
  }();
  return tags;
}

constexpr std::int32_t PreIndex = 49;
constexpr std::int32_t ScriptIndex = 50;
constexpr std::int32_t StyleIndex = 52;
constexpr std::int32_t TextareaIndex = 55;

constexpr int MaxTagNameLength = 10;

// Whether the slice starts with a tag name (a letter, then letters, digits and '-') followed by
// a character that no opening tag can have there: not white space (nor a byte of a wider
// character), '/' or '>'. Such a line, an autolink for one, is refused before the tag parser
// reads it.
bool OpenTagNameEndsTheTag(const StringSlice& line) noexcept {
  const std::string_view text = line.Text;
  const int stop = line.LastReadable();
  int position = line.Start;
  if (position < 0 || position > stop ||
      !CharHelper::IsAsciiLetter(text[static_cast<std::size_t>(position)])) {
    return false;
  }
  do {
    ++position;
  } while (position <= stop &&
           (CharHelper::IsAsciiLetterOrDigit(text[static_cast<std::size_t>(position)]) ||
            text[static_cast<std::size_t>(position)] == '-'));
  if (position > stop) return true;  // the line ends inside the tag
  const char c = text[static_cast<std::size_t>(position)];
  return static_cast<unsigned char>(c) < 0x80 && c != '/' && c != '>' && c != '\0' &&
         !CharHelper::IsWhitespace(c);
}

// Whether the tag name at the slice's cursor is pre, script, style or textarea (any case): an
// open tag of these starts a block only as the first kind, never as the seventh.
bool IsRawTextTagName(const StringSlice& line) noexcept {
  const std::string_view text = line.Text;
  const int stop = line.LastReadable();
  char name[8];
  int length = 0;
  for (int position = line.Start; position >= 0 && position <= stop; ++position) {
    const char c = text[static_cast<std::size_t>(position)];
    if (!CharHelper::IsAsciiLetterOrDigit(c) && c != '-') break;
    if (length == static_cast<int>(sizeof(name))) return false;
    name[length++] = CharHelper::ToLowerAscii(c);
  }
  const std::string_view tag(name, static_cast<std::size_t>(length));
  return tag == "pre" || tag == "script" || tag == "style" || tag == "textarea";
}

}  // namespace

HtmlBlockParser::HtmlBlockParser() { OpeningCharacters = {U'<'}; }

BlockState HtmlBlockParser::TryOpen(BlockProcessor& processor) {
  const BlockState state = MatchStart(processor);
  if (state != BlockState::Continue) return state;
  // A construct that ends on its first line is closed at once.
  return MatchEnd(processor, *static_cast<HtmlBlock*>(processor.NewBlocks().back()));
}

BlockState HtmlBlockParser::TryContinue(BlockProcessor& processor, Syntax::Block& block) {
  return MatchEnd(processor, static_cast<HtmlBlock&>(block));
}

BlockState HtmlBlockParser::MatchStart(BlockProcessor& processor) {
  if (processor.Indent() > 3) return BlockState::None;

  StringSlice line = processor.Line();
  const int startPosition = line.Start;
  const int startColumn = processor.ColumnBeforeIndent();
  if (!line.IsEmpty()) line.NextChar();

  const BlockState state = TryParseTagType16(processor, line, startColumn, startPosition);
  if (state != BlockState::None) return state;

  // Kind 6 cannot interrupt a paragraph.
  const Syntax::Block* current = processor.CurrentBlock();
  if (current != nullptr && Syntax::IsExactly<Syntax::ParagraphBlock>(*current)) {
    return BlockState::None;
  }
  return TryParseTagType7(processor, line, startColumn, startPosition);
}

BlockState HtmlBlockParser::TryParseTagType16(BlockProcessor& processor, StringSlice line,
                                              int startColumn, int startPosition) {
  char c = line.CurrentChar();
  if (c == '!') {
    c = line.NextChar();
    if (c == '-' && line.PeekChar(1) == '-') {
      return CreateHtmlBlock(processor, HtmlBlockType::Comment, startColumn, startPosition);
    }
    if (CharHelper::IsAsciiLetter(c)) {
      return CreateHtmlBlock(processor, HtmlBlockType::DocumentType, startColumn, startPosition);
    }
    if (c == '[' && line.Match("CDATA[", 1)) {
      return CreateHtmlBlock(processor, HtmlBlockType::CData, startColumn, startPosition);
    }
    return BlockState::None;
  }
  if (c == '?') {
    return CreateHtmlBlock(processor, HtmlBlockType::ProcessingInstruction, startColumn,
                           startPosition);
  }

  const bool isClosingTag = c == '/';
  if (isClosingTag) c = line.NextChar();

  // The name is read straight from the text: each of its characters is one byte.
  const std::string_view text = line.Text;
  const int stop = line.LastReadable();
  char name[MaxTagNameLength];
  int length = 0;
  int position = line.Start;
  for (; length < MaxTagNameLength; ++length) {
    if (CharHelper::IsAsciiLetter(c)) {
      name[length] = static_cast<char>(c | 0x20);
    } else if (CharHelper::IsAsciiDigit(c)) {
      name[length] = c;
    } else {
      break;
    }
    ++position;
    c = position <= stop ? text[static_cast<std::size_t>(position)] : '\0';
  }
  line.Start = position;

  // "/>" may end the name of a closing tag too ("</div/>").
  const bool isSelfClosing = c == '/' && line.PeekChar(1) == '>';
  if (!(c == '>' || c == '\0' || isSelfClosing || CharHelper::IsSpaceOrTab(c)) || length == 0) {
    return BlockState::None;
  }

  const TagTree::KeyValuePair* match = nullptr;
  if (!BlockTags().TryMatchExact(std::string_view(name, static_cast<std::size_t>(length)), match)) {
    return BlockState::None;
  }
  const std::int32_t index = match->second;
  if (index == PreIndex || index == ScriptIndex || index == StyleIndex || index == TextareaIndex) {
    if (isClosingTag || isSelfClosing) return BlockState::None;
    return CreateHtmlBlock(processor, HtmlBlockType::ScriptPreOrStyle, startColumn, startPosition);
  }
  return CreateHtmlBlock(processor, HtmlBlockType::InterruptingBlock, startColumn, startPosition);
}

BlockState HtmlBlockParser::TryParseTagType7(BlockProcessor& processor, StringSlice line,
                                             int startColumn, int startPosition) {
  if (OpenTagNameEndsTheTag(line)) return BlockState::None;
  const bool isClosingTag = line.CurrentChar() == '/';
  if (!isClosingTag && IsRawTextTagName(line)) return BlockState::None;
  const bool parsed = isClosingTag ? Helpers::HtmlHelper::TryParseHtmlCloseTag(line)
                                   : Helpers::HtmlHelper::TryParseHtmlTagOpenTag(line);
  if (!parsed) return BlockState::None;
  // Only white space may follow the tag.
  line.TrimStart();
  if (!line.IsEmpty()) return BlockState::None;
  return CreateHtmlBlock(processor, HtmlBlockType::NonInterruptingBlock, startColumn,
                         startPosition);
}

BlockState HtmlBlockParser::MatchEnd(BlockProcessor& processor, HtmlBlock& block) {
  // A line with nothing but spaces or tabs after the container markers is a blank line: it ends
  // these blocks and is not part of them. Asked before the cursor goes back over the indent.
  if ((block.Type == HtmlBlockType::InterruptingBlock ||
       block.Type == HtmlBlockType::NonInterruptingBlock) &&
      processor.IsBlankLine()) {
    return BlockState::BreakDiscard;
  }

  // The line is appended with its indentation.
  processor.GoToColumn(processor.ColumnBeforeIndent());
  const StringSlice& line = processor.Line();

  int index = -1;
  int length = 0;
  auto find = [&](std::string_view end, bool ignoreCase) {
    if (index >= 0) return;
    index = line.IndexOf(end, 0, ignoreCase);
    length = static_cast<int>(end.size());
  };
  switch (block.Type) {
    case HtmlBlockType::DocumentType:
      find(">", false);
      break;
    case HtmlBlockType::CData:
      find("]]>", false);
      break;
    case HtmlBlockType::Comment:
      find("-->", false);
      break;
    case HtmlBlockType::ProcessingInstruction:
      find("?>", false);
      break;
    case HtmlBlockType::ScriptPreOrStyle:
      find("</script>", true);
      find("</pre>", true);
      find("</style>", true);
      find("</textarea>", true);
      break;
    case HtmlBlockType::InterruptingBlock:
    case HtmlBlockType::NonInterruptingBlock:
      break;
  }

  BlockState state = BlockState::Continue;
  if (index >= 0) {
    block.UpdateSpanEnd(index + length);
    state = BlockState::Break;
  }
  block.Span.End = line.End;
  block.NewLine = line.NewLine;
  return state;
}

BlockState HtmlBlockParser::CreateHtmlBlock(BlockProcessor& processor, HtmlBlockType type,
                                            int startColumn, int startPosition) {
  auto* block = processor.New<HtmlBlock>(this);
  block->Type = type;
  block->SetColumn(startColumn);
  block->Span.Start = startPosition;
  if (processor.TrackTrivia()) {
    block->GetOrSetBlockTrivia().LinesBefore =
        std::move(BlockProcessorInternals::LinesBefore(processor));
    block->NewLine = processor.Line().NewLine;
  }
  processor.PushNewBlock(block);
  return BlockState::Continue;
}

}  // namespace Zarodor::Parsers
