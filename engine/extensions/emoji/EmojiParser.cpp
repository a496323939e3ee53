#include "engine/extensions/emoji/EmojiParser.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/extensions/emoji/EmojiInline.h"
#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/InlineProcessor.h"

namespace Zarodor::Extensions::Emoji {

using Helpers::CharHelper;

namespace {

/// A key that ends in a letter or digit and runs on into a name or a path (":set", "<30",
/// ":s/a/b/") is the start of a word or an editor command, not a smiley.
bool EndsInsideWord(std::string_view key, char next) {
  return CharHelper::IsAsciiLetterOrDigit(key.back()) &&
         (CharHelper::IsAsciiLetterOrDigit(next) || next == '_' || next == '/');
}

constexpr bool IsArrowStroke(char c) { return c == '<' || c == '>' || c == '-' || c == '='; }

/// An arrow key that runs on into another stroke ("<--", "<==", "->>") is the start of a longer
/// arrow drawn in text, which would be left half replaced.
bool RunsIntoLongerArrow(std::string_view key, char next) {
  return IsArrowStroke(next) && std::all_of(key.begin(), key.end(), IsArrowStroke);
}

}  // namespace

EmojiParser::EmojiParser(std::shared_ptr<const EmojiMapping> emojiMapping)
    : mapping_(std::move(emojiMapping)) {
  if (mapping_ == nullptr) Helpers::ThrowHelper::ArgumentNullException("emojiMapping");
  OpeningCharacters = mapping_->OpeningCharacters;
  // `Match` declines after any character but white space (and the start of the text), so the
  // literal scan need not stop at a key's first character inside a word.
  for (int c = 1; c < 128; ++c) {
    if (!CharHelper::IsWhitespace(static_cast<char>(c)))
      RefusedAfter.set(static_cast<std::size_t>(c));
  }
}

std::bitset<128> EmojiParser::RefusedBeforeOpening(char32_t opening) const {
  const auto& openings = mapping_->OpeningCharacters;
  const auto found = std::find(openings.begin(), openings.end(), opening);
  if (found == openings.end()) return RefusedBefore;
  return ~mapping_->SecondCharacters[static_cast<std::size_t>(found - openings.begin())] |
         RefusedBefore;
}

bool EmojiParser::Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) {
  // A key glued to a word ("a:b:") is not meant as one; the start of the text counts as space.
  const std::string_view before = processor.TextBefore(slice);
  const char32_t previous = CharHelper::DecodeUtf8Before(before, before.size()).CodePoint;
  if (previous != 0 && !CharHelper::IsWhitespace(previous)) return false;

  const Helpers::CompactPrefixTree<std::string>::KeyValuePair* match = nullptr;
  if (!mapping_->PrefixTree.TryMatchLongest(slice.AsSpan(), match)) return false;
  const char next = slice.PeekChar(static_cast<int>(match->first.size()));
  if (EndsInsideWord(match->first, next) || RunsIntoLongerArrow(match->first, next)) return false;

  // The mapping may go before the document does, so the node keeps its own copy of the emoji.
  const int start = slice.Start;
  const auto length = static_cast<int>(match->first.size());
  auto* emoji = processor.New<EmojiInline>(processor.Document()->CopyString(match->second));
  emoji->Match = slice.Text.substr(static_cast<std::size_t>(start), match->first.size());
  int line = 0;
  int column = 0;
  emoji->Span.Start = processor.GetSourcePosition(start, line, column);
  emoji->Span.End = emoji->Span.Start + length - 1;
  emoji->SetLine(line);
  emoji->SetColumn(column);
  processor.Emit(emoji);
  slice.Start = start + length;
  return true;
}

}  // namespace Zarodor::Extensions::Emoji
