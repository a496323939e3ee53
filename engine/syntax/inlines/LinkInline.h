#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/helpers/Arena.h"
#include "engine/helpers/SizeIs.h"
#include "engine/helpers/StringSlice.h"
#include "engine/syntax/SourceSpan.h"
#include "engine/syntax/inlines/ContainerInline.h"

namespace Zarodor::Syntax {
class LinkReferenceDefinition;
}  // namespace Zarodor::Syntax

namespace Zarodor::Syntax::Inlines {

/// How a reference link named its label.
enum class LinkReferenceKind : int {
  Full = 0,       // [text][label]
  Collapsed = 1,  // [label][]
  Shortcut = 2,   // [label]
};

/// A link or an image; its children are the link text (the image description).
class LinkInline : public ContainerInline {
 public:
  /// The stored kind of this class's nodes (see `NodeType`).
  static constexpr Syntax::NodeType ClassNodeType = Syntax::NodeType::LinkInline;

  /// Returns the URL to use instead of `Url`; an empty optional means "use `Url`".
  using GetUrlDelegate = std::function<std::optional<std::string>()>;

  /// Trivia of a link: the white space and raw forms of label, destination and title.
  struct TriviaProperties {
    /// The label as written at the reference, with its white space.
    Helpers::StringSlice LabelWithTrivia;
    /// The definition's label, and as written.
    std::optional<std::string_view> LinkRefDefLabel;
    Helpers::StringSlice LinkRefDefLabelWithTrivia;
    LinkReferenceKind ReferenceKind = LinkReferenceKind::Full;
    Helpers::StringSlice TriviaBeforeUrl;
    /// The destination as written, without angle brackets.
    Helpers::StringSlice UnescapedUrl;
    bool UrlHasPointyBrackets = false;
    Helpers::StringSlice TriviaAfterUrl;
    /// The title as written, without its enclosing characters.
    Helpers::StringSlice UnescapedTitle;
    char TitleEnclosingCharacter = '\0';
    Helpers::StringSlice TriviaAfterTitle;
  };

  LinkInline() noexcept { SetNodeType(ClassNodeType); }
  LinkInline(std::string_view url, std::optional<std::string_view> title) noexcept
      : Url(url), Title(title) {
    SetNodeType(ClassNodeType);
  }

  /// The label of a reference link, or absent.
  std::optional<std::string_view> Label;
  /// The definition a reference link used, or null.
  LinkReferenceDefinition* Reference = nullptr;
  std::string_view Url;
  /// When set and returning a value, renderers use it instead of `Url`. Made in the document's
  /// arena (`SetDynamicUrl`), so the link owns nothing, and it outlives the link: a renderer
  /// that defers texts calls it once the whole document is done.
  const GetUrlDelegate* GetDynamicUrl = nullptr;

  /// Makes `getUrl` in `arena`, which destroys it, and points `GetDynamicUrl` at it.
  void SetDynamicUrl(Helpers::Arena& arena, GetUrlDelegate getUrl) {
    GetDynamicUrl = arena.New<GetUrlDelegate>(std::move(getUrl));
  }
  /// The title, or absent (an empty title is present and empty).
  std::optional<std::string_view> Title;
  bool IsImage = false;
  bool IsShortcut = false;
  bool IsAutoLink = false;
  SourceSpan LabelSpan;
  SourceSpan UrlSpan;
  SourceSpan TitleSpan;
};

}  // namespace Zarodor::Syntax::Inlines

// Holds only views, tree links and a delegate made in the arena (its store, if any, is the
// arena's): the arena need not run its destructor. A new member anywhere in
// the class chain changes the size checked here: make sure it owns nothing, then update it.
static_assert(Zarodor::Helpers::SizeIs<sizeof(Zarodor::Syntax::Inlines::LinkInline), 192>());
template <>
inline constexpr bool Zarodor::Helpers::ArenaSkipsDestructor<Zarodor::Syntax::Inlines::LinkInline> =
    true;
