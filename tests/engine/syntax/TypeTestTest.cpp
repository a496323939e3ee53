// Asking what a node is: the stored kind for core classes (also for a family's classes built on
// them), the exact test, and the cached type test for a family's own types.

#include <gtest/gtest.h>

#include <utility>

#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Syntax::HeadingBlock;
using Zarodor::Syntax::LeafBlock;
using Zarodor::Syntax::MarkdownDocument;
using Zarodor::Syntax::NodeType;
using Zarodor::Syntax::ParagraphBlock;
using Zarodor::Syntax::QuoteBlock;
using Zarodor::Syntax::Inlines::ContainerInline;
using Zarodor::Syntax::Inlines::LinkDelimiterInline;
using Zarodor::Syntax::Inlines::LiteralInline;
namespace Syntax = Zarodor::Syntax;

// Classes as a family would write them.
class NoteQuote final : public QuoteBlock {};
class NoteParagraph final : public ParagraphBlock {};
// Built straight on LeafBlock, so there is no more specific core class for its stored kind to
// name.
class MathBlock final : public LeafBlock {
 public:
  MathBlock() : LeafBlock(nullptr) {}
};
class NoteInline final : public ContainerInline {};

// The nodes are held by base pointers, so the answers come from what each node stores and not from
// the type of the variable. A class that sets no kind of its own keeps the one its core base class
// gave it.
TEST(NodeKind, AFamilyClassReportsTheCoreClassItIsBuiltOn) {
  MarkdownDocument document;
  const Syntax::Block* quote = document.New<NoteQuote>();
  const Syntax::Block* paragraph = document.New<NoteParagraph>();
  const Syntax::Block* math = document.New<MathBlock>();
  const Syntax::Inlines::Inline* note = document.New<NoteInline>();

  // NoteQuote has no kind of its own, so code that only knows core classes handles it as a quote.
  EXPECT_EQ(quote->GetNodeType(), NodeType::QuoteBlock);
  EXPECT_TRUE(quote->IsContainerBlock());
  EXPECT_EQ(paragraph->GetNodeType(), NodeType::ParagraphBlock);
  EXPECT_TRUE(paragraph->IsParagraphBlock());
  // A paragraph is also a leaf: the broader question has to accept the more specific kind.
  EXPECT_TRUE(paragraph->IsLeafBlock());
  EXPECT_EQ(math->GetNodeType(), NodeType::LeafBlock);
  // The reverse does not hold, since being a leaf does not make a block a paragraph.
  EXPECT_FALSE(math->IsParagraphBlock());
  EXPECT_TRUE(math->IsLeafBlock());
  EXPECT_EQ(note->GetNodeType(), NodeType::ContainerInline);
  EXPECT_TRUE(note->IsContainerInline());
}

// The stored kind cannot tell NoteParagraph from ParagraphBlock, because both report the same one.
// The exact test has to separate them.
TEST(NodeKind, ExactlyACoreClassExcludesTheClassesBuiltOnIt) {
  MarkdownDocument document;
  const ParagraphBlock* paragraph = document.New<ParagraphBlock>();
  const NoteParagraph* note = document.New<NoteParagraph>();
  const HeadingBlock* heading = document.New<HeadingBlock>();
  const QuoteBlock* quote = document.New<QuoteBlock>();
  const NoteQuote* noteQuote = document.New<NoteQuote>();

  EXPECT_TRUE(Syntax::IsExactly<ParagraphBlock>(*paragraph));
  // A note is a paragraph by inheritance, but its dynamic type is another class, so the exact test
  // refuses it.
  EXPECT_FALSE(Syntax::IsExactly<ParagraphBlock>(*note));
  EXPECT_FALSE(Syntax::IsExactly<ParagraphBlock>(*heading));
  // The exact test works for a family's own class as well as for core ones.
  EXPECT_TRUE(Syntax::IsExactly<NoteParagraph>(*note));
  EXPECT_TRUE(Syntax::IsExactly<QuoteBlock>(*quote));
  EXPECT_FALSE(Syntax::IsExactly<QuoteBlock>(*noteQuote));

  const LiteralInline* literal = document.New<LiteralInline>(std::string_view("a"));
  // The delimiter is created with a pointer to a parser, so one is made here for it.
  Zarodor::Parsers::Inlines::LinkInlineParser parser;
  const LinkDelimiterInline* opener = document.New<LinkDelimiterInline>(&parser);
  EXPECT_TRUE(Syntax::IsExactly<LiteralInline>(*literal));
  EXPECT_FALSE(Syntax::IsExactly<LiteralInline>(*opener));
  EXPECT_TRUE(Syntax::IsExactly<LinkDelimiterInline>(*opener));
}

