/*
 * Writes escaped text, URLs, attributes and leaf lines as HTML, and fills in pieces whose text is
 * only known later. Text and URL escaping first claim worst-case room in the fast writer and
 * escape straight into it; when there is no such writer or the claim is refused, exact writes
 * through `Emit` do the work. The paths share the `PreviousWasLine` and `Indents` state, so a
 * direct path must leave the line flag as the plain writes would. Deferred output has a fixed
 * order: `StartDeferring`, then `WriteDeferred` at each place, then `WriteDeferredPieces` or
 * `DiscardDeferredPieces`.
 */
#include "engine/renderers/HtmlRenderer.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/helpers/LinkHelper.h"
#include "engine/helpers/ShortCopy.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/helpers/UriEncoding.h"
#include "engine/renderers/html/CodeBlockRenderer.h"
#include "engine/renderers/html/HeadingRenderer.h"
#include "engine/renderers/html/HtmlAttributes.h"
#include "engine/renderers/html/HtmlBlockRenderer.h"
#include "engine/renderers/html/ListRenderer.h"
#include "engine/renderers/html/ParagraphRenderer.h"
#include "engine/renderers/html/QuoteBlockRenderer.h"
#include "engine/renderers/html/ThematicBreakRenderer.h"
#include "engine/renderers/html/inlines/AutolinkInlineRenderer.h"
#include "engine/renderers/html/inlines/CodeInlineRenderer.h"
#include "engine/renderers/html/inlines/DelimiterInlineRenderer.h"
#include "engine/renderers/html/inlines/EmphasisInlineRenderer.h"
#include "engine/renderers/html/inlines/HtmlEntityInlineRenderer.h"
#include "engine/renderers/html/inlines/HtmlInlineRenderer.h"
#include "engine/renderers/html/inlines/LineBreakInlineRenderer.h"
#include "engine/renderers/html/inlines/LinkInlineRenderer.h"
#include "engine/renderers/html/inlines/LiteralInlineRenderer.h"
#include "engine/syntax/LeafBlock.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Renderers {

using Helpers::CopyBytes;
using Helpers::ThrowHelper;
using HtmlEscape::EntityOf;
using HtmlEscape::EscapeHtmlInto;
using HtmlEscape::EscapeRoom;
using HtmlEscape::FindHtmlSpecial;
using HtmlEscape::FindUrlUnsafe;
using HtmlEscape::HasNonAscii;
using HtmlEscape::kEscapeChunk;
using HtmlEscape::PutUrlEscape;
using HtmlEscape::UrlEscapeRoom;

// The parsed base URL. uriparser's structure points into `Text`, so both live together.
struct HtmlRenderer::BaseUri {
  std::string Text;
  // Zeroed from the start, so the destructor can free it even if no parse has filled it.
  UriUriA Uri{};

  BaseUri() = default;
  // A copy would free the same members a second time, and its pointers would still lead into the
  // other object's `Text`.
  BaseUri(const BaseUri&) = delete;
  BaseUri& operator=(const BaseUri&) = delete;
  ~BaseUri() { uriFreeUriMembersA(&Uri); }

  // `content` resolved against this base when it is a relative reference. Destinations may hold
  // what a URI cannot (spaces, non-ASCII, '|', ...): they are encoded first, so that the parser
  // takes them; the HTML writer leaves the escapes as they are.
  bool TryResolve(std::string_view content, std::string& resolved) const {
    // Must outlive `relative` and `absolute`, whose parsed ranges may point into this string.
    const std::string encoded = Helpers::UriEncoding::EncodeForUri(content);
    UriUriA relative{};
    const char* errorPos = nullptr;
    const char* first = encoded.c_str();
    if (uriParseSingleUriExA(&relative, first, first + encoded.size(), &errorPos) != URI_SUCCESS) {
      return false;
    }
    bool ok = false;
    // A reference with its own scheme is already absolute: the method returns false and the caller
    // goes on with the content as it was given, not with the encoded copy.
    if (relative.scheme.first == nullptr) {
      UriUriA absolute{};
      if (uriAddBaseUriExA(&absolute, &relative, &Uri, URI_RESOLVE_STRICTLY) == URI_SUCCESS) {
        // Only the scheme and host are normalized, so the path and query keep their letter case
        // and their escapes.
        uriNormalizeSyntaxExA(&absolute, URI_NORMALIZE_SCHEME | URI_NORMALIZE_HOST);
        int required = 0;
        if (uriToStringCharsRequiredA(&absolute, &required) == URI_SUCCESS) {
          resolved.resize(static_cast<std::size_t>(required) + 1);
          int written = 0;
          if (uriToStringA(resolved.data(), &absolute, required + 1, &written) == URI_SUCCESS) {
            resolved.resize(static_cast<std::size_t>(written > 0 ? written - 1 : 0));
            ok = true;
          }
        }
      }
      // Runs whether or not the resolving worked, and before `relative` is freed, because the
      // resolved URI can share text ranges with it.
      uriFreeUriMembersA(&absolute);
    }
    uriFreeUriMembersA(&relative);
    return ok;
  }
};

