#pragma once

#include "engine/helpers/TextWriter.h"
#include "engine/renderers/TextRendererBase.h"

namespace Zarodor::Renderers::Normalize {

/// The renderer that writes a document back as Markdown text. It starts with an empty
/// object-renderer list: extensions add the object renderers for their own nodes, and a node
/// that no object renderer accepts is written as its children (or as nothing).
class NormalizeRenderer : public TextRendererBase<NormalizeRenderer> {
 public:
  /// A renderer writing to `writer` (null raises ArgumentNullException "value").
  explicit NormalizeRenderer(Helpers::TextWriter* writer);
  ~NormalizeRenderer() override;
};

}  // namespace Zarodor::Renderers::Normalize
