#include "engine/syntax/LeafBlock.h"

#include <cstring>

#include "engine/helpers/CharHelper.h"
#include "engine/helpers/ThrowHelper.h"
#include "engine/syntax/MarkdownDocument.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax {

using Helpers::StringSlice;
using Helpers::ThrowHelper;

LeafBlock::~LeafBlock() = default;

void LeafBlock::SetInline(Inlines::ContainerInline* value) {
  if (value != nullptr) {
    if (value->Parent() != nullptr) {
      ThrowHelper::ArgumentException(
          "Cannot add this inline as it as already attached to another container "
          "(inline.Parent != null)");
    }
    if (value->HasParentBlock()) {
      ThrowHelper::ArgumentException(
          "Cannot add this inline as it as already attached to another container "
          "(inline.ParentBlock != null)");
    }
  }
  Inlines::ContainerInline* previous = inline_;
  inline_ = value;
  Inlines::ContainerInline::ReplaceRoot(previous, value, this);
}

bool LeafBlock::TabBeginsAtColumn(const StringSlice& slice, int column, int lineOrigin) noexcept {
  if (lineOrigin < 0 || lineOrigin > slice.Start) return false;
  int at = 0;
  for (int i = lineOrigin; i < slice.Start; ++i) {
    const char c = slice.Text[static_cast<std::size_t>(i)];
    if (c == '\t') {
      at = (at & ~3) + 4;
    } else if (!Helpers::CharHelper::IsUtf8Continuation(c)) {
      ++at;
    }
  }
  return at == column;
}

void LeafBlock::MakeRoomForLine(MarkdownDocument& document) {
  if (Lines.Capacity() == 0 && Lines.Count() == 0) {
    // Every slot of a new array is written, so room a paragraph rarely fills only costs cache
    // misses: most hold one or two lines.
    Lines.StartArray(ProcessInlines ? FirstInlineLinesCapacity : FirstLinesCapacity,
                     /*processInlines=*/false, &document.GetArena());
  } else {
    Lines.IncreaseCapacity();
  }
}

void LeafBlock::AppendLineInsideTab(MarkdownDocument& document, const StringSlice& slice,
                                    int column, int line, int sourceLinePosition) {
  // The tab is only partly inside the block: keep the columns it still spans, as spaces, so the
  // text lines up whatever column it is later written at.
  const int spaces = 4 - (column & 3);
  const std::string_view rest = slice.Text.substr(
      static_cast<std::size_t>(slice.Start) + 1, static_cast<std::size_t>(slice.End - slice.Start));
  const int length = spaces + static_cast<int>(rest.size());
  char* chars = document.GetArena().AllocateChars(static_cast<std::size_t>(length));
  std::memset(chars, ' ', static_cast<std::size_t>(spaces));
  if (!rest.empty()) std::memcpy(chars + spaces, rest.data(), rest.size());
  const StringSlice stored(std::string_view(chars, static_cast<std::size_t>(length)), 0, length - 1,
                           slice.NewLine);
  if (!Lines.HasRoom()) MakeRoomForLine(document);
  Lines.AddToRoom(line, sourceLinePosition, column, slice.NewLine, stored);
  NewLine = slice.NewLine;
}

}  // namespace Zarodor::Syntax
