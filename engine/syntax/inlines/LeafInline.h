#pragma once

#include "engine/syntax/inlines/Inline.h"

namespace Zarodor::Syntax::Inlines {

/// Base of the inlines that hold no children.
class LeafInline : public Inline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LeafInline;

 protected:
  LeafInline() noexcept { SetNodeType(ClassNodeType); }
};

}  // namespace Zarodor::Syntax::Inlines