HtmlRenderer::HtmlRenderer(Helpers::TextWriter* writer) : TextRendererBase<HtmlRenderer>(writer) {
  ObjectRendererCollection& renderers = ObjectRenderers();
  // Matches the sixteen `Add` calls that follow; raise it along with them to keep the single
  // allocation.
  renderers.Reserve(16);  // one allocation for the renderers below
  renderers.Add(std::make_unique<Html::CodeBlockRenderer>());
  renderers.Add(std::make_unique<Html::ListRenderer>());
  renderers.Add(std::make_unique<Html::HeadingRenderer>());
  renderers.Add(std::make_unique<Html::HtmlBlockRenderer>());
  renderers.Add(std::make_unique<Html::ParagraphRenderer>());
  renderers.Add(std::make_unique<Html::QuoteBlockRenderer>());
  renderers.Add(std::make_unique<Html::ThematicBreakRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::AutolinkInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::CodeInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::DelimiterInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::EmphasisInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::LineBreakInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::HtmlInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::HtmlEntityInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::LinkInlineRenderer>());
  renderers.Add(std::make_unique<Html::Inlines::LiteralInlineRenderer>());
  EnableHtmlForBlock = true;
  EnableHtmlForInline = true;
  EnableHtmlEscape = true;
}

// Defined here because destroying `baseUri_` needs the complete `BaseUri` type, which only this
// source file has.
HtmlRenderer::~HtmlRenderer() = default;

// The static empty string lets a reference be returned when no base is set. With a base, the
// reference leads into `baseUri_` and ends with the next `SetBaseUrl`.
const std::string& HtmlRenderer::BaseUrl() const noexcept {
  static const std::string none;
  return baseUri_ == nullptr ? none : baseUri_->Text;
}

// An empty URL removes the base. Otherwise the new base is built apart and moved in as the last
// step, so a refused URL leaves the former one in place. A URL without a scheme, such as "/docs",
// parses but is refused.
void HtmlRenderer::SetBaseUrl(std::string_view url) {
  if (url.empty()) {
    baseUri_.reset();
    return;
  }
  auto base = std::make_unique<BaseUri>();
  // `Text` must be filled before the parse and not changed after it, since the parsed ranges point
  // into its characters. Moving the owning pointer later keeps the object, and so those ranges,
  // where they are.
  base->Text.assign(url);
  const char* errorPos = nullptr;
  const char* first = base->Text.c_str();
  if (uriParseSingleUriExA(&base->Uri, first, first + base->Text.size(), &errorPos) !=
          URI_SUCCESS ||
      base->Uri.scheme.first == nullptr) {
    ThrowHelper::ArgumentException("The base URL must be an absolute URI.", "value");
  }
  baseUri_ = std::move(base);
}

// Short content takes one claim sized for the worst case: 2048 bytes of input claim 2048 * 6 + 8 =
// 12296 bytes, and `AdvanceTo` then keeps just the part that was written. Longer content, or a
// refused claim, goes to `WriteEscapeRunsInParts` with nothing written yet.
void HtmlRenderer::WriteEscapeRuns(std::string_view content, bool softEscape) {
  Helpers::FastStringWriter* fast = FastWriter();
  if (fast != nullptr && content.size() <= kEscapeChunk) [[likely]] {
    if (char* out = fast->TryClaim(EscapeRoom(content.size()))) [[likely]] {
      fast->AdvanceTo(EscapeHtmlInto(out, content.data(), content.data() + content.size(),
                                     softEscape, EnableHtmlEscape));
      return;
    }
  }
  WriteEscapeRunsInParts(content, softEscape);
}