// Unlike the exact test, this one accepts derived classes, and it remembers its answer for each
// dynamic type. A cache that mixed up the asked type or the node's type would give a wrong answer
// in the second pass.
TEST(NodeKind, TheCachedTypeTestAnswersForAFamilysTypes) {
  MarkdownDocument document;
  Syntax::Block* note = document.New<NoteQuote>();
  Syntax::Block* quote = document.New<QuoteBlock>();
  Syntax::Block* math = document.New<MathBlock>();

  // Asked twice: the second answer comes from the cache and must be the same.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_TRUE(Syntax::Is<NoteQuote>(*note));
    EXPECT_FALSE(Syntax::Is<NoteQuote>(*quote));
    // MathBlock and NoteQuote meet only in the common block base, so the answer is no.
    EXPECT_FALSE(Syntax::Is<NoteQuote>(*math));
    // The same node is asked about two target types, so an answer cached for one must not be used
    // for the other.
    EXPECT_TRUE(Syntax::Is<QuoteBlock>(*note));
    EXPECT_TRUE(Syntax::Is<LeafBlock>(*math));
    EXPECT_TRUE(Syntax::Is<Syntax::MarkdownObject>(*math));
    // A successful cast gives back the same node, and a failed one gives null.
    EXPECT_EQ(Syntax::As<NoteQuote>(note), note);
    EXPECT_EQ(Syntax::As<NoteQuote>(quote), nullptr);
    // The cast also takes a pointer to const; the other calls use pointers that allow changes.
    EXPECT_EQ(Syntax::As<MathBlock>(static_cast<const Syntax::Block*>(math)), math);
    // A null pointer gives null and is not looked into.
    EXPECT_EQ(Syntax::As<MathBlock>(static_cast<Syntax::Block*>(nullptr)), nullptr);
  }
}

// Each N makes a separate class with its own dynamic type, which is a cheap way to get many
// distinct cache keys.
template <int N>
class Numbered final : public LeafBlock {
 public:
  Numbered() : LeafBlock(nullptr) {}
};

// The unnamed sequence argument is there only so that the numbers can be deduced from it.
template <int... N>
void ExpectManyTypes(MarkdownDocument& document, std::integer_sequence<int, N...>) {
  // More dynamic types than the cache has slots: the answers stay right after it is full.
  const Syntax::Block* blocks[] = {document.New<Numbered<N>>()...};
  for (int pass = 0; pass < 2; ++pass) {
    for (const Syntax::Block* block : blocks) {
      EXPECT_FALSE(Syntax::Is<NoteQuote>(*block));
      EXPECT_TRUE(Syntax::Is<LeafBlock>(*block));
    }
    // The pack expands in order, so blocks[7] is a Numbered<7> and blocks[8] is its neighbour of
    // another type. A full cache must still tell the two apart.
    EXPECT_TRUE((Syntax::Is<Numbered<7>>(*blocks[7])));
    EXPECT_FALSE((Syntax::Is<Numbered<7>>(*blocks[8])));
  }
}

TEST(NodeKind, TheCachedTypeTestStaysRightBeyondItsSlots) {
  MarkdownDocument document;
  // 40 numbered types, each asked about in both passes.
  ExpectManyTypes(document, std::make_integer_sequence<int, 40>());
}

}  // namespace
}  // namespace ZarodorTests
