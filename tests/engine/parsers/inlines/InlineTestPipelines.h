#pragma once

// Pipelines for the inline parser tests: the default one, and one whose core inline parsers
// run without their remembered scans (the plain searches the remembered ones must agree with);
// and the generator of short inputs they are compared on.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Markdown.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/parsers/inlines/AutolinkInlineParser.h"
#include "engine/parsers/inlines/CodeInlineParser.h"
#include "engine/parsers/inlines/EmphasisInlineParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"

namespace ZarodorTests {

class PlainEmphasisParser final : public Zarodor::Parsers::Inlines::EmphasisInlineParser {
 public:
  PlainEmphasisParser() { boundOpenerSearch_ = false; }
};

class PlainCodeParser final : public Zarodor::Parsers::Inlines::CodeInlineParser {
 public:
  PlainCodeParser() { rememberRuns_ = false; }
};

class PlainAutolinkParser final : public Zarodor::Parsers::Inlines::AutolinkInlineParser {
 public:
  PlainAutolinkParser() { rememberTerminators_ = false; }
};

class PlainLinkParser final : public Zarodor::Parsers::Inlines::LinkInlineParser {
 public:
  PlainLinkParser() { trackOpeners_ = false; }
};

// The default pipeline with every core inline parser replaced by its plain form.
inline std::shared_ptr<Zarodor::MarkdownPipeline> PlainScanPipeline() {
  using namespace Zarodor::Parsers::Inlines;
  Zarodor::MarkdownPipelineBuilder builder;
  builder.InlineParsers.Replace<EmphasisInlineParser>(std::make_unique<PlainEmphasisParser>());
  builder.InlineParsers.Replace<CodeInlineParser>(std::make_unique<PlainCodeParser>());
  builder.InlineParsers.Replace<AutolinkInlineParser>(std::make_unique<PlainAutolinkParser>());
  builder.InlineParsers.Replace<LinkInlineParser>(std::make_unique<PlainLinkParser>());
  return builder.Build();
}

// The HTML of `markdown`, or the text of the error it raised.
inline std::string HtmlOrError(
    std::string_view markdown,
    const std::shared_ptr<Zarodor::MarkdownPipeline>& pipeline = nullptr) {
  try {
    return Zarodor::Markdown::ToHtml(markdown, pipeline);
  } catch (const std::exception& error) {
    return std::string("error: ") + error.what();
  }
}

// Calls `visit` with every string of 1 to `maxLength` characters over `alphabet`.
template <class Visit>
void ForEachString(std::string_view alphabet, int maxLength, Visit visit) {
  std::string text;
  std::vector<std::size_t> digits;
  for (int length = 1; length <= maxLength; ++length) {
    digits.assign(static_cast<std::size_t>(length), 0);
    for (;;) {
      text.clear();
      for (std::size_t d : digits) text.push_back(alphabet[d]);
      visit(text);
      std::size_t k = 0;
      while (k < digits.size() && ++digits[k] == alphabet.size()) digits[k++] = 0;
      if (k == digits.size()) break;
    }
  }
}

}  // namespace ZarodorTests
