#include "engine/parsers/FencedBlockParserBase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"

namespace Zarodor::Parsers {

using Helpers::StringSlice;
using Syntax::Block;
using Syntax::IFencedBlock;
using Syntax::SourceSpan;

std::string_view FencedBlockParserBase<void>::UnescapeInDocument(BlockProcessor& processor,
                                                                 std::string_view text) {
  // The usual info word has neither escapes nor references: skip the general scan.
  const auto special = [](char c) { return c == '\\' || c == '&'; };
  if (!text.empty() && std::none_of(text.begin(), text.end(), special)) return text;
  std::string storage;
  const std::string_view result = Helpers::HtmlHelper::Unescape(text, storage);
  if (result.data() == text.data() && result.size() == text.size()) return result;
  return processor.Document()->CopyString(result);
}

namespace {

// Skips the run of `c` at the slice's start and gives its length. Fences are often long runs
// (32 backticks and more), so eight characters are compared at a time.
int SkipRun(StringSlice& slice, char c) noexcept {
  const int last = slice.LastReadable();
  if (slice.Start < 0 || slice.Start > last) return 0;
  const char* const begin = slice.Text.data() + slice.Start;
  const char* const end = slice.Text.data() + last + 1;
  const char* p = begin;
  const std::uint64_t pattern = 0x0101010101010101ull * static_cast<unsigned char>(c);
  std::uint64_t differ = 0;
  while (end - p >= 8) {
    std::memcpy(&differ, p, sizeof differ);
    differ ^= pattern;
    if (differ != 0) break;
    p += 8;
  }
  if (differ != 0) {
    // The first differing byte, in memory order.
    const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                               : std::countl_zero(differ);
    p += bit / 8;
  } else {
    while (p < end && *p == c) ++p;
  }
  const int count = static_cast<int>(p - begin);
  slice.Start += count;
  return count;
}

// What a byte of the info text may be, as bits: the table lets the info scan test one byte with
// one load.
enum InfoByte : std::uint8_t {
  // Space or tab: ends the info word.
  InfoSeparator = 1,
  // Ends the info word after a backtick fence.
  InfoBacktick = 2,
  // Starts an escape or a reference: the word needs unescaping.
  InfoEscape = 4,
  // White space other than space and tab, or a byte of a multi-byte character (which may be
  // white space): the word may need trimming.
  InfoMayTrim = 8,
};

constexpr std::array<std::uint8_t, 256> MakeInfoByteTable() noexcept {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    std::uint8_t kind = 0;
    if (c == ' ' || c == '\t') {
      kind = InfoSeparator;
    } else if (c == '`') {
      kind = InfoBacktick;
    } else if (c == '\\' || c == '&') {
      kind = InfoEscape;
    } else if (c >= 0x80 || Helpers::CharHelper::IsWhitespace(static_cast<char>(c))) {
      kind = InfoMayTrim;
    }
    table[static_cast<std::size_t>(c)] = kind;
  }
  return table;
}

constexpr std::array<std::uint8_t, 256> InfoByteTable = MakeInfoByteTable();

// The first space, tab or (after a backtick fence) backtick of the info text, or npos; `kinds`
// receives the `InfoByte` bits of the bytes before it.
std::size_t FindSeparator(std::string_view text, char openingCharacter,
                          std::uint8_t& kinds) noexcept {
  const std::uint8_t stop = openingCharacter == '`' ? InfoSeparator | InfoBacktick : InfoSeparator;
  std::uint8_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t kind = InfoByteTable[static_cast<unsigned char>(text[i])];
    if ((kind & stop) != 0) {
      kinds = seen;
      return i;
    }
    seen |= kind;
  }
  kinds = seen;
  return std::string_view::npos;
}

