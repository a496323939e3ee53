#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "engine/helpers/CharHelper.h"
#include "engine/syntax/Event.h"

namespace Zarodor::Parsers {
class InlineProcessor;
}  // namespace Zarodor::Parsers

namespace Zarodor::Syntax {
class Block;
namespace Inlines {
class EmphasisInline;
class Inline;
class LiteralInline;
}  // namespace Inlines
}  // namespace Zarodor::Syntax

namespace Zarodor::Extensions::EmphasisExtras {

/// Whether `c` continues a word.
constexpr bool IsWordChar(char c) noexcept {
  return Helpers::CharHelper::IsAsciiLetterOrDigit(c) || c == '_';
}

/// Whether `near` is a letter or digit standing alone as a word: `far`, beyond it, neither
/// continues the word nor is another '+' wrapping it.
constexpr bool IsLoneCharacterWord(char near, char far) noexcept {
  return Helpers::CharHelper::IsAsciiLetterOrDigit(near) && !IsWordChar(far) && far != '+';
}

/// The text of the "++" run at `start` of `text`, placed in the source.
Syntax::Inlines::LiteralInline* NewRunText(Parsers::InlineProcessor& processor,
                                           std::string_view text, int start);

/// Insertions that are code, not text: two runs of "++" paired around the same one-character
/// word on each inner side, such as `++i and i++`, the two increments of one variable. An
/// insertion of a short word or two (`++a b++`, `++I agree++`) stays one. Such pairs are only
/// known once the emphasis parser has paired the runs, so in a leaf whose runs may make one, the
/// insertions it makes are noted and, at the end of the leaf, the code-like ones written back as
/// their text. Kept per leaf.
class CodeLikePairs {
 public:
  /// Forgets the runs and insertions noted (a new leaf begins).
  void ResetForLeaf() noexcept;

  /// Notes a "++" that may open a pair, glued to the one-character word `word` after it.
  void NoteOpening(char word) noexcept;

  /// Notes a "++" that may close a pair, glued to the one-character word `word` before it: the
  /// first that may close an opening one noted before it asks for the leaf's end.
  void NoteClosing(Parsers::InlineProcessor& processor, char word);

  /// Whether the leaf's runs may pair as code, so that its insertions are to be noted.
  bool Watches() const noexcept { return leaf_ != nullptr; }

  /// Notes an insertion the emphasis parser made, to be looked at once it holds its text.
  void NoteInsertion(Syntax::Inlines::EmphasisInline& insertion) {
    insertions_.push_back(&insertion);
  }

 private:
  // Writes every code-like insertion of the leaf back as text.
  void RestoreText(Parsers::InlineProcessor& processor);

  // Whether `pair` is an insertion in the tree around the same one-character word on each inner
  // side.
  static bool IsCodeLike(const Syntax::Inlines::EmphasisInline& pair) noexcept;

  // Puts the runs' text and what `pair` holds in its place.
  static void ReplaceByText(Parsers::InlineProcessor& processor,
                            Syntax::Inlines::EmphasisInline& pair);

  std::bitset<128> openingWords_;
  std::vector<Syntax::Inlines::EmphasisInline*> insertions_;
  Syntax::Block* leaf_ = nullptr;
  Syntax::EventToken subscription_ = 0;
};

}  // namespace Zarodor::Extensions::EmphasisExtras
