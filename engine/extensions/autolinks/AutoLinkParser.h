#pragma once

#include <array>
#include <bitset>
#include <vector>

#include "engine/extensions/autolinks/AutoLinkOptions.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Extensions::AutoLinks {

/// Bare addresses in running text ("https://", "http://", "ftp://", "www.", "mailto:", "tel:")
/// as core `LinkInline`s marked as auto-links.
class AutoLinkParser : public Parsers::InlineParser {
 public:
  /// The delimiter characters of the unclosed emphasis runs around a candidate address.
  using PendingEmphasis = std::bitset<256>;

  /// Null `options` raise ArgumentNullException "options". The options are copied; the set of
  /// valid previous characters is built here, once.
  explicit AutoLinkParser(const AutoLinkOptions* options);

  /// The options the parser was made with.
  const AutoLinkOptions& Options() const noexcept { return options_; }

  /// The quick tests (previous character, scheme prefix), then `MatchCore`.
  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// Everything but the second letter of the schemes that begin with `opening`.
  std::bitset<128> RefusedBeforeOpening(char32_t opening) const override;

  /// The full recognition of the address at the slice's start.
  bool MatchCore(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice);

  /// Whether an address at the start of `slice` may become a link where the processor stands:
  /// not inside an HTML anchor and not inside the text of a link being parsed. Collects into
  /// `pending` the characters of the unclosed emphasis runs around it.
  bool IsAutoLinkValidInCurrentContext(Parsers::InlineProcessor& processor,
                                       const Helpers::StringSlice& slice, PendingEmphasis& pending);

 private:
  bool IsValidPreviousCharacter(char32_t c) const noexcept;

  AutoLinkOptions options_;
  std::array<bool, 128> validPreviousAscii_{};
  std::vector<char32_t> validPreviousOther_;
};

}  // namespace Zarodor::Extensions::AutoLinks
