#pragma once

#include "engine/extensions/genericattributes/AttributeScanMemo.h"
#include "engine/extensions/genericattributes/DelimiterPath.h"
#include "engine/helpers/StringSlice.h"
#include "engine/parsers/InlineParser.h"

namespace Zarodor::Renderers::Html {
class HtmlAttributes;
}  // namespace Zarodor::Renderers::Html

namespace Zarodor::Syntax {
class Block;
class MarkdownObject;
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::GenericAttributes {

/// Where a group may stand.
enum class GroupPlace {
  Anywhere,
  /// Only white space may follow it up to the end of its line.
  EndOfLine,
};

/// What a group must hold.
enum class GroupContent {
  /// An id, a class or a `name=value`: bare names alone are words in braces (`{Object}`).
  Attributes,
  /// Bare names count too, as on a link, an image or a code span (`[f](a.zip){download}`).
  BareNamesToo,
};

/// Reads an attribute group (`{#id .class name=value}`) in inline text and attaches it to the
/// inline before it, to the enclosing block, or, for a paragraph holding nothing but the group,
/// to the block that follows. Creates no inline.
///
/// `{}` is text. A group for the enclosing block (after text or nothing) holds at least one id,
/// class or `name=value` (bare names, `{Object}`, are text there), is set off by white space and
/// ends its line, alone or with groups glued to it (`{.a}{.b}`), so braces glued to a word
/// (`f(){x=1}`) or inside a sentence stay in it; an ATX heading's group is its opening line's.
/// A lone group before a block that writes nothing (a link reference definition) stays text.
/// Bare names alone count only on links, images and code spans: after emphasis they are text
/// (`b_{t-1}`). A group glued to an emphasis run that closes nothing comes back as text.
class GenericAttributesParser : public Parsers::InlineParser {
 public:
  GenericAttributesParser();

  /// Parses the group whose '{' is the slice's current character. On success the id, classes
  /// and properties go into `attributes` (nothing else of it changes) and the slice moves past
  /// the closing '}'; on failure both stay as they were.
  static bool TryParse(Helpers::StringSlice& slice, Renderers::Html::HtmlAttributes& attributes);

  /// `TryParse` that learns from failed scans in `memo` (optional), for a group that must
  /// stand at `place` and hold `content`. At the end of a line, groups glued one to the next
  /// are read as one (`{.a}{.b}`).
  static bool TryParse(Helpers::StringSlice& slice, Renderers::Html::HtmlAttributes& attributes,
                       AttributeScanMemo* memo, GroupPlace place = GroupPlace::Anywhere,
                       GroupContent content = GroupContent::Attributes);

  bool Match(Parsers::InlineProcessor& processor, Helpers::StringSlice& slice) override;

  /// Readies a parsed group for its node: properties named `id` and `class` become the id and
  /// classes, one property of each name is kept, and, when `dropScripting`, event handlers and
  /// `style` go.
  static void FoldGroup(Renderers::Html::HtmlAttributes& group, bool dropScripting);

  /// Whether groups lose their event handlers and `style` (set when the pipeline parses no raw
  /// HTML, so that a group cannot bring in the script raw HTML would have).
  bool DropsScriptingProperties = false;

 private:
  /// The node a group in inline text belongs to: the inline before it (for text and for inlines
  /// that write no attributes, its nearest container that is no delimiter), else the leaf
  /// block. `path` is the leaf's memory of the delimiters above the text.
  static Syntax::MarkdownObject* FindTarget(Parsers::InlineProcessor& processor,
                                            DelimiterPath& path);

  /// For a paragraph that holds nothing but the group (`rest` is what follows it): the block
  /// after the paragraph, which takes the group instead; else null.
  static Syntax::Block* FindLoneGroupTarget(Parsers::InlineProcessor& processor,
                                            const Helpers::StringSlice& rest,
                                            const Syntax::MarkdownObject& target);
};

}  // namespace Zarodor::Extensions::GenericAttributes
