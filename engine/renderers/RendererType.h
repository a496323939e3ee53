#pragma once

#include <typeinfo>

#include "engine/renderers/IMarkdownRenderer.h"

namespace Zarodor::Renderers {

/// `renderer` as an R when its dynamic type is exactly R (a subclass does not count), else null.
/// Extensions use it in their renderer set-up, which only knows the renderers it was written for.
template <class R>
R* AsExactly(IMarkdownRenderer& renderer) noexcept {
  return typeid(renderer) == typeid(R) ? static_cast<R*>(&renderer) : nullptr;
}

}  // namespace Zarodor::Renderers
