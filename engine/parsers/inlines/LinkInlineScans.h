#pragma once

// The scans the link parser runs ahead of its grammar, remembered across the matches of one leaf
// so that text which keeps failing to make a link ("[a](<b" or "[a](b(" repeated) is read once
// instead of at every "](".

#include <algorithm>
#include <climits>
#include <string_view>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ICharIterator.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/inlines/InlineParserHelpers.h"

namespace Zarodor::Parsers::Inlines::LinkScans {

// The first character of a leaf's text, at or after a position, that ends a scan, where a
// backslash escapes the character after it. Remembered (see `RememberedSearch`), so repeated
// scans over the same stretch cost one pass. Each query starts just after a character that is
// not a backslash, so its escapes line up with those of any earlier scan that went through that
// stretch.
struct EscapedStopScan {
  using StopTest = bool (*)(char c, bool escaped);

  int operator()(std::string_view text, int from, int end) const {
    bool escaped = false;
    for (int k = from; k <= end; ++k) {
      const char c = text[static_cast<std::size_t>(k)];
      if (Stop(c, escaped)) return k;
      escaped = !escaped && c == '\\';
    }
    return -1;
  }

  StopTest Stop;
};
using EscapedSearch = RememberedSearch<EscapedStopScan>;

// Ends of a bracketed destination: '>' closes it; '<' and line endings make it fail.
inline bool IsAngleDestinationStop(char c, bool escaped) {
  return c == '\n' || c == '\r' || (!escaped && (c == '<' || c == '>'));
}
inline bool IsDoubleQuoteTitleEnd(char c, bool escaped) { return !escaped && c == '"'; }
inline bool IsSingleQuoteTitleEnd(char c, bool escaped) { return !escaped && c == '\''; }
inline bool IsParenthesisTitleEnd(char c, bool escaped) { return !escaped && c == ')'; }

// The bare destination scan of an inline link, run ahead of the grammar to learn its outcome.
//
// A bare destination runs to the first space or control character (the segment's stop), unless
// an unescaped ')' closes more parentheses than it opened; it fails when parentheses stay open.
// One pass over a segment records the running parenthesis balance and its suffix minima; a
// destination starting anywhere inside the segment is then decided without scanning: it closes
// early when the balance later drops below its starting value, else it reaches the stop, and
// fails when the balance there is higher. Without this, text such as "[a](b(" repeated would
// rescan the rest of the segment at every "](".
class DestinationScan {
 public:
  enum class Outcome { ClosedByParenthesis, ReachesStop, Unbalanced };

  void Reset() noexcept { start_ = -1; }

  Outcome Scan(std::string_view text, int position, int end, int& stop) {
    if (start_ < 0 || position <= start_ || position > stop_) Record(text, position, end);
    const auto x = static_cast<std::size_t>(position - start_);
    stop = stop_;
    if (suffixMin_[x + 1] < balance_[x]) return Outcome::ClosedByParenthesis;
    return balance_.back() > balance_[x] ? Outcome::Unbalanced : Outcome::ReachesStop;
  }

 private:
  static bool IsStop(std::string_view text, int k, int end) {
    if (k > end) return true;
    const char c = text[static_cast<std::size_t>(k)];
    return c == '\0' || c == ' ' || Helpers::CharHelper::IsControl(c);
  }

  void Record(std::string_view text, int position, int end) {
    balance_.clear();
    balance_.push_back(0);
    bool escaped = false;
    int k = position;
    for (; !IsStop(text, k, end); ++k) {
      const char c = text[static_cast<std::size_t>(k)];
      int delta = 0;
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '(') {
        delta = 1;
      } else if (c == ')') {
        delta = -1;
      }
      balance_.push_back(balance_.back() + delta);
    }
    start_ = position;
    stop_ = k;
    suffixMin_.resize(balance_.size() + 1);
    suffixMin_.back() = INT_MAX;
    for (std::size_t i = balance_.size(); i-- > 0;) {
      suffixMin_[i] = std::min(balance_[i], suffixMin_[i + 1]);
    }
  }

  int start_ = -1;
  int stop_ = -1;
  // balance_[i]: parentheses open after the first i characters of the segment.
  std::vector<int> balance_;
  // suffixMin_[i]: the least of balance_[i..]; one extra entry stands for "none".
  std::vector<int> suffixMin_;
};

/// The remembered scans of an inline link's "(...)" in one leaf.
struct InlineLinkScans {
  DestinationScan Destination;
  EscapedSearch AngleDestinationEnd{EscapedStopScan{&IsAngleDestinationStop}};
  EscapedSearch TitleEnd[3] = {EscapedSearch(EscapedStopScan{&IsDoubleQuoteTitleEnd}),
                               EscapedSearch(EscapedStopScan{&IsSingleQuoteTitleEnd}),
                               EscapedSearch(EscapedStopScan{&IsParenthesisTitleEnd})};

  void ResetForLeaf() noexcept {
    Destination.Reset();
    AngleDestinationEnd.Reset();
    for (EscapedSearch& search : TitleEnd) search.Reset();
  }

  // Whether the inline-link grammar can succeed at the slice's '('. False only when it surely
  // fails; this keeps unterminated destinations and titles from being rescanned at every "](".
  bool MayBeInlineLink(const Helpers::StringSlice& slice) {
    const std::string_view text = slice.Text;
    const int end = slice.End;
    Helpers::StringSlice cursor(text, slice.Start + 1, end);
    Helpers::CharIteratorHelper::SkipLinkSpaces(cursor);

    int afterDestination = 0;
    if (cursor.CurrentChar() == '<') {
      const int close = AngleDestinationEnd.Find(text, cursor.Start + 1, end);
      if (close < 0 || text[static_cast<std::size_t>(close)] != '>') return false;
      afterDestination = close + 1;
    } else {
      switch (Destination.Scan(text, cursor.Start, end, afterDestination)) {
        case DestinationScan::Outcome::ClosedByParenthesis:
          return true;  // the ')' that ends the destination ends the link
        case DestinationScan::Outcome::Unbalanced:
          return false;
        case DestinationScan::Outcome::ReachesStop:
          break;
      }
    }

    Helpers::StringSlice rest(text, afterDestination, end);
    Helpers::CharIteratorHelper::SkipLinkSpaces(rest);
    const char c = rest.CurrentChar();
    if (c == ')') return true;
    if (rest.Start == afterDestination) return false;  // a title needs white space before it
    const int kind = c == '"' ? 0 : c == '\'' ? 1 : c == '(' ? 2 : -1;
    if (kind < 0) return false;
    const int close = TitleEnd[kind].Find(text, rest.Start + 1, end);
    if (close < 0) return false;
    Helpers::StringSlice tail(text, close + 1, end);
    Helpers::CharIteratorHelper::SkipLinkSpaces(tail);
    return tail.CurrentChar() == ')';
  }
};

}  // namespace Zarodor::Parsers::Inlines::LinkScans
