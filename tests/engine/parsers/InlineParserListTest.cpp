#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/parsers/InlineParserList.h"
#include "tests/engine/parsers/TestParsers.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::OrderedList;
using Zarodor::Parsers::InlineParserList;

std::unique_ptr<InlineParserList> ListOpeningAt(std::vector<char32_t> openings) {
  OrderedList<InlineParser> parsers;
  for (char32_t c : openings) {
    parsers.Add(
        std::make_unique<ActionParser>(c, [](InlineProcessor&, StringSlice&) { return false; }));
  }
  return std::make_unique<InlineParserList>(std::move(parsers));
}

// The list's search from random starts to random ends over random texts of `alphabet`, against
// `expected(text, start, end)`, a byte-by-byte answer.
template <class Expected>
void ExpectSearchAgrees(const InlineParserList& list, const Expected& expected,
                        const std::string& alphabet, unsigned seed, int rounds, int maxLength) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength));
    for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
    const int start = static_cast<int>(random() % (length + 1));
    const int end = static_cast<int>(random() % (length + 2)) - 1;
    ASSERT_EQ(list.IndexOfOpeningCharacter(text, start, end), expected(text, start, end))
        << text << " " << start << " " << end;
  }
}

TEST(InlineParserListTest, PostInlineProcessorsInListOrder) {
  std::vector<std::string> log;
  OrderedList<InlineParser> parsers;
  auto* first = parsers.Add(std::make_unique<RecordingPostProcessor>("a", true, log));
  parsers.Add(std::make_unique<DecliningStarParser>());
  auto* second = parsers.Add(std::make_unique<RecordingPostProcessor>("b", true, log));
  InlineParserList list(std::move(parsers));
  ASSERT_EQ(list.PostInlineProcessors().size(), 2u);
  EXPECT_EQ(list.PostInlineProcessors()[0], first);
  EXPECT_EQ(list.PostInlineProcessors()[1], second);
  EXPECT_EQ(second->Index, 2);
}

// The fast search must give the character map's answer for every text and range.
TEST(InlineParserListTest, OpeningCharacterSearchAgreesWithTheCharacterMap) {
  std::vector<std::vector<char32_t>> sets = {
      {U'*'},
      {U'&', U'[', U'!', U']', U'\\', U'*', U'_', U'`', U'<', U'\n'},
      {},
      {U'*', U'\u2022'},  // a non-ASCII opening character
  };
  std::vector<char32_t> many;
  for (char32_t c = U'!'; c < U'!' + 20; ++c) many.push_back(c);
  sets.push_back(many);

  const std::string alphabet = "ab *_[]!&\\`<\n\xE2\x80\xA2\xC3\xA9#x\"";
  std::mt19937 random(7);
  for (const auto& set : sets) {
    const auto list = ListOpeningAt(set);
    for (int round = 0; round < 300; ++round) {
      std::string text;
      const int length = static_cast<int>(random() % 60);
      for (int i = 0; i < length; ++i) text.push_back(alphabet[random() % alphabet.size()]);
      const int start = length == 0 ? 0 : static_cast<int>(random() % (length + 1));
      const int end = static_cast<int>(random() % (length + 2)) - 1;
      ASSERT_EQ(list->IndexOfOpeningCharacter(text, start, end),
                list->ParsersByChar().IndexOfOpeningCharacter(text, start, end))
          << text << " " << start << " " << end;
    }
  }
}

