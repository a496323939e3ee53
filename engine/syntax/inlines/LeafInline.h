#pragma once

#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Syntax::Inlines {

/// Base of the inlines that hold no children.
class LeafInline : public Inline {
 protected:
  LeafInline() noexcept { SetNodeType(Syntax::NodeType::LeafInline); }
};

}  // namespace Zarodor::Syntax::Inlines
