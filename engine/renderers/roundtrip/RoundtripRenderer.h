#pragma once

#include "engine/helpers/TextWriter.h"
#include "engine/renderers/TextRendererBase.h"

namespace Zarodor::Syntax {
class Block;
class LeafBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Renderers::Roundtrip {

/// Writes a document back as the Markdown it came from, from the trivia the parser keeps when
/// trivia tracking is on. The engine carries the line operations that its object renderers
/// share; nothing is escaped, everything written is the document's own text.
class RoundtripRenderer : public TextRendererBase<RoundtripRenderer> {
 public:
  /// A renderer writing to `writer` (null raises ArgumentNullException "value").
  explicit RoundtripRenderer(Helpers::TextWriter* writer);
  ~RoundtripRenderer() override;

  /// The blank or consumed lines kept before `block`, each with its line ending.
  void RenderLinesBefore(const Syntax::Block& block);

  /// The blank lines kept after `block`, each with its line ending (a line is begun first).
  void RenderLinesAfter(const Syntax::Block& block);

  /// The leaf's lines, each followed by its own line ending.
  void WriteLeafRawLines(const Syntax::LeafBlock& leafBlock);
};

}  // namespace Zarodor::Renderers::Roundtrip