// Works through chunks of at most `kEscapeChunk` bytes, so 5000 bytes go as 2048, 2048 and 904. A
// cut may fall inside a UTF-8 character without harm, because each special is a single ASCII byte
// and the others are copied unchanged.
void HtmlRenderer::WriteEscapeRunsInParts(std::string_view content, bool softEscape) {
  const char* p = content.data();
  const char* const end = p + content.size();
  if (Helpers::FastStringWriter* fast = FastWriter()) {
    while (p != end) {
      const std::size_t take = std::min(static_cast<std::size_t>(end - p), kEscapeChunk);
      char* out = fast->TryClaim(EscapeRoom(take));
      if (out == nullptr) break;  // the writer must flush or grow: the exact writes below do
      fast->AdvanceTo(EscapeHtmlInto(out, p, p + take, softEscape, EnableHtmlEscape));
      p += take;
    }
  }
  // Goes on from wherever the direct chunks stopped, since `p` moves only after a chunk is
  // written. Empty content never enters the loop.
  while (p != end) {
    const char* special = FindHtmlSpecial(p, end, softEscape);
    if (special != p) Emit(std::string_view(p, static_cast<std::size_t>(special - p)));
    if (special == end) return;
    // With escaping off the special characters are left out, not written raw.
    if (EnableHtmlEscape) Emit(EntityOf(*special));
    p = special + 1;
  }
}

// Copies runs of kept bytes and escapes the byte that ends each run: "a b&c" becomes
// "a%20b&amp;c". Existing percent escapes pass through because '%' is a kept byte.
void HtmlRenderer::WriteEscapeUrlCore(std::string_view content) {
  WriteIndent();
  const std::array<bool, 256>& safe =
      UseNonAsciiNoEscape ? HtmlEscape::kUrlSafeNonAscii : HtmlEscape::kUrlSafe;
  const char* p = content.data();
  const char* const end = p + content.size();
  Helpers::FastStringWriter* fast = FastWriter();
  if (fast != nullptr && content.size() <= kEscapeChunk) [[likely]] {
    // One claim covers the whole content, so the loop needs no bounds checks. The writer learns of
    // the output only at `AdvanceTo`.
    if (char* out = fast->TryClaim(UrlEscapeRoom(content.size()))) [[likely]] {
      while (true) {
        const char* unsafe = FindUrlUnsafe(p, end, safe);
        out = CopyBytes(out, p, static_cast<std::size_t>(unsafe - p));
        if (unsafe == end) break;
        out = PutUrlEscape(out, static_cast<unsigned char>(*unsafe));
        p = unsafe + 1;
      }
      fast->AdvanceTo(out);
      return;
    }
  }
  // Starts at the beginning of the content: the direct path either finishes and returns or has
  // written nothing.
  while (true) {
    const char* unsafe = FindUrlUnsafe(p, end, safe);
    if (unsafe != p) Emit(std::string_view(p, static_cast<std::size_t>(unsafe - p)));
    if (unsafe == end) return;
    // A byte of a non-ASCII character is one percent escape: the text is UTF-8 already.
    char escaped[8];  // five at most (eight keeps the writer's word-sized copy in bounds)
    const char* escapedEnd = PutUrlEscape(escaped, static_cast<unsigned char>(*unsafe));
    Emit(std::string_view(escaped, static_cast<std::size_t>(escapedEnd - escaped)));
    p = unsafe + 1;
  }
}

