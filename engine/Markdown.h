#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Zarodor::Helpers {
class TextWriter;
}  // namespace Zarodor::Helpers

namespace Zarodor::Syntax {
class MarkdownDocument;
}  // namespace Zarodor::Syntax

namespace Zarodor {

class MarkdownParserContext;
class MarkdownPipeline;

/// The engine's entry: Markdown text in, an HTML fragment out.
class Markdown {
 public:
  Markdown() = delete;

  /// The CommonMark pipeline (no extensions), built once on first use.
  static const std::shared_ptr<MarkdownPipeline>& DefaultPipeline();

  /// The pipeline to use for `markdown`: the default one for null, a new one made from the text
  /// when `pipeline` holds a self-pipeline extension, else `pipeline` itself.
  static std::shared_ptr<MarkdownPipeline> GetPipeline(
      const std::shared_ptr<MarkdownPipeline>& pipeline, std::string_view markdown);

  /// Parses `markdown` and renders it as HTML with `pipeline` (null: the default pipeline).
  static std::string ToHtml(std::string_view markdown,
                            const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
                            MarkdownParserContext* context = nullptr);

  /// Renders an already parsed document with a renderer from `pipeline`'s pool (null: the
  /// default pipeline).
  static std::string ToHtml(Syntax::MarkdownDocument& document,
                            const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr);

  /// `ToHtml` of `markdown` into `writer` (flushed at the end) instead of a string, for a
  /// caller that streams the HTML on. When parsing fails, what was written so far stays.
  static void WriteHtml(std::string_view markdown, Helpers::TextWriter& writer,
                        const std::shared_ptr<MarkdownPipeline>& pipeline = nullptr,
                        MarkdownParserContext* context = nullptr);
};

}  // namespace Zarodor
