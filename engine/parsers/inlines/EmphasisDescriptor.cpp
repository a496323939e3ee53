/*
 * Stores the settings of one delimiter kind and rejects run lengths that the pairing code could
 * not work with.
 */
#include "engine/parsers/inlines/EmphasisDescriptor.h"

#include "engine/helpers/ThrowHelper.h"

namespace Zarodor::Parsers::Inlines {

using Helpers::ThrowHelper;

EmphasisDescriptor::EmphasisDescriptor(char character, int minimumCount, int maximumCount,
                                       bool enableWithinWord)
    : Character(character),
      MinimumCount(minimumCount),
      MaximumCount(maximumCount),
      EnableWithinWord(enableWithinWord) {
  // With a minimum of 0, CanPair would accept used-up runs and the pairing loop would never end.
  if (minimumCount < 1) {
    ThrowHelper::ArgumentOutOfRangeException("minimumCount must be >= 1", "minimumCount");
  }
  // Minimum 1 with maximum 0 is caught here, so the error names maximumCount; the next check would
  // name minimumCount.
  if (maximumCount < 1) {
    ThrowHelper::ArgumentOutOfRangeException("maximumCount must be >= 1", "maximumCount");
  }
  // Equal bounds pass: 2 and 2 describe a kind whose longer runs Match leaves as text.
  if (maximumCount < minimumCount) {
    ThrowHelper::ArgumentOutOfRangeException("minimumCount must be <= maximumCount",
                                             "minimumCount");
  }
}

}  // namespace Zarodor::Parsers::Inlines
