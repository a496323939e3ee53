/*
 * Remembers, for one leaf's text, which positions earlier group scans found hopeless and where
 * white space, '}' and quotes stand. Bind comes first, since it sets the range the other calls
 * index by. A scan then checks and records its loop positions, and MarkVisited stores their
 * outcome. Both lookups advance one shared cursor, covered_, so text classified for one also
 * serves the other.
 */
#include "engine/extensions/genericattributes/AttributeScanMemo.h"

#include <algorithm>

#include "engine/helpers/CharHelper.h"

namespace Zarodor::Extensions::GenericAttributes {

void AttributeScanMemo::ResetForLeaf() {
  text_ = {};
  end_ = -1;
  base_ = 0;
  covered_ = 0;
  outcomes_.clear();
  visited_.clear();
  stops_.clear();
  doubleQuotes_.clear();
  singleQuotes_.clear();
}

void AttributeScanMemo::Bind(const Helpers::StringSlice& slice) {
  // Compares the text's address, not its characters. A start before base_ has no slot in
  // outcomes_, so it forces a reset.
  if (text_.data() == slice.Text.data() && text_.size() == slice.Text.size() && end_ == slice.End &&
      slice.Start >= base_) {
    return;
  }
  ResetForLeaf();
  text_ = slice.Text;
  end_ = slice.End;
  base_ = slice.Start;
  covered_ = base_;
  // A scan can stand at end_ + 1, which needs a slot too: base_ 3 and end_ 7 give six, for
  // positions 3 to 8.
  outcomes_.assign(static_cast<std::size_t>(end_ - base_ + 2), 0);
}

bool AttributeScanMemo::IsKnownToFail(int position, bool mustEndLine) const {
  const int index = position - base_;
  if (index < 0 || static_cast<std::size_t>(index) >= outcomes_.size()) return false;
  const unsigned char outcome = outcomes_[static_cast<std::size_t>(index)];
  // Unended blocks only scans that must end the line; others may still succeed at that '}'.
  return outcome == Failed || (mustEndLine && outcome == Unended);
}

void AttributeScanMemo::MarkVisited(unsigned char outcome) {
  for (const int position : visited_) {
    const int index = position - base_;
    if (index >= 0 && static_cast<std::size_t>(index) < outcomes_.size()) {
      outcomes_[static_cast<std::size_t>(index)] = outcome;
    }
  }
  visited_.clear();
}

void AttributeScanMemo::CoverUpTo(int position) {
  const std::string_view text = text_.substr(0, static_cast<std::size_t>(end_ + 1));
  const int last = std::min(position, end_);
  for (; covered_ <= last; ++covered_) {
    const char c = text[static_cast<std::size_t>(covered_)];
    if (c == '}' ||
        Helpers::CharHelper::WhitespaceLengthAt(text, static_cast<std::size_t>(covered_)) > 0) {
      stops_.push_back(covered_);
    } else if (c == '"') {
      doubleQuotes_.push_back(covered_);
    } else if (c == '\'') {
      singleQuotes_.push_back(covered_);
    }
  }
}

int AttributeScanMemo::FirstAtOrAfter(const std::vector<int>& positions, int position, int none) {
  // The binary search needs ascending positions, which holds because covered_ only moves forward
  // between resets.
  const auto found = std::lower_bound(positions.begin(), positions.end(), position);
  return found == positions.end() ? none : *found;
}

int AttributeScanMemo::NextStop(int position) {
  // Classify in growing steps until a stop at or after `position` is known, or the end is.
  while ((stops_.empty() || stops_.back() < position) && covered_ <= end_) {
    // With covered_ 0 and position 10, the first step classifies 0 to 74; if no stop at or after
    // 10 turns up, the next reaches 139.
    CoverUpTo(std::max(position, covered_) + 64);
  }
  return FirstAtOrAfter(stops_, position, end_ + 1);
}

int AttributeScanMemo::NextQuote(int position, char quote) {
  std::vector<int>& quotes = quote == '"' ? doubleQuotes_ : singleQuotes_;
  while ((quotes.empty() || quotes.back() < position) && covered_ <= end_) {
    CoverUpTo(std::max(position, covered_) + 64);
  }
  return FirstAtOrAfter(quotes, position, end_ + 1);
}

}  // namespace Zarodor::Extensions::GenericAttributes
