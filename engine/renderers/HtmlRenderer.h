#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/helpers/StringSlice.h"
#include "engine/helpers/TextWriter.h"
#include "engine/renderers/HtmlEscapeKernels.h"
#include "engine/renderers/TextRendererBase.h"
#include "engine/syntax/MarkdownObject.h"

namespace Zarodor::Helpers {
struct StringLine;
}  // namespace Zarodor::Helpers

namespace Zarodor::Syntax {
class LeafBlock;
}  // namespace Zarodor::Syntax

namespace Zarodor::Renderers::Html {
class HtmlAttributes;
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Renderers {

/// The renderer that writes a document as an HTML fragment: the sixteen core object renderers,
/// the switches they consult, and the escaping writers for text, URLs and attributes.
///
/// Object renderers may change `EnableHtmlForInline` or `ImplicitParagraph` for a while; they
/// restore them with `SwitchGuard`, so that a renderer that fails half-way (the depth limit)
/// still goes back to its pool as it came.
class HtmlRenderer : public TextRendererBase<HtmlRenderer> {
 public:
  /// Maps a class name to the text written for it; no value writes nothing.
  using ClassFilter = std::function<std::optional<std::string>(const std::string&)>;
  /// Rewrites a URL before it is escaped.
  using LinkRewriterFunction = std::function<std::string(const std::string&)>;

  /// Sets a Boolean switch of the renderer for the guard's life and restores the old value when
  /// the guard goes, also when an exception passes.
  class SwitchGuard {
   public:
    SwitchGuard(bool& target, bool value) noexcept : target_(target), saved_(target) {
      target = value;
    }
    ~SwitchGuard() { target_ = saved_; }
    SwitchGuard(const SwitchGuard&) = delete;
    SwitchGuard& operator=(const SwitchGuard&) = delete;

   private:
    bool& target_;
    bool saved_;
  };

  /// A renderer writing to `writer` (null raises ArgumentNullException "value"), with the
  /// default object renderers and switches.
  explicit HtmlRenderer(Helpers::TextWriter* writer);
  ~HtmlRenderer() override;

  /// Inline renderers write their tags; when false they write only text.
  bool EnableHtmlForInline = true;
  /// Block renderers write their tags.
  bool EnableHtmlForBlock = true;
  /// Text is HTML-escaped; when false the four special characters are left out (see
  /// `WriteEscape`).
  bool EnableHtmlEscape = true;
  /// Paragraphs are written without p tags (set for the items of tight lists).
  bool ImplicitParagraph = false;
  /// Non-ASCII characters of URLs are written as they are instead of percent-encoded.
  bool UseNonAsciiNoEscape = false;
  /// Applied to every URL (after base-URL resolution) before it is escaped; empty: none.
  LinkRewriterFunction LinkRewriter;

  /// The base against which relative link URLs are resolved; empty when none.
  const std::string& BaseUrl() const noexcept;
  /// Sets the base URL; an empty text clears it. A text that is not an absolute URI raises
  /// ArgumentException ("value").
  void SetBaseUrl(std::string_view url);

  /// Writes `content` with '<', '>', '&' and '"' replaced by their entities ('<' and '&' only
  /// when `softEscape`). With `EnableHtmlEscape` off those characters are left out. An empty
  /// text writes nothing at all, not even pending indents.
  HtmlRenderer& WriteEscape(std::string_view content, bool softEscape = false) {
    if (content.empty()) return *this;
    WriteIndent();
    // Most texts between tags are a few plain bytes: copied here, without the escaper's call.
    if (content.size() < kShortText) {
      content = CopyPlainPrefix(content, softEscape);
      if (content.empty()) return *this;
    }
    WriteEscapeRuns(content, softEscape);
    return *this;
  }
  HtmlRenderer& WriteEscape(const Helpers::StringSlice& slice, bool softEscape = false) {
    return WriteEscape(slice.AsSpan(), softEscape);
  }
  HtmlRenderer& WriteEscape(const std::string& content, bool softEscape = false) {
    return WriteEscape(std::string_view(content), softEscape);
  }
  HtmlRenderer& WriteEscape(const char* content, bool softEscape = false) {
    return WriteEscape(std::string_view(content == nullptr ? "" : content), softEscape);
  }

  /// Writes a URL: resolved against `BaseUrl` when it is relative, passed through
  /// `LinkRewriter`, its host converted to ASCII when it holds international characters, then
  /// percent-encoded where needed ('&' as "&amp;").
  HtmlRenderer& WriteEscapeUrl(std::string_view content);

  /// Writes the id, the classes (each through `classFilter` when given) and the properties of
  /// `attributes` as attributes of a start tag. Null writes nothing.
  HtmlRenderer& WriteAttributes(const Html::HtmlAttributes* attributes,
                                const ClassFilter& classFilter = {});
  /// `WriteAttributes` of the attributes attached to `node`, if any.
  HtmlRenderer& WriteAttributes(const Syntax::MarkdownObject& node) {
    // Most nodes have nothing attached at all: no call for them.
    if (!node.HasData()) return *this;
    return WriteAttachedAttributes(node);
  }
  HtmlRenderer& WriteAttributes(const Syntax::MarkdownObject& node, const ClassFilter& classFilter);

  /// Whether the attributes attached to `node` hold a property `name` (ASCII case ignored). A
  /// renderer then leaves out its own attribute of that name: the property, which
  /// `WriteAttributes` writes, replaces it, so that no start tag holds an attribute twice.
  static bool AttributesReplace(const Syntax::MarkdownObject& node, std::string_view name) {
    // Most nodes have nothing attached at all: no call for them.
    return node.HasData() && AttachedAttributesHold(node, name);
  }

  /// Writes the leaf's lines: each followed by a line end when `writeEndOfLines`, else
  /// separated by line ends; escaped (softly when `softEscape`) when `escape`.
  HtmlRenderer& WriteLeafRawLines(Syntax::LeafBlock& leafBlock, bool writeEndOfLines, bool escape,
                                  bool softEscape = false);

  /// Writes the leaf's inline tree.
  HtmlRenderer& WriteLeafInline(Syntax::LeafBlock& leafBlock);

  /// Writes, through the renderer, a text that is known only once the whole document is done.
  using DeferredPiece = std::function<void(HtmlRenderer&)>;

  /// Lets the document about to be written hold deferred pieces (`WriteDeferred`). False, and
  /// nothing changes, when text cannot be put into the writer's text later: it is not the
  /// engine's own writer, or it streams.
  bool StartDeferring();
  /// Whether `WriteDeferred` may be called now: from `StartDeferring` to `WriteDeferredPieces`,
  /// while the renderer writes to the writer it started with.
  bool CanDefer() const noexcept {
    return deferredInto_ != nullptr && deferredInto_ == FastWriter();
  }
  /// Marks the place of a text known later (after pending indents): `piece` writes it when
  /// `WriteDeferredPieces` runs, and that text then stands here. Whatever `piece` reads must live
  /// until then. Only while `CanDefer`.
  void WriteDeferred(DeferredPiece piece);
  /// Whether a deferred piece waits for its text (so the text written so far has a gap).
  bool HoldsDeferredPieces() const noexcept { return !deferred_.empty(); }
  /// Once the document is written: runs every deferred piece, in the order they were made, and
  /// puts each one's text in its place; deferring stops.
  void WriteDeferredPieces();
  /// Runs every deferred piece made so far and puts each one's text in its place, as
  /// `WriteDeferredPieces` does, but deferring goes on: for pieces whose texts are known before
  /// the document is done.
  void WritePendingPieces();
  /// Forgets the pieces not written and stops deferring (for a renderer that is reset).
  void DiscardDeferredPieces() noexcept;

 private:
  struct BaseUri;

  // Texts shorter than this are copied inline up to their first special.
  static constexpr std::size_t kShortText = 16;

  // Copies the bytes of a short `content` before its first special straight into the engine's
  // writer and returns the rest (all of `content` when the writer is another kind or must
  // flush or grow first).
  std::string_view CopyPlainPrefix(std::string_view content, bool softEscape) {
    Helpers::FastStringWriter* fast = FastWriter();
    if (fast == nullptr) return content;
    char* out = fast->TryClaim(kShortText);
    if (out == nullptr) [[unlikely]] {
      return content;
    }
    const std::array<bool, 256>& specials = HtmlEscape::kHtmlSpecials[softEscape ? 1 : 0];
    std::size_t i = 0;
    while (i < content.size() && !specials[static_cast<unsigned char>(content[i])]) {
      out[i] = content[i];
      ++i;
    }
    fast->AdvanceTo(out + i);
    return content.substr(i);
  }

  HtmlRenderer& WriteAttachedAttributes(const Syntax::MarkdownObject& node);
  static bool AttachedAttributesHold(const Syntax::MarkdownObject& node, std::string_view name);
  // WriteAttributes of a set, with the class filter given (null: none) without making a
  // function object for the usual case of none.
  HtmlRenderer& WriteAttributeSet(const Html::HtmlAttributes& attributes,
                                  const ClassFilter* classFilter);
  void WriteEscapeUrlCore(std::string_view content);
  void WriteEscapeRuns(std::string_view content, bool softEscape);
  void WriteEscapeRunsInParts(std::string_view content, bool softEscape);
  // Writes the lines straight into the engine's writer while it has room and there are no
  // indents; returns the index of the first line left to the ordinary writes.
  int WriteLeafRawLinesDirect(const Helpers::StringLine* lines, int count, bool writeEndOfLines,
                              bool escape, bool softEscape);

  std::unique_ptr<BaseUri> baseUri_;

  struct PendingPiece {
    std::size_t At;  // where its text goes in the writer's text
    DeferredPiece Write;
  };
  std::vector<PendingPiece> deferred_;
  // The writer the pieces go into while deferring, else null.
  Helpers::FastStringWriter* deferredInto_ = nullptr;
};

}  // namespace Zarodor::Renderers
