#include "engine/extensions/medialinks/MediaLinkExtension.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extensions/medialinks/MediaUri.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/RendererType.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/inlines/LinkInlineRenderer.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace Zarodor::Extensions::MediaLinks {

using Renderers::HtmlRenderer;
using Renderers::Html::HtmlAttributes;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::Inlines::LinkInline;

void MediaLinkExtension::Setup(MarkdownPipelineBuilder& /*pipeline*/) {}

void MediaLinkExtension::Setup(MarkdownPipeline& /*pipeline*/,
                               Renderers::IMarkdownRenderer& renderer) {
  // Renderers derived from the HTML renderer write something else than a page's HTML.
  if (Renderers::AsExactly<HtmlRenderer>(renderer) == nullptr) return;
  auto* linkRenderer =
      renderer.ObjectRenderers().FindExact<Renderers::Html::Inlines::LinkInlineRenderer>();
  if (linkRenderer == nullptr) return;
  auto& tryWriters = linkRenderer->TryWriters();
  const auto mine = std::find_if(tryWriters.begin(), tryWriters.end(), [this](const auto& writer) {
    const auto* tryWriter = writer.template target<TryWriter>();
    return tryWriter != nullptr && tryWriter->Extension == this;
  });
  if (mine != tryWriters.end()) tryWriters.erase(mine);
  tryWriters.emplace_back(TryWriter{this});
}

bool MediaLinkExtension::TryLinkInlineRenderer(HtmlRenderer& renderer, LinkInline& link) const {
  // Inside an image's alt text the link renderer writes plain text: no elements there.
  if (!renderer.EnableHtmlForInline) return false;
  if (!link.IsImage || link.Url.data() == nullptr) return false;

  std::string_view url = link.Url;
  std::string withScheme;
  const bool isSchemaRelative = url.size() > 1 && url.starts_with("//");
  if (isSchemaRelative) {
    withScheme = "https:";
    withScheme += url;
    url = withScheme;
  }
  const std::optional<MediaUri> uri = MediaUri::TryCreate(url);
  if (!uri.has_value()) return false;
  if (uri->IsAbsoluteUri() &&
      TryRenderIframeFromKnownProviders(*uri, isSchemaRelative, renderer, link)) {
    return true;
  }
  return TryGuessAudioVideoFile(*uri, isSchemaRelative, renderer, link);
}

std::unique_ptr<HtmlAttributes> MediaLinkExtension::GetHtmlAttributes(const LinkInline& link) {
  auto attributes = std::make_unique<HtmlAttributes>();
  if (const HtmlAttributes* own = HtmlAttributesExtensions::TryGetAttributes(link)) {
    own->CopyTo(*attributes, /*mergeIdAndProperties=*/false, /*shared=*/false);
  }
  return attributes;
}

bool MediaLinkExtension::TryRenderIframeFromKnownProviders(const MediaUri& uri,
                                                           bool isSchemaRelative,
                                                           HtmlRenderer& renderer,
                                                           LinkInline& link) const {
  // A frame loads its address at once: only web pages, never "javascript:" or the like.
  if (uri.Scheme() != "http" && uri.Scheme() != "https") return false;

  std::string iframeUrl;
  const IHostProvider* provider = nullptr;
  for (const auto& candidate : Options.Hosts) {
    if (candidate != nullptr && candidate->TryHandle(uri, isSchemaRelative, iframeUrl)) {
      provider = candidate.get();
      break;
    }
  }
  if (provider == nullptr) return false;

  const std::unique_ptr<HtmlAttributes> attributes = GetHtmlAttributes(link);
  renderer.Write("<iframe src=\"").WriteEscapeUrl(iframeUrl).Write('"');
  if (!Options.Width.empty()) attributes->AddPropertyIfNotExist("width", Options.Width);
  if (!Options.Height.empty()) attributes->AddPropertyIfNotExist("height", Options.Height);
  if (!Options.Class.empty()) attributes->AddClass(Options.Class);
  if (!provider->Class().empty()) attributes->AddClass(provider->Class());
  attributes->AddPropertyIfNotExist("frameborder", "0");
  if (provider->AllowFullScreen())
    attributes->AddPropertyIfNotExist("allowfullscreen", std::nullopt);
  renderer.WriteAttributes(attributes.get()).Write("></iframe>");
  return true;
}

bool MediaLinkExtension::TryGuessAudioVideoFile(const MediaUri& uri, bool /*isSchemaRelative*/,
                                                HtmlRenderer& renderer, LinkInline& link) const {
  // A relative address is taken whole, so "x.mp4?dl=1" names no file type.
  const std::string path = uri.IsAbsoluteUri() ? uri.UnescapedPath() : std::string(link.Url);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  const auto known = Options.ExtensionToMimeType.find(std::string_view(path).substr(dot));
  if (known == Options.ExtensionToMimeType.end()) return false;
  const std::string& mimeType = known->second;
  const bool isAudio = mimeType.starts_with("audio");
  const std::string_view tag = isAudio ? "audio" : "video";

  const std::unique_ptr<HtmlAttributes> attributes = GetHtmlAttributes(link);
  renderer.Write('<').Write(tag);
  attributes->AddPropertyIfNotExist("width", Options.Width);
  if (!isAudio) attributes->AddPropertyIfNotExist("height", Options.Height);
  if (Options.AddControlsProperty) attributes->AddPropertyIfNotExist("controls", std::nullopt);
  if (!Options.Class.empty()) attributes->AddClass(Options.Class);
  renderer.WriteAttributes(attributes.get()).Write("><source type=\"").WriteEscape(mimeType);

  // The file's address is written as the link renderer writes any address.
  std::optional<std::string> dynamicUrl;
  if (link.GetDynamicUrl != nullptr) dynamicUrl = (*link.GetDynamicUrl)();
  renderer.Write("\" src=\"").WriteEscapeUrl(dynamicUrl.has_value() ? *dynamicUrl : link.Url);
  renderer.Write("\"></source></").Write(tag).Write('>');
  return true;
}

}  // namespace Zarodor::Extensions::MediaLinks
