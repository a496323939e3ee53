#pragma once

#include <string>

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Extensions::Tables {

/// A '|' of a paragraph that may become a pipe table. It is an open container: the inlines that
/// follow it (the next cell's text, later delimiters and line breaks) nest inside it until the
/// paragraph is rebuilt into a table.
class PipeTableDelimiterInline : public Syntax::Inlines::DelimiterInline {
 public:
  /// A null parser gives ArgumentNullException "parser".
  explicit PipeTableDelimiterInline(Parsers::InlineParser* parser) : DelimiterInline(parser) {}

  /// The delimiter's line, counted from the paragraph's first line.
  int LocalLineIndex = 0;

  /// Where the delimiter sits in its paragraph's delimiter list, so that a closing link finds
  /// it without a search.
  int DelimiterIndex = -1;

  std::string ToLiteral() const override { return "|"; }
};

}  // namespace Zarodor::Extensions::Tables

// Holds only numbers and tree links; its store, if any, is the arena's once
// Arena::New made it there: the arena need not run its destructor. A new member anywhere in the
// class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(
    Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Tables::PipeTableDelimiterInline), 104>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Tables::PipeTableDelimiterInline> =
        true;
