#include "engine/helpers/LinkHelper.h"

#include <unicode/uchar.h>
#include <unicode/uidna.h>

#include <algorithm>
#include <array>

#include "engine/helpers/CharNormalizer.h"

namespace Zarodor::Helpers {

namespace {

constexpr int MinSchemeLength = 2;
constexpr int MaxSchemeLength = 32;
constexpr int MaxDomainLabelLength = 63;

// Letters as identifiers see them: ASCII letters, above U+007F the categories Lu, Ll, Lt, Lm, Lo.
bool IsIdentifierLetter(char32_t c) {
  if (c < 0x80) return CharHelper::IsAsciiLetter(c);
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}

// Letters (Lu, Ll, Lt, Lm, Lo) and decimal digits (Nd).
bool IsLetterOrDigit(char32_t c) {
  if (c < 0x80) return CharHelper::IsAsciiLetterOrDigit(c);
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_ND_MASK)) != 0;
}

bool IsIdentifierSeparator(char c) { return c == '-' || c == '.' || c == '_'; }

void AppendCodePoint(ValueStringBuilder& builder, char32_t c) {
  char bytes[4];
  int length = CharHelper::EncodeUtf8(c, bytes);
  builder.Append(std::string_view(bytes, static_cast<std::size_t>(length)));
}

// The identifier under construction in Urilize.
class IdentifierBuilder {
 public:
  IdentifierBuilder(ValueStringBuilder& output, bool allowOnlyAscii, bool started)
      : output_(output), allowOnlyAscii_(allowOnlyAscii), started_(started) {}

  void Process(char32_t c) {
    if (IsIdentifierLetter(c)) {
      if (allowOnlyAscii_ && (c < 0x20 || c > 0x7E)) return;
      if (c < 0x80) {
        if (c >= 'A' && c <= 'Z') c += 32;
        output_.Append(static_cast<char>(c));
      } else {
        if (u_charType(static_cast<UChar32>(c)) == U_UPPERCASE_LETTER) {
          c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
        }
        AppendCodePoint(output_, c);
      }
      started_ = true;
      pendingSpace_ = false;
      return;
    }
    if (!started_) return;

    const std::size_t length = output_.Length();
    if (c < 0x80 && IsIdentifierSeparator(static_cast<char>(c))) {
      // Nothing kept yet (a leading letter or digit that produced no output): there is no
      // previous character to join, so the separator is dropped like before the start.
      if (length == 0) return;
      if (pendingSpace_) output_.SetLength(length - 1);
      const std::size_t kept = output_.Length();
      if (kept == 0 || output_[kept - 1] != static_cast<char>(c)) {
        output_.Append(static_cast<char>(c));
      }
      pendingSpace_ = false;
    } else if (CharHelper::IsAsciiDigit(c)) {
      output_.Append(static_cast<char>(c));
      pendingSpace_ = false;
    } else if (CharHelper::IsWhitespace(c)) {
      if (pendingSpace_ || length == 0) return;
      if (!IsIdentifierSeparator(output_[length - 1])) output_.Append('-');
      pendingSpace_ = true;
    }
  }

 private:
  ValueStringBuilder& output_;
  bool allowOnlyAscii_;
  // Whether characters other than letters may be kept yet.
  bool started_;
  // Whether the last output stands for white space.
  bool pendingSpace_ = false;
};

// `Urilize` of an ASCII text that fits the stack buffer: the steps of `IdentifierBuilder` on
// bytes (no folding applies, and every ASCII letter is kept), with the identifier's length in a
// register rather than re-read after every byte written. Each byte adds one byte at most.
std::string UrilizeAscii(std::string_view text, bool started) {
  char buffer[ValueStringBuilder::StackBufferSize];
  std::size_t length = 0;
  bool pendingSpace = false;
  for (const char c : text) {
    if (CharHelper::IsAsciiLetter(c)) {
      buffer[length++] = CharHelper::ToLowerAscii(c);
      started = true;
      pendingSpace = false;
      continue;
    }
    if (!started) continue;
    if (IsIdentifierSeparator(c)) {
      if (length == 0) continue;
      if (pendingSpace) --length;
      if (length == 0 || buffer[length - 1] != c) buffer[length++] = c;
      pendingSpace = false;
    } else if (CharHelper::IsAsciiDigit(c)) {
      buffer[length++] = c;
      pendingSpace = false;
    } else if (CharHelper::IsWhitespace(static_cast<char32_t>(static_cast<unsigned char>(c)))) {
      if (pendingSpace || length == 0) continue;
      if (!IsIdentifierSeparator(buffer[length - 1])) buffer[length++] = '-';
      pendingSpace = true;
    }
  }
  while (length > 0 && IsIdentifierSeparator(buffer[length - 1])) --length;
  return std::string(buffer, length);
}

}  // namespace

