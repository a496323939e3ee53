#pragma once

// The media-link family: images whose address is a page of a known video or music service
// become an iframe with the service's player, and images of an audio or video file become an
// audio or video element. It only renders; parsing is unchanged.
//
// Files (engine/extensions/medialinks/):
// - MediaLinkExtension: the extension and its try-writer on the link renderer
// - MediaOptions: sizes, classes, the file-type table and the provider list
// - IHostProvider: what a service provider answers
// - HostProviderBuilder: the six built-in providers and their address builders
// - MediaUri: an image address read as a URI

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/IMarkdownExtension.h"
#include "engine/extensions/medialinks/MediaOptions.h"

namespace Zarodor::Renderers {
class HtmlRenderer;
}  // namespace Zarodor::Renderers

namespace Zarodor::Renderers::Html {
class HtmlAttributes;
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Syntax::Inlines {
class LinkInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::MediaLinks {

class MediaUri;

/// Writes image links to known media services and media files as embedded players.
class MediaLinkExtension : public IMarkdownExtension {
 public:
  /// With default options.
  MediaLinkExtension() = default;
  explicit MediaLinkExtension(MediaOptions options) : Options(std::move(options)) {}

  MediaOptions Options;

  /// Nothing: the family adds no parser.
  void Setup(MarkdownPipelineBuilder& pipeline) override;

  /// For a plain HTML renderer: puts this extension's try-writer last on the link renderer,
  /// once however often it runs.
  void Setup(MarkdownPipeline& pipeline, Renderers::IMarkdownRenderer& renderer) override;
  /// Its nodes live no longer than their top-level block.
  bool AllowsStagedRendering() const noexcept override { return true; }

  /// Writes `link` as a media element and returns true when it is an image of a media page or
  /// file; false (nothing written) otherwise, and always while inline HTML is off (alt text).
  bool TryLinkInlineRenderer(Renderers::HtmlRenderer& renderer,
                             Syntax::Inlines::LinkInline& link) const;

  /// An iframe when a provider of `Options.Hosts` embeds the http or https page `uri`.
  bool TryRenderIframeFromKnownProviders(const MediaUri& uri, bool isSchemaRelative,
                                         Renderers::HtmlRenderer& renderer,
                                         Syntax::Inlines::LinkInline& link) const;

  /// An audio or video element when the address ends in a known file extension.
  bool TryGuessAudioVideoFile(const MediaUri& uri, bool isSchemaRelative,
                              Renderers::HtmlRenderer& renderer,
                              Syntax::Inlines::LinkInline& link) const;

  /// A new attribute set holding a copy of the link's own attributes (if any).
  static std::unique_ptr<Renderers::Html::HtmlAttributes> GetHtmlAttributes(
      const Syntax::Inlines::LinkInline& link);

 private:
  // The type of the file named by the end of `path` after its last '.', or null.
  const std::string* MimeTypeOf(std::string_view path) const;
  // The audio or video element of `link`, a file of type `mimeType`.
  void WriteAudioVideo(Renderers::HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link,
                       const std::string& mimeType) const;
  // The attributes of a media element for a link without attributes of its own, written as
  // `WriteAttributes` writes the set that the element would get, without making the set.
  void WriteOwnAttributes(Renderers::HtmlRenderer& renderer, bool isAudio) const;

  // The try-writer as registered: it knows its extension, so registration can find it again.
  struct TryWriter {
    const MediaLinkExtension* Extension;
    bool operator()(Renderers::HtmlRenderer& renderer, Syntax::Inlines::LinkInline& link) const {
      return Extension->TryLinkInlineRenderer(renderer, link);
    }
  };
};

}  // namespace Zarodor::Extensions::MediaLinks
