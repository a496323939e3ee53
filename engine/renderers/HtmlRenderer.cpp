#include "engine/renderers/HtmlRenderer.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/helpers/HtmlHelper.h"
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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Zarodor::Renderers {

using Helpers::CopyBytes;
using Helpers::CopyShort;
using Helpers::HtmlHelper;
using Helpers::ThrowHelper;

namespace {

// The characters a URL keeps as they are: letters, digits and !#$%()*+,-./:;=?@_ ('%' is safe, so
// existing percent escapes pass through).
constexpr std::array<bool, 256> BuildUrlSafe(bool nonAsciiSafe) {
  std::array<bool, 256> safe{};
  for (char c : std::string_view("!#$%()*+,-./0123456789:;=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ_"
                                 "abcdefghijklmnopqrstuvwxyz")) {
    safe[static_cast<unsigned char>(c)] = true;
  }
  if (nonAsciiSafe) {
    for (int c = 0x80; c < 0x100; ++c) safe[static_cast<std::size_t>(c)] = true;
  }
  return safe;
}

constexpr std::array<bool, 256> kUrlSafe = BuildUrlSafe(false);
constexpr std::array<bool, 256> kUrlSafeNonAscii = BuildUrlSafe(true);

constexpr std::string_view EntityOf(char c) noexcept {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return "&quot;";
  }
}

#if defined(__SSE2__)
// The specials of a 16-byte block as a bit mask: '<' and '&', and unless soft '>' and '"'.
class HtmlSpecialMask {
 public:
  explicit HtmlSpecialMask(bool soft) noexcept
      : lt_(_mm_set1_epi8('<')),
        amp_(_mm_set1_epi8('&')),
        gt_(_mm_set1_epi8(soft ? '<' : '>')),
        quote_(_mm_set1_epi8(soft ? '&' : '"')) {}

  unsigned operator()(__m128i chunk) const noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lt_), _mm_cmpeq_epi8(chunk, amp_)),
                     _mm_or_si128(_mm_cmpeq_epi8(chunk, gt_), _mm_cmpeq_epi8(chunk, quote_)))));
  }

 private:
  __m128i lt_;
  __m128i amp_;
  __m128i gt_;
  __m128i quote_;
};
#endif

