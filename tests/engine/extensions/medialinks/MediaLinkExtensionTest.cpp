/*
 * Checks how image links to media become iframe, video or audio elements. Most tests go from
 * Markdown text to HTML through a pipeline built with given MediaOptions; the rest call Setup or
 * the link writer directly on a renderer and a hand-made link. Web pages are offered to the host
 * providers, files are looked up by extension in a MIME type table, and whatever neither accepts
 * is left to the normal image output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Markdown.h"
#include "engine/MarkdownExtensions.h"
#include "engine/MarkdownPipeline.h"
#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/medialinks/MediaLinkExtension.h"
#include "engine/extensions/medialinks/MediaUri.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/parsers/MarkdownParser.h"
#include "engine/renderers/HtmlRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/inlines/LinkInlineRenderer.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/MarkdownObjectExtensions.h"
#include "engine/syntax/inlines/LinkInline.h"

namespace ZarodorTests {
namespace {

using Zarodor::Markdown;
using Zarodor::MarkdownExtensions;
using Zarodor::MarkdownPipeline;
using Zarodor::MarkdownPipelineBuilder;
using Zarodor::Extensions::MediaLinks::IHostProvider;
using Zarodor::Extensions::MediaLinks::MediaLinkExtension;
using Zarodor::Extensions::MediaLinks::MediaOptions;
using Zarodor::Extensions::MediaLinks::MediaUri;
using Zarodor::Renderers::HtmlRenderer;
using Zarodor::Renderers::Html::HtmlAttributes;
using Zarodor::Renderers::Html::HtmlAttributesExtensions;
using Zarodor::Renderers::Html::Inlines::LinkInlineRenderer;
using Zarodor::Syntax::MarkdownObjectExtensions;
using Zarodor::Syntax::Inlines::LinkInline;

std::shared_ptr<MarkdownPipeline> MediaPipeline(const MediaOptions& options = MediaOptions()) {
  MarkdownPipelineBuilder builder;
  MarkdownExtensions::UseMediaLinks(builder, options);
  return builder.Build();
}

// Each call builds its own pipeline, so the options of one check cannot reach another.
std::string ToHtml(std::string_view markdown, const MediaOptions& options = MediaOptions()) {
  return Markdown::ToHtml(markdown, MediaPipeline(options));
}

// Renders `markdown` after `edit` has changed the attributes of its first link; `inspect` sees
// those attributes after rendering, while their document still lives.
template <class Edit>
std::string ToHtmlWithAttributes(std::string_view markdown, Edit edit,
                                 const std::function<void(HtmlAttributes&)>& inspect = {}) {
  // The same pipeline parses and renders, so the extension that is set up here also writes the
  // edited document.
  const std::shared_ptr<MarkdownPipeline> pipeline = MediaPipeline();
  auto document = Zarodor::Parsers::MarkdownParser::Parse(markdown, pipeline);
  // Stays null when the text has no link; edit is then not run and inspect is skipped.
  HtmlAttributes* first = nullptr;
  for (LinkInline* link : MarkdownObjectExtensions::Descendants<LinkInline>(*document)) {
    first = &HtmlAttributesExtensions::GetAttributes(*link, *document);
    edit(*first);
    // Leaves after the first link, so later ones keep their attributes.
    break;
  }
  std::string html = Markdown::ToHtml(*document, pipeline);
  if (inspect && first != nullptr) inspect(*first);
  return html;
}

// The result of FindExact is dereferenced unchecked, so the renderer must hold a renderer of
// exactly this type.
LinkInlineRenderer& LinkRenderer(HtmlRenderer& renderer) {
  return *renderer.ObjectRenderers().FindExact<LinkInlineRenderer>();
}

// Attributes already on the link are written before the extension's own. Its width of 100 stands
// in place of the default 500, the default height of 281 fills the gap, and the provider's class
// "youtube" is added after "wide" instead of replacing it.
TEST(MediaLinkExtension, TheLinksOwnAttributesComeFirstAndWin) {
  const std::string html =
      ToHtmlWithAttributes("![](https://youtu.be/abc)", [](HtmlAttributes& attributes) {
        attributes.Id = "clip";
        attributes.AddClass("wide");
        attributes.AddPropertyIfNotExist("width", "100");
      });
  EXPECT_EQ(html,
            "<p><iframe src=\"https://www.youtube.com/embed/abc\" id=\"clip\" class=\"wide "
            "youtube\" width=\"100\" height=\"281\" frameborder=\"0\" "
            "allowfullscreen=\"\"></iframe></p>\n");
}

// The element gains a "controls" attribute in the output, yet the link's own lists must still hold
// one property and one class afterwards. If rendering added to those lists, a second rendering of
// the same document would start from changed attributes.
TEST(MediaLinkExtension, AFileKeepsItsOwnWidthAndTheLinksListsStayAsTheyWere) {
  std::size_t properties = 0;
  std::size_t classes = 0;
  const std::string html = ToHtmlWithAttributes(
      "![](song.mp3)",
      [](HtmlAttributes& own) {
        own.AddClass("track");
        own.AddPropertyIfNotExist("width", "50");
      },
      [&](HtmlAttributes& after) {
        // Both lists exist here because the edit above put one entry in each.
        properties = after.Properties->size();
        classes = after.Classes->size();
      });
  EXPECT_EQ(html,
            "<p><audio class=\"track\" width=\"50\" controls=\"\"><source type=\"audio/mpeg\" "
            "src=\"song.mp3\"></source></audio></p>\n");
  EXPECT_EQ(properties, 1u);
  EXPECT_EQ(classes, 1u);
}

// An empty width or height drops the attribute from an iframe, but a file element still writes it
// as width="". The class from the options comes before the provider's, giving "media vimeo".
TEST(MediaLinkExtension, OptionsSetSizesClassesAndControls) {
  MediaOptions options;
  options.Width = "";
  options.Height = "";
  options.Class = "media";
  options.AddControlsProperty = false;
  EXPECT_EQ(ToHtml("![](https://vimeo.com/1)", options),
            "<p><iframe src=\"https://player.vimeo.com/video/1\" class=\"media vimeo\" "
            "frameborder=\"0\" allowfullscreen=\"\"></iframe></p>\n");
  // Files get the width and height whatever their value.
  EXPECT_EQ(ToHtml("![](a.webm)", options),
            "<p><video class=\"media\" width=\"\" height=\"\"><source type=\"video/webm\" "
            "src=\"a.webm\"></source></video></p>\n");
}

// Extensions are looked up without regard to case: erasing ".MP4" removes the entry for "a.mp4",
// which then falls back to a plain image, and ".Opus" serves "a.OPUS". An audio element takes the
// default width but no height.
TEST(MediaLinkExtension, TheFileTableCanBeChanged) {
  MediaOptions options;
  options.ExtensionToMimeType.erase(".MP4");
  options.ExtensionToMimeType[".Opus"] = "audio/opus";
  EXPECT_EQ(ToHtml("![](a.mp4)", options), "<p><img src=\"a.mp4\" alt=\"\" /></p>\n");
  EXPECT_EQ(ToHtml("![](a.OPUS)", options),
            "<p><audio width=\"500\" controls=\"\"><source type=\"audio/opus\" "
            "src=\"a.OPUS\"></source></audio></p>\n");
}

// The copy is taken before the changes and the fresh options after them, so the test covers a
// table that shares its origin with the changed one and a default made later.
TEST(MediaLinkExtension, AChangedTableLeavesEveryOtherTableAlone) {
  MediaOptions changed;
  const MediaOptions copy = changed;
  changed.ExtensionToMimeType.erase(".mp4");
  changed.ExtensionToMimeType[".opus"] = "audio/opus";
  const MediaOptions fresh;
  for (const MediaOptions* unchanged : {&copy, &fresh}) {
    EXPECT_EQ(unchanged->ExtensionToMimeType.size(), 62u);
    EXPECT_EQ(unchanged->ExtensionToMimeType.at(".MP4"), "video/mp4");
    EXPECT_EQ(unchanged->ExtensionToMimeType.find(".opus"), unchanged->ExtensionToMimeType.end());
  }
  // One entry out and one in leaves 62 again, so the size alone proves nothing and the lookups
  // have to show the change.
  EXPECT_EQ(changed.ExtensionToMimeType.size(), 62u);
  EXPECT_EQ(changed.ExtensionToMimeType.find(".mp4"), changed.ExtensionToMimeType.end());
}

TEST(MediaLinkExtension, DefaultTableHoldsTheVideoAndAudioTypes) {
  const MediaOptions options;
  ASSERT_EQ(options.ExtensionToMimeType.size(), 62u);
  int video = 0;
  int audio = 0;
  // The 34 video and 28 audio types add up to the 62 entries, so no entry has a type of another
  // kind.
  for (const auto& [extension, mimeType] : options.ExtensionToMimeType) {
    EXPECT_EQ(extension.front(), '.');
    if (mimeType.starts_with("video/")) video++;
    if (mimeType.starts_with("audio/")) audio++;
  }
  EXPECT_EQ(video, 34);
  EXPECT_EQ(audio, 28);
  EXPECT_EQ(options.ExtensionToMimeType.at(".ECELP9600"), "audio/vnd.nuera.ecelp9600");
  EXPECT_EQ(options.ExtensionToMimeType.at(".jpgv"), "video/jpeg");
  EXPECT_EQ(options.Hosts.size(), 6u);
}

// A provider that embeds every page, to show that the scheme test stands before any provider.
class AnyPageProvider : public IHostProvider {
 public:
  const std::string& Class() const noexcept override { return class_; }
  bool AllowFullScreen() const noexcept override { return false; }
  bool TryHandle(const MediaUri& uri, bool, std::string& iframeUrl) const override {
    iframeUrl = uri.ToString();
    return true;
  }

 private:
  // Class() returns a reference, so the name has to live as long as the provider.
  std::string class_ = "any";
};

// The provider accepts whatever it is given, so the image output for "javascript:" and "data:"
// shows that it was not used for them. The scheme is compared without regard to case, and the
// address is written as it stood, "HTTP" included. No allowfullscreen appears because the provider
// denies it.
TEST(MediaLinkExtension, FramesLoadOnlyHttpAndHttpsPages) {
  MediaOptions options;
  options.Hosts = {std::make_shared<AnyPageProvider>()};
  EXPECT_EQ(ToHtml("![](javascript:alert(1))", options),
            "<p><img src=\"javascript:alert(1)\" alt=\"\" /></p>\n");
  EXPECT_EQ(ToHtml("![](data:text/html,x)", options),
            "<p><img src=\"data:text/html,x\" alt=\"\" /></p>\n");
  EXPECT_EQ(ToHtml("![](HTTP://a.example/)", options),
            "<p><iframe src=\"HTTP://a.example/\" class=\"any\" width=\"500\" height=\"281\" "
            "frameborder=\"0\"></iframe></p>\n");
}

TEST(MediaLinkExtension, AFileAddressIsWrittenAsTheLinkRendererWritesIt) {
  const std::shared_ptr<MarkdownPipeline> pipeline = MediaPipeline();
  auto document = Zarodor::Parsers::MarkdownParser::Parse("![](a.mp4)", pipeline);
  for (LinkInline* link : MarkdownObjectExtensions::Descendants<LinkInline>(*document)) {
    // The callback's address takes the place of "a.mp4" in the output, and its space is written as
    // "%20", as in an ordinary link.
    link->SetDynamicUrl(document->GetArena(), [] { return std::optional<std::string>("b c.mp4"); });
  }
  EXPECT_EQ(Markdown::ToHtml(*document, pipeline),
            "<p><video width=\"500\" height=\"281\" controls=\"\"><source type=\"video/mp4\" "
            "src=\"b%20c.mp4\"></source></video></p>\n");
}

// The list goes through these states: first; first, other; first, other, second; and then, as
// first is set up again, other, second, first. The fourth call finds first already at the end and
// changes nothing, so three writers remain.
TEST(MediaLinkExtension, SetupRegistersEachExtensionOnceAndLast) {
  MediaLinkExtension first;
  MediaLinkExtension second;
  Zarodor::Helpers::FastStringWriter writer;
  HtmlRenderer renderer(&writer);
  // A reference to the renderer's own list, so the writers added by Setup below show up in it.
  auto& tryWriters = LinkRenderer(renderer).TryWriters();
  const std::shared_ptr<MarkdownPipeline> pipeline = MarkdownPipelineBuilder().Build();
  first.Setup(*pipeline, renderer);
  tryWriters.emplace_back([](HtmlRenderer&, LinkInline&) { return false; });
  second.Setup(*pipeline, renderer);
  first.Setup(*pipeline, renderer);
  first.Setup(*pipeline, renderer);
  ASSERT_EQ(tryWriters.size(), 3u);
  // The other writer, then the second extension, then the first, moved to the end.
  LinkInline image("a.mp4", std::nullopt);
  image.IsImage = true;
  int other = 0;
  // Counts the call and returns false, which passes the link on to the next writer.
  tryWriters[0] = [&other](HtmlRenderer&, LinkInline&) { return ++other, false; };
  // The width is changed after Setup and still shows in the output, so the options are read when
  // the link is written. The value 2 also tells the second extension's output from the first's,
  // which would have the default width.
  second.Options.Width = "2";
  EXPECT_TRUE(LinkRenderer(renderer).TryWrite(renderer, image));
  EXPECT_EQ(other, 1);
  // The expected text is exactly 16 characters long, so the comparison ends right after the width.
  EXPECT_EQ(writer.ToString().substr(0, 16), "<video width=\"2\"");
}

// A renderer derived from the HTML renderer (as a plain-text writer would be) is left alone.
class DerivedRenderer : public HtmlRenderer {
 public:
  using HtmlRenderer::HtmlRenderer;
};

// A derived renderer still has a link renderer to hook into, so the empty list shows that Setup
// goes by the exact renderer type.
TEST(MediaLinkExtension, SetupLeavesOtherRenderersAlone) {
  MediaLinkExtension extension;
  Zarodor::Helpers::FastStringWriter writer;
  DerivedRenderer renderer(&writer);
  extension.Setup(*MarkdownPipelineBuilder().Build(), renderer);
  EXPECT_TRUE(LinkRenderer(renderer).TryWriters().empty());
}

// The same image is refused and then accepted with nothing changed but the flag. The refusal must
// come before anything is written, since returning false leaves the link to whoever writes it
// next.
TEST(MediaLinkExtension, WritesNothingWhileInlineHtmlIsOff) {
  MediaLinkExtension extension;
  Zarodor::Helpers::FastStringWriter writer;
  HtmlRenderer renderer(&writer);
  LinkInline image("https://youtu.be/abc", std::nullopt);
  image.IsImage = true;
  renderer.EnableHtmlForInline = false;
  EXPECT_FALSE(extension.TryLinkInlineRenderer(renderer, image));
  EXPECT_EQ(writer.ToString(), "");
  renderer.EnableHtmlForInline = true;
  EXPECT_TRUE(extension.TryLinkInlineRenderer(renderer, image));
}

// Three ways to be refused: a link that is not an image although its file type is known, an image
// without an address, and an address that does not parse because its port is not a number. The
// writer is checked once at the end, as none of them may leave partial output.
TEST(MediaLinkExtension, OnlyImagesWithAnAddressAreMedia) {
  MediaLinkExtension extension;
  Zarodor::Helpers::FastStringWriter writer;
  HtmlRenderer renderer(&writer);
  LinkInline link("a.mp4", std::nullopt);
  EXPECT_FALSE(extension.TryLinkInlineRenderer(renderer, link));
  LinkInline noAddress;
  noAddress.IsImage = true;
  EXPECT_FALSE(extension.TryLinkInlineRenderer(renderer, noAddress));
  LinkInline notAUri("https://x.example:port/a.mp4", std::nullopt);
  notAUri.IsImage = true;
  EXPECT_FALSE(extension.TryLinkInlineRenderer(renderer, notAUri));
  EXPECT_EQ(writer.ToString(), "");
}

// The first registration wins: neither a later call with default options nor the keyword, matched
// without regard to case, adds a second extension or resets the width of 640.
TEST(MediaLinkExtension, UseMediaLinksAddsOnceAndKeepsTheFirstOptions) {
  MarkdownPipelineBuilder builder;
  MediaOptions options;
  options.Width = "640";
  MarkdownExtensions::UseMediaLinks(builder, options);
  MarkdownExtensions::UseMediaLinks(builder);
  MarkdownExtensions::Configure(builder, "MediaLinks");
  ASSERT_EQ(builder.Extensions.Count(), 1);
  EXPECT_EQ(builder.Extensions.Find<MediaLinkExtension>()->Options.Width, "640");

  MarkdownPipelineBuilder byKeyword;
  MarkdownExtensions::Configure(byKeyword, "medialinks");
  // Stops here when the keyword added nothing, because the next line dereferences the result.
  ASSERT_NE(byKeyword.Extensions.Find<MediaLinkExtension>(), nullptr);
  EXPECT_EQ(byKeyword.Extensions.Find<MediaLinkExtension>()->Options.Width, "500");
}

// Converting twice with one pipeline must give the same HTML. The rented renderer is then set up
// once more by hand, and its link renderer must still hold a single writer, not one for each
// set-up.
TEST(MediaLinkExtension, EveryPipelineRendererGetsTheTryWriterOnce) {
  const std::shared_ptr<MarkdownPipeline> pipeline = MediaPipeline();
  EXPECT_EQ(Markdown::ToHtml("![](a.mp3)", pipeline), Markdown::ToHtml("![](a.mp3)", pipeline));
  auto rented = pipeline->RentHtmlRenderer();
  pipeline->Setup(rented.Instance());
  EXPECT_EQ(LinkRenderer(*rented).TryWriters().size(), 1u);
}

}  // namespace
}  // namespace ZarodorTests
