#pragma once

#include "engine/helpers/SizeIs.h"
#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Extensions::Footnotes {

class Footnote;

/// A reference to a footnote in the text, or a back link from the footnote to one reference.
class FootnoteLink final : public Syntax::Inlines::Inline {
 public:
  explicit FootnoteLink(Footnotes::Footnote* footnote, int index = 0,
                        bool isBackLink = false) noexcept
      : Footnote(footnote), Index(index), IsBackLink(isBackLink) {}

  Footnotes::Footnote* Footnote;
  /// The footnote whose text holds the reference, or null outside every footnote: noted when
  /// the reference is made, since the inlines around it may be gone by the document's end.
  const Footnotes::Footnote* Holder = nullptr;
  /// The next reference to the same footnote, in the order they were made (none on a back
  /// link).
  FootnoteLink* NextLink = nullptr;
  /// The running number of the reference (0 until the document is finished).
  int Index;
  bool IsBackLink;
};

}  // namespace Zarodor::Extensions::Footnotes

static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Extensions::Footnotes::FootnoteLink), 96>());
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Extensions::Footnotes::FootnoteLink> = true;
