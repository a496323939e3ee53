#pragma once

#include <string_view>
#include <vector>

#include "engine/helpers/StringSlice.h"

namespace Zarodor::Extensions::GenericAttributes {

/// What the failed group scans of one leaf have learnt, so that text such as `{#{#{#…`, where
/// every brace starts a scan that runs to the end of the leaf, costs one pass and not one pass
/// per brace.
///
/// Where a scan's item loop ends depends only on the position where it stands (what it
/// collected before does not steer it), so every loop position a failed scan passed through
/// fails again for any later scan, and every one a scan passed through on its way to a '}'
/// with more text on its line leads there again (a failure for scans that must end the line).
/// Names and unquoted values end at the next white space or '}', and quoted values at the next
/// quote: those positions are found once and looked up afterwards.
class AttributeScanMemo {
 public:
  /// Forgets everything (a new leaf begins).
  void ResetForLeaf();

  /// Binds the memo to the leaf text of `slice` (a '{' at its start); positions before it are
  /// never asked for afterwards.
  void Bind(const Helpers::StringSlice& slice);

  /// Whether a failed scan passed through the item loop at `position`, or, when
  /// `mustEndLine`, one that reached a '}' with more text on its line.
  bool IsKnownToFail(int position, bool mustEndLine) const;
  /// Records a loop position of the scan in progress.
  void Visit(int position) { visited_.push_back(position); }
  /// The scan in progress failed: every position it visited fails.
  void MarkVisitedFailed() { MarkVisited(Failed); }
  /// The scan in progress reached a '}' with more text on its line.
  void MarkVisitedUnended() { MarkVisited(Unended); }
  /// The scan in progress ended some other way.
  void ForgetVisited() { visited_.clear(); }

  /// The first white space or '}' at or after `position`; the end + 1 when there is none.
  int NextStop(int position);
  /// The first `quote` at or after `position`; the end + 1 when there is none.
  int NextQuote(int position, char quote);

 private:
  // What is known of a loop position.
  static constexpr unsigned char Failed = 1;
  static constexpr unsigned char Unended = 2;

  void MarkVisited(unsigned char outcome);
  // Classifies the text up to and including `position` (or to the end).
  void CoverUpTo(int position);
  static int FirstAtOrAfter(const std::vector<int>& positions, int position, int none);

  std::string_view text_;
  int end_ = -1;
  int base_ = 0;
  int covered_ = 0;                      // positions below it are classified
  std::vector<unsigned char> outcomes_;  // per position from base_: 0, Failed or Unended
  std::vector<int> visited_;
  std::vector<int> stops_;
  std::vector<int> doubleQuotes_;
  std::vector<int> singleQuotes_;
};

}  // namespace Zarodor::Extensions::GenericAttributes