// The order is fixed: resolve against the base, let `LinkRewriter` change the result, map the host
// to ASCII, then escape. The rewriter therefore sees the absolute URL when resolving worked.
// Content with a null pointer writes nothing, while empty content with a real pointer still goes
// through these steps.
HtmlRenderer& HtmlRenderer::WriteEscapeUrl(std::string_view content) {
  if (content.data() == nullptr) return *this;

  // Declared at this level, like `rewritten`, because `content` becomes a view into it and is read
  // until the end of the method.
  std::string resolved;
  if (baseUri_ != nullptr && baseUri_->TryResolve(content, resolved)) content = resolved;

  std::string rewritten;
  if (LinkRewriter) {
    rewritten = LinkRewriter(std::string(content));
    content = rewritten;
  }

  // Only the host after a scheme's "://" is a host name, and one written in ASCII stays as it is
  // (the mapping would lower its case).
  const std::size_t schemeEnd = HasNonAscii(content) ? content.find("://") : std::string_view::npos;
  if (schemeEnd != std::string_view::npos &&
      Helpers::UriEncoding::IsScheme(content.substr(0, schemeEnd))) {
    const std::size_t hostStart = schemeEnd + 3;
    std::size_t hostEnd = content.find_first_of("/?#:", hostStart);
    if (hostEnd == std::string_view::npos) hostEnd = content.size();
    const std::string_view host = content.substr(hostStart, hostEnd - hostStart);
    std::string asciiHost;
    // If the host is plain ASCII or cannot be mapped, the whole content is escaped as one piece
    // below, and a non-ASCII host is then treated like other URL text.
    if (HasNonAscii(host) && Helpers::LinkHelper::TryHostToAscii(host, asciiHost)) {
      WriteEscapeUrlCore(content.substr(0, hostStart));
      WriteEscapeUrlCore(asciiHost);
      WriteEscapeUrlCore(content.substr(hostEnd));
      return *this;
    }
  }

  WriteEscapeUrlCore(content);
  return *this;
}

namespace {

// Writes ` class="..."` with the names escaped straight into `fast`, in one claim; false, with
// nothing written, when there is no such writer or it must flush or grow first.
bool TryWriteClassesInto(Helpers::FastStringWriter* fast,
                         const Html::HtmlAttributes::ClassList& classes, bool writeEntities) {
  if (fast == nullptr) return false;
  constexpr std::string_view kOpen = " class=\"";
  std::size_t room = kOpen.size();
  // The extra byte per name pays for the spaces and the closing quote together: n names need n - 1
  // spaces and one quote. For "a" and "bc" the room is 8 + (14 + 1) + (20 + 1) = 44.
  for (const std::pmr::string& name : classes) room += EscapeRoom(name.size()) + 1;
  char* out = fast->TryClaim(room);
  if (out == nullptr) return false;
  std::memcpy(out, kOpen.data(), kOpen.size());
  out += kOpen.size();
  bool first = true;
  for (const std::pmr::string& name : classes) {
    if (!first) *out++ = ' ';
    first = false;
    // An entity's eight-byte store may run past its end; the next write starts at the returned
    // pointer and covers the surplus.
    out =
        EscapeHtmlInto(out, name.data(), name.data() + name.size(), /*soft=*/false, writeEntities);
  }
  *out++ = '"';
  fast->AdvanceTo(out);
  return true;
}

}  // namespace

HtmlRenderer& HtmlRenderer::WriteAttributes(const Html::HtmlAttributes* attributes,
                                            const ClassFilter& classFilter) {
  if (attributes == nullptr) return *this;
  // An empty filter is passed on as null, so `WriteAttributeSet` tells "no filter" from one
  // pointer.
  return WriteAttributeSet(*attributes, classFilter ? &classFilter : nullptr);
}

