#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/syntax/MarkdownDocument.h"

namespace Zarodor::Parsers {

/// Where in a source the link reference definitions may stand, read once from its bytes before
/// any block is parsed: every "]:" with the label that may end there, by a coarse key of that
/// label, where only container marks (indents, quote and list markers) stand before the label on
/// its line. A label's key is its full case folding without ASCII white space and '>' (the quote
/// markers of a label's later lines); a "]:" without a label before it matches every label. Two
/// labels that the definitions' dictionary takes as equal thus have equal keys, and a label whose
/// key has no "]:" at or after a place can be defined by no line from there on.
class DefinitionCandidates final : public Syntax::MarkdownDocument::LaterDefinitions {
 public:
  explicit DefinitionCandidates(std::string_view source);

  /// Definitions that stand before `position` are read already.
  void ReadUpTo(std::size_t position) noexcept { readTo_ = position; }

  /// Also keeps `label` when true, for `TakeMisses`.
  bool MayDefine(std::string_view label) const override;

  /// Appends the labels `MayDefine` answered true for since the last call to `labels`.
  void TakeMisses(std::vector<std::string>& labels) {
    for (std::string& label : misses_) labels.push_back(std::move(label));
    misses_.clear();
  }
  void ForgetMisses() noexcept { misses_.clear(); }

 private:
  // Where the label that ends at the ']' at `close` begins: `NoLabel` when none can end there
  // (an unescaped bracket comes first), npos when its start lies too far back to be looked for.
  static std::size_t LabelStart(std::string_view source, std::size_t close);
  static constexpr std::size_t NoLabel = std::string_view::npos - 1;
  // The key of `label`.
  static void KeyOf(std::string_view label, std::string& key);

  // The last "]:" of each key, and the last one without a label; npos: none.
  std::unordered_map<std::string, std::size_t> last_;
  std::size_t lastMatchingAll_ = std::string_view::npos;
  std::size_t readTo_ = 0;
  mutable std::string key_;
  mutable std::vector<std::string> misses_;
};

}  // namespace Zarodor::Parsers