bool LinkHelper::TryParseAutolink(StringSlice& text, std::string_view& link, bool& isEmail) {
  link = {};
  isEmail = false;
  if (text.CurrentChar() != '<') return false;
  const int linkStart = text.Start + 1;

  char c = text.NextChar();
  bool isEmailOnly;
  if (CharHelper::IsAsciiLetter(c)) {
    isEmailOnly = false;
  } else if (CharHelper::IsEmailUsernameSpecialCharOrDigit(c)) {
    isEmailOnly = true;
  } else {
    return false;
  }

  int schemeLength = 1;
  for (;;) {
    c = text.NextChar();
    if (CharHelper::IsAsciiLetterOrDigit(c) || c == '+' || c == '.' || c == '-') {
      ++schemeLength;
    } else if (CharHelper::IsEmailUsernameSpecialChar(c)) {
      isEmailOnly = true;
      ++schemeLength;
    } else {
      break;
    }
  }

  if (c == ':') {
    if (isEmailOnly || schemeLength < MinSchemeLength || schemeLength > MaxSchemeLength) {
      return false;
    }
    // The URI runs to the first character that may not appear in it, which must be ">".
    const std::string_view source = text.Text;
    const int last = std::min(int{text.End}, static_cast<int>(source.size()) - 1);
    for (int index = text.Start + 1; index <= last; ++index) {
      const char stop = source[static_cast<std::size_t>(index)];
      if (!CharHelper::IsUriStopChar(stop)) continue;
      if (stop != '>') return false;
      link = source.substr(static_cast<std::size_t>(linkStart),
                           static_cast<std::size_t>(index - linkStart));
      text.Start = index + 1;
      return true;
    }
    return false;
  }

  if (c != '@') return false;
  isEmail = true;
  int labelLength = 0;
  char previous = '@';
  for (;;) {
    c = text.NextChar();
    if (CharHelper::IsAsciiLetterOrDigit(c) || c == '-') {
      if (labelLength == 0 && c == '-') return false;
      if (++labelLength > MaxDomainLabelLength) return false;
    } else if (c == '.' || c == '>') {
      if (labelLength == 0 || previous == '-') return false;
      if (c == '>') {
        link = text.Text.substr(static_cast<std::size_t>(linkStart),
                                static_cast<std::size_t>(text.Start - linkStart));
        text.NextChar();
        return true;
      }
      labelLength = 0;
    } else {
      return false;
    }
    previous = c;
  }
}

bool LinkHelper::IsValidDomain(std::string_view link, int domainStart,
                               bool allowDomainWithoutPeriod) {
  int segmentCount = 1;
  bool segmentHasCharacters = false;
  int lastUnderscoreSegment = -1;
  std::size_t index = domainStart > 0 ? static_cast<std::size_t>(domainStart) : 0;
  while (index < link.size()) {
    const char c = link[index];
    if (static_cast<unsigned char>(c) >= 0x80) {
      const Utf8Char decoded = CharHelper::DecodeUtf8(link, index);
      if (CharHelper::IsSpaceOrPunctuationForGFMAutoLink(decoded.CodePoint)) return false;
      segmentHasCharacters = true;
      index += static_cast<std::size_t>(decoded.Length);
      continue;
    }
    ++index;
    if (CharHelper::IsAsciiLetterOrDigit(c) || c == '-') {
      segmentHasCharacters = true;
    } else if (c == '.') {
      if (!segmentHasCharacters) return false;
      ++segmentCount;
      segmentHasCharacters = false;
    } else if (c == '_') {
      segmentHasCharacters = true;
      lastUnderscoreSegment = segmentCount;
    } else if (c == '#' || c == '/' || c == ':' || c == '?') {
      break;
    } else if (CharHelper::IsSpaceOrPunctuationForGFMAutoLink(c)) {
      return false;
    } else {
      segmentHasCharacters = true;
    }
  }
  return segmentHasCharacters && (segmentCount > 1 || allowDomainWithoutPeriod) &&
         lastUnderscoreSegment < segmentCount - 1;
}