// The scan runs past an opening character only when every parser of it refuses the character
// before it and no global parser would be tried there.
TEST(InlineParserListTest, OpeningCharactersRefusedAfterTheirNeighbourAreSkipped) {
  const auto declining = [](InlineProcessor&, StringSlice&) { return false; };
  const auto refusingAfterLetters = [&](char32_t opening) {
    auto parser = std::make_unique<ActionParser>(opening, declining);
    for (char c = 'a'; c <= 'z'; ++c) parser->RefusedAfter.set(static_cast<std::size_t>(c));
    return parser;
  };
  struct Case {
    const char* name;
    bool secondParserForH;  // a second 'h' parser that refuses nothing
    bool globalParser;
    int expected;
  };
  const std::string text = "the *oh h";
  const Case cases[] = {
      {"skips the h inside the word", false, false, 4},
      {"every parser must refuse", true, false, 1},
      {"a global parser keeps every stop", false, true, 1},
  };
  for (const Case& c : cases) {
    OrderedList<InlineParser> parsers;
    parsers.Add(refusingAfterLetters(U'h'));
    if (c.secondParserForH) parsers.Add(std::make_unique<ActionParser>(U'h', declining));
    parsers.Add(std::make_unique<ActionParser>(U'*', declining));
    if (c.globalParser) {
      auto global = std::make_unique<ActionParser>(U'h', declining);
      global->OpeningCharacters.clear();
      parsers.Add(std::move(global));
    }
    const InlineParserList list(std::move(parsers));
    EXPECT_EQ(list.IndexOfOpeningCharacter(text, 1, static_cast<int>(text.size()) - 1), c.expected)
        << c.name;
  }
  // After the '*' (not a letter) and after a space the 'h' is a stop again.
  OrderedList<InlineParser> parsers;
  parsers.Add(refusingAfterLetters(U'h'));
  const InlineParserList list(std::move(parsers));
  EXPECT_EQ(list.IndexOfOpeningCharacter("ah*h", 1, 3), 3);
  EXPECT_EQ(list.IndexOfOpeningCharacter("oh h", 0, 3), 3);
  EXPECT_EQ(list.IndexOfOpeningCharacter("hh", 0, 1), 0);  // nothing stands before the text
}

// An opening character whose parsers all refuse the byte after it is passed over too, but only
// by a byte inside the searched range: at the range's end the stop stays.
TEST(InlineParserListTest, OpeningCharactersRefusedBeforeTheirNextByteAreSkipped) {
  const auto declining = [](InlineProcessor&, StringSlice&) { return false; };
  OrderedList<InlineParser> parsers;
  auto h = std::make_unique<ActionParser>(U'h', declining);
  h->RefusedBefore.set();
  h->RefusedBefore.reset('t');
  parsers.Add(std::move(h));
  parsers.Add(std::make_unique<ActionParser>(U'*', declining));
  const InlineParserList list(std::move(parsers));
  struct Case {
    const char* text;
    int start;
    int end;
    int expected;
  };
  const Case cases[] = {
      {"ha ht", 0, 4, 3},      // "ha" refused, "ht" kept
      {"he*", 0, 2, 2},        // the '*' after a refused 'h'
      {"ah", 0, 1, 1},         // nothing after the 'h' within the range
      {"hx", 0, 0, 0},         // the byte after lies past the range's end
      {"h\xC3\xA9", 0, 2, 0},  // a non-ASCII byte after refuses nothing
      {"hhhhhhhhhhhhhhhhhhhht", 0, 20, 19},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(list.IndexOfOpeningCharacter(c.text, c.start, c.end), c.expected) << c.text;
  }
}

// Long texts where refused openings crowd one 16-byte chunk: the answer is the first opening
// character, byte by byte, that does not follow a letter (the 'h' parser) or a digit (the 'w'
// parser), found from any start.
TEST(InlineParserListTest, RefusedOpeningsAreSkippedInLongTexts) {
  const auto declining = [](InlineProcessor&, StringSlice&) { return false; };
  OrderedList<InlineParser> parsers;
  auto h = std::make_unique<ActionParser>(U'h', declining);
  for (char c = 'a'; c <= 'z'; ++c) h->RefusedAfter.set(static_cast<std::size_t>(c));
  h->RefusedAfter.set('h');
  auto w = std::make_unique<ActionParser>(U'w', declining);
  for (char c = '0'; c <= '9'; ++c) w->RefusedAfter.set(static_cast<std::size_t>(c));
  parsers.Add(std::move(h));
  parsers.Add(std::move(w));
  parsers.Add(std::make_unique<ActionParser>(U'*', declining));
  const InlineParserList list(std::move(parsers));
  const auto expected = [](const std::string& text, int start, int end) {
    for (int i = std::max(start, 0); i <= end && i < static_cast<int>(text.size()); ++i) {
      const char c = text[static_cast<std::size_t>(i)];
      const char before = i > 0 ? text[static_cast<std::size_t>(i - 1)] : ' ';
      const bool letter = before >= 'a' && before <= 'z';
      const bool digit = before >= '0' && before <= '9';
      if (c == '*' || (c == 'h' && !letter) || (c == 'w' && !digit)) return i;
    }
    return -1;
  };
  ExpectSearchAgrees(list, expected, "hhhwwa1 *\xC3\xA9", /*seed=*/11, /*rounds=*/2000,
                     /*maxLength=*/90);
}