// Writes the id first, then the classes, then the remaining properties in their stored order. The
// `Id` and `Classes` fields win over properties of the same names.
HtmlRenderer& HtmlRenderer::WriteAttributeSet(const Html::HtmlAttributes& attributes,
                                              const ClassFilter* classFilter) {
  if (attributes.Id.has_value()) {
    WriteIndent();
    Emit(" id=\"");
    WriteEscape(*attributes.Id);
    Emit('"');
  }

  if (attributes.Classes != nullptr && !attributes.Classes->empty()) {
    WriteIndent();
    // Without a filter the names usually go straight into the engine's writer in one step.
    if (classFilter != nullptr ||
        !TryWriteClassesInto(FastWriter(), *attributes.Classes, EnableHtmlEscape)) {
      // Reached with a filter, or when the direct write refused and left nothing behind, so the
      // attribute is opened here exactly once.
      Emit(" class=\"");
      bool first = true;
      for (const std::string_view name : *attributes.Classes) {
        if (!first) Emit(' ');
        first = false;
        if (classFilter != nullptr) {
          const std::optional<std::string> filtered = (*classFilter)(std::string(name));
          if (filtered.has_value()) WriteEscape(*filtered);
        } else {
          WriteEscape(name);
        }
      }
      Emit('"');
    }
  }

  if (attributes.Properties != nullptr) {
    // With `Id` set to "x" and a property id="y", only id="x" is written. An empty class list does
    // not count as written, so a "class" property still gets through then.
    const bool idWritten = attributes.Id.has_value();
    const bool classWritten = attributes.Classes != nullptr && !attributes.Classes->empty();
    for (std::size_t i = 0; i < attributes.Properties->size(); ++i) {
      const auto& [name, value] = (*attributes.Properties)[i];
      // An attribute is written once, whatever the set holds.
      if ((idWritten && Html::HtmlAttributes::IsNamed(name, "id")) ||
          (classWritten && Html::HtmlAttributes::IsNamed(name, "class")) ||
          !attributes.IsFirstOfItsName(i)) {
        continue;
      }
      WriteIndent();
      Emit(' ');
      Emit(name);
      Emit("=\"");
      // A property without a value still gets its quotes, as in `name=""`.
      if (value.has_value()) WriteEscape(*value);
      Emit('"');
    }
  }
  return *this;
}

HtmlRenderer& HtmlRenderer::WriteAttachedAttributes(const Syntax::MarkdownObject& node) {
  const Html::HtmlAttributes* attributes = Html::HtmlAttributesExtensions::TryGetAttributes(node);
  if (attributes == nullptr) return *this;
  return WriteAttributeSet(*attributes, /*classFilter=*/nullptr);
}

// False as well when the node has no attributes attached.
bool HtmlRenderer::AttachedAttributesHold(const Syntax::MarkdownObject& node,
                                          std::string_view name) {
  const Html::HtmlAttributes* attributes = Html::HtmlAttributesExtensions::TryGetAttributes(node);
  return attributes != nullptr && attributes->HasProperty(name);
}

HtmlRenderer& HtmlRenderer::WriteAttributes(const Syntax::MarkdownObject& node,
                                            const ClassFilter& classFilter) {
  return WriteAttributes(Html::HtmlAttributesExtensions::TryGetAttributes(node), classFilter);
}

// With `writeEndOfLines` every line is followed by a line end, otherwise line ends only stand
// between lines: "a" and "b" give "a\nb\n" or "a\nb". The direct writer takes as many leading
// lines as it can, and the loop finishes the others.
HtmlRenderer& HtmlRenderer::WriteLeafRawLines(Syntax::LeafBlock& leafBlock, bool writeEndOfLines,
                                              bool escape, bool softEscape) {
  const Helpers::StringLineGroup& lines = leafBlock.Lines;
  if (lines.Count() <= 0 || lines.Lines() == nullptr) return *this;
  const Helpers::StringLine* slots = lines.Lines();
  int i = 0;
  // The direct writer puts out no indents, so it may run only when there are none.
  if (Indents.empty() && FastWriter() != nullptr) {
    i = WriteLeafRawLinesDirect(slots, lines.Count(), writeEndOfLines, escape, softEscape);
  }
  for (; i < lines.Count(); ++i) {
    const Helpers::StringSlice& slice = slots[i].Slice;
    if (slice.Text.data() == nullptr) break;
    // `i` counts from the start of the group, so the separator is also written when the direct
    // writer handled the earlier lines.
    if (!writeEndOfLines && i > 0) WriteLine();
    if (escape) {
      WriteEscape(slice, softEscape);
    } else {
      Write(slice);
    }
    if (writeEndOfLines) WriteLine();
  }
  return *this;
}

