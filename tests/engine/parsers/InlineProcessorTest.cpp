/*
 * Runs the inline phase over hand-built leaf blocks and checks the resulting inline tree, source
 * positions, error cases and the reuse of delimiter nodes. A test normally chooses its parsers,
 * builds a leaf whose lines point into the document's source text, rents a processor and runs it
 * on the leaf, then reads the leaf's children. The fixture holds the document and the parser list
 * that the processor works with, so the parsers must be chosen before the processor is rented.
 * Small lambda parsers let a test act in the middle of a parse or record what the processor shows
 * them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/Exceptions.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/parsers/InlineParserList.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"
#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/inlines/LineBreakInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LiteralInline.h"
#include "tests/engine/parsers/TestParsers.h"

namespace ZarodorTests {
namespace {

using Zarodor::Helpers::NewLine;
using Zarodor::Helpers::OrderedList;
using Zarodor::Parsers::InlineParserList;
using Zarodor::Parsers::Inlines::FindLeafState;
using Zarodor::Parsers::Inlines::GetLeafState;
using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::ParagraphBlock;
using Zarodor::Syntax::Inlines::Inline;
using Zarodor::Syntax::Inlines::LineBreakInline;
using Zarodor::Syntax::Inlines::LinkDelimiterInline;
using Zarodor::Syntax::Inlines::LiteralInline;

// One line for Leaf to lay out: Column becomes that many spaces in front of Text, so {"cd", 2} is
// stored as "  cd" and a line end.
struct SourceLine {
  std::string_view Text;  // without its line ending
  int Column = 0;         // where the leaf's text starts in the source line
};

class InlineProcessorTest : public ::testing::Test {
 protected:
  // A leaf of type T over `lines` of a source text built here (each line ends with "\n").
  template <class T = ParagraphBlock>
  T* Leaf(std::initializer_list<SourceLine> lines, int firstLine = 0) {
    std::string source;
    // Offsets are noted instead of views because the string still grows and may move its storage
    // while the lines are added.
    std::vector<std::pair<int, int>> starts;  // (line start, text start)
    for (const SourceLine& line : lines) {
      const int lineStart = static_cast<int>(source.size());
      source.append(static_cast<std::size_t>(line.Column), ' ');
      starts.emplace_back(lineStart, static_cast<int>(source.size()));
      source.append(line.Text);
      source.push_back('\n');
    }
    // The line slices are cut from the view returned here and not from the local string, which is
    // gone when Leaf returns.
    source_ = document_.SetSourceText(source);
    auto* leaf = document_.New<T>();
    leaf->SetLine(firstLine);
    int i = 0;
    for (const SourceLine& line : lines) {
      const auto [lineStart, textStart] = starts[static_cast<std::size_t>(i)];
      // A slice's end is inclusive, hence the - 1: "cd" with its text at offset 5 runs from 5 to
      // 6, and an empty text ends one before its start. The indentation stays outside the slice
      // and is known only through the column and the line start.
      leaf->AppendLine(
          document_,
          StringSlice(source_, textStart, textStart + static_cast<int>(line.Text.size()) - 1,
                      NewLine::LineFeed),
          line.Column, firstLine + i, lineStart, false);
      ++i;
    }
    return leaf;
  }

  // Parsers enter the list in argument order, and tests look them up by that index. A later call
  // destroys the former list, so a processor rented with that list must be finished by then.
  template <class... P>
  void UseParsers(std::unique_ptr<P>... parsers) {
    OrderedList<InlineParser> list;
    (list.Add(std::move(parsers)), ...);
    parsers_ = std::make_unique<InlineParserList>(std::move(list));
  }

  InlineProcessor::Rental Processor(bool precise = false, bool trivia = false) {
    // A test that chose no parsers gets an empty list, which leaves its text to the processor's
    // own literal handling.
    if (parsers_ == nullptr) UseParsers<>();
    return InlineProcessor::Rent(&document_, parsers_.get(), precise, nullptr, trivia);
  }

  // Gives the direct children only, in order. The leaf must have been processed, since its inline
  // root is dereferenced without a check.
  static std::vector<Inline*> Children(Zarodor::Syntax::LeafBlock* leaf) {
    std::vector<Inline*> children;
    for (Inline* child : *leaf->Inline()) children.push_back(child);
    return children;
  }

  // Returns "?" for a node that is not a literal, so a wrong node type shows up as a failed text
  // comparison instead of a crash.
  static std::string TextOf(Inline* inl) {
    auto* literal = dynamic_cast<LiteralInline*>(inl);
    return literal != nullptr ? literal->ToString() : "?";
  }

  MarkdownDocument document_;
  std::string_view source_;
  std::unique_ptr<InlineParserList> parsers_;
};

TEST_F(InlineProcessorTest, TextWithoutOpeningCharacterIsOneLiteral) {
  UseParsers(std::make_unique<DecliningStarParser>());
  auto* leaf = Leaf({{"hello world"}});
  Processor()->ProcessInlineLeaf(leaf);
  const auto children = Children(leaf);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(TextOf(children[0]), "hello world");
  EXPECT_EQ(leaf->Lines.Count(), -1);  // the lines went back to the pool
}

// Both stars stop the scan and are refused, yet the text must not end up split at them into
// several literals.
TEST_F(InlineProcessorTest, DeclinedCharacterJoinsTheSurroundingLiteral) {
  UseParsers(std::make_unique<DecliningStarParser>());
  auto* leaf = Leaf({{"a * b * c"}});
  Processor()->ProcessInlineLeaf(leaf);
  const auto children = Children(leaf);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(TextOf(children[0]), "a * b * c");
}

// The two spaces after "ab" make the first break hard and appear in no literal; "cd" has none
// after it, so the second break is soft.
TEST_F(InlineProcessorTest, SpacesBeforeALineEndAreLeftToTheLineBreak) {
  UseParsers(std::make_unique<TestLineBreakParser>());
  auto* leaf = Leaf({{"ab  "}, {"cd"}, {"ef"}});
  Processor()->ProcessInlineLeaf(leaf);
  const auto children = Children(leaf);
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(TextOf(children[0]), "ab");
  EXPECT_TRUE(static_cast<LineBreakInline*>(children[1])->IsHard);
  EXPECT_EQ(TextOf(children[2]), "cd");
  EXPECT_FALSE(static_cast<LineBreakInline*>(children[3])->IsHard);
  EXPECT_EQ(TextOf(children[4]), "ef");
}

TEST_F(InlineProcessorTest, PositionsAreZeroWithoutPreciseLocations) {
  UseParsers(std::make_unique<MarkerParser>());
  auto* leaf = Leaf({{"ab"}, {"c@d"}}, 3);
  Processor(false)->ProcessInlineLeaf(leaf);
  for (Inline* child : Children(leaf)) {
    EXPECT_EQ(child->Span, Zarodor::Syntax::SourceSpan(0, 0));
    EXPECT_EQ(child->Line(), 0);
    EXPECT_EQ(child->Column(), 0);
  }
}

TEST_F(InlineProcessorTest, PrecisePositionsAcrossLines) {
  UseParsers(std::make_unique<MarkerParser>());
  // Source: "ab\n" (0-2), "  cd\n" (3-7), "   x@y\n" (8-14): the '@' is at offset 12.
  auto* leaf = Leaf({{"ab"}, {"cd", 2}, {"x@y", 3}}, 5);
  Processor(true)->ProcessInlineLeaf(leaf);
  const auto children = Children(leaf);
  ASSERT_EQ(children.size(), 3u);
  Inline* marker = children[1];
  // The third line starts at offset 8, so offset 12 is column 4, and its line number is 5 + 2 = 7.
  EXPECT_EQ(marker->Span, Zarodor::Syntax::SourceSpan(12, 12));
  EXPECT_EQ(marker->Line(), 7);
  EXPECT_EQ(marker->Column(), 4);
  // No parser here takes line ends, so the first literal runs over all three lines up to the 'x'
  // at offset 11, with the indentation between them inside its span.
  EXPECT_EQ(children[0]->Span, Zarodor::Syntax::SourceSpan(0, 11));
  EXPECT_EQ(children[2]->Span, Zarodor::Syntax::SourceSpan(13, 13));
  EXPECT_EQ(children[2]->Column(), 5);
  EXPECT_EQ(leaf->Inline()->Span, Zarodor::Syntax::SourceSpan(0, 13));
  EXPECT_GE(leaf->Span.End, 13);
}

TEST_F(InlineProcessorTest, SourcePositionOfLocalSpans) {
  auto* leaf = Leaf({{"ab"}, {"cd", 1}});
  auto processor = Processor(true);
  processor->ProcessInlineLeaf(leaf);
  // Local offsets count the leaf's text "ab\ncd" without the indentation, so the 'd' is at 4; in
  // the source one space stands before "cd", which moves it to 5.
  EXPECT_EQ(processor->GetSourcePositionFromLocalSpan({0, 4}), Zarodor::Syntax::SourceSpan(0, 5));
  EXPECT_EQ(processor->GetSourcePositionFromLocalSpan(Zarodor::Syntax::SourceSpan::Empty()),
            Zarodor::Syntax::SourceSpan::Empty());
  // Asking backwards restarts the scan from the first line.
  EXPECT_EQ(processor->GetSourcePosition(1), 1);
  // An offset beyond the leaf's text gives 0 and no error.
  EXPECT_EQ(processor->GetSourcePosition(99), 0);
}

// No line break parser is installed, so the extra child comes from the processor itself. It covers
// offset 1, the line end after "a".
TEST_F(InlineProcessorTest, TriviaAddsTheParagraphsLineEndButNotAHeadings) {
  auto* paragraph = Leaf({{"a"}});
  Processor(true, true)->ProcessInlineLeaf(paragraph);
  const auto children = Children(paragraph);
  ASSERT_EQ(children.size(), 2u);
  auto* lineEnd = dynamic_cast<LineBreakInline*>(children[1]);
  ASSERT_NE(lineEnd, nullptr);
  EXPECT_FALSE(lineEnd->IsHard);
  EXPECT_EQ(lineEnd->NewLine, NewLine::LineFeed);
  EXPECT_EQ(lineEnd->Span, Zarodor::Syntax::SourceSpan(1, 1));

  auto* heading = Leaf<Zarodor::Syntax::HeadingBlock>({{"h"}});
  Processor(true, true)->ProcessInlineLeaf(heading);
  EXPECT_EQ(Children(heading).size(), 1u);
}

TEST_F(InlineProcessorTest, PostProcessorReturningFalseStopsTheOthers) {
  std::vector<std::string> log;
  UseParsers(std::make_unique<RecordingPostProcessor>("first", false, log),
             std::make_unique<RecordingPostProcessor>("second", true, log));
  // Both are registered before the run, so the single log entry below is due to the first one
  // returning false.
  EXPECT_EQ(parsers_->PostInlineProcessors().size(), 2u);
  Processor()->ProcessInlineLeaf(Leaf({{"x"}}));
  EXPECT_EQ(log, std::vector<std::string>{"first:0:root:end:final"});
}

// A parser that returns true must have moved the slice; otherwise the same character would be
// offered to it again without end. The message is compared in full, so rewording it means changing
// this text too.
TEST_F(InlineProcessorTest, ParserClaimingAMatchWithoutProgressFails) {
  UseParsers(
      std::make_unique<ActionParser>(U'!', [](InlineProcessor&, StringSlice&) { return true; }));
  try {
    Processor()->ProcessInlineLeaf(Leaf({{"a!b"}}));
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()),
              "The parser is in an invalid infinite loop while trying to parse inlines for block "
              "[ParagraphBlock] at position ($0, 0, 0--1");
  }
}

TEST_F(InlineProcessorTest, ReplacingTwoContainersForOneLeafFails) {
  auto* quote = document_.New<Zarodor::Syntax::QuoteBlock>();
  auto* replacement = document_.New<Zarodor::Syntax::QuoteBlock>();
  UseParsers(
      std::make_unique<ActionParser>(U'!', [&](InlineProcessor& processor, StringSlice& slice) {
        // The first '!' registers the replacement and the second one, in the same leaf, must
        // throw. Moving the slice on keeps the error for a match without progress from coming
        // first.
        processor.ReplaceParentContainer(quote, replacement);
        slice.NextChar();
        return true;
      }));
  try {
    Processor()->ProcessInlineLeaf(Leaf({{"!!"}}));
    FAIL() << "no error";
  } catch (const Zarodor::Helpers::InvalidOperationException& error) {
    EXPECT_EQ(std::string(error.what()), "A block is already being replaced");
  }
}

// A parser's per-leaf scratch state in these tests.
struct ScratchState {
  // Nothing to clear, because the tests ask only whether a state is there for the current leaf.
  void ResetForLeaf() noexcept {}
};

TEST_F(InlineProcessorTest, LeafStatesAreClearedForEachLeaf) {
  std::vector<bool> sawState;
  UseParsers(
      std::make_unique<DecliningStarParser>(),
      std::make_unique<ActionParser>(U'!', [&](InlineProcessor& processor, StringSlice& slice) {
        // Index 1 is this parser itself, since the star parser was added first. The state is
        // looked up by parser, and the index above zero also covers a slot that is not the first.
        const Zarodor::Parsers::InlineParser& self = *(*processor.Parsers())[1];
        sawState.push_back(FindLeafState<ScratchState>(processor, self) != nullptr);
        GetLeafState<ScratchState>(processor, self);
        slice.NextChar();
        return false;
      }));
  auto processor = Processor();
  processor->ProcessInlineLeaf(Leaf({{"a!b!"}}));
  processor->ProcessInlineLeaf(Leaf({{"!"}}));
  // The first '!' finds no state and creates one, the second finds it, and the '!' of the next
  // leaf finds none again although the processor is the same.
  EXPECT_EQ(sawState, (std::vector<bool>{false, true, false}));
}

TEST_F(InlineProcessorTest, OpenContainersNestedBeyondTheLargeLimitFail) {
  UseParsers(std::make_unique<OpenBracketParser>());
  const int limit = Zarodor::Helpers::ThrowHelper::LargeDepthLimit;
  const std::string deep(static_cast<std::size_t>(limit) + 1, '[');
  // Dropping one bracket leaves exactly the limit, which is still accepted; the next line goes one
  // bracket deeper and must throw.
  EXPECT_NO_THROW(Processor()->ProcessInlineLeaf(Leaf({{deep.substr(1)}})));
  EXPECT_THROW(Processor()->ProcessInlineLeaf(Leaf({{deep + "x"}})),
               Zarodor::Helpers::ArgumentException);
}

TEST_F(InlineProcessorTest, ResetForgetsTheParseButKeepsTheStateSlots) {
  UseParsers(std::make_unique<DecliningStarParser>());
  // Both flags are turned on, and a post-match callback is added below, so that the checks after
  // Reset see them change back.
  auto processor = Processor(true, true);
  processor->AddLiteralPostMatch([](InlineProcessor&, StringSlice&) {});
  processor->ProcessInlineLeaf(Leaf({{"x"}}));
  const Zarodor::Parsers::InlineParser& first = *(*parsers_)[0];
  GetLeafState<ScratchState>(*processor, first);

  processor->Reset();
  EXPECT_EQ(processor->Document(), nullptr);
  EXPECT_EQ(processor->Parsers(), nullptr);
  EXPECT_EQ(processor->Block(), nullptr);
  EXPECT_EQ(processor->Root(), nullptr);
  EXPECT_EQ(processor->Inline(), nullptr);
  EXPECT_FALSE(processor->PreciseSourceLocation());
  EXPECT_FALSE(processor->TrackTrivia());
  EXPECT_FALSE(static_cast<bool>(processor->LiteralParser().PostMatch));
  // The slots stay, emptied.
  EXPECT_EQ(FindLeafState<ScratchState>(*processor, first), nullptr);

  // Setup refuses a missing document or parser list, and the processor likewise refuses a null
  // leaf, all with the same exception type.
  EXPECT_THROW(processor->Setup(nullptr, parsers_.get(), false, nullptr, false),
               Zarodor::Helpers::ArgumentNullException);
  EXPECT_THROW(processor->Setup(&document_, nullptr, false, nullptr, false),
               Zarodor::Helpers::ArgumentNullException);
  EXPECT_THROW(processor->ProcessInlineLeaf(nullptr), Zarodor::Helpers::ArgumentNullException);
}

TEST_F(InlineProcessorTest, PostMatchSeesEachLiteral) {
  UseParsers(std::make_unique<MarkerParser>());
  std::vector<std::string> seen;
  auto processor = Processor();
  processor->AddLiteralPostMatch([&seen](InlineProcessor& p, StringSlice& slice) {
    // When the callback runs, the literal just made is the processor's current inline and the
    // slice stands at the first unread character. For "ab@cd" the '@' is therefore still in the
    // rest after "ab", and nothing is left after "cd".
    seen.push_back(static_cast<LiteralInline*>(p.Inline())->ToString() + "|" + slice.ToString());
  });
  processor->ProcessInlineLeaf(Leaf({{"ab@cd"}}));
  EXPECT_EQ(seen, (std::vector<std::string>{"ab|@cd", "cd|"}));
}

// What happens to a delimiter of the first leaf before the second leaf makes its own, and
// whether the second may take the first one's memory.
enum class DelimiterFate { LeftUnresolved, KeptInAnotherTree, DroppedHoldingAChild };

struct DelimiterFateCase {
  DelimiterFate Fate;
  // Whether the second leaf's delimiter is expected at the address of the first.
  bool Reused;
};

class InlineProcessorDelimiterTest : public InlineProcessorTest,
                                     public ::testing::WithParamInterface<DelimiterFateCase> {};

TEST_P(InlineProcessorDelimiterTest, OnlyADelimiterOutOfEveryTreeIsReused) {
  const DelimiterFate fate = GetParam().Fate;
  // A container outside both leaves, standing for a tree that still holds the first delimiter
  // after its leaf is done.
  auto* elsewhere = document_.New<Zarodor::Syntax::Inlines::ContainerInline>();
  std::vector<LinkDelimiterInline*> made;
  bool secondIsFresh = false;
  UseParsers(std::make_unique<ActionParser>(U'[', [&](InlineProcessor& processor,
                                                      StringSlice& slice) {
    auto* opener = processor.NewDelimiter<LinkDelimiterInline>((*processor.Parsers())[0]);
    made.push_back(opener);
    // Checked now: once its leaf is done, the second delimiter is recycled in turn.
    if (made.size() == 2) {
      // The first delimiter was given trivia and, when left unresolved, was marked as an image. A
      // reused node that still carried either would fail this check.
      secondIsFresh = opener->TryGetTrivia<LinkDelimiterInline::TriviaProperties>() == nullptr &&
                      opener->IsActive && !opener->IsImage;
    }
    slice.NextChar();
    if (made.size() == 1) opener->GetOrSetTrivia<LinkDelimiterInline::TriviaProperties>();
    if (made.size() == 1 && fate == DelimiterFate::KeptInAnotherTree) {
      elsewhere->AppendChild(opener);
      // A null node tells the processor that there is nothing to add to the leaf's tree.
      processor.Emit(nullptr);  // placed by the parser itself
    } else if (made.size() == 1 && fate == DelimiterFate::DroppedHoldingAChild) {
      opener->AppendChild(processor.New<LiteralInline>(std::string_view("x")));
      processor.Emit(nullptr);  // never placed
    } else {
      // The image flag makes the flattened text "![", which is why the second leaf reads "![b"
      // although its source is "[b".
      opener->IsImage = true;
      processor.Emit(opener);
    }
    return true;
  }));
  auto processor = Processor();
  processor->ProcessInlineLeaf(Leaf({{"[a"}}));
  auto* second = Leaf({{"[b"}});
  processor->ProcessInlineLeaf(second);

  ASSERT_EQ(made.size(), 2u);
  // Compares addresses: equal pointers mean that the second delimiter took over the memory of the
  // first.
  EXPECT_EQ(made[0] == made[1], GetParam().Reused);
  // The second leaf's delimiter is a new node whatever memory it took.
  EXPECT_TRUE(secondIsFresh);
  const std::vector<Inline*> children = Children(second);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(TextOf(children[0]) + TextOf(children[1]), "![b");
  if (fate == DelimiterFate::KeptInAnotherTree) {
    EXPECT_EQ(made[0]->Parent(), elsewhere);
    // The second delimiter was marked as an image; had it shared memory with the kept one, the
    // flag would show here.
    EXPECT_FALSE(made[0]->IsImage);
  }
}

// Reuse is expected only for the delimiter that was flattened to text. One that sits in another
// tree, or holds a child, keeps its memory.
INSTANTIATE_TEST_SUITE_P(
    Fates, InlineProcessorDelimiterTest,
    ::testing::Values(DelimiterFateCase{DelimiterFate::LeftUnresolved, true},
                      DelimiterFateCase{DelimiterFate::KeptInAnotherTree, false},
                      DelimiterFateCase{DelimiterFate::DroppedHoldingAChild, false}),
    [](const ::testing::TestParamInfo<DelimiterFateCase>& info) {
      switch (info.param.Fate) {
        case DelimiterFate::LeftUnresolved:
          return "LeftUnresolved";
        case DelimiterFate::KeptInAnotherTree:
          return "KeptInAnotherTree";
        case DelimiterFate::DroppedHoldingAChild:
          return "DroppedHoldingAChild";
      }
      // Reached only by a value outside the enumerators; it gives the function a result on every
      // path.
      return "Unknown";
    });

TEST_F(InlineProcessorTest, UnresolvedDelimitersBecomeTextHoweverTheyWereMade) {
  // The tree walk that flattens unresolved delimiters is skipped only when the processor made
  // every delimiter of the leaf and none is left in a tree: one made through `New` (as a family
  // may make it) is flattened as well, and so is a delimiter made after one of the processor's.
  for (int viaNew = 0; viaNew < 4; ++viaNew) {
    int count = 0;
    UseParsers(
        std::make_unique<ActionParser>(U'[', [&](InlineProcessor& processor, StringSlice& slice) {
          // Bit n of viaNew decides how bracket n is made. With viaNew 1 the first comes from New
          // and the second from NewDelimiter; 0 and 3 make both the same way.
          const bool plain = (viaNew & (1 << count)) != 0;
          ++count;
          Zarodor::Parsers::InlineParser* parser = (*processor.Parsers())[0];
          processor.Emit(plain ? processor.New<LinkDelimiterInline>(parser)
                               : processor.NewDelimiter<LinkDelimiterInline>(parser));
          slice.NextChar();
          return true;
        }));
    // Rented inside the loop, so it is gone before the next round replaces the parser list it
    // uses.
    auto processor = Processor();
    auto* leaf = Leaf({{"[a [b"}});
    processor->ProcessInlineLeaf(leaf);
    std::string text;
    for (Inline* child : Children(leaf)) {
      EXPECT_FALSE(Zarodor::Parsers::Inlines::UnresolvedDelimiters::IsDelimiter(*child)) << viaNew;
      text += TextOf(child);
    }
    EXPECT_EQ(text, "[a [b") << viaNew;
  }
}

TEST_F(InlineProcessorTest, DelimitersOfAnotherDocumentAreNotReused) {
  std::vector<LinkDelimiterInline*> made;
  UseParsers(
      std::make_unique<ActionParser>(U'[', [&](InlineProcessor& processor, StringSlice& slice) {
        made.push_back(processor.NewDelimiter<LinkDelimiterInline>((*processor.Parsers())[0]));
        processor.Emit(made.back());
        slice.NextChar();
        return true;
      }));
  auto processor = Processor();
  processor->ProcessInlineLeaf(Leaf({{"[a"}}));
  MarkdownDocument other;
  // Moves the same rented processor to another document. The first delimiter was left unresolved,
  // which within one document would allow its reuse.
  processor->Setup(&other, parsers_.get(), false, nullptr, false);
  std::string_view text = other.SetSourceText("[b");
  auto* leaf = other.New<ParagraphBlock>();
  leaf->AppendLine(other, StringSlice(text), 0, 0, 0, false);
  processor->ProcessInlineLeaf(leaf);
  ASSERT_EQ(made.size(), 2u);
  // Both documents are still alive here, so different addresses show that the second node did not
  // take memory from the first document.
  EXPECT_NE(made[0], made[1]);
}

}  // namespace
}  // namespace ZarodorTests
