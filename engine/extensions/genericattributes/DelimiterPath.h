#pragma once

#include <vector>

#include "engine/extensions/genericattributes/AttributeScanMemo.h"
#include "engine/extensions/genericattributes/GroupsOnRuns.h"

namespace Zarodor::Syntax::Inlines {
class ContainerInline;
}  // namespace Zarodor::Syntax::Inlines

namespace Zarodor::Extensions::GenericAttributes {

/// Finds the nearest container that is no delimiter above the text a group follows.
/// Unresolved delimiters are open containers nested in each other, so a walk up from every
/// group's text would cross all the brackets or pipes before it (`[[[…x{.c}x{.c}`, a table row
/// of groups). The path of the last walk is kept instead: each new walk stops where it meets
/// the path. Parsers change the tree only at its open end (closing a bracket replaces its opener
/// and resolves what is inside), so the path is checked from its deep end, as the inline
/// processor checks its own path of open containers.
class DelimiterPath {
 public:
  /// Forgets the path (a new leaf begins).
  void ResetForLeaf() { path_.clear(); }

  /// The nearest ancestor-or-self of `container` that is no delimiter; null when there is none.
  Syntax::Inlines::ContainerInline* NearestNonDelimiter(
      Syntax::Inlines::ContainerInline* container);

 private:
  // Drops the entries that were closed or left the open end of the tree since the last walk.
  void DropStaleEntries();

  // [0]: a container that is no delimiter; after it delimiters, each the last child of the one
  // before.
  std::vector<Syntax::Inlines::ContainerInline*> path_;
  std::vector<Syntax::Inlines::ContainerInline*> climbed_;
};

/// What the attribute parser keeps for the leaf in progress.
struct GroupLeafState {
  AttributeScanMemo Scan;
  DelimiterPath Targets;
  GroupsOnRuns Runs;

  void ResetForLeaf() {
    Scan.ResetForLeaf();
    Targets.ResetForLeaf();
    Runs.ResetForLeaf();
  }
};

}  // namespace Zarodor::Extensions::GenericAttributes
