#pragma once

namespace Zarodor::Syntax::Inlines {
class Inline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Parsers {

class InlineProcessor;

/// An inline parser that reworks a finished inline tree (emphasis resolution and the like). The
/// processor calls every one, in list order, at the end of each leaf; the link parser calls them
/// again for the text of each closed link.
class IPostInlineProcessor {
 public:
  virtual ~IPostInlineProcessor() = default;

  /// Processes the children of `root` up to `lastChild` (null: to the end). `index` is this
  /// processor's position in `InlineParserList::PostInlineProcessors`; `isFinalProcessing` is
  /// true for the call at the end of a leaf. Returning false stops the processors after it.
  virtual bool PostProcess(InlineProcessor& processor, Syntax::Inlines::Inline* root,
                           Syntax::Inlines::Inline* lastChild, int index,
                           bool isFinalProcessing) = 0;
};

}  // namespace Zarodor::Parsers