std::string LinkHelper::Urilize(std::string_view headingText, bool allowOnlyAscii,
                                bool keepLeadingDigits) {
  const bool started =
      keepLeadingDigits && IsLetterOrDigit(CharHelper::DecodeUtf8(headingText, 0).CodePoint);
  if (headingText.size() <= ValueStringBuilder::StackBufferSize &&
      std::all_of(headingText.begin(), headingText.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return UrilizeAscii(headingText, started);
  }
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder output(buffer);
  IdentifierBuilder identifier(output, allowOnlyAscii, started);

  for (std::size_t index = 0; index < headingText.size();) {
    const Utf8Char decoded = CharHelper::DecodeUtf8(headingText, index);
    index += static_cast<std::size_t>(decoded.Length);
    if (allowOnlyAscii && decoded.CodePoint >= 0xA0) {
      const std::string_view folded = CharNormalizer::ConvertToAscii(decoded.CodePoint);
      if (!folded.empty()) {
        for (char f : folded) identifier.Process(static_cast<unsigned char>(f));
        continue;
      }
    }
    identifier.Process(decoded.CodePoint);
  }

  std::size_t length = output.Length();
  while (length > 0 && IsIdentifierSeparator(output[length - 1])) --length;
  output.SetLength(length);
  return output.ToString();
}

std::string LinkHelper::UrilizeAsGfm(std::string_view headingText) {
  char buffer[ValueStringBuilder::StackBufferSize];
  ValueStringBuilder output(buffer);
  for (std::size_t index = 0; index < headingText.size();) {
    const Utf8Char decoded = CharHelper::DecodeUtf8(headingText, index);
    index += static_cast<std::size_t>(decoded.Length);
    char32_t c = decoded.CodePoint;
    if (c < 0x80) {
      if (CharHelper::IsAsciiLetterOrDigit(c) || c == '-' || c == '_') {
        if (c >= 'A' && c <= 'Z') c += 32;
        output.Append(static_cast<char>(c));
      } else if (c == ' ') {
        output.Append('-');
      }
    } else if (IsLetterOrDigit(c)) {
      AppendCodePoint(output, static_cast<char32_t>(u_tolower(static_cast<UChar32>(c))));
    }
  }
  return output.ToString();
}

namespace {

// The host-name mapper (UTS #46, non-transitional): made once, immutable and shareable.
const UIDNA* IdnMapper() {
  static const UIDNA* const mapper = [] {
    UErrorCode status = U_ZERO_ERROR;
    const UIDNA* idna = uidna_openUTS46(
        UIDNA_CHECK_BIDI | UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
        &status);
    return U_SUCCESS(status) ? idna : nullptr;
  }();
  return mapper;
}

// Whether the mapping put into `ascii` only what a host name holds: letters, digits, '-' and
// '.', and other ASCII characters only as the original wrote them. U+00A0 maps to a space and
// U+FF0F to '/', which would make another host or path of it.
bool HoldsOnlyHostCharacters(std::string_view original, std::string_view ascii) {
  const auto isNameCharacter = [](char c) {
    return CharHelper::IsAsciiLetterOrDigit(c) || c == '-' || c == '.';
  };
  // The usual mapped name holds nothing else.
  if (std::all_of(ascii.begin(), ascii.end(), isNameCharacter)) return true;
  std::array<int, 128> written{};
  for (const char c : original) {
    if (static_cast<unsigned char>(c) < 0x80) ++written[static_cast<unsigned char>(c)];
  }
  for (const char c : ascii) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return false;
    if (!isNameCharacter(c) && --written[u] < 0) return false;
  }
  return true;
}

// Whether `host` has more label separators than a host name can: at most 127 labels fit in its
// 253 characters and the root's dot. The mapping's time grows with the square of the number of
// labels, so a longer list is refused before it. Each of the separators becomes a '.'.
bool HasTooManyLabels(std::string_view host) noexcept {
  constexpr std::size_t MaxSeparators = 127;
  constexpr std::array<std::string_view, 3> WideSeparators = {
      "\u3002", "\uFF0E", "\uFF61"};  // ideographic, fullwidth and halfwidth full stops
  std::size_t separators = 0;
  for (std::size_t i = 0; i < host.size(); ++i) {
    if (host[i] == '.') {
      ++separators;
    } else if (static_cast<unsigned char>(host[i]) >= 0xE0) {
      const std::string_view rest = host.substr(i);
      separators += static_cast<std::size_t>(
          std::any_of(WideSeparators.begin(), WideSeparators.end(),
                      [rest](std::string_view separator) { return rest.starts_with(separator); }));
    }
    if (separators > MaxSeparators) return true;
  }
  return false;
}

}  // namespace

bool LinkHelper::TryHostToAscii(std::string_view host, std::string& ascii) {
  const UIDNA* mapper = IdnMapper();
  if (mapper == nullptr || host.empty() || HasTooManyLabels(host)) return false;
  ascii.resize(host.size() * 4 + 16);
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        uidna_nameToASCII_UTF8(mapper, host.data(), static_cast<int32_t>(host.size()), ascii.data(),
                               static_cast<int32_t>(ascii.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      ascii.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status) || info.errors != 0) return false;
    ascii.resize(static_cast<std::size_t>(length));
    return HoldsOnlyHostCharacters(host, ascii);
  }
  return false;
}

}  // namespace Zarodor::Helpers
