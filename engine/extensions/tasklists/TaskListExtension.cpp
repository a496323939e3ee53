#include "engine/extensions/tasklists/TaskListExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tasklists/HtmlTaskListRenderer.h"
#include "engine/extensions/tasklists/NormalizeTaskListRenderer.h"
#include "engine/extensions/tasklists/TaskList.h"
#include "engine/extensions/tasklists/TaskListInlineParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/RendererType.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::TaskLists {

void TaskListExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  Syntax::NodeCapability<Syntax::Capabilities::Direction>::Register<TaskList>(
      Syntax::Capabilities::DirectionSource::PassedOver);
  if (pipeline.InlineParsers.Contains<TaskListInlineParser>()) return;
  pipeline.InlineParsers.InsertBefore<Parsers::Inlines::LinkInlineParser>(
      std::make_unique<TaskListInlineParser>());
}

void TaskListExtension::Setup(MarkdownPipeline& /*pipeline*/,
                              Renderers::IMarkdownRenderer& renderer) {
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) != nullptr) {
    renderer.ObjectRenderers().AddIfNotAlready<HtmlTaskListRenderer>();
  } else if (Renderers::AsExactly<Renderers::Normalize::NormalizeRenderer>(renderer) != nullptr) {
    renderer.ObjectRenderers().AddIfNotAlready<NormalizeTaskListRenderer>();
  }
}

}  // namespace Zarodor::Extensions::TaskLists
