/*
 * Writes a code block as pre and code elements, or as a div or mapped element when a fenced
 * block's info is registered. The write method tests the info against one merged set, built from
 * both registries at the first fenced block that has an info, so later registrations do not reach
 * it. Set and registries share a comparer that upper-cases both texts one code point at a time.
 * With `EnableHtmlForBlock` off, both paths write just the lines.
 */
#include "engine/renderers/html/CodeBlockRenderer.h"

#include <unicode/uchar.h>

#include "engine/helpers/CharHelper.h"
#include "engine/parsers/FencedCodeBlockParser.h"
#include "engine/syntax/FencedCodeBlock.h"

namespace Zarodor::Renderers::Html {

namespace {

// The next code point of `text` from `index`, upper-cased (simple mapping), and the index after
// it.
char32_t NextUpper(std::string_view text, std::size_t& index) noexcept {
  const auto byte = static_cast<unsigned char>(text[index]);
  if (byte < 0x80) {
    ++index;
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
  }
  const Helpers::Utf8Char decoded = Helpers::CharHelper::DecodeUtf8(text, index);
  // Moves on by at least one byte even when the decoder reports no length, so the comparer's loop
  // always ends.
  index += static_cast<std::size_t>(decoded.Length > 0 ? decoded.Length : 1);
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(decoded.CodePoint)));
}

}  // namespace

bool OrdinalIgnoreCaseLess::operator()(std::string_view a, std::string_view b) const noexcept {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = NextUpper(a, i);
    const char32_t cb = NextUpper(b, j);
    if (ca != cb) return ca < cb;
  }
  // Reached when no code point differed, so a proper prefix sorts first: "c" is less than "CSS",
  // while "css" and "CSS" are less in neither direction and count as one key.
  return i == a.size() && j < b.size();
}

const std::set<std::string, OrdinalIgnoreCaseLess>& CodeBlockRenderer::SpecialBlockMapping() {
  if (!specialBlockMapping_.has_value()) {
    std::set<std::string, OrdinalIgnoreCaseLess> mapping(DivInfos.begin(), DivInfos.end());
    for (const auto& [info, element] : InfoTags) mapping.insert(info);
    specialBlockMapping_.emplace(std::move(mapping));
  }
  return *specialBlockMapping_;
}

void CodeBlockRenderer::Write(HtmlRenderer& renderer, Syntax::CodeBlock& codeBlock) {
  renderer.EnsureLine();

  auto* fenced = codeBlock.GetNodeType() == Syntax::NodeType::FencedCodeBlock
                     ? static_cast<Syntax::FencedCodeBlock*>(&codeBlock)
                     : nullptr;
  if (fenced != nullptr && fenced->Info.has_value()) {
    const auto& special = SpecialBlockMapping();
    if (!special.empty() && special.contains(*fenced->Info)) {
      std::string prefix = "language-";
      if (const auto* parser = Parsers::AsExactly<Parsers::FencedCodeBlockParser>(fenced->Parser)) {
        const auto& infoPrefix = parser->InfoPrefix();
        if (infoPrefix.has_value()) prefix = *infoPrefix;
      }
      std::string_view element = "div";
      // A word registered in both collections gets its mapped element; one found just in
      // `DivInfos` keeps the div.
      if (const auto tag = InfoTags.find(*fenced->Info); tag != InfoTags.end()) {
        element = tag->second;
      }
      if (renderer.EnableHtmlForBlock) {
        renderer.Write('<').Write(element);
        renderer.WriteAttributes(codeBlock,
                                 [&prefix](const std::string& name) -> std::optional<std::string> {
                                   // With the default prefix, "language-chart" is written as
                                   // "chart"; a name without the prefix passes unchanged.
                                   if (name.starts_with(prefix)) return name.substr(prefix.size());
                                   return name;
                                 });
        renderer.Write('>');
      }
      // Escaping is on here whatever `EnableHtmlEscape` says, unlike in the pre and code path
      // below.
      renderer.WriteLeafRawLines(codeBlock, true, true, true);
      if (renderer.EnableHtmlForBlock) renderer.Write("</").Write(element).WriteLine('>');
      renderer.EnsureLine();
      return;
    }
  }

  if (renderer.EnableHtmlForBlock) {
    renderer.Write("<pre");
    // The tag is still open here: its ">" comes with the next write, so the attributes land inside
    // it.
    if (AttributesOnPre) renderer.WriteAttributes(codeBlock);
    renderer.Write("><code");
    if (!AttributesOnPre) renderer.WriteAttributes(codeBlock);
    renderer.Write('>');
  }
  renderer.WriteLeafRawLines(codeBlock, true, renderer.EnableHtmlEscape);
  if (renderer.EnableHtmlForBlock) renderer.WriteLine("</code></pre>");
  renderer.EnsureLine();
}

IMarkdownObjectRenderer::WriteFunction CodeBlockRenderer::GetWriteFunction() const noexcept {
  return OwnWriteFunction(*this);
}

}  // namespace Zarodor::Renderers::Html
