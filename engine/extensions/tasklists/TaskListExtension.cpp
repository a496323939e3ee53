/*
 * Connects task markers to the pipeline in two steps. The builder Setup registers the node's
 * direction capability and puts the marker parser in front of the link parser; the renderer Setup
 * adds the object renderer that suits the output, HTML or normalized Markdown. Both object
 * renderers are local to this source and read only the node's IsChecked flag and, for HTML, its
 * attributes.
 */
#include "engine/extensions/tasklists/TaskListExtension.h"

#include <memory>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/tasklists/TaskList.h"
#include "engine/extensions/tasklists/TaskListInlineParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/renderers/normalize/NormalizeObjectRenderer.h"
#include "engine/syntax/NodeCapabilities.h"

namespace Zarodor::Extensions::TaskLists {

namespace {

// Writes a task marker as a disabled checkbox, or as "[x]" / "[ ]" when inline HTML is off.
class HtmlTaskListRenderer : public Renderers::Html::HtmlObjectRenderer<TaskList> {
 public:
  void Write(Renderers::HtmlRenderer& renderer, TaskList& taskList) override {
    if (!renderer.EnableHtmlForInline) {
      renderer.Write('[').Write(taskList.IsChecked ? 'x' : ' ').Write(']');
      return;
    }
    // Left open until the closing " />", so that the node's attributes and the fixed ones share
    // one tag.
    renderer.Write("<input").WriteAttributes(taskList);
    // A property of the node's attributes named like one of these replaces it.
    if (!Renderers::HtmlRenderer::AttributesReplace(taskList, "disabled")) {
      renderer.Write(" disabled=\"disabled\"");
    }
    if (!Renderers::HtmlRenderer::AttributesReplace(taskList, "type")) {
      renderer.Write(" type=\"checkbox\"");
    }
    if (taskList.IsChecked && !Renderers::HtmlRenderer::AttributesReplace(taskList, "checked")) {
      renderer.Write(" checked=\"checked\"");
    }
    renderer.Write(" />");
  }
};

// Writes a task marker back as "[X]" or "[ ]".
class NormalizeTaskListRenderer : public Renderers::Normalize::NormalizeObjectRenderer<TaskList> {
 public:
  // The node keeps a flag and not the letter, so "[x]" in the source comes back as "[X]".
  void Write(Renderers::Normalize::NormalizeRenderer& renderer, TaskList& taskList) override {
    renderer.Write('[').Write(taskList.IsChecked ? 'X' : ' ').Write(']');
  }
};

}  // namespace

void TaskListExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  // Comes before the early return, so it is done even when the parser is already in the list.
  Syntax::NodeCapability<Syntax::Capabilities::Direction>::Register<TaskList>(
      Syntax::Capabilities::DirectionSource::PassedOver);
  // Keeps a repeated Setup from adding a second parser; the one present stays where it is.
  if (pipeline.InlineParsers.Contains<TaskListInlineParser>()) return;
  // A marker opens with '[' just as a link does, so its parser must be tried before the link
  // parser takes the bracket.
  pipeline.InlineParsers.InsertBefore<Parsers::Inlines::LinkInlineParser>(
      std::make_unique<TaskListInlineParser>());
}

void TaskListExtension::Setup(MarkdownPipeline& /*pipeline*/,
                              Renderers::IMarkdownRenderer& renderer) {
  // A renderer matching neither test is left unchanged and gets no task marker support here.
  if (Renderers::AsExactly<Renderers::HtmlRenderer>(renderer) != nullptr) {
    renderer.ObjectRenderers().AddIfNotAlready<HtmlTaskListRenderer>();
  } else if (Renderers::AsExactly<Renderers::Normalize::NormalizeRenderer>(renderer) != nullptr) {
    renderer.ObjectRenderers().AddIfNotAlready<NormalizeTaskListRenderer>();
  }
}

}  // namespace Zarodor::Extensions::TaskLists
