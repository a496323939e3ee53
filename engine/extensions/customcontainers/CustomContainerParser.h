#pragma once

#include "engine/extensions/customcontainers/CustomContainer.h"
#include "engine/parsers/FencedBlockParserBase.h"

namespace Zarodor::Extensions::CustomContainers {

/// Custom containers on the shared fenced-block machinery: ':' fences of at least three, the
/// class word taken as a class without prefix, the rest of the fence line as the title.
class CustomContainerParser : public Parsers::FencedBlockParserBase<CustomContainer> {
 public:
  CustomContainerParser();

  /// A bare fence that the containers the line reached left to a container inside them, or to
  /// a fenced block, that the line did not reach (a list item or quote around them refused the
  /// line) closes one of them instead of opening one: the innermost of the run around the
  /// innermost reached container whose fence has its length, else that innermost container.
  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;

  /// An open block inside the container that takes every line (a fenced code block) gets a
  /// ':' line before the container may read it as its closing fence; so does an open custom
  /// container inside it whose fence has the closing fence's length, and, unless this
  /// container's own fence has it, one that could close at the fence (the innermost first).
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

  /// The new container; one that would nest deeper than the depth limit ends the parse at once
  /// with the depth error, instead of after every line below it has been read at every depth.
  CustomContainer* CreateFencedBlock(Parsers::BlockProcessor& processor) override;

 private:
  /// The info parser of custom containers, whose blocks it is given: the class is the first
  /// word, up to a space, a tab or a '['; the rest of the line is the arguments, and the
  /// container's title, either the text in brackets glued to the word (when they close the
  /// line) or the text after it as written.
  static bool ParseClassAndTitle(Parsers::BlockProcessor& processor, Helpers::StringSlice& line,
                                 Syntax::IFencedBlock& fenced, char openingCharacter);
};

}  // namespace Zarodor::Extensions::CustomContainers
