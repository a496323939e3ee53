#pragma once

namespace Zarodor::Parsers::Inlines {

/// One kind of emphasis delimiter for `EmphasisInlineParser`.
class EmphasisDescriptor {
 public:
  /// Raises ArgumentOutOfRangeException for a minimum below 1 ("minimumCount"), a maximum
  /// below 1 ("maximumCount") or a maximum below the minimum ("minimumCount"), in that order.
  EmphasisDescriptor(char character, int minimumCount, int maximumCount, bool enableWithinWord);

  /// The delimiter character.
  char Character;
  /// A shorter run is not a delimiter.
  int MinimumCount;
  /// The most characters one emphasis takes from each side.
  int MaximumCount;
  /// Whether a run may open or close inside a word.
  bool EnableWithinWord;
  /// Whether a pairing of one character on each side may enclose white space (a subscript
  /// kind clears it, so that `2^16-1 to 2^32-1` pairs nothing across the words).
  bool EnableWhitespaceInSingle = true;
};

}  // namespace Zarodor::Parsers::Inlines