namespace {

// Whether the slice's range lies inside its text (an empty range too).
bool HasValidRange(const Helpers::StringSlice& slice) noexcept {
  // An empty range has `End` one below `Start`. For `End` of -1 the cast wraps around and adding 1
  // gives 0, so an empty slice at the very start passes.
  return slice.Start >= 0 && slice.End >= slice.Start - 1 &&
         static_cast<std::size_t>(slice.End) + 1 <= slice.Text.size();
}

// Whether `next` starts right after `line` and a bare '\n' in the same text, so that the two
// and the '\n' between them are one stretch of the text.
bool FollowsInText(const Helpers::StringSlice& line, const Helpers::StringSlice& next) noexcept {
  // In "ab\ncd" the first line is 0..1 and the next 3..4: 3 is 1 + 2 and the byte at 2 is '\n'.
  // Lines parted by "\r\n" start one byte later and are not joined. The range check on `next`
  // comes before the last test because it proves that the byte at `End + 1` exists.
  return next.Text.data() == line.Text.data() && next.Text.size() == line.Text.size() &&
         next.Start == line.End + 2 && HasValidRange(next) &&
         line.Text[static_cast<std::size_t>(line.End) + 1] == '\n';
}

}  // namespace

// Returns how many lines it wrote, which is where the caller's loop takes over. It stops early at
// a line with null text, at one longer than `kEscapeChunk`, or at a refused claim. The caller must
// have checked that there is a fast writer and that `Indents` is empty.
int HtmlRenderer::WriteLeafRawLinesDirect(const Helpers::StringLine* lines, int count,
                                          bool writeEndOfLines, bool escape, bool softEscape) {
  Helpers::FastStringWriter& fast = *FastWriter();
  // Without indents a line start writes nothing, so only the line flag needs keeping.
  bool previousWasLine = PreviousWasLine;
  int i = 0;
  while (i < count) {
    const Helpers::StringSlice& slice = lines[i].Slice;
    if (slice.Text.data() == nullptr) break;
    std::string_view text = slice.AsSpan();
    if (text.size() > kEscapeChunk) break;
    // Lines that follow one another in the source, each ended by a bare '\n', are written as one
    // stretch: the '\n's between them are the line ends (or separators) the lines need.
    int last = i;
    // The first line's range is checked here and each joined line's in `FollowsInText`, so the
    // whole stretch lies inside the text.
    if (HasValidRange(slice)) {
      const char* const first = slice.Text.data() + slice.Start;
      std::size_t size = text.size();
      while (last + 1 < count && FollowsInText(lines[last].Slice, lines[last + 1].Slice)) {
        const Helpers::StringSlice& next = lines[last + 1].Slice;
        // The joined size counts the '\n' between the lines: "ab" and "cd" give 2 + 1 + 2 = 5. A
        // line that would take the stretch past `kEscapeChunk` begins the next one instead.
        const std::size_t grown = size + 1 + static_cast<std::size_t>(next.End + 1 - next.Start);
        if (grown > kEscapeChunk) break;
        size = grown;
        ++last;
      }
      if (last > i) text = std::string_view(first, size);
    }
    const bool lastIsEmpty = lines[last].Slice.IsEmpty();
    const bool separator = !writeEndOfLines && i > 0;
    // One spare byte is enough, because a separator is written only when `writeEndOfLines` is
    // false and a closing '\n' only when it is true.
    char* out = fast.TryClaim((escape ? EscapeRoom(text.size()) : text.size()) + 1);
    // Comes before the flag or `i` changes, so both still describe just the lines already written.
    if (out == nullptr) break;
    if (separator || last > i) previousWasLine = true;
    if (separator) *out++ = '\n';
    if (escape) {
      out =
          EscapeHtmlInto(out, text.data(), text.data() + text.size(), softEscape, EnableHtmlEscape);
      // In a joined stretch the last line decides: "a" followed by an empty line is written as
      // "a\n", which leaves the output at a line start, so the flag stays true.
      if (last > i ? !lastIsEmpty : !text.empty()) previousWasLine = false;
    } else {
      out = std::copy_n(text.data(), text.size(), out);
      if (!lastIsEmpty) previousWasLine = false;
    }
    if (writeEndOfLines) {
      *out++ = '\n';
      previousWasLine = true;
    }
    fast.AdvanceTo(out);
    i = last + 1;
  }
  // The caller's loop and later writes read this flag, so it is stored on every way out of the
  // loop.
  PreviousWasLine = previousWasLine;
  return i;
}

HtmlRenderer& HtmlRenderer::WriteLeafInline(Syntax::LeafBlock& leafBlock) {
  for (Syntax::Inlines::Inline* inl = leafBlock.Inline(); inl != nullptr;
       inl = inl->NextSibling()) {
    Write(inl);
  }
  return *this;
}

