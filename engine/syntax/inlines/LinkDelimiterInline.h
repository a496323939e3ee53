#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/helpers/Arena.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/SourceSpan.h"
#include "engine/syntax/inlines/DelimiterInline.h"

namespace Zarodor::Syntax::Inlines {

/// An unresolved link opener ("[" or "![").
class LinkDelimiterInline : public DelimiterInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LinkDelimiterInline;

  /// Trivia of an opener.
  struct TriviaProperties {
    /// The label as written, with its white space.
    Helpers::StringSlice LabelWithTrivia;
  };

  /// A null parser gives ArgumentNullException "parser".
  explicit LinkDelimiterInline(Parsers::InlineParser* parser) : DelimiterInline(parser) {
    SetNodeType(ClassNodeType);
  }

  bool IsImage = false;
  /// The bracketed label when it names a known definition, else absent.
  std::optional<std::string_view> Label;
  SourceSpan LabelSpan;

  /// "![" for an image opener, "[" otherwise.
  std::string ToLiteral() const override { return IsImage ? "![" : "["; }
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views and tree links (its store, if any, is the arena's): the arena need not run
// its destructor.
template <>
inline constexpr bool
    Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::LinkDelimiterInline> = true;
