#pragma once

#include <string_view>

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/ContainerBlock.h"
#include "engine/syntax/SourceSpan.h"

namespace Zarodor::Extensions::Footnotes {

class FootnoteLink;

/// One footnote definition (`[^label]: text`): a container of the footnote's blocks.
class Footnote final : public Syntax::ContainerBlock {
 public:
  explicit Footnote(Parsers::BlockParser* parser) : ContainerBlock(parser) {}

  /// -1 until the footnote is first referenced, then its number (1, 2, ...).
  int Order = -1;
  /// The whole label with its leading '^' (in the document's arena).
  std::string_view Label;
  /// The first of the references to this footnote, in the order they were made; each one
  /// names the next (`FootnoteLink::NextLink`), so a footnote holds no list of its own.
  FootnoteLink* FirstLink = nullptr;
  /// The last reference made, to which the next one is chained.
  FootnoteLink* LastLink = nullptr;
  /// The last line seen while continuing the footnote was blank.
  bool IsLastLineEmpty = false;
  Syntax::SourceSpan LabelSpan;
};

}  // namespace Zarodor::Extensions::Footnotes

// Holds only numbers, views of the document's text and pointers into the arena; its store,
// events and child array are the arena's once Arena::New made it there: the arena need not run
// its destructor. A new member anywhere in the class chain changes the size checked here: make
// sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Footnotes::Footnote), 144>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Footnotes::Footnote> = true;
