#pragma once

#include "engine/helpers/OrderedList.h"
#include "engine/helpers/PipelineMemory.h"
#include "engine/renderers/IMarkdownObjectRenderer.h"

namespace Zarodor::Renderers {

/// The object renderers of a renderer, in priority order: extensions find, insert before or
/// after, and replace renderers by their type.
class ObjectRendererCollection : public Helpers::OrderedList<IMarkdownObjectRenderer> {};

/// What extensions see of a renderer when a pipeline prepares it.
class IMarkdownRenderer : public Helpers::PipelineObject {
 public:
  virtual ~IMarkdownRenderer() = default;

  virtual ObjectRendererCollection& ObjectRenderers() noexcept = 0;
};

}  // namespace Zarodor::Renderers
