/*
 * Turns a definition list into dl markup by walking its items and, within each, its children in
 * order. Terms are written at once, while other blocks share a dd that opens at the first of them
 * and closes at the next term or at the end of the item. A small state record, local to each item,
 * carries this from child to child.
 */
#include "engine/extensions/definitionlists/HtmlDefinitionListRenderer.h"

#include "engine/extensions/definitionlists/DefinitionItem.h"
#include "engine/extensions/definitionlists/DefinitionTerm.h"
#include "engine/syntax/TypeTest.h"

namespace Zarodor::Extensions::DefinitionLists {

using Renderers::HtmlRenderer;

namespace {

/// What has been written of the definition being written.
struct DefinitionState {
  bool Open = false;
  bool ImplicitParagraphUsed = false;
  int BlocksWritten = 0;
};

void CloseDefinition(HtmlRenderer& renderer, DefinitionState& state) {
  // Bare text keeps the closing tag on its own line; after other blocks the tag starts a new one.
  if (!state.ImplicitParagraphUsed) renderer.EnsureLine();
  renderer.WriteLine("</dd>");
  // The reset lets a later dd in the same item start with no blocks counted.
  state = DefinitionState{};
}

}  // namespace

void HtmlDefinitionListRenderer::Write(HtmlRenderer& renderer, DefinitionList& list) {
  renderer.EnsureLine();
  renderer.Write("<dl").WriteAttributes(list).WriteLine('>');
  for (Syntax::Block* child : list) {
    if (auto* item = Syntax::As<DefinitionItem>(child)) {
      WriteItem(renderer, *item);
    } else {
      renderer.Write(child);
    }
  }
  renderer.EnsureLine();
  renderer.WriteLine("</dl>");
}

void HtmlDefinitionListRenderer::WriteTerm(HtmlRenderer& renderer, DefinitionTerm& term) {
  renderer.Write("<dt").WriteAttributes(term).Write('>');
  renderer.WriteLeafInline(term);
  renderer.WriteLine("</dt>");
}

void HtmlDefinitionListRenderer::WriteItem(HtmlRenderer& renderer, DefinitionItem& item) {
  DefinitionState state;
  const int count = item.Count();
  for (int i = 0; i < count; ++i) {
    Syntax::Block* child = item[i];
    if (auto* term = Syntax::As<DefinitionTerm>(child)) {
      if (state.Open) CloseDefinition(renderer, state);
      WriteTerm(renderer, *term);
      continue;
    }
    if (!state.Open) {
      renderer.Write("<dd").WriteAttributes(item).Write('>');
      state.Open = true;
    }
    // A definition that is just one paragraph, closing the entry, is written as bare text.
    const bool implicitParagraph = state.BlocksWritten == 0 && i == count - 1 &&
                                   child->GetNodeType() == Syntax::NodeType::ParagraphBlock;
    // With one term and one paragraph, count is 2 and the paragraph at i = 1 passes; a further
    // block makes count 3 and it fails.
    if (implicitParagraph) {
      HtmlRenderer::SwitchGuard guard(renderer.ImplicitParagraph, true);
      renderer.Write(child);
      state.ImplicitParagraphUsed = true;
    } else {
      renderer.Write(child);
    }
    state.BlocksWritten++;
  }
  if (state.Open) CloseDefinition(renderer, state);
}

}  // namespace Zarodor::Extensions::DefinitionLists