// The first of '<', '&' (and, unless soft, '>' and '"') in [p, end), or end.
inline const char* FindHtmlSpecial(const char* p, const char* end, bool soft) noexcept {
#if defined(__SSE2__)
  if (end - p >= 8) {
    const HtmlSpecialMask hits(soft);
    auto hits16 = [&](const char* at) {
      return hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    };
    // Eight bytes in the low half; the zero high half matches none of the characters.
    auto hits8 = [&](const char* at) {
      return hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
    };
    // The last bytes are checked with one more block that ends at `end`: it overlaps bytes
    // already seen, whose bits are shifted out.
    if (end - p >= 16) {
      for (; end - p >= 16; p += 16) {
        if (const unsigned mask = hits16(p)) return p + __builtin_ctz(mask);
      }
      if (p == end) return end;
      const char* last = end - 16;
      const unsigned mask = hits16(last) >> (p - last);
      return mask != 0 ? p + __builtin_ctz(mask) : end;
    }
    if (const unsigned mask = hits8(p)) return p + __builtin_ctz(mask);
    p += 8;
    if (p == end) return end;
    const char* last = end - 8;
    const unsigned mask = hits8(last) >> (p - last);
    return mask != 0 ? p + __builtin_ctz(mask) : end;
  }
#endif
  const std::array<bool, 256>& specials = Detail::kHtmlSpecials[soft ? 1 : 0];
  while (p < end && !specials[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// The first byte of [p, end) that `safe` does not keep, or end; four bytes a step while all are
// kept (most URLs need no escape at all).
inline const char* FindUrlUnsafe(const char* p, const char* const end,
                                 const std::array<bool, 256>& safe) noexcept {
  // As 0 or 1, so that four tests combine without a branch each.
  auto kept = [&safe](const char* at) {
    return static_cast<int>(safe[static_cast<unsigned char>(*at)]);
  };
  while (end - p >= 4 && (kept(p) & kept(p + 1) & kept(p + 2) & kept(p + 3))) p += 4;
  while (p != end && kept(p)) ++p;
  return p;
}

// Whether any byte of `text` is not ASCII: eight bytes a step, the last step overlapping.
inline bool HasNonAscii(std::string_view text) noexcept {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  const char* p = text.data();
  const std::size_t size = text.size();
  if (size < 8) {
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<unsigned char>(p[i]) >= 0x80) return true;
    }
    return false;
  }
  std::uint64_t bits = 0;
  std::uint64_t word;
  for (std::size_t i = 0; i + 8 <= size; i += 8) {
    std::memcpy(&word, p + i, 8);
    bits |= word;
  }
  std::memcpy(&word, p + size - 8, 8);
  return ((bits | word) & kHighBits) != 0;
}

// Input bytes escaped per direct write, so the room claimed (six output bytes each) stays small.
constexpr std::size_t kEscapeChunk = 2048;

// Room a direct escape of `count` bytes needs: the longest entity for each, and the bytes an
// entity's eight-byte store may pass its end.
constexpr std::size_t EscapeRoom(std::size_t count) noexcept { return count * 6 + 8; }

// Writes the entity of `c` (one of the four specials) with a single eight-byte store.
inline char* PutEntity(char* out, char c) noexcept {
  const char* text = "&quot;\0\0";
  std::size_t length = 6;
  switch (c) {
    case '<':
      text = "&lt;\0\0\0\0";
      length = 4;
      break;
    case '>':
      text = "&gt;\0\0\0\0";
      length = 4;
      break;
    case '&':
      text = "&amp;\0\0\0";
      length = 5;
      break;
    default:
      break;
  }
  std::memcpy(out, text, 8);
  return out + length;
}

// Writes [p, end) to `out` with the specials replaced by their entities (left out when
// `writeEntities` is false) and returns the end of what it wrote. `out` has `EscapeRoom` for
// the input. Sixteen bytes are copied at a time, found specials and all: the bytes after a
// special are written again from the next position.
[[gnu::always_inline]] inline char* EscapeHtmlInto(char* out, const char* p, const char* const end,
                                                   bool soft, bool writeEntities) noexcept {
#if defined(__SSE2__)
  const std::size_t size = static_cast<std::size_t>(end - p);
  if (size >= 8) {
    const HtmlSpecialMask hits(soft);
    while (end - p >= 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), chunk);
      const unsigned mask = hits(chunk);
      if (mask == 0) {
        p += 16;
        out += 16;
        continue;
      }
      const int at = __builtin_ctz(mask);
      out += at;
      p += at;
      if (writeEntities) out = PutEntity(out, *p);
      ++p;
    }
    const auto rest = static_cast<std::size_t>(end - p);
    if (rest == 0) return out;
    // The specials among the last bytes, from loads that end at `end` (overlapping bytes
    // already done, whose bits are shifted out).
    unsigned mask;
    if (size >= 16) {
      mask = hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16))) >> (16 - rest);
    } else {
      mask = hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) |
             (hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(end - 8))) << (rest - 8));
    }
    while (mask != 0) {
      const int at = __builtin_ctz(mask);
      out = CopyShort(out, p, static_cast<std::size_t>(at));
      p += at;
      if (writeEntities) out = PutEntity(out, *p);
      ++p;
      mask >>= at + 1;
    }
    return CopyShort(out, p, static_cast<std::size_t>(end - p));
  }
#endif
  const std::array<bool, 256>& specials = Detail::kHtmlSpecials[soft ? 1 : 0];
  for (; p < end; ++p) {
    if (!specials[static_cast<unsigned char>(*p)]) {
      *out++ = *p;
    } else if (writeEntities) {
      out = PutEntity(out, *p);
    }
  }
  return out;
}

// Writes ` class="..."` with the names escaped straight into `fast`, in one claim; false, with
// nothing written, when there is no such writer or it must flush or grow first.
bool TryWriteClassesInto(Helpers::FastStringWriter* fast,
                         const Html::HtmlAttributes::ClassList& classes, bool writeEntities) {
  if (fast == nullptr) return false;
  constexpr std::string_view kOpen = " class=\"";
  std::size_t room = kOpen.size();
  for (const std::pmr::string& name : classes) room += EscapeRoom(name.size()) + 1;
  char* out = fast->TryClaim(room);
  if (out == nullptr) return false;
  std::memcpy(out, kOpen.data(), kOpen.size());
  out += kOpen.size();
  bool first = true;
  for (const std::pmr::string& name : classes) {
    if (!first) *out++ = ' ';
    first = false;
    out =
        EscapeHtmlInto(out, name.data(), name.data() + name.size(), /*soft=*/false, writeEntities);
  }
  *out++ = '"';
  fast->AdvanceTo(out);
  return true;
}

