#include "engine/extensions/autoidentifiers/AutoIdentifierExtension.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/MarkdownPipelineBuilder.h"
#include "engine/extensions/autoidentifiers/HeadingIdText.h"
#include "engine/extensions/autoidentifiers/HeadingLinkReferenceDefinition.h"
#include "engine/helpers/FastStringWriter.h"
#include "engine/helpers/HtmlHelper.h"
#include "engine/helpers/LinkHelper.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/HeadingBlockParser.h"
#include "engine/parsers/InlineProcessor.h"
#include "engine/parsers/ParagraphBlockParser.h"
#include "engine/parsers/inlines/LinkInlineParser.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/syntax/HeadingBlock.h"
#include "engine/syntax/LinkReferenceDefinitionExtensions.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/NodeCapabilities.h"
#include "engine/syntax/TypeTest.h"
#include "engine/syntax/inlines/LinkDelimiterInline.h"
#include "engine/syntax/inlines/LinkInline.h"
#include "engine/syntax/inlines/LiteralInline.h"

namespace Zarodor::Extensions::AutoIdentifiers {

using Parsers::BlockProcessor;
using Parsers::InlineProcessor;
using Renderers::HtmlRenderer;
using Renderers::Html::HtmlAttributesExtensions;
using Syntax::HeadingBlock;
using Syntax::MarkdownDocument;
using Syntax::Inlines::Inline;
using Syntax::Inlines::LinkDelimiterInline;

namespace {

// The key of the document's used identifiers.
char usedIdentifiersKey = 0;

/// The identifiers given in one document. An identifier given with a suffix ("intro-3") is not
/// stored: for each identifier that was taken, the suffixes below the next one worth trying are
/// all taken, so many equal headings cost one probe each and no memory.
class UsedIdentifiers {
 public:
  /// `identifier` when it is free, else the first free "identifier-N" (N = 1, 2, ...); the
  /// result is taken.
  std::string Claim(std::string identifier) {
    // One lookup for a free identifier: it goes in at once.
    if (!IsTakenBySuffix(identifier) && used_.insert(identifier).second) return identifier;
    int& next = nextSuffix_.try_emplace(identifier, 1).first->second;
    // `next` moves past a candidate only once it is checked: until then its own suffix counts
    // as free.
    for (;; ++next) {
      std::string candidate = identifier + '-' + std::to_string(next);
      if (!IsTaken(candidate)) {
        ++next;
        return candidate;
      }
    }
  }

 private:
  bool IsTaken(const std::string& identifier) const {
    return used_.contains(identifier) || IsTakenBySuffix(identifier);
  }

  // Whether `identifier` is a suffixed one that `Claim` gave already.
  bool IsTakenBySuffix(const std::string& identifier) const {
    // A suffix as `Claim` writes it: "-" and a number from 1 on, without leading zeros.
    const std::size_t dash = identifier.rfind('-');
    if (dash == std::string::npos || dash + 1 == identifier.size() || identifier[dash + 1] == '0' ||
        identifier.size() - dash - 1 > 9) {
      return false;
    }
    int suffix = 0;
    for (std::size_t i = dash + 1; i < identifier.size(); ++i) {
      if (identifier[i] < '0' || identifier[i] > '9') return false;
      suffix = suffix * 10 + (identifier[i] - '0');
    }
    const auto base = nextSuffix_.find(std::string_view(identifier).substr(0, dash));
    return base != nextSuffix_.end() && suffix < base->second;
  }

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>()(text);
    }
  };

  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, int, Hash, std::equal_to<>> nextSuffix_;
};

/// The heading texts met in the block phase, to be registered as link labels when the inline
/// phase begins: in order of first appearance, a later heading of the same text replacing the
/// earlier one. The texts are views of the headings' lines, which live as long as the document.
struct HeadingReferences {
  std::vector<std::pair<std::string_view, HeadingLinkReferenceDefinition*>> Entries;
  std::unordered_map<std::string_view, std::size_t> IndexOfText;
  Syntax::EventToken BeginSubscription = 0;

