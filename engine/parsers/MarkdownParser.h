#pragma once

#include <memory>
#include <string_view>

namespace Zarodor {
class MarkdownParserContext;
class MarkdownPipeline;
}  // namespace Zarodor

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor::Parsers {

/// Turns Markdown text into a document: the block phase over every line, then the inline phase
/// over every leaf, then the pipeline's document-processed event. The two phases never mix.
class MarkdownParser {
 public:
  MarkdownParser() = delete;

  /// Parses `text` with `pipeline` (null: the engine's default CommonMark pipeline). `context`
  /// is handed untouched to the processors and through them to every parser. The document
  /// keeps its own copy of the text, in which every U+0000 has become U+FFFD.
  static std::unique_ptr<Syntax::MarkdownDocument> Parse(
      std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
      MarkdownParserContext* context = nullptr);

  /// As `Parse`, but the document views `text` instead of copying it (a copy is made only when
  /// a U+0000 must be replaced), so `text` must outlive the document and stay unchanged.
  static std::unique_ptr<Syntax::MarkdownDocument> ParseBorrowed(
      std::string_view text, const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
      MarkdownParserContext* context = nullptr);
};

}  // namespace Zarodor::Parsers
