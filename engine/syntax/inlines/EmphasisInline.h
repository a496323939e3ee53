#pragma once

#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax::Inlines {

/// Emphasis ("*a*", "__b__", and the extension delimiters).
class EmphasisInline : public ContainerInline {
 public:
  EmphasisInline() noexcept { SetNodeType(Syntax::NodeType::EmphasisInline); }

  /// 1 or 2 for the core delimiters.
  int DelimiterCount = 0;
  char DelimiterChar = '\0';
};

}  // namespace Zarodor::Syntax::Inlines
