#include "engine/extensions/medialinks/MediaLinkExtension.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/extensions/medialinks/MediaUri.h"
#include "engine/helpers/CharHelper.h"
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

namespace {

// Whether `url` is a path of letters, digits and "-._~/" that does not begin with "//": a
// relative address as it stands, which needs no parsing to be known as one.
bool IsPlainPath(std::string_view url) noexcept {
  if (url.starts_with("//")) return false;
  return std::all_of(url.begin(), url.end(), [](char c) {
    return Helpers::CharHelper::IsAsciiLetterOrDigit(c) || c == '-' || c == '.' || c == '_' ||
           c == '~' || c == '/';
  });
}

}  // namespace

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
  // Without a ':' the address can only be relative, and then only its file type, taken from
  // the whole address, can make it a media element: such an image is mostly decided without
  // parsing its address.
  if (!isSchemaRelative && url.find(':') == std::string_view::npos) {
    const std::string* mimeType = MimeTypeOf(url);
    if (mimeType == nullptr || (!IsPlainPath(url) && !MediaUri::TryCreate(url).has_value())) {
      return false;
    }
    WriteAudioVideo(renderer, link, *mimeType);
    return true;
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
  std::string unescaped;
  if (uri.IsAbsoluteUri()) unescaped = uri.UnescapedPath();
  const std::string_view path = uri.IsAbsoluteUri() ? std::string_view(unescaped) : link.Url;
  const std::string* mimeType = MimeTypeOf(path);
  if (mimeType == nullptr) return false;
  WriteAudioVideo(renderer, link, *mimeType);
  return true;
}

void MediaLinkExtension::WriteAudioVideo(HtmlRenderer& renderer, LinkInline& link,
                                         const std::string& mimeType) const {
  const bool isAudio = mimeType.starts_with("audio");
  const std::string_view tag = isAudio ? "audio" : "video";

  renderer.Write('<').Write(tag);
  if (HtmlAttributesExtensions::TryGetAttributes(link) == nullptr) {
    WriteOwnAttributes(renderer, isAudio);
  } else {
    const std::unique_ptr<HtmlAttributes> attributes = GetHtmlAttributes(link);
    attributes->AddPropertyIfNotExist("width", Options.Width);
    if (!isAudio) attributes->AddPropertyIfNotExist("height", Options.Height);
    if (Options.AddControlsProperty) attributes->AddPropertyIfNotExist("controls", std::nullopt);
    if (!Options.Class.empty()) attributes->AddClass(Options.Class);
    renderer.WriteAttributes(attributes.get());
  }
  renderer.Write("><source type=\"").WriteEscape(mimeType);

  // The file's address is written as the link renderer writes any address.
  std::optional<std::string> dynamicUrl;
  if (link.GetDynamicUrl != nullptr) dynamicUrl = (*link.GetDynamicUrl)();
  renderer.Write("\" src=\"").WriteEscapeUrl(dynamicUrl.has_value() ? *dynamicUrl : link.Url);
  renderer.Write("\"></source></").Write(tag).Write('>');
}

const std::string* MediaLinkExtension::MimeTypeOf(std::string_view path) const {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  const auto known = Options.ExtensionToMimeType.find(path.substr(dot));
  return known == Options.ExtensionToMimeType.end() ? nullptr : &known->second;
}

void MediaLinkExtension::WriteOwnAttributes(HtmlRenderer& renderer, bool isAudio) const {
  // As the renderer writes a set holding only these: the class first, then the properties.
  const auto property = [&renderer](std::string_view name, std::string_view value) {
    renderer.Write(' ').Write(name).Write("=\"").WriteEscape(value).Write('"');
  };
  if (!Options.Class.empty()) renderer.Write(" class=\"").WriteEscape(Options.Class).Write('"');
  property("width", Options.Width);
  if (!isAudio) property("height", Options.Height);
  if (Options.AddControlsProperty) property("controls", {});
}

}  // namespace Zarodor::Extensions::MediaLinks