// Deferred pieces are inserted into text already written, which only a writer that keeps its text
// allows. On false nothing has changed and the caller has to write in place.
bool HtmlRenderer::StartDeferring() {
  Helpers::FastStringWriter* fast = FastWriter();
  if (fast == nullptr || !fast->KeepsText()) return false;
  deferredInto_ = fast;
  return true;
}

void HtmlRenderer::WriteDeferred(DeferredPiece piece) {
  if (!CanDefer()) ThrowHelper::InvalidOperationException("The renderer is not deferring");
  // A pending indent has to be written before the position is taken, or the piece would end up in
  // front of it.
  WriteIndent();
  // Stores the current length as the insertion point: after "<p>" that is 3, so the piece's text
  // later follows those three bytes.
  deferred_.push_back(PendingPiece{deferredInto_->Length(), std::move(piece)});
}

namespace {

// Points the renderer at a writer of the pieces' texts for its life: mid-line, without indents;
// then back at the writer of the document as it was.
class PieceWriting {
 public:
  PieceWriting(HtmlRenderer& renderer, Helpers::FastStringWriter& texts)
      : renderer_(renderer),
        writer_(renderer.Writer()),
        previousWasLine_(renderer.PreviousWasLine),
        indents_(std::move(renderer.Indents)) {
    // A moved-from vector has no promised content, so it is emptied explicitly.
    renderer.Indents.clear();
    renderer.SetWriter(&texts);
  }
  ~PieceWriting() {
    // The line flag and the indents are put back after the writer, so they hold whatever
    // `SetWriter` does to them. Being in the destructor, this also happens when a piece throws.
    renderer_.SetWriter(&writer_);
    renderer_.PreviousWasLine = previousWasLine_;
    renderer_.Indents = std::move(indents_);
  }
  PieceWriting(const PieceWriting&) = delete;
  PieceWriting& operator=(const PieceWriting&) = delete;

 private:
  HtmlRenderer& renderer_;
  Helpers::TextWriter& writer_;
  bool previousWasLine_;
  std::vector<HtmlRenderer::Indent> indents_;
};

}  // namespace

// Deferring ends only after the insertion, since `WritePendingPieces` takes its target from
// `deferredInto_`.
void HtmlRenderer::WriteDeferredPieces() {
  WritePendingPieces();
  deferredInto_ = nullptr;
}

// Runs the pieces in recorded order into one side buffer, notes where each ends, then inserts all
// the parts into the document in one call.
void HtmlRenderer::WritePendingPieces() {
  Helpers::FastStringWriter* const document = deferredInto_;
  if (deferred_.empty()) return;
  const std::vector<PendingPiece> pieces = std::move(deferred_);
  deferred_.clear();
  Helpers::FastStringWriter texts;
  // Offsets are kept rather than views, because the buffer may move while later pieces make it
  // grow; the view is taken after the last write.
  std::vector<std::size_t> ends;
  ends.reserve(pieces.size());
  {
    PieceWriting writing(*this, texts);
    for (const PendingPiece& piece : pieces) {
      // Each piece starts in mid-line, whatever state the one before it left.
      PreviousWasLine = false;
      piece.Write(*this);
      ends.push_back(texts.Length());
    }
  }
  std::vector<Helpers::FastStringWriter::Insertion> insertions;
  insertions.reserve(pieces.size());
  const std::string_view all = texts.View();
  std::size_t start = 0;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    // Pieces writing "x" and "yz" fill the buffer with "xyz" and have ends 1 and 3, which cut it
    // back into "x" and "yz".
    insertions.push_back({pieces[k].At, all.substr(start, ends[k] - start)});
    start = ends[k];
  }
  // The positions refer to the document before any insertion. Inserted one by one, five bytes put
  // in at 3 would shift a later place from 10 to 15. By now the scope above has handed the
  // renderer back to the document's writer.
  document->Insert(insertions);
}

// Drops the pieces without running them; text already in the document stays as it is.
void HtmlRenderer::DiscardDeferredPieces() noexcept {
  deferred_.clear();
  deferredInto_ = nullptr;
}

}  // namespace Zarodor::Renderers
