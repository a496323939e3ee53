#include "engine/extensions/emphasisextras/CodeLikePairs.h"

#include <string_view>

#include "engine/parsers/InlineProcessor.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/EmphasisInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::EmphasisExtras {

using Syntax::Inlines::EmphasisInline;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LiteralInline;

namespace {

constexpr std::size_t WordIndex(char word) noexcept { return static_cast<unsigned char>(word); }

// The literal that `pair` holds at its start (`last` false) or end, when its text is the leaf's
// text right inside the run of "++" there; null otherwise (an inline other than text stands
// there, or text made elsewhere).
const LiteralInline* TextInsideRun(const EmphasisInline& pair, bool last) noexcept {
  const Inline* child = last ? pair.LastChild() : pair.FirstChild();
  if (child == nullptr || child->GetNodeType() != Syntax::NodeType::LiteralInline) return nullptr;
  const auto* literal = static_cast<const LiteralInline*>(child);
  const std::string_view text = literal->Content.Text;
  const int start = literal->Content.Start;
  const int end = literal->Content.End;
  if (start > end) return nullptr;
  const int run = last ? end + 1 : start - 2;
  if (run < 0 || static_cast<std::size_t>(run) + 2 > text.size() ||
      text.substr(static_cast<std::size_t>(run), 2) != "++") {
    return nullptr;
  }
  return literal;
}

char At(std::string_view text, int position) noexcept {
  return position >= 0 && static_cast<std::size_t>(position) < text.size()
             ? text[static_cast<std::size_t>(position)]
             : '\0';
}

}  // namespace

LiteralInline* NewRunText(Parsers::InlineProcessor& processor, std::string_view text, int start) {
  auto* run = processor.New<LiteralInline>(Helpers::StringSlice(text, start, start + 1));
  // The end of a leaf writes its pairs' runs back in no order of their places (outermost pair
  // first): a search from the cached line would go back to the leaf's first line for each.
  int line = 0;
  int column = 0;
  run->Span.End = processor.GetSourcePositionAt(start + 1, line, column);
  run->Span.Start = processor.GetSourcePositionAt(start, line, column);
  run->SetLine(line);
  run->SetColumn(column);
  return run;
}

void CodeLikePairs::ResetForLeaf() noexcept {
  openingWords_.reset();
  insertions_.clear();
  leaf_ = nullptr;
  subscription_ = 0;
}

void CodeLikePairs::NoteOpening(char word) noexcept { openingWords_.set(WordIndex(word)); }

void CodeLikePairs::NoteClosing(Parsers::InlineProcessor& processor, char word) {
  if (leaf_ != nullptr || !openingWords_.test(WordIndex(word))) return;
  // One subscription per leaf that may hold such a pair; the handler removes it.
  leaf_ = processor.Block();
  subscription_ = processor.Block()->ProcessInlinesEnd().Subscribe(
      [this](Parsers::InlineProcessor& p, Inline*) { RestoreText(p); });
}

bool CodeLikePairs::IsCodeLike(const EmphasisInline& pair) noexcept {
  // A group of attributes on the pair is the author's markup of it.
  if (pair.Parent() == nullptr || pair.DelimiterChar != '+' || pair.DelimiterCount != 2 ||
      Renderers::Html::HtmlAttributesExtensions::TryGetAttributes(pair) != nullptr) {
    return false;
  }
  const LiteralInline* first = TextInsideRun(pair, /*last=*/false);
  const LiteralInline* last = TextInsideRun(pair, /*last=*/true);
  if (first == nullptr || last == nullptr) return false;
  const std::string_view text = first->Content.Text;
  const int start = first->Content.Start;
  const int end = last->Content.End;
  // One word alone (`++b++`) is wrapped, not glued to.
  if (last->Content.Text.data() != text.data() || start >= end) return false;
  const char opening = At(text, start);
  return IsLoneCharacterWord(opening, At(text, start + 1)) &&
         IsLoneCharacterWord(At(text, end), At(text, end - 1)) && At(text, end) == opening;
}

void CodeLikePairs::ReplaceByText(Parsers::InlineProcessor& processor, EmphasisInline& pair) {
  const auto& first = static_cast<const LiteralInline&>(*pair.FirstChild());
  const auto& last = static_cast<const LiteralInline&>(*pair.LastChild());
  LiteralInline* opening = NewRunText(processor, first.Content.Text, first.Content.Start - 2);
  LiteralInline* closing = NewRunText(processor, last.Content.Text, last.Content.End + 1);
  pair.ReplaceBy(opening, /*moveChildren=*/true)->InsertAfter(closing);
}

void CodeLikePairs::RestoreText(Parsers::InlineProcessor& processor) {
  if (leaf_ != nullptr) leaf_->ProcessInlinesEnd().Unsubscribe(subscription_);
  leaf_ = nullptr;
  // An insertion is made after those it holds: from the last made on, each pair's children are
  // moved once, however deep the pairs nest.
  for (auto pair = insertions_.rbegin(); pair != insertions_.rend(); ++pair) {
    if (IsCodeLike(**pair)) ReplaceByText(processor, **pair);
  }
  insertions_.clear();
}

}  // namespace Zarodor::Extensions::EmphasisExtras
