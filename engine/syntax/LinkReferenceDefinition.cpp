/*
 * Builds definition nodes from parts that have already been scanned. The constructor keeps label,
 * URL and title as views, so Create, which the header's parse templates call after a successful
 * scan, first copies the text into the document and then sets the spans.
 */
#include "engine/syntax/LinkReferenceDefinition.h"

namespace Zarodor::Syntax {

LinkReferenceDefinition::LinkReferenceDefinition() noexcept : LeafBlock(nullptr) {
  IsOpen = false;
  // Replaces the kind that the LeafBlock constructor has just set.
  SetNodeType(ClassNodeType);
}

LinkReferenceDefinition::LinkReferenceDefinition(std::string_view label, std::string_view url,
                                                 std::optional<std::string_view> title) noexcept
    : LinkReferenceDefinition() {
  Label = label;
  Url = url;
  Title = title;
}

LinkReferenceDefinition* LinkReferenceDefinition::Create(MarkdownDocument& document, int start,
                                                         const std::string& label,
                                                         const std::string& url,
                                                         const std::optional<std::string>& title,
                                                         SourceSpan labelSpan, SourceSpan urlSpan,
                                                         SourceSpan titleSpan) {
  std::optional<std::string_view> storedTitle;
  // An empty title is still a title: keep a non-null view for it.
  if (title) storedTitle = title->empty() ? std::string_view("") : document.CopyString(*title);
  auto* block = document.New<LinkReferenceDefinition>(document.CopyString(label),
                                                      document.CopyString(url), storedTitle);
  block->LabelSpan = labelSpan;
  block->UrlSpan = urlSpan;
  block->TitleSpan = titleSpan;
  // A title comes after the label, so a real one ends above 0; otherwise the URL ends the span.
  // Start 0, URL end 6 and title end 10 give 0 to 10.
  block->Span = SourceSpan(start, titleSpan.End > 0 ? titleSpan.End : urlSpan.End);
  return block;
}

}  // namespace Zarodor::Syntax
