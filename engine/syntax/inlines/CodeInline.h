#pragma once

#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/inlines/LeafInline.h"

namespace Zarodor::Syntax::Inlines {

/// A code span.
class CodeInline : public LeafInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::CodeInline;

  /// Trivia of a code span.
  struct TriviaProperties {
    /// The content with its surrounding spaces.
    Helpers::StringSlice ContentWithTrivia;
  };

  CodeInline() noexcept { SetNodeType(ClassNodeType); }

  /// Length of the backtick run.
  int DelimiterCount = 0;
  char Delimiter = '\0';
  /// The content's window of text (the source or a string of the document).
  std::string_view ContentSpan;

  /// The content as text.
  std::string_view Content() const noexcept { return ContentSpan; }
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::CodeInline> =
    true;
