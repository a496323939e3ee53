#pragma once

#include "engine/parsers/BlockParser.h"

namespace Zarodor::Syntax {
class ContainerBlock;
class ParagraphBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::DefinitionLists {

class DefinitionItem;
class DefinitionList;

/// Turns a paragraph followed by a line starting with ':' or '~' into definition list terms
/// and opens the definition; keeps the definition open on indented and continuation lines and
/// adds further definitions at further marker lines.
///
/// The marker, with the spacing before and after it, must reach 4 columns (`:   text`); the
/// definition's content starts 4 columns after where the marker's indentation began.
class DefinitionListParser : public Parsers::BlockParser {
 public:
  DefinitionListParser();

  Parsers::BlockState TryOpen(Parsers::BlockProcessor& processor) override;
  Parsers::BlockState TryContinue(Parsers::BlockProcessor& processor,
                                  Syntax::Block& block) override;

  /// The list a new entry built from `paragraph` joins: the sibling just before it when that is
  /// a definition list, or the one before a blank-line marker there (the marker is then removed
  /// from `container`); else null.
  static DefinitionList* GetCurrentDefinitionList(Syntax::ParagraphBlock& paragraph,
                                                  Syntax::ContainerBlock& container);

 private:
  // Takes the paragraph out of the tree and makes a term of each of its lines in `item`.
  void MoveLinesToTerms(Parsers::BlockProcessor& processor, Syntax::ParagraphBlock& paragraph,
                        DefinitionItem& item);
  DefinitionItem* CreateItem(Parsers::BlockProcessor& processor, int sourcePosition, int column);
};

}  // namespace Zarodor::Extensions::DefinitionLists
