#include "engine/renderers/TextRendererBase.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Renderers {

TextRendererBase<void>::TextRendererBase(Helpers::TextWriter* writer) { SetWriter(writer); }

void TextRendererBase<void>::SetWriter(Helpers::TextWriter* value) {
  if (value == nullptr) Helpers::ThrowHelper::ArgumentNullException("value");
  // Renderers write "\n" as their only line ending. The writer is only changed when it differs,
  // so pooled renderers that share one idle writer never write to it from several threads.
  if (value->NewLine() != "\n") value->SetNewLine(std::string_view("\n"));
  writer_ = value;
  fastWriter_ = dynamic_cast<Helpers::FastStringWriter*>(value);
}

}  // namespace Zarodor::Renderers