// Openings refused by the byte before and by the byte after at once, beside openings that
// refuse nothing, as the auto-links' letters stand beside the punctuation of other parsers: the
// answer is the first opening, byte by byte, that its parser accepts there, from any start and
// to any end.
TEST(InlineParserListTest, OpeningsRefusedOnBothSidesAreSkippedInLongTexts) {
  const auto declining = [](InlineProcessor&, StringSlice&) { return false; };
  struct Letter {
    char opening;
    char acceptedAfter;  // the one byte after it that it does not refuse
  };
  const Letter letters[] = {{'h', 't'}, {'m', 'a'}, {'t', 'e'}};
  OrderedList<InlineParser> parsers;
  for (const Letter& letter : letters) {
    auto parser = std::make_unique<ActionParser>(static_cast<char32_t>(letter.opening), declining);
    for (char c = 'a'; c <= 'z'; ++c) parser->RefusedAfter.set(static_cast<std::size_t>(c));
    parser->RefusedBefore.set();
    parser->RefusedBefore.reset(static_cast<std::size_t>(letter.acceptedAfter));
    parsers.Add(std::move(parser));
  }
  parsers.Add(std::make_unique<ActionParser>(U'*', declining));
  const InlineParserList list(std::move(parsers));
  const auto expected = [&](const std::string& text, int start, int end) {
    end = std::min(end, static_cast<int>(text.size()) - 1);
    for (int i = std::max(start, 0); i <= end; ++i) {
      const char c = text[static_cast<std::size_t>(i)];
      if (c == '*') return i;
      for (const Letter& letter : letters) {
        if (c != letter.opening) continue;
        const char before = i > 0 ? text[static_cast<std::size_t>(i - 1)] : ' ';
        const bool refusedBefore = before >= 'a' && before <= 'z';
        const bool refusedAfter =
            i < end && static_cast<unsigned char>(text[static_cast<std::size_t>(i + 1)]) < 0x80 &&
            text[static_cast<std::size_t>(i + 1)] != letter.acceptedAfter;
        if (!refusedBefore && !refusedAfter) return i;
      }
    }
    return -1;
  };
  ExpectSearchAgrees(list, expected, "hmtaeeex  *\xC3\xA9", /*seed=*/13, /*rounds=*/3000,
                     /*maxLength=*/120);
}

// Openings that only a word start opens (refused after every ASCII letter and digit, as the
// auto-links' and emoji's letters are) are passed over in bulk inside words; the bytes at the
// edges of the letter and digit ranges, upper case and non-ASCII bytes before them must not be
// taken for word bytes, nor the other way round.
TEST(InlineParserListTest, OpeningsOnlyAWordStartOpensAreSkippedInsideWords) {
  const auto declining = [](InlineProcessor&, StringSlice&) { return false; };
  OrderedList<InlineParser> parsers;
  for (const char32_t opening : {U't', U'O', U'8'}) {
    auto parser = std::make_unique<ActionParser>(opening, declining);
    for (char c = 'a'; c <= 'z'; ++c) parser->RefusedAfter.set(static_cast<std::size_t>(c));
    for (char c = 'A'; c <= 'Z'; ++c) parser->RefusedAfter.set(static_cast<std::size_t>(c));
    for (char c = '0'; c <= '9'; ++c) parser->RefusedAfter.set(static_cast<std::size_t>(c));
    parsers.Add(std::move(parser));
  }
  parsers.Add(std::make_unique<ActionParser>(U'*', declining));
  const InlineParserList list(std::move(parsers));
  const auto isWordByte = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  const auto expected = [&](const std::string& text, int start, int end) {
    end = std::min(end, static_cast<int>(text.size()) - 1);
    for (int i = std::max(start, 0); i <= end; ++i) {
      const char c = text[static_cast<std::size_t>(i)];
      if (c == '*') return i;
      if (c != 't' && c != 'O' && c != '8') continue;
      if (i == 0 || !isWordByte(text[static_cast<std::size_t>(i - 1)])) return i;
    }
    return -1;
  };
  ExpectSearchAgrees(list, expected, "tttOO88azZA09@[`{/:_ *\xC3\xA9", /*seed=*/17, /*rounds=*/3000,
                     /*maxLength=*/120);
}

}  // namespace
}  // namespace ZarodorTests
