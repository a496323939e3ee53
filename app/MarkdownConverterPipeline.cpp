// The converter's extension set, apart from the rest of the converter so that the fuzzer can
// build the very same pipeline without linking the converter.

#include <memory>

#include "app/MarkdownConverter.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/emphasisextras/EmphasisExtraOptions.h"
#include "engine/extensions/tables/GridTableExtension.h"
#include "engine/extensions/tasklists/TaskListExtension.h"

namespace pelvar::MarkdownConverter {

std::shared_ptr<Zarodor::MarkdownPipeline> BuildPipeline() {
  using Zarodor::MarkdownExtensions;
  // The calls after the advanced set add nothing new: only the auto-link extension is made again,
  // in its place. The list is the advanced set in its order.
  Zarodor::MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseAdvancedExtensions(builder);
  MarkdownExtensions::UsePipeTables(builder);
  MarkdownExtensions::AddOnce<Zarodor::Extensions::Tables::GridTableExtension>(builder);
  MarkdownExtensions::UseEmphasisExtras(
      builder, Zarodor::Extensions::EmphasisExtras::EmphasisExtraOptions::Default);
  MarkdownExtensions::UseAutoLinks(builder);
  MarkdownExtensions::AddOnce<Zarodor::Extensions::TaskLists::TaskListExtension>(builder);
  return builder.Build();
}

}  // namespace pelvar::MarkdownConverter