  /// The slot of `text`'s definition, entered empty (null) when the text is new.
  HeadingLinkReferenceDefinition*& Enter(std::string_view text) {
    const auto [it, inserted] = IndexOfText.try_emplace(text, Entries.size());
    if (inserted) Entries.emplace_back(text, nullptr);
    return Entries[it->second].second;
  }
};

// The text of a heading of one plain literal, as the plain-text renderer would write it (its
// content, unescaped), without renting one; nothing for any other heading.
std::optional<std::string_view> SoleLiteralText(const Syntax::Inlines::ContainerInline& root) {
  const Inline* only = root.FirstChild();
  if (only == nullptr || only != root.LastChild() ||
      !Syntax::IsExactly<Syntax::Inlines::LiteralInline>(*only) ||
      Syntax::NodeCapability<Syntax::Capabilities::IdText>::Of(*only) != nullptr) {
    return std::nullopt;
  }
  return static_cast<const Syntax::Inlines::LiteralInline&>(*only).Content.AsSpan();
}

UsedIdentifiers& GetUsedIdentifiers(MarkdownDocument& document) {
  if (auto* used = document.GetData<UsedIdentifiers>(&usedIdentifiersKey)) return *used;
  auto* used = document.New<UsedIdentifiers>();
  document.SetData(&usedIdentifiersKey, used);
  return *used;
}

// A renderer and the writer it owns; the writer is made first.
struct OwnWriter {
  Helpers::FastStringWriter OwnedWriter;
};
class StripRenderer final : private OwnWriter, public HtmlRenderer {
 public:
  StripRenderer() : HtmlRenderer(&OwnedWriter) {}
};

const Syntax::LinkReferenceDefinition::CreateLinkInlineDelegate& SharedCreateLink() {
  static const Syntax::LinkReferenceDefinition::CreateLinkInlineDelegate shared =
      &AutoIdentifierExtension::CreateLinkInlineForHeading;
  return shared;
}

