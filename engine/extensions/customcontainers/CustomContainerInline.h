#pragma once

#include "engine/syntax/inlines/EmphasisInline.h"

namespace Zarodor::Extensions::CustomContainers {

/// Text between two pairs of colons (`::text::`), written as a `span`.
class CustomContainerInline : public Syntax::Inlines::EmphasisInline {
 public:
  CustomContainerInline() noexcept {
    DelimiterChar = ':';
    DelimiterCount = 2;
  }
};

}  // namespace Zarodor::Extensions::CustomContainers
