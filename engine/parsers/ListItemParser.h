#pragma once

#include <vector>

#include "engine/helpers/PipelineMemory.h"
#include "engine/parsers/BlockProcessor.h"
#include "engine/parsers/ListInfo.h"
#include "engine/parsers/ParserBase.h"

namespace Zarodor::Parsers {

/// Recognises one kind of list item marker for the list parser, which looks the item parsers up
/// by the character at the cursor.
class ListItemParser : public Helpers::PipelineObject {
 public:
  virtual ~ListItemParser() = default;

  /// The characters a marker of this kind starts with; each belongs to one item parser only.
  OpeningCharacterList OpeningCharacters;

  /// Reads a marker at the cursor. True leaves the cursor after the marker; false leaves it
  /// anywhere (the caller puts it back). `pendingBulletType` is the `BulletType` of the list
  /// being continued, '\0' when there is none.
  virtual bool TryParse(BlockProcessor& state, char pendingBulletType, ListInfo& result) = 0;

  /// True for the parsers of ordered markers (those derived from `OrderedListItemParser`).
  bool IsOrdered() const noexcept { return isOrdered_; }

 protected:
  ListItemParser() = default;
  /// For `OrderedListItemParser`: fixed at construction, so a marker's kind is read without a cast.
  explicit ListItemParser(bool isOrdered) noexcept : isOrdered_(isOrdered) {}
  ListItemParser(const ListItemParser&) = default;
  ListItemParser& operator=(const ListItemParser&) = default;

  /// `state.NextChar()` over `c`, the character at the cursor, without its call for the usual
  /// marker character: an ASCII character other than a tab (or the end) takes one column and one
  /// byte.
  static void StepOverMarkerChar(BlockProcessor& state, char c) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '\t' || c == '\0') {
      state.NextChar();
      return;
    }
    state.SetCursor(state.Start() + 1, state.Column() + 1);
  }

 private:
  bool isOrdered_ = false;
};

}  // namespace Zarodor::Parsers
