#pragma once

#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Extensions::Mathematics {

/// A formula between '$' or "$$" delimiters in inline text.
class MathInline : public Syntax::Inlines::LeafInline {
 public:
  /// Always '$'.
  char Delimiter = '$';
  /// The length of the opening run: 1 or 2.
  int DelimiterCount = 0;
  /// The formula without its delimiters and without the spaces next to them.
  Helpers::StringSlice Content;
};

}  // namespace Zarodor::Extensions::Mathematics
