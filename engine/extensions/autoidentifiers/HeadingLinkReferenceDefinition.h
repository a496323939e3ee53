#pragma once

#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Extensions::AutoIdentifiers {

/// The reference definition a heading's text registers: links that use it point to the
/// heading's identifier.
class HeadingLinkReferenceDefinition final : public Syntax::LinkReferenceDefinition {
 public:
  explicit HeadingLinkReferenceDefinition(Syntax::HeadingBlock* heading) noexcept
      : Heading(heading) {}

  Syntax::HeadingBlock* Heading;
};

}  // namespace Zarodor::Extensions::AutoIdentifiers
