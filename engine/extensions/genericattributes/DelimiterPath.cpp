#include "engine/extensions/genericattributes/DelimiterPath.h"

#include "engine/parsers/inlines/UnresolvedDelimiters.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Extensions::GenericAttributes {

using Parsers::Inlines::UnresolvedDelimiters;
using Syntax::Inlines::ContainerInline;

void DelimiterPath::DropStaleEntries() {
  while (path_.size() > 1) {
    ContainerInline* last = path_.back();
    const ContainerInline* above = path_[path_.size() - 2];
    if (!last->IsClosed() && UnresolvedDelimiters::IsDelimiter(*last) && last->Parent() == above &&
        above->LastChild() == last) {
      return;
    }
    path_.pop_back();
  }
}

ContainerInline* DelimiterPath::NearestNonDelimiter(ContainerInline* container) {
  DropStaleEntries();
  climbed_.clear();
  ContainerInline* node = container;
  while (node != nullptr && UnresolvedDelimiters::IsDelimiter(*node) &&
         (path_.empty() || node != path_.back())) {
    climbed_.push_back(node);
    node = node->Parent();
  }
  if (node == nullptr) {
    path_.clear();
    return nullptr;
  }
  // Either the walk met the path, or it found a container that is no delimiter before it: the
  // base of a new path.
  if (path_.empty() || node != path_.back()) path_.assign(1, node);
  path_.insert(path_.end(), climbed_.rbegin(), climbed_.rend());
  return path_.front();
}

}  // namespace Zarodor::Extensions::GenericAttributes