// The decoded info word ends at the first space, tab or line end a reference gave it ("a&#32;b",
// "a&#xa;b"), as the fence line's own spaces end it; what follows opens the arguments. A form
// feed stays text, as it does when written. True when the word was cut, with `Info` and
// `Arguments` set from the decoded `text`.
bool CutDecodedWord(BlockProcessor& processor, StringSlice text, IFencedBlock& fenced) {
  const auto endsWord = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  const std::string_view word = *fenced.Info;
  if (std::none_of(word.begin(), word.end(), endsWord)) return false;
  text.Trim();
  StringSlice decoded(FencedBlockParserBase<>::UnescapeInDocument(processor, text.AsSpan()));
  decoded.Trim();
  const std::string_view all = decoded.AsSpan();
  const std::size_t cut =
      static_cast<std::size_t>(std::find_if(all.begin(), all.end(), endsWord) - all.begin());
  StringSlice arguments(all.substr(cut));
  arguments.Trim();
  fenced.Info = all.substr(0, cut);
  fenced.Arguments = arguments.AsSpan();
  return true;
}

// The info parse of every fence line: trivia, arguments, escapes and references.
[[gnu::noinline]] bool ParseInfo(BlockProcessor& processor, StringSlice& line, IFencedBlock& fenced,
                                 char openingCharacter) {
  StringSlice text = line;
  const bool trackTrivia = processor.TrackTrivia();
  if (trackTrivia) {
    // With trivia the fence line is not trimmed before it reaches here.
    const int start = text.Start;
    text.TrimStart();
    fenced.GetOrSetFenceTrivia().TriviaAfterFencedChar =
        StringSlice(text.Text, start, text.Start - 1);
  }

  const std::string_view rest = text.AsSpan();
  std::uint8_t kinds = 0;
  const std::size_t separator = FindSeparator(rest, openingCharacter, kinds);
  // The info of a backtick fence may not hold a backtick.
  if (openingCharacter == '`' && separator != std::string_view::npos &&
      rest.find('`', separator) != std::string_view::npos) {
    return false;
  }

  const int separatorIndex =
      separator == std::string_view::npos ? text.End + 1 : text.Start + static_cast<int>(separator);
  StringSlice info(text.Text, text.Start, separatorIndex - 1);
  bool cut = false;
  if (kinds == 0 && separator != 0 && !rest.empty()) {
    // The usual info word: nothing to trim (it holds no white space) and nothing to unescape.
    fenced.Info = rest.substr(0, separator);
  } else {
    info.Trim();
    // A reference may decode to white space ("&nbsp;"): the word does not keep it.
    StringSlice word(FencedBlockParserBase<>::UnescapeInDocument(processor, info.AsSpan()));
    if ((kinds & InfoEscape) != 0) word.Trim();
    fenced.Info = word.AsSpan();
    cut = (kinds & InfoEscape) != 0 && CutDecodedWord(processor, text, fenced);
  }

  if (separator == std::string_view::npos) {
    if (!cut) fenced.Arguments = std::string_view("");
    if (trackTrivia) {
      auto& trivia = fenced.GetOrSetFenceTrivia();
      trivia.UnescapedInfo = info;
      trivia.TriviaAfterInfo = StringSlice(text.Text, info.End + 1, text.End);
    }
    return true;
  }

  StringSlice arguments(text.Text, separatorIndex, text.End);
  arguments.Trim();
  if (!cut)
    fenced.Arguments = FencedBlockParserBase<>::UnescapeInDocument(processor, arguments.AsSpan());
  if (trackTrivia) {
    auto& trivia = fenced.GetOrSetFenceTrivia();
    trivia.UnescapedInfo = info;
    trivia.TriviaAfterInfo = StringSlice(text.Text, info.End + 1, arguments.Start - 1);
    trivia.UnescapedArguments = arguments;
    trivia.TriviaAfterArguments = StringSlice(text.Text, arguments.End + 1, text.End);
  }
  return true;
}

}  // namespace

void FencedBlockParserBase<void>::SetInfoPrefix(std::optional<std::string> value) {
  if (value == infoPrefix_) return;
  infoPrefix_ = std::move(value);
  if (!infoPrefix_) {
    infoPrefixCache_.reset();
    return;
  }
  infoPrefixCache_ = std::make_unique<Helpers::TransformedStringCache>(
      [prefix = *infoPrefix_](std::string_view info) {
        std::string result = prefix;
        result += info;
        return result;
      });
}