// Room a direct URL escape of `count` bytes needs: the longest escape ("&amp;") for each, and
// the bytes a short copy may store past its end.
constexpr std::size_t UrlEscapeRoom(std::size_t count) noexcept { return count * 5 + 16; }

// Writes the escape of a byte a URL does not keep: "%XX", or "&amp;" for '&'.
inline char* PutUrlEscape(char* out, unsigned char c) noexcept {
  if (c == '&') {
    std::memcpy(out, "&amp;", 5);
    return out + 5;
  }
  constexpr char hex[] = "0123456789ABCDEF";
  out[0] = '%';
  out[1] = hex[c >> 4];
  out[2] = hex[c & 0xF];
  return out + 3;
}

}  // namespace

// The parsed base URL. uriparser's structure points into `Text`, so both live together.
struct HtmlRenderer::BaseUri {
  std::string Text;
  UriUriA Uri{};

  BaseUri() = default;
  BaseUri(const BaseUri&) = delete;
  BaseUri& operator=(const BaseUri&) = delete;
  ~BaseUri() { uriFreeUriMembersA(&Uri); }

  // `content` resolved against this base when it is a relative reference. Destinations may hold
  // what a URI cannot (spaces, non-ASCII, '|', ...): they are encoded first, so that the parser
  // takes them; the HTML writer leaves the escapes as they are.
  bool TryResolve(std::string_view content, std::string& resolved) const {
    const std::string encoded = Helpers::UriEncoding::EncodeForUri(content);
    UriUriA relative{};
    const char* errorPos = nullptr;
    const char* first = encoded.c_str();
    if (uriParseSingleUriExA(&relative, first, first + encoded.size(), &errorPos) != URI_SUCCESS) {
      return false;
    }
    bool ok = false;
    if (relative.scheme.first == nullptr) {
      UriUriA absolute{};
      if (uriAddBaseUriExA(&absolute, &relative, &Uri, URI_RESOLVE_STRICTLY) == URI_SUCCESS) {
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
      uriFreeUriMembersA(&absolute);
    }
    uriFreeUriMembersA(&relative);
    return ok;
  }
};

HtmlRenderer::HtmlRenderer(Helpers::TextWriter* writer) : TextRendererBase<HtmlRenderer>(writer) {
  ObjectRendererCollection& renderers = ObjectRenderers();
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

HtmlRenderer::~HtmlRenderer() = default;

const std::string& HtmlRenderer::BaseUrl() const noexcept {
  static const std::string none;
  return baseUri_ == nullptr ? none : baseUri_->Text;
}

void HtmlRenderer::SetBaseUrl(std::string_view url) {
  if (url.empty()) {
    baseUri_.reset();
    return;
  }
  auto base = std::make_unique<BaseUri>();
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
  while (p != end) {
    const char* special = FindHtmlSpecial(p, end, softEscape);
    if (special != p) Emit(std::string_view(p, static_cast<std::size_t>(special - p)));
    if (special == end) return;
    // With escaping off the special characters are left out, not written raw.
    if (EnableHtmlEscape) Emit(EntityOf(*special));
    p = special + 1;
  }
}

void HtmlRenderer::WriteEscapeUrlCore(std::string_view content) {
  WriteIndent();
  const std::array<bool, 256>& safe = UseNonAsciiNoEscape ? kUrlSafeNonAscii : kUrlSafe;
  const char* p = content.data();
  const char* const end = p + content.size();
  Helpers::FastStringWriter* fast = FastWriter();
  if (fast != nullptr && content.size() <= kEscapeChunk) [[likely]] {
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
  while (true) {
    const char* unsafe = FindUrlUnsafe(p, end, safe);
    if (unsafe != p) Emit(std::string_view(p, static_cast<std::size_t>(unsafe - p)));
    if (unsafe == end) return;
    const auto c = static_cast<unsigned char>(*unsafe);
    if (c >= 0x80) {
      // The text is UTF-8 already: each byte of the character is one percent escape.
      constexpr char hex[] = "0123456789ABCDEF";
      const char escaped[3] = {'%', hex[c >> 4], hex[c & 0xF]};
      Emit(std::string_view(escaped, 3));
    } else {
      Emit(HtmlHelper::UrlEscapeTable[c]);
    }
    p = unsafe + 1;
  }
}

HtmlRenderer& HtmlRenderer::WriteEscapeUrl(std::string_view content) {
  if (content.data() == nullptr) return *this;

  std::string resolved;
  if (baseUri_ != nullptr && baseUri_->TryResolve(content, resolved)) content = resolved;

  std::string rewritten;
  if (LinkRewriter) {
    rewritten = LinkRewriter(std::string(content));
    content = rewritten;
  }

  const std::size_t schemeEnd = HasNonAscii(content) ? content.find("://") : std::string_view::npos;
  if (schemeEnd != std::string_view::npos && schemeEnd > 0) {
    const std::size_t hostStart = schemeEnd + 3;
    std::size_t hostEnd = content.find_first_of("/?#:", hostStart);
    if (hostEnd == std::string_view::npos) hostEnd = content.size();
    std::string asciiHost;
    if (Helpers::LinkHelper::TryHostToAscii(content.substr(hostStart, hostEnd - hostStart),
                                            asciiHost)) {
      WriteEscapeUrlCore(content.substr(0, hostStart));
      WriteEscapeUrlCore(asciiHost);
      WriteEscapeUrlCore(content.substr(hostEnd));
      return *this;
    }
  }

  WriteEscapeUrlCore(content);
  return *this;
}

HtmlRenderer& HtmlRenderer::WriteAttributes(const Html::HtmlAttributes* attributes,
                                            const ClassFilter& classFilter) {
  if (attributes == nullptr) return *this;
  return WriteAttributeSet(*attributes, classFilter ? &classFilter : nullptr);
}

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

bool HtmlRenderer::AttachedAttributesHold(const Syntax::MarkdownObject& node,
                                          std::string_view name) {
  const Html::HtmlAttributes* attributes = Html::HtmlAttributesExtensions::TryGetAttributes(node);
  return attributes != nullptr && attributes->HasProperty(name);
}

HtmlRenderer& HtmlRenderer::WriteAttributes(const Syntax::MarkdownObject& node,
                                            const ClassFilter& classFilter) {
  return WriteAttributes(Html::HtmlAttributesExtensions::TryGetAttributes(node), classFilter);
}

HtmlRenderer& HtmlRenderer::WriteLeafRawLines(Syntax::LeafBlock& leafBlock, bool writeEndOfLines,
                                              bool escape, bool softEscape) {
  const Helpers::StringLineGroup& lines = leafBlock.Lines;
  if (lines.Count() <= 0 || lines.Lines() == nullptr) return *this;
  const Helpers::StringLine* slots = lines.Lines();
  int i = 0;
  if (Indents.empty() && FastWriter() != nullptr) {
    i = WriteLeafRawLinesDirect(slots, lines.Count(), writeEndOfLines, escape, softEscape);
  }
  for (; i < lines.Count(); ++i) {
    const Helpers::StringSlice& slice = slots[i].Slice;
    if (slice.Text.data() == nullptr) break;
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
  return slice.Start >= 0 && slice.End >= slice.Start - 1 &&
         static_cast<std::size_t>(slice.End) + 1 <= slice.Text.size();
}

// Whether `next` starts right after `line` and a bare '\n' in the same text, so that the two
// and the '\n' between them are one stretch of the text.
bool FollowsInText(const Helpers::StringSlice& line, const Helpers::StringSlice& next) noexcept {
  return next.Text.data() == line.Text.data() && next.Text.size() == line.Text.size() &&
         next.Start == line.End + 2 && HasValidRange(next) &&
         line.Text[static_cast<std::size_t>(line.End) + 1] == '\n';
}

}  // namespace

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
    if (HasValidRange(slice)) {
      const char* const first = slice.Text.data() + slice.Start;
      std::size_t size = text.size();
      while (last + 1 < count && FollowsInText(lines[last].Slice, lines[last + 1].Slice)) {
        const Helpers::StringSlice& next = lines[last + 1].Slice;
        const std::size_t grown = size + 1 + static_cast<std::size_t>(next.End + 1 - next.Start);
        if (grown > kEscapeChunk) break;
        size = grown;
        ++last;
      }
      if (last > i) text = std::string_view(first, size);
    }
    const bool lastIsEmpty = lines[last].Slice.IsEmpty();
    const bool separator = !writeEndOfLines && i > 0;
    char* out = fast.TryClaim((escape ? EscapeRoom(text.size()) : text.size()) + 1);
    if (out == nullptr) break;
    if (separator || last > i) previousWasLine = true;
    if (separator) *out++ = '\n';
    if (escape) {
      out =
          EscapeHtmlInto(out, text.data(), text.data() + text.size(), softEscape, EnableHtmlEscape);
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

}  // namespace Zarodor::Renderers
