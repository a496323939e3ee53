#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/renderers/html/HtmlObjectRenderer.h"
#include "engine/syntax/CodeBlock.h"

namespace Zarodor::Renderers::Html {

/// Orders texts by code point with simple upper-casing, so that texts differing only in letter
/// case are one key ("ordinal ignoring case").
struct OrdinalIgnoreCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

/// Writes code blocks in pre and code elements. A fenced block whose info word was registered
/// (`DivInfos`, `InfoTags`) is written instead as a div (or the registered element) holding the
/// lines escaped softly, for diagrams and the like.
class CodeBlockRenderer : public HtmlObjectRenderer<Syntax::CodeBlock> {
 public:
  /// Info words written as a div.
  std::set<std::string, OrdinalIgnoreCaseLess> DivInfos;
  /// Info words written as the element they map to.
  std::map<std::string, std::string, OrdinalIgnoreCaseLess> InfoTags;
  /// Put the block's attributes on the pre element instead of the code element.
  bool AttributesOnPre = false;

  /// Every word of `DivInfos` and key of `InfoTags`, taken on first use and kept: both
  /// collections are filled while the renderer is set up.
  const std::set<std::string, OrdinalIgnoreCaseLess>& SpecialBlockMapping();

  void Write(HtmlRenderer& renderer, Syntax::CodeBlock& codeBlock) override;
  WriteFunction GetWriteFunction() const noexcept override;

 private:
  std::optional<std::set<std::string, OrdinalIgnoreCaseLess>> specialBlockMapping_;
};

}  // namespace Zarodor::Renderers::Html
