#pragma once

namespace Zarodor {

/// Caller-supplied state for one parse. The engine hands it untouched to both processors and,
/// through them, to every parser; a caller derives from it to pass its own data to the parsers
/// it adds.
class MarkdownParserContext {
 public:
  MarkdownParserContext() = default;
  virtual ~MarkdownParserContext();

  MarkdownParserContext(const MarkdownParserContext&) = delete;
  MarkdownParserContext& operator=(const MarkdownParserContext&) = delete;
};

}  // namespace Zarodor
