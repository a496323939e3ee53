/*
 * Checks that a document starts out open and empty, keeps its own source and string copies, and
 * frees very deep trees without using stack for each level, and that type names come back without
 * namespaces. The depth test runs on a thread of its own, because the stack limit is set through
 * the attributes a thread is started with. The other tests use a document in the test body and
 * read back what it holds.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <string>

#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/ParagraphBlock.h"
#include "engine/syntax/QuoteBlock.h"
#include "engine/syntax/TypeName.h"
#include "engine/syntax/inlines/ContainerInline.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace ZarodorTests {
namespace {

using namespace Zarodor;
using namespace Zarodor::Syntax;

// Builds and destroys a 10,000-deep block tree and inline tree.
void* BuildAndDestroyDeepTrees(void*) {
  auto document = std::make_unique<MarkdownDocument>();
  ContainerBlock* container = document.get();
  for (int i = 0; i < 10000; ++i) {
    auto* quote = document->New<QuoteBlock>();
    // The document is the first container, so the last quote ends up 10,000 levels below it.
    container->Add(quote);
    container = quote;
  }
  auto* paragraph = document->New<ParagraphBlock>();
  auto* root = document->New<Inlines::ContainerInline>();
  paragraph->SetInline(root);
  container->Add(paragraph);
  Inlines::ContainerInline* inlineContainer = root;
  for (int i = 0; i < 10000; ++i) {
    auto* emphasis = document->New<Inlines::EmphasisInline>();
    inlineContainer->AppendChild(emphasis);
    inlineContainer = emphasis;
  }
  inlineContainer->AppendChild(document->New<Inlines::LiteralInline>(document->CopyString("x")));
  // The trees must be destroyed here, while the small stack is still in use.
  document.reset();
  return nullptr;
}

TEST(MarkdownDocumentTest, DestroyingADeepTreeDoesNotRecurse) {
  // On a 256 KiB stack a destructor that recursed through 10,000 levels would overflow.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, &BuildAndDestroyDeepTrees, nullptr), 0);
  // An overflow in the thread would end the whole process rather than fail this assertion.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

TEST(MarkdownDocumentTest, OwnsItsSourceAndStrings) {
  MarkdownDocument document;
  EXPECT_TRUE(document.IsOpen);
  EXPECT_EQ(document.Parser, nullptr);
  EXPECT_EQ(document.Count(), 0);
  EXPECT_FALSE(document.LineStartIndexes.has_value());
  std::string source = "# title\n";
  const std::string_view view = document.SetSourceText(std::move(source));
  EXPECT_EQ(view, "# title\n");
  // Equal pointers, not only equal text: both calls must give the same stored characters.
  EXPECT_EQ(document.SourceText().data(), view.data());
  const std::string_view copy = document.CopyString("abc");
  EXPECT_EQ(copy, "abc");
  // Index 3 is one past the end of the three-character view, so this reads the terminator that
  // follows the copy.
  EXPECT_EQ(copy.data()[3], '\0');
}

TEST(TypeNameTest, UnqualifiedNames) {
  MarkdownDocument document;
  Block* paragraph = document.New<ParagraphBlock>();
  // The static type here is Block, so the name has to come from the dynamic type.
  EXPECT_EQ(GetTypeName(*paragraph), "ParagraphBlock");
  EXPECT_EQ(GetTypeName(document), "MarkdownDocument");
  EXPECT_EQ(GetTypeName(typeid(Inlines::EmphasisInline)), "EmphasisInline");
}

}  // namespace
}  // namespace ZarodorTests
