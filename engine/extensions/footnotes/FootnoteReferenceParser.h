#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::Footnotes {

/// Reads a footnote reference `[^label]` straight from the text, without the link parser's
/// opener and the inlines of its text (which a paragraph of many references would hold until
/// its end). One that another bracket directly follows, as in `[^1][^2]`, is read so that the
/// second bracket is not taken for the first one's reference label (which would make one
/// reference of the two and drop the first). One followed by `(` or `[]`, or whose label holds
/// a code span's or tag's mark, is left to the link parser, which reads it through the
/// footnote's reference definition. A '!' before a reference is read as text, not as an image's
/// mark. Runs before the link parser; declines labels that name no footnote.
class FootnoteReferenceParser : public Parsers::InlineParser {
 public:
  FootnoteReferenceParser();

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;
};

}  // namespace Zarodor::Extensions::Footnotes
