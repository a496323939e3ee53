#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/MarkdownPipelineBuilder.h"

namespace Zarodor::Extensions::Tables {
class PipeTableOptions;
}  // namespace Zarodor::Extensions::Tables

namespace Zarodor::Extensions::EmphasisExtras {
enum class EmphasisExtraOptions : std::uint32_t;
}  // namespace Zarodor::Extensions::EmphasisExtras

namespace Zarodor::Extensions::AutoLinks {
class AutoLinkOptions;
}  // namespace Zarodor::Extensions::AutoLinks

namespace Zarodor::Helpers {
struct StringSlice;
}  // namespace Zarodor::Helpers

namespace Zarodor::Renderers {
class HtmlRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Extensions::AutoIdentifiers {
enum class AutoIdentifierOptions : std::uint32_t;
}  // namespace Zarodor::Extensions::AutoIdentifiers

namespace Zarodor::Extensions::MediaLinks {
class MediaOptions;
}  // namespace Zarodor::Extensions::MediaLinks

namespace Zarodor::Extensions::SmartyPants {
class SmartyPantOptions;
}  // namespace Zarodor::Extensions::SmartyPants

namespace Zarodor {

/// The extension switches: operations on a builder that put extensions into its `Extensions`
/// list, and `Configure`, which applies a '+'-separated string of keywords. Every operation
/// changes the builder it is given and returns it, so calls chain.
///
/// An extension goes in one of two ways: added once (nothing happens when one of its type is
/// present, so an earlier object keeps its options and position) or replaced or added (a new
/// object takes the place of the first one of its type, else it is appended).
///
/// This is the one place of the core that names extension families: it exists to construct
/// them. Each family's switch and keyword rows live in MarkdownExtensions.cpp.
class MarkdownExtensions {
 public:
  MarkdownExtensions() = delete;

  /// Appends a new X made from `args` unless an extension of type X is present (then no object
  /// is made).
  template <class X, class... Args>
  static MarkdownPipelineBuilder& AddOnce(MarkdownPipelineBuilder& pipeline, Args&&... args) {
    if (!pipeline.Extensions.Contains<X>()) {
      const Helpers::PipelineMemory::Scope scope(pipeline.Memory());
      pipeline.Extensions.Add(std::make_unique<X>(std::forward<Args>(args)...));
    }
    return pipeline;
  }

  /// Makes a new X from `args`; it replaces the first extension of type X in place, or is
  /// appended when there is none.
  template <class X, class... Args>
  static MarkdownPipelineBuilder& ReplaceOrAdd(MarkdownPipelineBuilder& pipeline, Args&&... args) {
    const Helpers::PipelineMemory::Scope scope(pipeline.Memory());
    pipeline.Extensions.ReplaceOrAdd<X>(std::make_unique<X>(std::forward<Args>(args)...));
    return pipeline;
  }

  /// Adds a SmartyPants extension holding a copy of `options` (defaults when null), once.
  static MarkdownPipelineBuilder& UseSmartyPants(
      MarkdownPipelineBuilder& pipeline,
      const Extensions::SmartyPants::SmartyPantOptions* options = nullptr);

  /// Adds a pipe-table extension holding a copy of `options` (defaults when null), once.
  static MarkdownPipelineBuilder& UsePipeTables(
      MarkdownPipelineBuilder& pipeline,
      const Extensions::Tables::PipeTableOptions* options = nullptr);

  /// The value of `EmphasisExtraOptions::Default` (all five kinds), which this header cannot
  /// name: it only declares the enum. MarkdownExtensions.cpp checks that the two agree.
  static constexpr std::uint32_t AllEmphasisExtras = 31;

  /// Adds an emphasis-extras extension once, with the kinds of `options` (default: all five).
  static MarkdownPipelineBuilder& UseEmphasisExtras(
      MarkdownPipelineBuilder& pipeline,
      Extensions::EmphasisExtras::EmphasisExtraOptions options =
          static_cast<Extensions::EmphasisExtras::EmphasisExtraOptions>(AllEmphasisExtras));

  /// Adds an emoji extension once: with the default shortcodes and smileys when
  /// `enableSmileys`, else with the default shortcodes alone.
  static MarkdownPipelineBuilder& UseEmojiAndSmiley(MarkdownPipelineBuilder& pipeline,
                                                    bool enableSmileys = true);

  /// Puts an auto-link extension in place of the first one (or appends it), with default
  /// options: previous characters "*_~(", every other setting off.
  static MarkdownPipelineBuilder& UseAutoLinks(MarkdownPipelineBuilder& pipeline);
  /// The same with the given options.
  static MarkdownPipelineBuilder& UseAutoLinks(MarkdownPipelineBuilder& pipeline,
                                               Extensions::AutoLinks::AutoLinkOptions options);

  /// Replaces or adds an alert extension; `renderKind` (none: the default title) writes the
  /// title of every alert.
  static MarkdownPipelineBuilder& UseAlertBlocks(
      MarkdownPipelineBuilder& pipeline,
      std::function<void(Renderers::HtmlRenderer&, const Helpers::StringSlice&)> renderKind = {});

  /// Adds the heading identifier extension once, with `options`.
  static MarkdownPipelineBuilder& UseAutoIdentifiers(
      MarkdownPipelineBuilder& pipeline,
      Extensions::AutoIdentifiers::AutoIdentifierOptions options);

  /// The advanced set: alerts, abbreviations, heading identifiers, citations, custom
  /// containers, definition lists, emphasis extras, figures, footers, footnotes, grid tables,
  /// mathematics, media links, pipe tables, list extras, task lists, diagrams, auto-links and
  /// generic attributes, registered in that order (the order their builder set-up runs in).
  /// Families already present keep their objects and places, except the alert and auto-link
  /// extensions, which new ones replace in place.
  static MarkdownPipelineBuilder& UseAdvancedExtensions(MarkdownPipelineBuilder& pipeline);

  /// Adds once a media-link extension with default options.
  static MarkdownPipelineBuilder& UseMediaLinks(MarkdownPipelineBuilder& pipeline);
  /// Adds once a media-link extension holding a copy of `options`.
  static MarkdownPipelineBuilder& UseMediaLinks(
      MarkdownPipelineBuilder& pipeline, const Extensions::MediaLinks::MediaOptions& options);

  /// Adds a referral-links extension with `rels`, or, when the builder holds one, appends to its
  /// rel values each value of `rels` it does not hold yet (exact comparison).
  static MarkdownPipelineBuilder& UseReferralLinks(MarkdownPipelineBuilder& pipeline,
                                                   const std::vector<std::string>& rels);

  /// Removes the first HTML block parser and switches off raw inline HTML (autolinks stay).
  static MarkdownPipelineBuilder& DisableHtml(MarkdownPipelineBuilder& pipeline);

  /// Applies each '+'-separated keyword of `extensions` in order (empty parts are dropped;
  /// keywords compare after invariant lower-casing, with no trimming). None: the builder stays as
  /// it is. An unknown keyword raises ArgumentException "Invalid extension `PART` from `WHOLE`"
  /// (parameter "extensions"); the keywords before it stay applied.
  static MarkdownPipelineBuilder& Configure(MarkdownPipelineBuilder& pipeline,
                                            std::optional<std::string_view> extensions);

  /// Every keyword `Configure` knows, in the order they are documented (lower case).
  static std::vector<std::string_view> Keywords();
};

}  // namespace Zarodor