// Whether the reference whose text starts with `linkText` stands in the text of an enclosing
// link that is still open (its opener active); an image's description does not count.
bool IsInsideLinkText(const Inline& linkText) {
  const Inline* opener = linkText.Parent();
  if (opener == nullptr) return false;
  for (const Inline* node = opener->Parent(); node != nullptr; node = node->Parent()) {
    if (!Syntax::IsExactly<LinkDelimiterInline>(*node)) continue;
    const auto& enclosing = static_cast<const LinkDelimiterInline&>(*node);
    if (enclosing.IsImage) return false;
    if (enclosing.IsActive) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<HtmlRenderer> AutoIdentifierExtension::StripRendererPool::NewInstance() {
  auto renderer = std::make_unique<StripRenderer>();
  renderer->ObjectRenderers().Insert(0, std::make_unique<HeadingIdText::Renderer>());
  renderer->EnableHtmlForInline = false;
  renderer->EnableHtmlEscape = false;
  return renderer;
}

void AutoIdentifierExtension::StripRendererPool::Reset(HtmlRenderer& renderer) {
  renderer.Reset();
  static_cast<Helpers::FastStringWriter&>(renderer.Writer()).Reset();
}

AutoIdentifierExtension::StripRendererPool& AutoIdentifierExtension::StripRendererCache() {
  static StripRendererPool pool;
  return pool;
}

AutoIdentifierExtension::AutoIdentifierExtension(AutoIdentifierOptions options)
    : Options(options),
      documentOnProcessInlinesBegin_([this](InlineProcessor& processor, Inline* inl) {
        DocumentOnProcessInlinesBegin(processor, inl);
      }),
      headingInlinesProcessed_([this](InlineProcessor& processor, Syntax::LeafBlock& leaf) {
        HeadingInlinesProcessed(processor, leaf);
      }),
      headingBlockParserClosed_([this](BlockProcessor& processor, Syntax::Block& block) {
        HeadingBlockParser_Closed(processor, block);
      }) {}

void AutoIdentifierExtension::Setup(MarkdownPipelineBuilder& pipeline) {
  if (auto* headings = pipeline.BlockParsers.Find<Parsers::HeadingBlockParser>()) {
    SubscribeOnce(*headings);
  }
  if (auto* paragraphs = pipeline.BlockParsers.FindExact<Parsers::ParagraphBlockParser>()) {
    SubscribeOnce(*paragraphs);
  }
}

void AutoIdentifierExtension::SubscribeOnce(Parsers::BlockParser& parser) {
  for (Subscription& subscription : subscriptions_) {
    if (subscription.Parser != &parser) continue;
    parser.Closed.Unsubscribe(subscription.Closed);
    parser.InlinesProcessed.Unsubscribe(subscription.InlinesProcessed);
    subscription = Subscribe(parser);
    return;
  }
  subscriptions_.push_back(Subscribe(parser));
}

AutoIdentifierExtension::Subscription AutoIdentifierExtension::Subscribe(
    Parsers::BlockParser& parser) {
  return {&parser, parser.Closed.Subscribe(headingBlockParserClosed_),
          parser.InlinesProcessed.Subscribe(headingInlinesProcessed_)};
}

void AutoIdentifierExtension::Setup(MarkdownPipeline& /*pipeline*/,
                                    Renderers::IMarkdownRenderer& /*renderer*/) {}

void AutoIdentifierExtension::HeadingBlockParser_Closed(BlockProcessor& processor,
                                                        Syntax::Block& block) {
  if (block.GetNodeType() != Syntax::NodeType::HeadingBlock) return;
  if (HasFlag(Options, AutoIdentifierOptions::HeadingLinkReferences)) {
    AddHeadingReference(processor, static_cast<HeadingBlock&>(block));
  }
}

void AutoIdentifierExtension::AddHeadingReference(BlockProcessor& processor,
                                                  HeadingBlock& heading) {
  const std::string_view text =
      heading.Lines.Count() > 0 ? heading.Lines[0].Slice.AsSpan() : std::string_view();
  MarkdownDocument& document = *processor.Document();
  auto* references = document.GetData<HeadingReferences>(this);
  if (references == nullptr) {
    references = document.New<HeadingReferences>();
    document.SetData(this, references);
    references->BeginSubscription =
        document.ProcessInlinesBegin().Subscribe(documentOnProcessInlinesBegin_);
  }
  // A later heading of the same text takes the label over: its definition is the earlier one,
  // pointed at it, so that many equal headings hold one definition.
  HeadingLinkReferenceDefinition*& definition = references->Enter(text);
  if (definition != nullptr) {
    definition->Heading = &heading;
    return;
  }
  definition = processor.New<HeadingLinkReferenceDefinition>(&heading);
  definition->IsOpen = false;
  definition->CreateLinkInline = SharedCreateLink();
}

void AutoIdentifierExtension::DocumentOnProcessInlinesBegin(InlineProcessor& processor,
                                                            Inline* /*inl*/) {
  MarkdownDocument& document = *processor.Document();
  auto* references = document.GetData<HeadingReferences>(this);
  if (references == nullptr) return;
  document.ProcessInlinesBegin().Unsubscribe(references->BeginSubscription);
  // A text that an earlier definition (or heading) holds already is not entered; one lookup
  // decides, and the dictionary keeps its own copy of the label.
  auto& group = Syntax::LinkReferenceDefinitionExtensions::GetLinkReferenceDefinitions(
      document, /*addGroup=*/!processor.TrackTrivia());
  for (auto& [text, definition] : references->Entries) group.TrySet(text, definition);
  document.RemoveData(this);
}

void AutoIdentifierExtension::HeadingInlinesProcessed(InlineProcessor& processor,
                                                      Syntax::LeafBlock& leaf) {
  if (leaf.GetNodeType() != Syntax::NodeType::HeadingBlock) return;
  MarkdownDocument& document = *processor.Document();
  UsedIdentifiers& used = GetUsedIdentifiers(document);
  auto& heading = static_cast<HeadingBlock&>(leaf);
  if (heading.Inline() == nullptr) return;
  auto& attributes = HtmlAttributesExtensions::GetAttributes(heading, document);
  if (attributes.Id.has_value()) return;

  std::string identifier;
  if (const std::optional<std::string_view> text = SoleLiteralText(*heading.Inline())) {
    identifier = MakeIdentifier(*text);
  } else {
    auto renderer = StripRendererCache().Rent();
    renderer->Render(*heading.Inline());
    identifier = MakeIdentifier(static_cast<Helpers::FastStringWriter&>(renderer->Writer()).View());
  }
  if (identifier.empty()) identifier = "section";
  attributes.Id = used.Claim(std::move(identifier));
}

std::string AutoIdentifierExtension::MakeIdentifier(std::string_view text) const {
  return HasFlag(Options, AutoIdentifierOptions::GfmStyle)
             ? Helpers::LinkHelper::UrilizeAsGfm(text)
             : Helpers::LinkHelper::Urilize(text,
                                            HasFlag(Options, AutoIdentifierOptions::AllowOnlyAscii),
                                            /*keepLeadingDigits=*/false);
}

Inline* AutoIdentifierExtension::CreateLinkInlineForHeading(
    InlineProcessor& processor, Syntax::LinkReferenceDefinition& definition, Inline* linkText) {
  // A heading's own text and the text of a link are written as they are: "[options]" in a
  // signature names no section there, and a link inside a link would break the outer one.
  if (processor.Block() != nullptr &&
      processor.Block()->GetNodeType() == Syntax::NodeType::HeadingBlock) {
    return nullptr;
  }
  if (linkText != nullptr && (IsInsideLinkText(*linkText) ||
                              Parsers::Inlines::LinkInlineParser::IsClosingInLinkText(processor))) {
    return nullptr;
  }
  HeadingBlock* heading = static_cast<HeadingLinkReferenceDefinition&>(definition).Heading;
  // A heading further down gets its identifier when its own inlines are done: the link may not
  // be written before that, unless its URL is filled in once the document is done (the heading
  // is a block of the document and lives as long as it).
  const auto* attributes = HtmlAttributesExtensions::TryGetAttributes(*heading);
  if ((attributes == nullptr || !attributes->Id.has_value()) && !processor.DefersOutput()) {
    processor.KeepTreeToEnd();
  }
  auto* link = processor.New<Syntax::Inlines::LinkInline>();
  link->SetDynamicUrl(processor.Document()->GetArena(), [heading]() -> std::optional<std::string> {
    return HeadingDynamicUrl(*heading);
  });
  if (definition.Title.has_value()) {
    link->Title =
        processor.Document()->CopyString(Helpers::HtmlHelper::Unescape(*definition.Title));
  }
  return link;
}

std::string AutoIdentifierExtension::HeadingDynamicUrl(const HeadingBlock& heading) {
  const auto* attributes = HtmlAttributesExtensions::TryGetAttributes(heading);
  std::string url = "#";
  if (attributes != nullptr && attributes->Id.has_value()) url += *attributes->Id;
  // Most identifiers hold nothing to resolve: the URL is then returned as it is, not copied.
  std::string resolved;
  const std::string_view unescaped = Helpers::HtmlHelper::Unescape(url, resolved);
  if (unescaped.data() == url.data() && unescaped.size() == url.size()) return url;
  if (unescaped.data() == resolved.data()) return resolved;
  return std::string(unescaped);
}

}  // namespace Zarodor::Extensions::AutoIdentifiers
