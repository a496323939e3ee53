#pragma once

#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Extensions::Footnotes {

class Footnote;

/// The reference definition a footnote registers under its label: links that use it become
/// footnote links.
class FootnoteLinkReferenceDefinition final : public Syntax::LinkReferenceDefinition {
 public:
  explicit FootnoteLinkReferenceDefinition(Footnotes::Footnote* footnote) noexcept
      : Footnote(footnote) {}

  Footnotes::Footnote* Footnote;
};

}  // namespace Zarodor::Extensions::Footnotes