BlockState FencedBlockParserBase<void>::TryOpen(BlockProcessor& processor) {
  if (processor.Indent() > 3) return BlockState::None;

  StringSlice line = processor.Line();
  const char matchChar = line.CurrentChar();
  const int count = SkipRun(line, matchChar);
  if (count < MinimumMatchCount || count > MaximumMatchCount) return BlockState::None;
  if (!processor.TrackTrivia()) line.TrimStart();

  auto [block, fenced] = CreateBlock(processor);
  block->SetColumn(processor.Column());
  fenced->FencedChar = matchChar;
  fenced->OpeningFencedCharCount = count;
  block->Span = SourceSpan(processor.Start(), line.Start);

  if (TryParseAttributes) TryParseAttributes(processor, line, *block);
  if (InfoParser && !InfoParser(processor, line, *fenced, matchChar)) {
    // The refused block gives back the pending lines it took.
    if (auto* trivia = block->TryGetBlockTrivia();
        trivia != nullptr && trivia->LinesBefore != nullptr) {
      BlockProcessorInternals::LinesBefore(processor) = std::move(trivia->LinesBefore);
    }
    return BlockState::None;
  }

  if (fenced->Info && !fenced->Info->empty()) {
    // A word that already starts with the prefix ("language-r") is not given it twice. Blocks
    // with no other attribute share one set per class.
    // Both arms are views: a `std::string` arm would make the other a temporary string too,
    // gone before the view is read.
    const std::string_view prefix = infoPrefix_ && !fenced->Info->starts_with(*infoPrefix_)
                                        ? std::string_view(*infoPrefix_)
                                        : std::string_view();
    Renderers::Html::HtmlAttributesExtensions::AddClass(*block, *processor.Document(), prefix,
                                                        *fenced->Info);
  }

  processor.PushNewBlock(block);
  return BlockState::ContinueDiscard;
}

bool FencedBlockParserBase<void>::DefaultInfoParser(BlockProcessor& processor, StringSlice& line,
                                                    IFencedBlock& fenced, char openingCharacter) {
  if (!processor.TrackTrivia()) {
    // The usual info text: one word alone on the line that needs neither trimming nor
    // unescaping, taken as it is.
    const std::string_view rest = line.AsSpan();
    std::uint8_t kinds = 0;
    if (!rest.empty() && FindSeparator(rest, openingCharacter, kinds) == std::string_view::npos &&
        kinds == 0) {
      fenced.Info = rest;
      fenced.Arguments = std::string_view("");
      return true;
    }
  }
  return ParseInfo(processor, line, fenced, openingCharacter);
}

BlockState FencedBlockParserBase<void>::TryContinue(BlockProcessor& processor, Block& block) {
  return ContinueFenced(processor, block, GetFencedBlock(block));
}

int FencedBlockParserBase<void>::ClosingFenceLength(const BlockProcessor& processor,
                                                    char fenceChar) noexcept {
  if (processor.Indent() >= 4) return 0;
  StringSlice line = processor.Line();
  const int count = SkipRun(line, fenceChar);
  // Only spaces and tabs may follow the run: "```" and a U+00A0 is a line of the code.
  line.TrimStartSpacesAndTabs();
  return line.IsEmpty() ? count : 0;
}

bool FencedBlockParserBase<void>::TryCloseFence(BlockProcessor& processor, Block& block,
                                                IFencedBlock& fenced) {
  const int count = ClosingFenceLength(processor, fenced.FencedChar);
  if (count == 0 || count < fenced.OpeningFencedCharCount) return false;
  const int runStart = processor.Line().Start;
  StringSlice line = processor.Line();
  line.Start = runStart + count;
  block.Span.End = line.Start - 1;
  fenced.ClosingFencedCharCount = count;
  if (processor.TrackTrivia()) {
    block.NewLine = processor.Line().NewLine;
    fenced.GetOrSetFenceTrivia().TriviaBeforeClosingFence = processor.UseTrivia(runStart - 1);
    block.SetTriviaAfter(StringSlice(line.Text, line.Start, line.End));
  }
  return true;
}

}  // namespace Zarodor::Parsers
